// CoachLogReplay: a coach's offline client log replayed through a coach agent without a socket.
#ifndef LUMO_COACH_COACH_LOG_REPLAY_H
#define LUMO_COACH_COACH_LOG_REPLAY_H

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "lumo/client/basic_client.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"

namespace lumo {

class CoachAgent;
class GlobalWorldModel;

// Feeds the lines of an offline client log (one received message per line) to a coach agent
// the way the coach's own offline mode does (korvel_coach --offline_client_mode): each
// non-empty line is one message for the agent's dispatch and clock, and each "(think)" is a
// decision point. The agent (given, or the replay's own) is initialised here, with a client of its
// own in offline mode (no socket, no log file read by the client), from the options given and
// "--offline_client_mode". The caller watches through two hooks, the agent's world model and
// the clock. Parameter messages go into the process-wide parameter sets. The agent must
// outlive the replay and is given to no other client. Not copyable. Single-threaded.
class CoachLogReplay {
 public:
  // options: the agent's command-line options without the program name (e.g. "--version",
  // "8", "--team_name", "T"). ok() tells whether the agent accepted them.
  CoachLogReplay(CoachAgent& agent, const std::vector<std::string>& options);
  // The same through an agent of its own without a coaching policy (its decision does
  // nothing): for watching the world model alone.
  explicit CoachLogReplay(const std::vector<std::string>& options);
  CoachLogReplay(const CoachLogReplay&) = delete;
  CoachLogReplay& operator=(const CoachLogReplay&) = delete;
  ~CoachLogReplay();

  bool ok() const { return M_ok; }

  // Called after each view the agent reads (not one it drops as late or repeated), once it has
  // gone to the visual sensor and, when it parsed, to the model.
  void onView(std::function<void()> hook);
  // Called at each type change notice of an opponent (any number the notice gives), before the
  // model forgets the player's type.
  void onOpponentChange(std::function<void(int unum)> hook);

  // Feeds the next line of the log; an empty line is skipped. False once the run has ended
  // (the referee ended the game, the agent gave up, or the options were refused): the rest of
  // the log is not for the agent.
  bool feed(const std::string& line);
  // Feeds every line of in until its end or the end of the run; false when the run ended.
  bool feedAll(std::istream& in);

  const GlobalWorldModel& world() const;
  // The play mode as the referee announced it.
  const GameMode& mode() const;
  // The coach's clock: it stands still while the play mode stops the server clock, and each
  // view at the same cycle is one more stopped step.
  const GameTime& now() const;
  // The 1-based number of the line fed last.
  std::size_t lineNumber() const { return M_line_number; }

 private:
  // Initialises the agent with the options and "--offline_client_mode".
  void start(const std::vector<std::string>& options);

  // The replay's own agent, when it was given none; destroyed after the client.
  std::unique_ptr<CoachAgent> M_own_agent;
  CoachAgent& M_agent;
  BasicClient M_client;
  bool M_ok;
  std::size_t M_line_number;
};

}  // namespace lumo

#endif
