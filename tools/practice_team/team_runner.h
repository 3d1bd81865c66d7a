// TeamRunner: the practice team's event loop. It connects the 11 players one after another
// (the goalie first, so it gets uniform number 1), then the team's online coach when a plan is
// given, and from then on reads every socket, hands each message to its agent and sends what
// the agent answers. It ends the match at the referee's time_over, or when the server has been
// silent for the wait time after kick-off, with a "(bye)" from every client.
// Owns the agents and sockets; not copyable; single-threaded.
#ifndef PRACTICE_TEAM_TEAM_RUNNER_H
#define PRACTICE_TEAM_TEAM_RUNNER_H

#include <chrono>
#include <csignal>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/common/udp_endpoint.h"
#include "tools/practice_team/coach_agent.h"
#include "tools/practice_team/options.h"
#include "tools/practice_team/player_agent.h"

namespace practice_team {

using tool_common::UdpEndpoint;

class TeamRunner {
 public:
  // Seconds between two init commands to a server that has not answered yet. An answer on
  // loopback takes milliseconds, so a repeat never registers a client twice.
  static constexpr double INIT_REPEAT_SECONDS = 1.0;
  // How long the sockets stay open after the byes.
  static constexpr int BYE_LINGER_MSEC = 200;

  // `out` gets the coach's lines and the summary, `err` the problems; both must outlive this.
  TeamRunner(const Options& options, std::ostream& out, std::ostream& err);
  TeamRunner(const TeamRunner&) = delete;
  TeamRunner& operator=(const TeamRunner&) = delete;

  // Plays the match. `stop` is set by a signal handler. Returns the exit status: 0 at the end
  // of the match, 1 when the server cannot be reached or refuses the team, or on a stop.
  int run(const volatile std::sig_atomic_t* stop);

 private:
  using Clock = std::chrono::steady_clock;

  struct Client {
    UdpEndpoint link;
    std::unique_ptr<PlayerAgent> player;  // null for the coach
    bool init_sent = false;
    Clock::time_point first_init_at;
    Clock::time_point last_init_at;
  };

  bool openAll();
  // Sends the next init that is due; false when the server has not answered in time.
  bool connectStep(Clock::time_point now);
  bool allPlayersConnected() const;
  void readClient(std::size_t index, Clock::time_point now);
  void send(Client& client, const std::string& text);
  void note(const Client& client, const std::string& text);
  bool matchStarted() const;
  bool timeOver() const;
  long lastTime() const;
  void byeAll();
  void printSummary(const std::string& why);

  Options M_options;
  std::ostream& M_out;
  std::ostream& M_err;
  std::vector<std::unique_ptr<Client>> M_clients;  // 11 players, then the coach if any
  std::unique_ptr<CoachAgent> M_coach;
  Clock::time_point M_last_heard;
  bool M_failed = false;
  bool M_announced = false;  // the line saying all players are connected
  std::set<std::string> M_noted;
};

}  // namespace practice_team

#endif
