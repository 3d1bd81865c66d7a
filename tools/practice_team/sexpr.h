// Sexpr: the s-expression reader for the simulator's messages. A message is atoms, double-quoted
// strings (no escapes: the protocol has none) and parenthesised lists. Nodes hold views into the
// text they were read from, so that text must outlive them. Value type; single-threaded.
#ifndef PRACTICE_TEAM_SEXPR_H
#define PRACTICE_TEAM_SEXPR_H

#include <string_view>
#include <vector>

namespace practice_team {

struct Sexpr {
  enum Kind { ATOM, STRING, LIST };

  Kind kind = ATOM;
  std::string_view text;  // the atom, or the string without its quotes
  std::vector<Sexpr> items;

  bool isAtom() const { return kind == ATOM; }
  bool isList() const { return kind == LIST; }
  // True for an atom equal to `word`.
  bool is(std::string_view word) const { return kind == ATOM && text == word; }
  // True for a list whose first item is the atom `head`.
  bool isCall(std::string_view head) const;
  // Reads the atom as a whole decimal integer; false for anything else.
  [[nodiscard]] bool toLong(long* value) const;
  // Reads the atom as a whole finite number (exponents and "-0" included).
  [[nodiscard]] bool toDouble(double* value) const;
};

// Reads one expression at the start of `text`. Trailing white space and zero bytes are allowed,
// anything else after it is not. Returns false, leaving `out` unspecified, on malformed text or
// nesting deeper than 64 levels.
[[nodiscard]] bool parseSexpr(std::string_view text, Sexpr* out);

// The first atom of a message "(head ...": cheap, without reading the rest. Empty when the text
// does not start that way.
std::string_view messageHead(std::string_view text);

}  // namespace practice_team

#endif
