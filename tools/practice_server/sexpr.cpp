/*
 * Parses s-expression text by recursive descent and turns atoms into numbers. parseSExpr resets
 * the result, readExpr walks the text with one shared position, and trailing text other than white
 * space is a failure. A failed parse may leave the result partly filled, so the return value must
 * be tested first.
 */
#include "tools/practice_server/sexpr.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace practice {
namespace {

// Bounds the recursion, and with it the stack, on input from the network: an atom may stand inside
// 16 lists, but not 17.
constexpr int MAX_DEPTH = 16;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skipSpace(std::string_view text, std::size_t* pos) {
  while (*pos < text.size() && isSpace(text[*pos])) {
    ++*pos;
  }
}

bool readExpr(std::string_view text, std::size_t* pos, int depth, SExpr* out) {
  skipSpace(text, pos);
  if (*pos >= text.size() || depth > MAX_DEPTH) {
    return false;
  }
  const char c = text[*pos];
  if (c == ')') {
    return false;
  }
  if (c == '"') {
    const std::size_t close = text.find('"', *pos + 1);
    if (close == std::string_view::npos) {
      return false;
    }
    out->kind = SExpr::STRING;
    out->text.assign(text.substr(*pos + 1, close - *pos - 1));
    *pos = close + 1;
    return true;
  }
  if (c == '(') {
    out->kind = SExpr::LIST;
    ++*pos;
    while (true) {
      skipSpace(text, pos);
      if (*pos >= text.size()) {
        return false;
      }
      if (text[*pos] == ')') {
        ++*pos;
        return true;
      }
      SExpr item;
      if (!readExpr(text, pos, depth + 1, &item)) {
        return false;
      }
      out->items.push_back(std::move(item));
    }
  }
  const std::size_t start = *pos;
  // A parenthesis or quote ends an atom without a space, so "a(b)" inside a list gives an atom and
  // then a list.
  while (*pos < text.size() && !isSpace(text[*pos]) && text[*pos] != '(' && text[*pos] != ')' &&
         text[*pos] != '"') {
    ++*pos;
  }
  out->kind = SExpr::ATOM;
  out->text.assign(text.substr(start, *pos - start));
  return true;
}

}  // namespace

bool SExpr::isCall(std::string_view head) const {
  return kind == LIST && !items.empty() && items[0].isAtom() && items[0].text == head;
}

bool SExpr::toInt(long* value) const {
  // At most 18 characters keeps the sum within a 64-bit long without an overflow test.
  if (kind != ATOM || text.empty() || text.size() > 18) {
    return false;
  }
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) {
    return false;
  }
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    v = v * 10 + (text[i] - '0');
  }
  *value = text[0] == '-' ? -v : v;
  return true;
}

bool SExpr::toDouble(double* value) const {
  if (kind != ATOM || text.empty()) {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The whole atom must be used up: "5x" fails, as do "nan" and the overflowing "1e999". value is
  // left alone on failure.
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v)) {
    return false;
  }
  *value = v;
  return true;
}

bool parseSExpr(std::string_view text, SExpr* out) {
  std::size_t pos = 0;
  *out = SExpr();
  if (!readExpr(text, &pos, 0, out)) {
    return false;
  }
  skipSpace(text, &pos);
  return pos == text.size();
}

}  // namespace practice
