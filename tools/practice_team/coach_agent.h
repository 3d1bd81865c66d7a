// CoachAgent: the protocol side of the practice team's own online coach. It registers with
// "(init TEAM (version V))", turns its eye on, answers every "(think)" with "(done)", and
// carries out a CoachPlan: each event's type changes are asked for while the server is in the
// event's play mode, at the think after the mode was announced (at the see_global in real-time
// mode). A change the server refuses because play went on in the meantime
// (cannot_sub_while_playon) is asked again at the next stoppage, at most twice more.
// No socket here: the caller sends what it returns. Single-threaded.
#ifndef PRACTICE_TEAM_COACH_AGENT_H
#define PRACTICE_TEAM_COACH_AGENT_H

#include <deque>
#include <string>
#include <vector>

#include "tools/practice_team/coach_plan.h"
#include "tools/practice_team/messages.h"

namespace practice_team {

class CoachAgent {
 public:
  static constexpr int MAX_ASKS = 3;

  CoachAgent(std::string team, int version, std::vector<PlanEvent> plan);

  std::string initCommand() const;

  // What the team's players know when the coach registers (the coach is not told the mode).
  void setStartMode(const std::string& mode, long time);

  // Handles one message. Commands to send go to `out`; lines to print go to `log`.
  void handle(const ServerMessage& m, std::vector<std::string>* out, std::vector<std::string>* log);

  // The server never answered: the coach stops trying (refused() is true from now on).
  void giveUp() { M_refused = true; }

  bool registered() const { return M_registered; }
  bool refused() const { return M_refused; }
  bool timeOver() const { return M_time_over; }
  long time() const { return M_time; }
  // Change requests still waiting for their reply.
  std::size_t pending() const { return M_pending.size(); }

 private:
  struct Change {
    int unum = 0;
    int type = 0;
    int asks = 0;
  };

  void act(std::vector<std::string>* out, std::vector<std::string>* log);
  void ask(Change change, std::vector<std::string>* out, std::vector<std::string>* log);
  void reply(const ServerMessage& m, std::vector<std::string>* log);
  std::string prefix() const { return "practice_team: coach " + M_team + " "; }

  std::string M_team;
  int M_version;
  std::vector<PlanEvent> M_plan;
  std::vector<bool> M_done;
  bool M_registered = false;
  bool M_refused = false;
  bool M_sync = false;
  char M_side = 0;
  std::string M_mode = "before_kick_off";
  long M_time = 0;
  bool M_kicked_off = false;
  bool M_half_time_break = false;
  bool M_time_over = false;
  std::deque<Change> M_pending;
  std::vector<Change> M_retry;
};

}  // namespace practice_team

#endif
