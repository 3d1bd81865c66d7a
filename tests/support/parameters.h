// The process-wide parameter sets in tests: loading the server's parameter messages, the real
// game's parameters, and snapshots of a parameter registry.
//
// applyParameterMessages and resetParameters are inline on the library alone: the fuzz targets
// and the benchmarks include this header without linking the test library. The rest is in the
// test library.
#ifndef LUMO_TESTS_SUPPORT_PARAMETERS_H
#define LUMO_TESTS_SUPPORT_PARAMETERS_H

#include <map>
#include <string>
#include <vector>

#include "lumo/coach/parameter_messages.h"
#include "lumo/param/param_map.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo_test {

// Applies every parameter message among the lines (protocol version 14) as the coach takes them
// after its init: a server_param (then the default type is rebuilt), a player_param, the
// player_type lines; other lines are skipped. True when a server_param and a player_param were
// among them and both were read.
inline bool applyParameterMessages(const std::vector<std::string>& lines) {
  bool server = false;
  bool player = false;
  for (const std::string& line : lines) {
    bool parsed = false;
    switch (lumo::loadParameterMessage(line.c_str(), 14.0, &parsed)) {
      case lumo::ParameterMessage::SERVER_PARAM:
        server = parsed;
        break;
      case lumo::ParameterMessage::PLAYER_PARAM:
        player = parsed;
        break;
      default:
        break;
    }
  }
  return server && player;
}

// Puts the process-wide parameter sets back to their state at start: the built-in server and
// player parameters, and a type set holding only the default type.
inline void resetParameters() {
  lumo::ServerParam::instance().setDefaultParam();
  lumo::PlayerParam::instance().setDefaultParam();
  lumo::PlayerTypeSet::instance().reset();
}

// Gives the server and player parameters their defaults, then loads those of the real game
// (game14_left_v14.ocl in tests/data) and its 18 player types. The type set keeps its entries
// (pointers into it stay valid); its missing types are added.
void loadGame14Params();

// Parses a partial server_param or player_param message (named form) over the loaded values,
// e.g. "(server_param (half_time 300))"; restoreGame14Params (the same as loadGame14Params)
// puts the game's values back.
void overrideServerParam(const std::string& msg);
void overridePlayerParam(const std::string& msg);
void restoreGame14Params();

// Long names of every option of a registry, in registration order.
std::vector<std::string> optionNames(const lumo::ParamMap& map);

// Current value text of every option by long name; numbers at full precision.
std::map<std::string, std::string> snapshot(const lumo::ParamMap& map);

// Gives every number and flag of the map a value that differs from its current one and from
// every other option's (flags are inverted); text options are left alone.
void setDistinctValues(lumo::ParamMap& map);

// True when the two value texts are equal, numbers allowing one half of the 1/65536 step.
bool sameWithinFixedStep(const std::string& a, const std::string& b);

}  // namespace lumo_test

#endif
