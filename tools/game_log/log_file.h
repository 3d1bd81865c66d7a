// Reading the simulator's logs, the coach's logs and the truth files from disk, with the path in
// the reason of a failure. Functions are thread-safe.
#ifndef TOOLS_GAME_LOG_LOG_FILE_H
#define TOOLS_GAME_LOG_LOG_FILE_H

#include <fstream>
#include <istream>
#include <string>

namespace game_log {

// The whole file at path into *text. False with "cannot open PATH".
[[nodiscard]] bool readWholeFile(const std::string& path, std::string* text, std::string* error);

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
