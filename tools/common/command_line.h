// OptionReader: the arguments of a tool's command line after the program's name, read one at a
// time: as they are ("--name", "-o", a file), as long options ("--name=value", "--name value",
// "--flag"), and the value an option takes from the next argument. Also the words and numbers
// the options take. Copyable; single-threaded; the functions are thread-safe.
#ifndef TOOLS_COMMON_COMMAND_LINE_H
#define TOOLS_COMMON_COMMAND_LINE_H

#include <string>
#include <string_view>
#include <vector>

namespace tool_common {

// One long option as given: "--name=value" has its value, "--name" may take the next argument.
struct LongOption {
  std::string name;
  std::string value;
  bool has_value = false;
};

class OptionReader {
 public:
  OptionReader(int argc, const char* const* argv);
  explicit OptionReader(std::vector<std::string> args);

  bool atEnd() const { return M_next >= M_args.size(); }
  // The next argument as given; moves past it. Precondition: !atEnd().
  const std::string& next() { return M_args[M_next++]; }
  // The next argument as the value of the option just read, moving past it; false (and no
  // move) when there is none.
  bool takeValue(std::string* value);

  // The next argument as a long option. False with "unexpected argument ARG" for one that does
  // not start with "--". Precondition: !atEnd().
  [[nodiscard]] bool nextLongOption(LongOption* option, std::string* error);
  // Gives an option without "=value" the next argument. False with "option --NAME needs a
  // value" when there is none.
  [[nodiscard]] bool takeValue(LongOption* option, std::string* error);

 private:
  std::vector<std::string> M_args;
  std::size_t M_next = 0;
};

// Reads the whole text as a decimal number within [lo, hi]: no sign but a leading '-', no
// blanks, nothing after it.
[[nodiscard]] bool readLong(std::string_view text, long lo, long hi, long* value);

// Reads the whole text as the C library reads a decimal number (strtol): blanks and a sign may
// come first; nothing may follow, and it must fit a long.
[[nodiscard]] bool readNumber(const std::string& text, long* value);
// The same within [lo, hi].
[[nodiscard]] bool readNumber(std::string_view text, long lo, long hi, long* value);
// The same (strtod) for a finite number that is neither too large nor too small for a double.
[[nodiscard]] bool readNumber(const std::string& text, double* value);

// The text without the blanks (spaces, tabs, line ends) around it.
std::string trim(const std::string& s);

}  // namespace tool_common

#endif
