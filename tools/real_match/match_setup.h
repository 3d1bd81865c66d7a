// MatchSetup: one match on the real simulator, as the match runner plays it: the programs, the
// simulator's settings, the practice teams and what the coach under test is given. Copyable.
#ifndef TOOLS_REAL_MATCH_MATCH_SETUP_H
#define TOOLS_REAL_MATCH_MATCH_SETUP_H

#include <string>
#include <vector>

namespace real_match {

struct MatchSetup {
  // Programs.
  std::string rcssserver;  // the simulator binary
  std::string coach;       // korvel_coach
  std::string team;        // practice_team
  std::string out_dir;     // logs and outputs of every program; created when missing

  // The simulator.
  bool synch = true;                // synchronous steps, or real time
  int half_time = 30;               // the simulator's unit: 10 cycles
  int extra_halfs = 0;              // extra time (server::nr_extra_halfs) after a drawn normal time
  int extra_half_time = 10;         // the simulator's unit: 10 cycles
  bool penalty_shoot_outs = false;  // a shoot-out after a drawn extra time
  int kick_off_wait = 50;           // steps before the automatic kick-off once all players are in
  int player_types = 18;
  int subs_max = 3;
  int pt_max = 1;
  bool allow_mult_default_type = false;
  int seed = 1;  // the heterogeneous types (player::random_seed) and the teams' behaviour
  std::vector<std::string> server_args;  // further "server::name=value" settings

  // The teams: the coach under test coaches ours, on `side` ('l' or 'r'); the other one's own
  // practice coach changes its types after `their_plan`. The first team to connect plays left.
  char side = 'l';
  std::string our_team = "KORVEL";
  std::string their_team = "RIVAL";
  std::string their_plan = "before_kick_off:4=11,3=12,9=13;stoppage@100:7=16,2=10;half_time:6=14";
  std::vector<std::string> team_args;      // further options of both practice teams
  std::vector<std::string> our_team_args;  // further options of ours only

  // The coach under test.
  int protocol = 14;
  int compression = -1;  // asked for by the coach; -1: none
  int server_wait_seconds = 5;
  bool late_coach = false;  // registers after all players are in, kick-off soon after
  int kill_at_cycle = -1;   // the simulator is killed once the coach has seen this cycle
  std::vector<std::string> coach_args;  // further options of the coach

  // Faults between the coach and the simulator: with any of them a relay sits in between,
  // seeded with `seed`, that loses these fractions of the datagrams in each direction, sends
  // this fraction of the others twice and delays each copy by 0..max_delay_msec.
  double drop_to_server = 0.0;
  double drop_to_coach = 0.0;
  double duplicate = 0.0;
  int max_delay_msec = 0;
  bool faulty() const {
    return drop_to_server > 0.0 || drop_to_coach > 0.0 || duplicate > 0.0 || max_delay_msec > 0;
  }
};

// One datagram the relay lost.
struct LostDatagram {
  bool to_server = true;  // from the coach, or to it
  double msec = 0.0;      // since the relay started
  std::string head;       // its first bytes
};

// What the run left behind.
struct MatchRun {
  bool started = false;       // every program started and the coach registered in time
  std::string failure;        // why not, when it did not
  int server_status = -1;     // exit statuses (128 + signal, -1: had to be killed)
  int left_team_status = -1;  // by side
  int right_team_status = -1;
  int coach_status = -1;
  double seconds = 0.0;                // wall time from the simulator's start to the last exit
  long killed_at_cycle = -1;           // the cycle the coach had seen when the simulator was killed
  double coach_end_after_kill = -1.0;  // seconds from the kill to the coach's exit

  // The relay's record, with faults set: datagrams read in each direction, lost, sent twice.
  std::vector<LostDatagram> lost;
  long relayed_to_server = 0, relayed_to_coach = 0;
  long lost_to_server = 0, lost_to_coach = 0;
  long duplicated = 0;

  // Files in out_dir.
  std::string rcg, rcl;  // the simulator's game and text logs
  std::string server_out, server_err;
  std::string coach_out, coach_err, coach_ocl;
  std::string left_team_out, right_team_out;
};

}  // namespace real_match

#endif
