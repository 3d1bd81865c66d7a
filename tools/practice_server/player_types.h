// HeteroType and the set of heterogeneous player types the practice server offers: by
// default the 18 types of a real seeded server, or types drawn from the player parameters'
// ranges with a seed of the practice server's own. Each type renders its player_type
// message in the form of a protocol version. Value types; single-threaded.
#ifndef PRACTICE_SERVER_PLAYER_TYPES_H
#define PRACTICE_SERVER_PLAYER_TYPES_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/practice_server/param_table.h"

namespace practice {

struct HeteroType {
  int id = 0;
  double player_speed_max = 1.05;
  double stamina_inc_max = 45.0;
  double player_decay = 0.4;
  double inertia_moment = 5.0;
  double dash_power_rate = 0.006;
  double player_size = 0.3;
  double kickable_margin = 0.7;
  double kick_rand = 0.1;
  double extra_stamina = 50.0;
  double effort_max = 1.0;
  double effort_min = 0.6;
  double kick_power_rate = 0.027;
  double foul_detect_probability = 0.5;
  double catchable_area_l_stretch = 1.0;

  // Largest acceleration of one dash: max_dash_power x dash_power_rate x effort_max.
  double maxAccel(double max_dash_power) const;
  // Top speed reachable with full dashes, limited by player_speed_max.
  double realSpeedMax(double max_dash_power) const;
  double kickableArea(double ball_size) const { return player_size + kickable_margin + ball_size; }

  std::string message(double version) const;
};

// Reads one named player_type message (protocol 14 form). False when malformed.
bool parseTypeMessage(const std::string& message, HeteroType* type);

// The 18 types of the embedded real server, cut to `count` (at most 18).
std::vector<HeteroType> defaultTypes(int count);

// `count` types drawn from the ranges of the player parameters with the given seed; type 0 is
// the default type of the server parameters.
std::vector<HeteroType> generateTypes(const ParamTable& params, int count, std::uint64_t seed);

}  // namespace practice

#endif
