// Reader of the coach's offline client log (.ocl: one message the coach received per line, in
// arrival order) for the type timeline: our side, the team names, the protocol version the
// coach asked for, the referee's calls and the opponent type-change notices, by cycle.
#ifndef TOOLS_TYPE_TIMELINE_COACH_LOG_H
#define TOOLS_TYPE_TIMELINE_COACH_LOG_H

#include <istream>
#include <string>
#include <vector>

#include "tools/game_log/game_log_types.h"

namespace type_timeline {

// An opponent's "(change_player_type UNUM)" notice, at the cycle of the last see_global or hear
// line before it.
struct ChangeNotice {
  int cycle = 0;
  int unum = 0;
};

struct CoachLog {
  bool side_known = false;
  game_log::Side our_side = game_log::Side::LEFT;  // from "(init l ok)"
  std::string team_left;                           // from team_names or the see_global lines
  std::string team_right;
  int version = 0;  // guessed from the parameter messages; 0 when there were none
  std::vector<game_log::PlayModeChange> play_modes;  // referee calls, in order
  std::vector<ChangeNotice> opponent_notices;
  int last_cycle = 0;  // the last cycle of any see_global or hear line

  const std::string& ourTeam() const {
    return our_side == game_log::Side::LEFT ? team_left : team_right;
  }
  game_log::Side opponentSide() const { return game_log::otherSide(our_side); }
};

// Reads a coach log. Returns false with `*error` when no "(init ...)" reply says our side.
bool readCoachLog(std::istream& in, CoachLog* log, std::string* error);
bool readCoachLogFile(const std::string& path, CoachLog* log, std::string* error);

}  // namespace type_timeline

#endif
