// What the coach found out about the opponents' types during a match, and how the type
// timeline gets it. The determinations come from replaying the coach's offline client log
// through the coach library (lumo::CoachLogReplay) and reading the world model's record of
// determinations, once per analysis: "old" with the motion analysis switched off (the present
// analyzer alone), "new" with it on. The announcements come from the built coach
// (korvel_coach --offline_client_mode) replaying the log as it usually runs, from its standard
// output:
//   "TEAM coach: [28, 1] sent freeform (player_types (1 0)(2 -1)...)" an announcement
#ifndef TOOLS_TYPE_TIMELINE_COACH_REPLAY_H
#define TOOLS_TYPE_TIMELINE_COACH_REPLAY_H

#include <array>
#include <istream>
#include <string>
#include <vector>

#include "tools/game_log/game_log_types.h"

namespace type_timeline {

// One "determined opponent N type = T". Copyable.
struct Determination {
  int cycle = 0;
  int stopped = 0;
  int unum = 0;
  int type = 0;
};

// One "(player_types ...)" freeform the coach sent: the announced type of opponents 1..11
// (-1: not known). Copyable.
struct Announcement {
  int cycle = 0;
  int stopped = 0;
  std::array<int, game_log::TEAM_SIZE> types{};
};

// The determinations of one analysis, under its label ("old", "new").
struct AnalysisEvents {
  std::string label;
  std::vector<Determination> determinations;
};

struct TypeEvents {
  std::vector<AnalysisEvents> analyses;
  std::vector<Announcement> announcements;  // of the coach with its usual settings
};

// Reads the announcements of a coach's standard output; lines of other kinds are skipped.
void parseCoachOutput(std::istream& in, std::vector<Announcement>* announcements);

struct ReplayOptions {
  std::string coach_path;  // the korvel_coach binary
  std::string log_path;    // the offline client log to replay
  std::string team;        // our team's name: the log is replayed as TEAM-coach.ocl
  int version = 14;        // the protocol version the log was written with
};

// Replays the log through the coach program for its announcements and through the coach
// library once per analysis, and fills `events`. Returns false with `*error` when the coach
// cannot be started or fails, or the log cannot be read. Uses the process-wide parameter sets.
bool replayCoach(const ReplayOptions& options, TypeEvents* events, std::string* error);

// Whether the coach lists `option` in its --help text.
bool coachHasOption(const std::string& coach_path, const std::string& option);

// The coach binary beside this program, else "korvel_coach" (searched on PATH).
std::string defaultCoachPath();

}  // namespace type_timeline

#endif
