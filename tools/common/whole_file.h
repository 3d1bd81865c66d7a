// Reading a whole file into memory, for the tools, the tests, the benchmarks and the fuzz
// targets. Header only, so that a program reads files without linking the toolbox. Functions
// are thread-safe.
#ifndef TOOLS_COMMON_WHOLE_FILE_H
#define TOOLS_COMMON_WHOLE_FILE_H

#include <fstream>
#include <iterator>
#include <string>

namespace tool_common {

// The whole file at path into *text. False with "cannot open PATH".
[[nodiscard]] inline bool readWholeFile(const std::string& path, std::string* text,
                                        std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The whole content of a file; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path) {
  std::string text;
  std::string error;
  return readWholeFile(path, &text, &error) ? text : std::string();
}

}  // namespace tool_common

#endif
