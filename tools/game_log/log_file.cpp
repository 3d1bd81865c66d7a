/*
 * Loads a file's bytes into a string, in binary mode so that line ends are not translated on any
 * platform.
 */
#include "tools/game_log/log_file.h"

#include <iterator>

namespace game_log {

bool readWholeFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace game_log
