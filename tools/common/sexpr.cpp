#include "tools/common/sexpr.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tool_common {
namespace {

// A zero byte counts as blank, so a terminator included in the text does not fail the parse.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; }

bool isAtomChar(char c) { return !isSpace(c) && c != '(' && c != ')' && c != '"'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : M_text(text) {}

  bool read(Sexpr* out, int depth) {
    skipSpace();
    // The depth limit bounds the recursion on deeply nested input. Atoms count as a level too: in
    // "((a))" the atom is read at depth 2.
    if (M_pos >= M_text.size() || depth > Sexpr::MAX_DEPTH) {
      return false;
    }
    const char c = M_text[M_pos];
    if (c == '(') {
      ++M_pos;
      out->kind = Sexpr::LIST;
      out->text = {};
      out->items.clear();
      while (true) {
        skipSpace();
        if (M_pos >= M_text.size()) {
          return false;
        }
        if (M_text[M_pos] == ')') {
          ++M_pos;
          return true;
        }
        out->items.emplace_back();
        // The reference to the new item stays valid, since the nested call grows that item's own
        // list and not this one.
        if (!read(&out->items.back(), depth + 1)) {
          return false;
        }
      }
    }
    // A list consumes its own ')', so this one has no opening. Without the test it would be read
    // as an empty atom.
    if (c == ')') {
      return false;
    }
    if (c == '"') {
      // There are no escapes: the next quote ends the string, even after a backslash.
      const std::size_t end = M_text.find('"', M_pos + 1);
      if (end == std::string_view::npos) {
        return false;
      }
      out->kind = Sexpr::STRING;
      out->text = M_text.substr(M_pos + 1, end - M_pos - 1);
      out->items.clear();
      M_pos = end + 1;
      return true;
    }
    // The tests above leave at least one atom character here, so an atom is never empty.
    const std::size_t start = M_pos;
    while (M_pos < M_text.size() && isAtomChar(M_text[M_pos])) {
      ++M_pos;
    }
    out->kind = Sexpr::ATOM;
    out->text = M_text.substr(start, M_pos - start);
    out->items.clear();
    return true;
  }

  bool atEnd() {
    skipSpace();
    return M_pos >= M_text.size();
  }

 private:
  void skipSpace() {
    while (M_pos < M_text.size() && isSpace(M_text[M_pos])) {
      ++M_pos;
    }
  }

  std::string_view M_text;
  std::size_t M_pos = 0;
};

}  // namespace

bool Sexpr::isCall(std::string_view head) const {
  return kind == LIST && !items.empty() && items[0].is(head);
}

bool Sexpr::toLong(long* value) const {
  if (kind != ATOM || text.empty()) {
    return false;
  }
  std::string_view t = text;
  // from_chars takes a '-' but no '+'; after a '+' only digits may follow.
  if (t[0] == '+') {
    t.remove_prefix(1);
    if (t.empty() || t[0] < '0' || t[0] > '9') {
      return false;
    }
  }
  long v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // "12.5" stops at the '.' and is refused, as is a number too large for a long.
  if (ec != std::errc() || end != t.data() + t.size()) {
    return false;
  }
  *value = v;
  return true;
}

bool Sexpr::toDouble(double* value) const {
  constexpr std::size_t MAX_NUMBER = 64;
  if (kind != ATOM || text.empty() || text.size() > MAX_NUMBER) {
    return false;
  }
  // strtod on a bounded, zero-terminated copy: the view is not terminated.
  char copy[MAX_NUMBER + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  char* end = nullptr;
  const double v = std::strtod(copy, &end);
  // Overflow gives infinity and is refused; errno is not consulted, so a value too small for a
  // double is accepted as strtod returns it.
  if (end != copy + text.size() || !std::isfinite(v)) {
    return false;
  }
  *value = v;
  return true;
}

bool parseSexpr(std::string_view text, Sexpr* out) {
  Reader reader(text);
  // Anything but blanks after the first expression fails, as in "(a) b".
  return reader.read(out, 0) && reader.atEnd();
}

// Finds the head without parsing the rest, so a missing ')' goes unnoticed. "(see 10)" gives
// "see"; the result is empty both for text that opens no list and for "((a))".
std::string_view messageHead(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isSpace(text[pos])) {
    ++pos;
  }
  if (pos >= text.size() || text[pos] != '(') {
    return {};
  }
  const std::size_t start = ++pos;
  while (pos < text.size() && isAtomChar(text[pos])) {
    ++pos;
  }
  return text.substr(start, pos - start);
}

}  // namespace tool_common
