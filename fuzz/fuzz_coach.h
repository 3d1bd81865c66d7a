// The team coach with its event-loop hooks made callable, so a target can play the event
// loop's part: start, one message, one time-out.
#ifndef LUMO_FUZZ_FUZZ_COACH_H
#define LUMO_FUZZ_FUZZ_COACH_H

#include "team/korvel_coach.h"

namespace lumo_fuzz {

class FuzzCoach : public KorvelCoach {
 public:
  using lumo::CoachAgent::handleExit;
  using lumo::CoachAgent::handleMessagesEnd;
  using lumo::CoachAgent::handleMessageText;
  using lumo::CoachAgent::handleStart;
  using lumo::CoachAgent::handleTimeout;
};

// Debug options that switch on every trace of the debug log.
inline const char* const* debugOptions() {
  static const char* const options[] = {
      "--debug",          "--debug_system",       "--debug_sensor", "--debug_world",
      "--debug_action",   "--debug_intercept",    "--debug_kick",   "--debug_hold",
      "--debug_dribble",  "--debug_pass",         "--debug_cross",  "--debug_shoot",
      "--debug_clear",    "--debug_block",        "--debug_mark",   "--debug_positioning",
      "--debug_role",     "--debug_plan",         "--debug_team",   "--debug_communication",
      "--debug_analyzer", "--debug_action_chain", nullptr};
  return options;
}

}  // namespace lumo_fuzz

#endif
