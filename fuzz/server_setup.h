// Loads the real server_param, player_param and player_type messages of a protocol 14
// connection (from the tests' data) into the process-wide parameter sets, once, so that the
// targets run on the values of a real game.
#ifndef LUMO_FUZZ_SERVER_SETUP_H
#define LUMO_FUZZ_SERVER_SETUP_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/parameter_messages.h"

namespace lumo_fuzz {

inline void loadServerParameters() {
  static const bool loaded = [] {
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/tests/data/param_messages_v14.txt";
    std::ifstream in(path);
    if (!in) {
      std::perror(path.c_str());
      std::abort();
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    lumo_test::applyParameterMessages(lines);
    return true;
  }();
  (void)loaded;
}

}  // namespace lumo_fuzz

#endif
