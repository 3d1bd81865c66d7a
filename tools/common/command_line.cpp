/*
 * Walks the arguments with one cursor that only moves forward, and turns option texts into values.
 * nextLongOption splits an argument, then takeValue supplies a missing value from the argument
 * after it, so it must run before anything else is read. The number readers write their result
 * only on success, so a caller's default survives a failed read.
 */
#include "tools/common/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tool_common {

OptionReader::OptionReader(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    M_args.emplace_back(argv[i]);
  }
}

OptionReader::OptionReader(std::vector<std::string> args) : M_args(std::move(args)) {}

bool OptionReader::takeValue(std::string* value) {
  if (atEnd()) {
    return false;
  }
  *value = next();
  return true;
}

bool OptionReader::nextLongOption(LongOption* option, std::string* error) {
  // The cursor moves before the check, so a rejected argument is already consumed.
  const std::string& arg = next();
  if (arg.rfind("--", 0) != 0) {
    *error = "unexpected argument " + arg;
    return false;
  }
  *option = LongOption();
  option->name = arg.substr(2);
  // The first '=' splits: "--a=b=c" gives name "a" and value "b=c". "--a=" has an empty value that
  // still counts as given.
  const std::size_t eq = option->name.find('=');
  if (eq != std::string::npos) {
    option->value = option->name.substr(eq + 1);
    option->name = option->name.substr(0, eq);
    option->has_value = true;
  }
  return true;
}

bool OptionReader::takeValue(LongOption* option, std::string* error) {
  if (option->has_value) {
    return true;
  }
  // Whatever comes next is taken, even if it begins with "--".
  if (!takeValue(&option->value)) {
    *error = "option --" + option->name + " needs a value";
    return false;
  }
  option->has_value = true;
  return true;
}

bool readLong(std::string_view text, long lo, long hi, long* value) {
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    return false;
  }
  *value = v;
  return true;
}

bool readNumber(const std::string& text, long* value) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would reject a good number.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) {
    return false;
  }
  *value = v;
  return true;
}

bool readNumber(std::string_view text, long lo, long hi, long* value) {
  long v = 0;
  if (!readNumber(std::string(text), &v) || v < lo || v > hi) {
    return false;
  }
  *value = v;
  return true;
}

bool readNumber(const std::string& text, double* value) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan", which the finite test turns away.
  if (*end != '\0' || errno != 0 || !std::isfinite(v)) {
    return false;
  }
  *value = v;
  return true;
}

std::string trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) {
    return "";
  }
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  // For " ab ", b is 1 and e is 2, giving length 2.
  return s.substr(b, e - b + 1);
}

}  // namespace tool_common
