// Loads the real server_param, player_param and player_type messages of a protocol 14
// connection (from the tests' data) into the process-wide parameter sets, once, so that the
// targets run on the values of a real game.
#ifndef LUMO_FUZZ_SERVER_SETUP_H
#define LUMO_FUZZ_SERVER_SETUP_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo_fuzz {

inline void loadServerParameters() {
  static const bool loaded = [] {
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/tests/data/param_messages_v14.txt";
    std::ifstream in(path);
    if (!in) {
      std::perror(path.c_str());
      std::abort();
    }
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("(server_param ", 0) == 0) {
        lumo::ServerParam::instance().parse(line.c_str(), 14.0);
        lumo::PlayerTypeSet::instance().resetDefaultType();
      } else if (line.rfind("(player_param ", 0) == 0) {
        lumo::PlayerParam::instance().parse(line.c_str(), 14.0);
      } else if (line.rfind("(player_type ", 0) == 0) {
        lumo::PlayerTypeSet::instance().insert(lumo::PlayerType(line.c_str(), 14.0));
      }
    }
    return true;
  }();
  (void)loaded;
}

}  // namespace lumo_fuzz

#endif
