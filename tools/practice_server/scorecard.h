// Scorecard: what the practice server observed of each coach during a match (registration,
// the first substitution, logo tiles, free-form messages, the announcements of opponent
// types judged against the truth, think-to-done latency beside a bare UDP echo, refused
// commands, the goodbye), printed as text and written as JSON. Single-threaded.
#ifndef PRACTICE_SERVER_SCORECARD_H
#define PRACTICE_SERVER_SCORECARD_H

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace practice {

struct LatencySummary {
  std::size_t count = 0;
  double median_us = 0.0;
  double p99_us = 0.0;
  double max_us = 0.0;
};

// Median, 99th percentile (nearest rank) and maximum of a sample, in microseconds.
LatencySummary summarize(std::vector<double> samples_us);

// One opponent type change as the coach was told of it, and how the coach announced it.
struct OpponentChange {
  int unum = 0;
  int type = 0;      // the truth
  int previous = 0;  // the type before
  long cycle = 0;
  std::string mode;           // play mode word when it happened
  std::string by;             // "coach", "server" (automatic at kick-off) or "before_registration"
  long reveal_cycle = -1;     // first cycle whose observation could show the new type
  long announced_cycle = -1;  // first announcement naming a type for this player
  int announced_type = -1;
  std::vector<std::pair<long, int>> wrong;  // later contradicting announcements (cycle, type)
};

struct Substitution {
  long cycle = 0;
  int unum = 0;
  int from = 0;
  int to = 0;
  double recovery = 1.0;         // the player's true recovery when it was replaced
  double heard_recovery = -1.0;  // the last recovery its own say messages reported
  bool tired = false;            // recovery below recover_init - 0.002
};

struct CoachCard {
  std::string team;
  char side = '?';
  double version = 0.0;
  bool registered = false;
  long registered_cycle = -1;
  // First substitution: types of every uniform number at kick-off before the automatic
  // assignment, and refused change requests before kick-off.
  std::array<int, 11> kick_off_types{};
  bool fastest_types = false;  // players 2 to 11 got the fastest types, faster to higher numbers
  bool kicked_off = false;
  std::vector<std::string> first_substitution_refusals;
  std::vector<std::pair<int, int>> first_substitution_requests;  // accepted (unum, type)
  std::vector<Substitution> substitutions;                       // after kick-off
  // Logo.
  int tile_messages = 0;
  int tiles_refused = 0;
  std::vector<std::pair<long, long>> tiles_acknowledged;
  // Free-form.
  int freeform_sent = 0;
  int freeform_accepted = 0;
  int freeform_refused = 0;
  int announcements = 0;
  int announcements_unchanged_wrong = 0;  // named a wrong type for a player never changed
  std::vector<OpponentChange> opponent_changes;
  // Timing.
  std::vector<double> think_to_done_us;
  int thinks = 0;
  int dones = 0;
  int missed_thinks = 0;  // think time-outs
  // Commands.
  int commands = 0;
  std::vector<std::pair<std::string, std::string>> refused;  // command, reply
  std::vector<int> compression_levels;                       // levels confirmed, in order
  int undecodable = 0;  // compressed datagrams that did not inflate
  int misdirected = 0;  // commands that reached the foreign port
  bool bye = false;
  long bye_cycle = -1;
  int byes = 0;       // "(bye)" commands, a second one included
  int after_bye = 0;  // datagrams that came after the first "(bye)"
};

struct FaultCounts {
  int dropped = 0;
  int duplicated = 0;
  int truncated = 0;
  int garbage = 0;
  int foreign_address = 0;
  int foreign_port = 0;
  int skipped_cycles = 0;
  int bombs = 0;
  bool silenced = false;
};

struct Scorecard {
  std::string mode;  // "sync" or "realtime"
  unsigned long long seed = 0;
  long cycles = 0;
  std::string team_left;
  std::string team_right;
  int score_left = 0;
  int score_right = 0;
  std::map<std::string, int> referee_calls;  // play mode word -> count
  std::vector<CoachCard> coaches;
  std::vector<double> echo_us;
  FaultCounts faults;
  std::vector<std::string> opponent_script;  // what the server's own coach did

  void printText(std::ostream& os) const;
  std::string toJson() const;
};

}  // namespace practice

#endif
