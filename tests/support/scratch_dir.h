// ScratchDir: a fresh directory under the system's temporary directory (TMPDIR, else /tmp) that
// removes itself with everything in it; the one place where tests, fuzz targets and benchmarks
// make temporary files. Also whole-file reading (the tools' reader) and writing. Header only, on
// the standard and POSIX libraries and header-only parts of the tools' toolbox, so that the fuzz
// targets and the benchmarks can include it without linking the test library. Single-threaded.
#ifndef LUMO_TESTS_SUPPORT_SCRATCH_DIR_H
#define LUMO_TESTS_SUPPORT_SCRATCH_DIR_H

#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/common/whole_file.h"

namespace lumo_test {

// The whole content of a file; empty when it cannot be read.
using tool_common::readWholeFile;

// Replaces the file's content with the bytes; false when the file cannot be written.
inline bool writeWholeFile(const std::string& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  out.close();
  return !out.fail();
}

inline bool writeWholeFile(const std::string& path, const std::string& text) {
  return writeWholeFile(path, text.data(), text.size());
}

// The lines of a text, without their line ends.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

class ScratchDir {
 public:
  // Makes the directory; a machine without a writable temporary directory cannot run the tests:
  // one line on stderr and the process aborts.
  ScratchDir() {
    std::error_code ec;
    std::string pattern = std::filesystem::temp_directory_path(ec).string();
    if (ec) {
      pattern = "/tmp";
    }
    pattern += "/lumo_test_XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
      std::perror(("lumo_test: cannot make a scratch directory " + pattern).c_str());
      std::abort();
    }
    M_path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(M_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return M_path; }
  // The path of a file in the directory.
  std::string file(const std::string& name) const { return M_path + "/" + name; }
  // Writes the text as the file's whole content and returns its path (an unwritable file fails
  // where it is read).
  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = file(name);
    writeWholeFile(path, text);
    return path;
  }

 private:
  std::string M_path;
};

}  // namespace lumo_test

#endif
