// Readers of the ground truth of player types kept beside recorded games, in the same form as
// the game log gives it (TypeTimeline):
// - the truth files of the recorded server traffic (`*_truth.json`): `teams`, `type_timeline`
//   (per side and number a list of [cycle, type], from the server's type-change notices),
//   `changes` (every change in server order) and, when present, `rcg_type_timeline` (one entry
//   per show cycle where any type changed, from the server's game log);
// - the practice server's scorecard (`--scorecard FILE`): the opponent changes it noticed to a
//   coach, every player starting as type 0.
#ifndef TOOLS_GAME_LOG_TRUTH_JSON_H
#define TOOLS_GAME_LOG_TRUTH_JSON_H

#include <string>
#include <vector>

#include "tools/game_log/game_log_types.h"
#include "tools/game_log/type_timeline.h"

namespace game_log {

// One entry of `changes`. `change.cycle` is -1 where the file has null (a change made before
// the coach registered); `change.repeat` is 0.
struct TruthChange {
  TypeChange change;
  std::string play_mode;  // as announced to the left coach then; may be empty
  std::string by;         // "coach", "server" or "before_this_coach_registered"
};

struct TruthFile {
  std::string team_left;
  std::string team_right;
  TypeTimeline types;      // from type_timeline
  TypeTimeline rcg_types;  // from rcg_type_timeline; empty when the file has none
  std::vector<TruthChange> changes;
};

// Reads a truth file's text. Returns false with `*error` when it is not JSON or lacks a
// well-formed `type_timeline`; `changes` and `rcg_type_timeline` are optional.
bool readTruthJson(const std::string& text, TruthFile* truth, std::string* error);
bool readTruthJsonFile(const std::string& path, TruthFile* truth, std::string* error);

// Reads the opponents' types from a practice server scorecard's text, as noticed to the coach
// of `team` (any coach when `team` is empty). Fills the opponents' side only: type 0 from cycle
// 0, then each change at its cycle. Returns false with `*error` when the text is not a
// scorecard or has no such coach.
bool readScorecardTruth(const std::string& text, const std::string& team, TypeTimeline* types,
                        Side* opponent_side, std::string* error);

// Whether a JSON text looks like a truth file (has `type_timeline`) or a scorecard (has
// `coaches`); "" when neither or not JSON.
std::string truthKindOf(const std::string& text);

}  // namespace game_log

#endif
