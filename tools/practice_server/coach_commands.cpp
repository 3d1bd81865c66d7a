/*
 * Reads coach command texts, mostly with sscanf patterns judged by the number of conversions made,
 * so what follows the last conversion, even a missing closing parenthesis, goes unchecked.
 * readFreeformSay instead walks the characters and demands the whole form up to the end of the
 * text. Use the output arguments only on success, since some are written before a later part
 * fails.
 */
#include "tools/practice_server/coach_commands.h"

#include <cstdio>
#include <cstring>

namespace practice {

namespace {

// The characters of a free-form string of the coach language.
bool freeformChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::strchr("().+-*/?<>_ ", c) != nullptr;
}

// Skips blanks (of the coach language's lexer: space, tab, newline).
const char* skipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n') {
    ++p;
  }
  return p;
}

// Reads one of the coach language's words at p (letters, digits, '_'); returns its end.
const char* word(const char* p, std::string* out) {
  const char* start = p;
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
         *p == '_') {
    ++p;
  }
  out->assign(start, p);
  return p;
}

}  // namespace

std::string coachCommandName(const std::string& text) {
  char name[128] = {0};
  // A space in the pattern matches any run of white space or none, so "( eye on)" and "(eye on)"
  // both give "eye". The width 127 leaves room for the closing NUL.
  if (std::sscanf(text.c_str(), " ( %127[-0-9a-zA-Z.+*/?<>_] ", name) < 1) {
    return "";
  }
  return name;
}

TypeChangeForm readTypeChange(const std::string& text, int* unum, int* type) {
  // For "(change_player_type 7 goalie)" this scan stores 7, stops at the word and returns 1; the
  // second scan starts over from the beginning. `*type` is set only for TYPE.
  if (std::sscanf(text.c_str(), " ( change_player_type %d %d )", unum, type) == 2) {
    return TypeChangeForm::TYPE;
  }
  char goalie[16] = {0};
  if (std::sscanf(text.c_str(), " ( change_player_type %d %15[^ ( )] ) ", unum, goalie) == 2 &&
      std::strncmp(goalie, "goalie", 6) == 0) {
    return TypeChangeForm::GOALIE;
  }
  return TypeChangeForm::ILLEGAL;
}

bool readEyeWord(const std::string& text, std::string* word) {
  char mode[16] = {0};
  // A word longer than 15 characters is cut to 15.
  if (std::sscanf(text.c_str(), " ( eye %15[^ ()] ) ", mode) != 1) {
    return false;
  }
  *word = mode;
  return true;
}

bool readCompressionLevel(const std::string& text, int* level) {
  return std::sscanf(text.c_str(), " ( compression %d ) ", level) == 1;
}

bool readFreeformSay(const std::string& text, int size_max, std::string* message) {
  // ( say ( freeform "TEXT" ) ), tokens apart or together.
  std::string w;
  const char* p = skipBlanks(text.c_str());
  // Skips blanks on both sides of `c`, so on success p stands on the next token.
  const auto expect = [&p](char c) {
    p = skipBlanks(p);
    if (*p != c) {
      return false;
    }
    p = skipBlanks(p + 1);
    return true;
  };
  if (!expect('(')) {
    return false;
  }
  p = word(p, &w);
  if (w != "say" || !expect('(')) {
    return false;
  }
  p = word(p, &w);
  if (w != "freeform") {
    return false;
  }
  p = skipBlanks(p);
  if (*p != '"') {
    return false;
  }
  const char* start = ++p;
  // The NUL test is needed: strchr also finds the terminator of its string, so freeformChar is
  // true for NUL and the loop would run past the end.
  while (*p != '\0' && *p != '"' && freeformChar(*p)) {
    ++p;
  }
  if (*p != '"' || p == start) {
    return false;
  }
  const std::string said(start, p);
  ++p;
  if (!expect(')') || *p != ')') {
    return false;
  }
  p = skipBlanks(p + 1);
  if (*p != '\0' || static_cast<int>(said.size()) > size_max) {
    return false;
  }
  *message = said;
  return true;
}

bool readOldSay(const std::string& text, int size_max, std::string* message) {
  // Each buffer can hold the whole text and a NUL; the scan relies on this, as its %s and %[ have
  // no width.
  std::vector<char> com(text.size() + 1, '\0');
  std::vector<char> msg(text.size() + 1, '\0');
  if (std::sscanf(text.c_str(), " ( %s %[-0-9a-zA-Z ().+*/?<>_]", com.data(), msg.data()) < 2) {
    return false;
  }
  std::string said(msg.data());
  // The closing parenthesis counts in the length. With size_max 3, "(say abcdef)" reads "abcdef)"
  // and is cut to "abc"; with 10 only the ")" is dropped. A negative size_max means no cut.
  if (size_max >= 0 && static_cast<int>(said.size()) > size_max) {
    said.resize(static_cast<std::size_t>(size_max));
  } else if (!said.empty() && said.back() == ')') {
    said.pop_back();
  }
  *message = said;
  return true;
}

bool readTileLocation(const std::string& text, unsigned int* x, unsigned int* y) {
  return std::sscanf(text.c_str(), " ( team_graphic ( %u %u ", x, y) == 2;
}

XpmImage readXpm(const std::string& text) {
  XpmImage image;
  const std::size_t quote = text.find('"');
  if (quote == std::string::npos) {
    return image;
  }
  const char* cur = text.c_str() + quote;
  int colors = 0;
  int cpp = 0;
  int n_read = 0;
  // %n is not counted in the result and is reached only after the closing quote has matched, so
  // n_read 0 means an unclosed header.
  if (std::sscanf(cur, " \" %d %d %d %d \" %n", &image.width, &image.height, &colors, &cpp,
                  &n_read) != 4 ||
      n_read == 0) {
    return XpmImage();
  }
  cur += n_read;
  image.strings.push_back(std::to_string(image.width) + " " + std::to_string(image.height) + " " +
                          std::to_string(colors) + " " + std::to_string(cpp));
  std::vector<char> buf(8192, '\0');
  // An empty string fails, since %[ needs at least one character, and so does a comma between
  // strings.
  const auto next = [&cur, &buf](std::string* out) {
    int n = 0;
    if (std::sscanf(cur, " \"%8191[^\"]\" %n", buf.data(), &n) != 1) {
      return false;
    }
    cur += n;
    out->assign(buf.data());
    return true;
  };
  for (int i = 0; i < colors; ++i) {
    std::string s;
    if (!next(&s)) {
      return XpmImage();
    }
    image.strings.push_back(s);
  }
  // A width of 8 with 2 characters per pixel needs rows of exactly 16 characters.
  const long line_size = static_cast<long>(image.width) * cpp;
  for (int i = 0; i < image.height; ++i) {
    std::string s;
    if (!next(&s) || static_cast<long>(s.size()) != line_size) {
      return XpmImage();
    }
    image.strings.push_back(s);
  }
  image.valid = true;
  return image;
}

}  // namespace practice
