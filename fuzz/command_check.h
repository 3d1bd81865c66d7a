// The check that every command the coach sends is one well-formed s-expression.
#ifndef LUMO_FUZZ_COMMAND_CHECK_H
#define LUMO_FUZZ_COMMAND_CHECK_H

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumo_fuzz {

// True when the text is "(" ... ")" with balanced parentheses outside double-quoted strings,
// every string closed, nothing after the last parenthesis and no control character but tabs
// (XPM colour lines use them).
inline bool isWellFormedCommand(const std::string& text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
    return false;
  }
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      return false;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++depth;
    } else if (!quoted && c == ')') {
      if (--depth == 0 && i + 1 != text.size()) {
        return false;
      }
      if (depth < 0) {
        return false;
      }
    }
  }
  return depth == 0 && !quoted;
}

// Aborts (so the fuzzer keeps the input) when a sent command is malformed.
inline void checkCommand(const std::string& datagram) {
  const std::string::size_type zero = datagram.find('\0');
  if (zero == std::string::npos || zero + 1 != datagram.size()) {
    std::fprintf(stderr, "command without its single terminating zero byte: [%s]\n",
                 datagram.c_str());
    std::abort();
  }
  const std::string text = datagram.substr(0, zero);
  if (!isWellFormedCommand(text)) {
    std::fprintf(stderr, "malformed command: [%s]\n", text.c_str());
    std::abort();
  }
}

}  // namespace lumo_fuzz

#endif
