// SExpr: the small s-expression reader the practice server uses for the coach's commands.
// A command text is atoms, double-quoted strings (no escapes, as the simulator's protocol
// has none) and parenthesised lists. Value type; single-threaded.
#ifndef PRACTICE_SERVER_SEXPR_H
#define PRACTICE_SERVER_SEXPR_H

#include <string>
#include <string_view>
#include <vector>

namespace practice {

struct SExpr {
  enum Kind { ATOM, STRING, LIST };

  Kind kind = ATOM;
  std::string text;  // the atom or the string's contents
  std::vector<SExpr> items;

  bool isAtom() const { return kind == ATOM; }
  bool isString() const { return kind == STRING; }
  bool isList() const { return kind == LIST; }
  // True for a list whose first item is the atom `head`.
  bool isCall(std::string_view head) const;
  // Reads an integer atom (optional sign, decimal digits, nothing else).
  bool toInt(long* value) const;
  // Reads a decimal number atom.
  bool toDouble(double* value) const;
};

// Reads one expression from the start of `text` (leading white space skipped). Returns false
// when the text is not exactly one well-formed expression followed only by white space.
bool parseSExpr(std::string_view text, SExpr* out);

}  // namespace practice

#endif
