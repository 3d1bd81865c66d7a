// StaminaTracker: one player's own stamina, effort and recovery, kept as the simulator keeps
// them. Stamina, effort and the remaining capacity are what the simulator reports of the player
// each cycle; recovery is not part of a player's sense of itself, so it is followed by the
// simulator's own rule:
//  - at the end of every cycle the simulator lowers recovery by recover_dec (not below
//    recover_min) when the stamina, after that cycle's dash, is at or below
//    recover_dec_thr × stamina_max; then it adds min(recovery × stamina_inc_max, room left,
//    capacity left) to the stamina;
//  - recovery goes back to 1 at the kick-off of every normal half and when the player's type is
//    changed (the simulator refills the player then).
// The stamina after the dash is not reported; it is the new stamina less what was added, so a
// cycle whose reported stamina lies within that addition of the threshold is the one that
// lowered recovery. Value type; copyable.
#ifndef PRACTICE_TEAM_STAMINA_TRACKER_H
#define PRACTICE_TEAM_STAMINA_TRACKER_H

#include "tools/practice_team/messages.h"

namespace practice_team {

class StaminaTracker {
 public:
  void setServerParam(const ServerParamInfo& param) { M_param = param; }
  const ServerParamInfo& serverParam() const { return M_param; }

  // What the simulator reports of the player for a new cycle: stamina, effort and remaining
  // capacity (negative when not reported), with the player's type.
  void update(double stamina, double effort, double capacity, const PlayerTypeInfo& type);
  // The simulator refilled the player (a half's kick-off, a type change): recovery back to 1.
  void restore();

  bool known() const { return M_known; }
  double stamina() const { return M_stamina; }
  double effort() const { return M_effort; }
  double recovery() const { return M_recovery; }

 private:
  ServerParamInfo M_param;
  bool M_known = false;
  double M_stamina = 0.0;
  double M_effort = 1.0;
  double M_capacity = -1.0;
  double M_recovery = 1.0;
};

}  // namespace practice_team

#endif
