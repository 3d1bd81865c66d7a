// Replays a coach's offline client log through the global view and the world model and
// measures, against the truth of the game, how soon and how well each analysis of opponent
// types pinned every opponent change.
#ifndef LUMO_TOOLS_TYPE_REPORT_TYPE_REPLAY_H
#define LUMO_TOOLS_TYPE_REPORT_TYPE_REPLAY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace type_report {

// The true type of every player over a game, from the truth file of a recorded game or from the
// simulator's own game log.
class TypeTruth {
 public:
  virtual ~TypeTruth() = default;
  // The type player unum of side ('l' or 'r') had at cycle, -1 when not known.
  virtual int typeAt(char side, int unum, long cycle) const = 0;
  // The name of the team on side, empty when not known.
  virtual std::string teamName(char side) const = 0;
};

// The truth of a game: a recorded game's truth file (its "type_timeline", the types as the
// change notices gave them) or, for a path ending in ".rcg", the simulator's game log (the
// types of its show lines). Null and one line on stderr when unreadable.
std::unique_ptr<TypeTruth> readTruth(const std::string& path);

// One opponent change of a replayed game and what each analysis made of it.
struct ChangeOutcome {
  int unum = 0;
  long notice_cycle = -1;   // the cycle at which the change notice came
  long resumed = -1;        // the first later cycle of play (open play or a set play)
  int truth = -1;           // the type the player had from then on
  bool superseded = false;  // the same player changed again before both analyses pinned it
  // Per analysis (0: the player type analyzer, 1: the motion analysis): the cycle and the
  // type of its determination, -1 when it made none.
  long determined[2] = {-1, -1};
  int type[2] = {-1, -1};
  // The types the motion analysis still held at the end, when it did not determine; whether
  // these are alike in every value the motion shows (decay, speed, turn, kick).
  std::uint64_t remaining = 0;
  bool indistinguishable = false;
  // The steps whose decay the motion analysis could read (MotionTypeAnalysis::stepsRead);
  // a change never determined with none was never seen moving in a usable step.
  int steps_read = 0;
};

// A game to replay: the coach's offline client log, its protocol version (it is not in the log)
// and the truth of the game (see readTruth).
struct GameFiles {
  std::string name;
  std::string log;
  double version = 14;
  std::string truth;
};

// The recorded and live games of the test data in dir, their paths under dir.
std::vector<GameFiles> dataGames(const std::string& dir);

struct GameOutcome {
  std::string name;
  bool ok = false;  // false when the log or the truth could not be read
  char our_side = '?';
  bool motion_on = true;
  std::vector<ChangeOutcome> changes;
  // Views at which the model held a type for an opponent that was not its true type
  // (steps right after a change notice, which race the server's change, aside).
  int wrong_views = 0;
  int motion_restarts = 0;
  // Types the model withdrew: right ones (the type was not the player's) and needless ones
  // (it was).
  int withdrawn_right = 0;
  int withdrawn_needless = 0;
};

// Replays the log (one received message per line) with the motion analysis on or off; the
// protocol version of the log is given (it is not in the log). Uses the process-wide
// parameter sets: call it once per process (replayInChild does).
GameOutcome replayGame(const std::string& name, const std::string& log_path, double version,
                       const TypeTruth& truth, bool motion_on);

// replayGame in a child process, so that every game gets fresh parameter sets.
GameOutcome replayInChild(const std::string& name, const std::string& log_path, double version,
                          const std::string& truth_path, bool motion_on);

// What the team coach announced to its players over a game: every "sent freeform
// (player_types ...)" line of the korvel_coach program replaying the log offline.
struct AnnouncementOutcome {
  bool ok = false;        // the program ran and ended normally
  int announcements = 0;  // announcement messages
  int claims = 0;         // types named in them (-1, unknown, names none)
  // Named types that were not the player's type at that cycle (announcements within a cycle
  // of a true change, which race the change, aside), with what they said.
  int wrong = 0;
  std::vector<std::string> wrong_detail;
  // Named types that were not the player's type at that cycle but were within a cycle of a true
  // change of the player (the announcement raced the change): counted apart, not wrong.
  int raced = 0;
  // Every announcement line, in order.
  std::vector<std::string> lines;
};

// Runs the korvel_coach program at coach_path in offline mode on a copy of the log (the team
// name from the truth, the protocol version given) with the motion analysis on or off, and
// checks every type it announced against the truth.
AnnouncementOutcome announcedByCoach(const std::string& coach_path, const std::string& log_path,
                                     double version, const TypeTruth& truth, bool motion_on);

}  // namespace type_report

#endif
