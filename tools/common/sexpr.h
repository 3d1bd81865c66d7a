// Sexpr: the s-expression reader of the tools, for the simulator's messages and its clients'
// commands. A text is atoms, double-quoted strings (no escapes: the protocol has none) and
// parenthesised lists. Nodes hold views into the text they were read from, so that text must
// outlive them. Value type; single-threaded.
#ifndef TOOLS_COMMON_SEXPR_H
#define TOOLS_COMMON_SEXPR_H

#include <string_view>
#include <vector>

namespace tool_common {

struct Sexpr {
  enum Kind { ATOM, STRING, LIST };

  // Items more levels than this below the outermost expression are refused: no message or
  // command of the protocol comes near it, and the reader's recursion stays small.
  static constexpr int MAX_DEPTH = 16;

  Kind kind = ATOM;
  std::string_view text;  // the atom, or the string without its quotes
  std::vector<Sexpr> items;

  bool isAtom() const { return kind == ATOM; }
  bool isString() const { return kind == STRING; }
  bool isList() const { return kind == LIST; }
  // True for an atom equal to `word`.
  bool is(std::string_view word) const { return kind == ATOM && text == word; }
  // True for a list whose first item is the atom `head`.
  bool isCall(std::string_view head) const;
  // Reads the atom as a whole decimal integer (an optional sign, then digits) within long;
  // false for anything else.
  [[nodiscard]] bool toLong(long* value) const;
  // Reads the atom as a whole finite number (exponents and "-0" included; an underflow is the
  // tiny or zero value the sender meant). False for anything else, and for atoms longer than
  // 64 characters, which no number of the protocol is.
  [[nodiscard]] bool toDouble(double* value) const;
};

// Reads one expression at the start of `text`. White space (and the zero bytes that end the
// simulator's texts) may come before and after it, anything else after it may not. Returns
// false, leaving `out` unspecified, on malformed text or nesting deeper than MAX_DEPTH.
[[nodiscard]] bool parseSexpr(std::string_view text, Sexpr* out);

// The first atom of a message "(head ...": cheap, without reading the rest. Empty when the text
// does not start that way.
std::string_view messageHead(std::string_view text);

}  // namespace tool_common

#endif
