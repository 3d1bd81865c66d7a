// Reading the simulator's logs and the coach's logs from disk with a reader of a stream, with the
// path in the reason of a failure (a whole file is read with tools/common/whole_file.h).
// Functions are thread-safe.
#ifndef TOOLS_GAME_LOG_LOG_FILE_H
#define TOOLS_GAME_LOG_LOG_FILE_H

#include <fstream>
#include <istream>
#include <string>

namespace game_log {

// Reads the file at path with `read`, a reader of a stream. False with "cannot open PATH", or
// with the reader's reason behind "PATH: ".
template <class Log>
[[nodiscard]] bool readFileWith(const std::string& path,
                                bool (*read)(std::istream&, Log*, std::string*), Log* log,
                                std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  if (!read(in, log, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace game_log

#endif
