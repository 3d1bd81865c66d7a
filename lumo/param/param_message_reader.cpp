#include "lumo/param/param_message_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace lumo {

namespace {

bool isSpace(const char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

const char* skipSpace(const char* p) {
  while (*p != '\0' && isSpace(*p)) {
    ++p;
  }
  return p;
}

// The end of a word that starts at p: white space ends it, and parentheses when asked.
const char* wordEnd(const char* p, bool parentheses_end, std::size_t max_length) {
  const char* const begin = p;
  while (*p != '\0' && !isSpace(*p) && static_cast<std::size_t>(p - begin) < max_length &&
         !(parentheses_end && (*p == '(' || *p == ')'))) {
    ++p;
  }
  return p;
}

}  // namespace

ParamMessageReader::ParamMessageReader(const char* text, const Form form)
    : M_form(form), M_pos(text != nullptr ? text : ""), M_group(M_pos) {}

bool ParamMessageReader::readTypeWord(std::string* word) {
  const char* p = skipSpace(M_pos);
  if (*p != '(') {
    return false;
  }
  p = skipSpace(p + 1);
  const char* const end = wordEnd(p, M_form == SPACED, MAX_TYPE_WORD_LENGTH);
  if (end == p) {
    return false;
  }
  word->assign(p, end);
  M_pos = skipSpace(end);
  return true;
}

ParamMessageReader::Result ParamMessageReader::next(std::string* name, std::string* value) {
  // The group's "(": the server's form skips whatever comes before it; in the spaced form only
  // white space may, and the message's ")" ends it.
  const char* p = M_form == SERVER ? std::strchr(M_pos, '(') : skipSpace(M_pos);
  if (p == nullptr || *p == '\0' || (M_form == SPACED && *p == ')')) {
    return END;
  }
  M_group = p;
  if (*p != '(') {
    return BAD_NAME;
  }

  // The name: up to the next blank (server), or a word between white space (spaced).
  const char* name_begin = p + 1;
  const char* name_end = nullptr;
  if (M_form == SERVER) {
    name_end = std::strchr(name_begin, ' ');
    if (name_end == nullptr) {
      return BAD_NAME;
    }
    p = name_end + 1;
  } else {
    name_begin = skipSpace(name_begin);
    name_end = wordEnd(name_begin, true, std::string::npos);
    if (name_end == name_begin) {
      return BAD_NAME;
    }
    p = skipSpace(name_end);
  }
  name->assign(name_begin, name_end);

  // The value and the end of the group.
  const char* value_begin = p;
  const char* value_end = nullptr;
  const char* after = nullptr;
  if (M_form == SERVER) {
    value_end = std::strpbrk(p, ")\"");
    if (value_end == nullptr) {
      return BAD_VALUE;
    }
    if (*value_end == '"') {
      value_begin = value_end;
      const char* const close = std::strchr(value_end + 1, '"');
      if (close == nullptr) {
        return BAD_STRING;
      }
      value_end = close + 1;
    }
    after = value_end;  // a ")" is left for the search of the next "("
  } else {
    char* number_end = nullptr;
    std::strtod(p, &number_end);
    if (number_end == p) {
      return BAD_VALUE;
    }
    value_end = number_end;
    after = skipSpace(value_end);
    if (*after != ')') {
      return BAD_CLOSE;
    }
    ++after;
  }

  value->assign(value_begin, value_end);
  M_pos = after;
  return PAIR;
}

}  // namespace lumo
