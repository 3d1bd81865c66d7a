// Options: the practice team's command line. Value type.
#ifndef PRACTICE_TEAM_OPTIONS_H
#define PRACTICE_TEAM_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/practice_team/coach_plan.h"

namespace practice_team {

struct Options {
  std::string host = "127.0.0.1";
  int port = 6000;
  std::string team;
  std::uint32_t seed = 1;
  int version = 14;
  int coach_port = 6002;
  bool coach = false;  // --coach-plan or --coach-plan-file given
  std::vector<PlanEvent> plan;
  double wait_seconds = 10.0;
  bool tiring = false;       // every field player sprints, most runs are sprints
  bool no_shooting = false;  // nobody kicks towards the opponent goal
  int say_period = 10;       // commands between two says of stamina and recovery; 0: never
  double missed_kick_chance = 0.15;
  bool verbose = false;
  bool help = false;
};

// Reads argv. Returns false with a one-line reason for an unknown option, a missing or bad
// value, a bad plan, or a missing --team (unless --help).
[[nodiscard]] bool parseOptions(int argc, const char* const* argv, Options* options,
                                std::string* error);

// The one usage line printed after a bad argument.
const char* usageLine();

// The text of --help.
std::string helpText();

}  // namespace practice_team

#endif
