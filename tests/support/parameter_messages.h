// Loads the server's parameter messages of a connection (server_param, player_param and the
// player_type lines) into the process-wide parameter sets, as the coach takes them after its
// init. Shared by the tests, the benchmarks and the fuzz targets.
#ifndef LUMO_TESTS_SUPPORT_PARAMETER_MESSAGES_H
#define LUMO_TESTS_SUPPORT_PARAMETER_MESSAGES_H

#include <string>
#include <vector>

#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo_test {

// Applies every parameter message among the lines (protocol version 14); other lines are
// skipped. True when a server_param and a player_param were among them and both were read.
inline bool applyParameterMessages(const std::vector<std::string>& lines) {
  bool server = false;
  bool player = false;
  for (const std::string& line : lines) {
    if (line.rfind("(server_param ", 0) == 0) {
      server = lumo::ServerParam::instance().parse(line.c_str(), 14.0);
      lumo::PlayerTypeSet::instance().resetDefaultType();
    } else if (line.rfind("(player_param ", 0) == 0) {
      player = lumo::PlayerParam::instance().parse(line.c_str(), 14.0);
    } else if (line.rfind("(player_type ", 0) == 0) {
      lumo::PlayerTypeSet::instance().insert(lumo::PlayerType(line.c_str(), 14.0));
    }
  }
  return server && player;
}

}  // namespace lumo_test

#endif
