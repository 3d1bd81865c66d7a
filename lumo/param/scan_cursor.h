// Forward-only reader of the items of C formatted scans over a bounded text.
#ifndef LUMO_PARAM_SCAN_CURSOR_H
#define LUMO_PARAM_SCAN_CURSOR_H

#include <cstddef>
#include <string_view>

namespace lumo {

// A cursor over the characters [begin, end) of a server message. Each reader consumes one
// item of a scanf format the way the C library's sscanf does (white-space directive, literal
// characters, "%lf", "%d", "%N[^ ]"), accepting and rejecting exactly the same texts, but never
// looks at a character at or beyond end: a text cut anywhere is simply a shorter text.
// A failed reader leaves the cursor somewhere inside the item; callers stop scanning then.
// Borrows the text, which must outlive the cursor. Copyable; no allocation.
class ScanCursor {
 public:
  ScanCursor(const char* begin, const char* end) : M_pos(begin), M_end(end) {}

  const char* pos() const { return M_pos; }
  const char* end() const { return M_end; }
  void setPos(const char* pos) { M_pos = pos; }
  bool atEnd() const { return M_pos == M_end; }
  // The current character, or the zero character at the end of the text.
  char peek() const { return M_pos == M_end ? '\0' : *M_pos; }
  std::string_view rest() const {
    return std::string_view(M_pos, static_cast<std::size_t>(M_end - M_pos));
  }

  // A white-space directive: skips any run of white space, including none.
  void skipSpace();

  // Literal characters: each must match the next character of the text.
  bool literal(std::string_view chars);

  // "%lf": white space, then a floating-point number as glibc's scanf reads it (decimal with
  // optional exponent, hexadecimal, inf, infinity and nan, any sign). Values beyond the range
  // of a double give an infinity or zero as the C library does.
  bool readDouble(double* value);

  // "%d": white space, an optional sign and at least one decimal digit; an out-of-range
  // number is clamped to a long and then cut to an int, as the C library does.
  bool readInt(int* value);

  // "%ld": as readInt, the out-of-range number clamped to a long.
  bool readLong(long* value);

  // "%N[^ ]" with N = max_length: one to max_length characters other than a blank. The
  // token points into the text.
  bool readNonBlank(std::size_t max_length, std::string_view* token);

  // "%Ns" with N = max_length: white space, then one to max_length characters other than
  // white space. The token points into the text.
  bool readWord(std::size_t max_length, std::string_view* token);

  // Moves to the next occurrence of c at or after the cursor; false (cursor at the end) if the
  // text has none.
  bool skipTo(char c);

  // The C library's white space: blank, and tab to carriage return ('\t' 9 ... '\r' 13).
  static bool isSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

 private:
  const char* M_pos;
  const char* M_end;
};

// "(%15s %ld " as the C library reads it: an opening parenthesis, a word of at most 15
// characters and a number, the cycle of the server messages that carry one. Reads only as far
// as the number; false when the message does not begin so.
bool scanMessageCycle(const char* msg, long* cycle);
// The same from the cursor, which is left just after the number.
bool scanMessageCycle(ScanCursor* cursor, long* cycle);

}  // namespace lumo

#endif
