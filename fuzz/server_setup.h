// The real server_param, player_param and player_type messages of a protocol 14 connection
// (from the tests' data), and their loading into the process-wide parameter sets, once, so that
// the targets run on the values of a real game.
#ifndef LUMO_FUZZ_SERVER_SETUP_H
#define LUMO_FUZZ_SERVER_SETUP_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/parameters.h"
#include "tests/support/scratch_dir.h"

namespace lumo_fuzz {

// The lines of the real start-up messages; aborts when the file is missing.
inline const std::vector<std::string>& parameterMessageLines() {
  static const std::vector<std::string> lines = [] {
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/tests/data/param_messages_v14.txt";
    std::vector<std::string> read = lumo_test::splitLines(lumo_test::readWholeFile(path));
    if (read.empty()) {
      std::fprintf(stderr, "no parameter messages in %s\n", path.c_str());
      std::abort();
    }
    return read;
  }();
  return lines;
}

inline void loadServerParameters() {
  static const bool loaded = lumo_test::applyParameterMessages(parameterMessageLines());
  if (!loaded) {
    std::abort();
  }
}

}  // namespace lumo_fuzz

#endif
