// OfflineReplay: an offline client log (one received message per line) replayed by the team
// coach the way "korvel_coach --offline_client_mode" replays it, for tests. The log is written
// into a fresh log directory as "<team>-coach.ocl" and replayed either by the built program, as
// a child process, or by a coach agent of the test in this process. Either way the run's
// standard output and error are collected, with the coach's files and the lines that tell what
// it made of the game.
#ifndef LUMO_TESTS_SUPPORT_OFFLINE_REPLAY_H
#define LUMO_TESTS_SUPPORT_OFFLINE_REPLAY_H

#include <string>
#include <vector>

namespace lumo {
class CoachAgent;
}

namespace lumo_test {

// An opponent's type as the analyzer determined it: "[c, s] <team> Coach: determined opponent
// N type = T" on the standard output.
struct Determination {
  long cycle;
  int unum;
  int type;
};

// A change of one of our players' types the coach asked for: "<team> coach: change player N to
// type T" on the standard output, or refused by the agent: "***ERROR*** <team> coach:  cannot
// change the player N to type T" on the standard error stream.
struct TypeRequest {
  int unum;
  int type;
  bool refused;
};

// What a replay left.
struct ReplayResult {
  // The program's exit status (128 + signal, -1 when it had to be killed); in this process 0
  // when the coach started, 1 when its init failed.
  int exit_status = -1;
  std::string out;
  std::string err;
  std::string debug_log;     // <team>-coach.log, when the options asked for it
  std::string debug_client;  // <team>-coach.dcl, when the options asked for it

  // What the coach told its players: the texts of the "sent freeform" lines, in order.
  std::vector<std::string> announcements() const;
  // The analyzer's determinations, in order.
  std::vector<Determination> determinations() const;
  // The type changes asked for: the granted ones in order, then the refused ones in order.
  std::vector<TypeRequest> typeRequests() const;
};

class OfflineReplay {
 public:
  // A log holding the lines, replayed as the team of that name.
  explicit OfflineReplay(std::vector<std::string> lines, std::string team = "DRAVIN_base");
  // A log of tests/data.
  static OfflineReplay ofDataFile(const std::string& name, std::string team = "DRAVIN_base");

  const std::vector<std::string>& lines() const { return M_lines; }

  // Runs the built korvel_coach to its end with the options, then the team name, the offline
  // mode and the log directory.
  ReplayResult runProgram(const std::vector<std::string>& options = {}) const;

  // Replays through coach (fresh, not initialised) with the same arguments, line by line
  // through the library's replay of a log (lumo::CoachLogReplay), and ends with the coach's
  // exit (finalize) as the program's run does. The coach may derive from the team coach to
  // watch the replay; its client is gone afterwards, so it is not run again. The coach's files
  // are read as they stand when the run has ended, before the coach is destroyed.
  ReplayResult runInProcess(lumo::CoachAgent& coach,
                            const std::vector<std::string>& options = {}) const;

 private:
  std::vector<std::string> M_lines;
  std::string M_team;
};

}  // namespace lumo_test

#endif
