// The long options of the tools' command lines ("--name=value", "--name value", "--flag") and
// the words and numbers they take. Functions are thread-safe.
#ifndef TOOLS_COMMON_COMMAND_LINE_H
#define TOOLS_COMMON_COMMAND_LINE_H

#include <string>
#include <string_view>

namespace tool_common {

// One option as given: "--name=value" has its value, "--name" may take the next argument.
struct LongOption {
  std::string name;
  std::string value;
  bool has_value = false;
};

// Reads an argument as a long option. False with "unexpected argument ARG" for one that does
// not start with "--".
[[nodiscard]] bool readLongOption(const std::string& arg, LongOption* option, std::string* error);

// Gives an option without "=value" the next argument, argv[*i + 1] (and moves *i on to it).
// False with "option --NAME needs a value" when there is none.
[[nodiscard]] bool takeValue(int argc, const char* const* argv, int* i, LongOption* option,
                             std::string* error);

// Reads the whole text as a decimal number within [lo, hi]: no sign but a leading '-', no
// blanks, nothing after it.
[[nodiscard]] bool readLong(std::string_view text, long lo, long hi, long* value);

// The text without the blanks (spaces, tabs, line ends) around it.
std::string trim(const std::string& s);

}  // namespace tool_common

#endif
