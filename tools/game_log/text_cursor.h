// TextCursor: reads numbers and words off the front of a line of the simulator's logs. Each
// read either consumes what it read and returns true, or leaves the cursor where it was and
// returns false. Locale-free (std::from_chars). Borrows the text, which must outlive the cursor.
#ifndef TOOLS_GAME_LOG_TEXT_CURSOR_H
#define TOOLS_GAME_LOG_TEXT_CURSOR_H

#include <algorithm>
#include <charconv>
#include <string_view>

namespace game_log {

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : M_rest(text) {}

  std::string_view rest() const { return M_rest; }
  bool atEnd() const { return M_rest.empty(); }
  char peek() const { return M_rest.empty() ? '\0' : M_rest.front(); }

  void advance(std::size_t n = 1) { M_rest.remove_prefix(std::min(n, M_rest.size())); }

  void skipSpaces() {
    while (!M_rest.empty() && (M_rest.front() == ' ' || M_rest.front() == '\t')) {
      M_rest.remove_prefix(1);
    }
  }

  // Consumes `literal` when the text starts with it.
  bool consume(std::string_view literal) {
    if (M_rest.substr(0, literal.size()) != literal) {
      return false;
    }
    M_rest.remove_prefix(literal.size());
    return true;
  }

  // A decimal integer with an optional minus sign.
  [[nodiscard]] bool readInt(int* value) {
    const auto r = std::from_chars(M_rest.data(), M_rest.data() + M_rest.size(), *value);
    if (r.ec != std::errc()) {
      return false;
    }
    M_rest.remove_prefix(static_cast<std::size_t>(r.ptr - M_rest.data()));
    return true;
  }

  // The server's way of printing a state word with std::showbase: "0" or "0x" and hex digits.
  [[nodiscard]] bool readShowbaseHex(unsigned* value) {
    if (consume("0x")) {
      const auto r = std::from_chars(M_rest.data(), M_rest.data() + M_rest.size(), *value, 16);
      if (r.ec != std::errc()) {
        M_rest = std::string_view(M_rest.data() - 2, M_rest.size() + 2);
        return false;
      }
      M_rest.remove_prefix(static_cast<std::size_t>(r.ptr - M_rest.data()));
      return true;
    }
    return readUnsigned(value);
  }

  [[nodiscard]] bool readUnsigned(unsigned* value) {
    const auto r = std::from_chars(M_rest.data(), M_rest.data() + M_rest.size(), *value);
    if (r.ec != std::errc()) {
      return false;
    }
    M_rest.remove_prefix(static_cast<std::size_t>(r.ptr - M_rest.data()));
    return true;
  }

  // A decimal number as printed by a C++ stream ("-0", "1.5", "9.96747e-05").
  [[nodiscard]] bool readDouble(double* value) {
    const auto r = std::from_chars(M_rest.data(), M_rest.data() + M_rest.size(), *value);
    if (r.ec != std::errc()) {
      return false;
    }
    M_rest.remove_prefix(static_cast<std::size_t>(r.ptr - M_rest.data()));
    return true;
  }

  // Characters up to (not including) the first of `stops` or the end.
  std::string_view readUntil(std::string_view stops) {
    const std::size_t n = std::min(M_rest.find_first_of(stops), M_rest.size());
    const std::string_view word = M_rest.substr(0, n);
    M_rest.remove_prefix(n);
    return word;
  }

  // Skips a parenthesised group that starts at the cursor, nested groups included; returns
  // false when the text does not start with '(' or the group is not closed.
  [[nodiscard]] bool skipGroup() {
    if (peek() != '(') {
      return false;
    }
    int depth = 0;
    for (std::size_t i = 0; i < M_rest.size(); ++i) {
      if (M_rest[i] == '(') {
        ++depth;
      } else if (M_rest[i] == ')' && --depth == 0) {
        M_rest.remove_prefix(i + 1);
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view M_rest;
};

}  // namespace game_log

#endif
