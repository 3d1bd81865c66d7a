// Options of the practice server: the command line (--name value, --name=value, --flag)
// and the opponent coach's plan, from an option or a small scenario file.
#ifndef PRACTICE_SERVER_OPTIONS_H
#define PRACTICE_SERVER_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/coach_plan_text.h"

namespace practice {

// When the server's own coach changes the types of its players: when, cycle (STOPPAGE: the
// first stoppage at or after this cycle; -1: a third in) and the changes (uniform number, type).
struct OpponentEvent : tool_common::PlanEvent {
  OpponentEvent() = default;
  explicit OpponentEvent(const tool_common::PlanEvent& event) : tool_common::PlanEvent(event) {}
  bool done = false;
};

// Misbehaviour on purpose, for reliability tests. Probabilities apply per datagram sent to a
// coach (skip: per step) from cycle `from_cycle` on.
struct FaultOptions {
  long from_cycle = 1;
  double drop = 0.0;
  double duplicate = 0.0;
  double truncate = 0.0;
  double garbage = 0.0;
  double foreign_address = 0.0;  // extra datagrams from 127.0.0.2
  double foreign_port = 0.0;     // extra datagrams from another port of the server's address
  std::string foreign_text;      // what the foreign datagrams say (empty: a rotation)
  double skip = 0.0;             // steps whose view and think are not sent
  long silence_at = -1;          // cycle from which nothing is sent any more
  int silence_ms = 12000;        // how long the server then stays up, silent
  long bomb_at = -1;             // first cycle at or after which a bomb goes to a compressing coach
  std::size_t bomb_size = 4u << 20;
};

struct Options {
  bool help = false;
  std::string host = "127.0.0.1";
  int port = 6002;
  int player_port = -1;  // -1: no player port; 0: any free port
  int player_teams = 2;  // teams of player clients to wait for (the first one plays left)
  std::string team_l = "DRAVIN_base";
  std::string team_r = "RIVAL";
  bool sync = true;
  int coaches = 1;
  int connect_wait_ms = 30000;
  int players_join_ms = 0;
  int kick_off_wait = 50;
  int half_time_wait = 50;
  int goal_wait = 50;
  int foul_wait = 30;
  int game_over_wait = 20;
  int set_play_delay = 5;
  int think_timeout_ms = 1250;
  int idle_step_ms = 10;
  std::uint64_t seed = 1;
  long type_seed = -1;  // -1: the embedded real types
  double foul_probability = 0.3;
  double card_probability = 0.3;
  std::vector<std::pair<std::string, std::string>> params;  // server/player parameter overrides
  int opponent_side = 1;                                    // RIGHT
  std::vector<OpponentEvent> opponent_plan;
  bool opponent_plan_given = false;
  int tire_side = 0;  // LEFT
  std::vector<int> tire_unums;
  long tire_cycle = -1;
  bool hear_before_think = false;
  int say_every = 10;
  std::string scorecard_path;
  bool verbose = false;
  FaultOptions faults;
};

// Reads the command line. Returns false with a reason for a bad option.
bool parseOptions(int argc, const char* const* argv, Options* opts, std::string* error);

// Reads a plan such as "before_kick_off:4=11,3=12;stoppage@100:2=10;half_time:7=15".
bool parseOpponentPlan(const std::string& text, std::vector<OpponentEvent>* plan,
                       std::string* error);

// The plan used when none is given: four changes before kick-off, two at the first stoppage
// a third into the match and one at half time.
std::vector<OpponentEvent> defaultOpponentPlan();

std::string usage();

}  // namespace practice

#endif
