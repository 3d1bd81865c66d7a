// Referee: the match flow of the practice server. It owns the clock (cycle and stopped
// steps), the play mode and the score, moves the world one step at a time, and calls play
// modes when the simulator does: what the world's motion causes (ball out of play, goal, end
// of a half) and the end of a stoppage's wait are found in the step and announced before the
// next view; a set play taken, a goalie's catch and a foul are found when the player's
// command arrives, stamped with the present cycle. The taker of a set play who touches the
// ball again after a dash, before anybody else did, commits a free kick fault. The first kick-off
// and the one after half time follow the simulator's automatic mode: a countdown of steps that
// starts once every expected player is there (or the connect wait is over). It also keeps the
// defending players away from the ball at set plays. Single-threaded; borrows the world, which must
// outlive it.
#ifndef PRACTICE_SERVER_REFEREE_H
#define PRACTICE_SERVER_REFEREE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/practice_server/rng.h"
#include "tools/practice_server/team_brain.h"
#include "tools/practice_server/world.h"

namespace practice {

struct MatchConfig {
  int half_cycles = 300;  // cycles of one normal half
  int halves = 2;
  int kick_off_wait = 50;         // steps of the countdown to the first kick-off
  int half_time_wait = 50;        // steps of the half-time break
  int connect_wait = 600;         // steps to wait for missing players before kicking off
  int goal_wait = 50;             // stopped steps after a goal
  int foul_wait = 30;             // stopped steps after a foul or a catch fault
  int game_over_wait = 20;        // steps after the end
  int drop_ball_time = 100;       // steps a set play may last before the ball is dropped
  double foul_probability = 0.3;  // chance that a tackle near an opponent is a foul
  double card_probability = 0.3;  // chance that a foul earns a yellow card
  double goal_width = 14.02;
  std::uint64_t seed = 1;
};

enum class Mode {
  BEFORE_KICK_OFF,
  KICK_OFF,
  PLAY_ON,
  KICK_IN,
  FREE_KICK,
  CORNER_KICK,
  GOAL_KICK,
  AFTER_GOAL,
  FOUL_CHARGE,
  CATCH_FAULT,
  FREE_KICK_FAULT,
  TIME_OVER
};

// One announcement and the cycle it is stamped with.
struct Call {
  long cycle = 0;
  std::string word;
};

class Referee {
 public:
  Referee(World& world, const MatchConfig& config);

  long cycle() const { return M_cycle; }
  long stopped() const { return M_stopped; }
  Mode mode() const { return M_mode; }
  int modeSide() const { return M_side; }
  long cyclesInMode() const { return M_cycles_in_mode; }
  int score(int side) const { return M_score[side]; }
  const MatchConfig& config() const { return M_config; }

  bool clockRunning() const;
  bool kickedOff() const { return M_kicked_off; }
  bool isPlayOn() const { return M_mode == Mode::PLAY_ON; }
  bool isGameOver() const { return M_mode == Mode::TIME_OVER; }
  // True once the end-of-game wait is over (the step that ended it is still sent).
  bool isFinished() const { return M_finished; }
  // Set plays and kick-offs in which the players' motion can be observed step to step.
  bool isAnalysableMode() const;
  int lastPlayOnStart() const { return M_last_play_on_start; }
  // The play mode's word as a player's fullstate names it ("goalie_catch_ball_l" while the
  // goalie holds the ball).
  std::string fullstateWord() const;

  PlayView playView() const;

  // Players driven by clients of their own: they are not put back in formation at kick-offs
  // (only out of the opponents' half and the centre circle, as the simulator does).
  void setExternal(const std::array<bool, 22>& external) { M_external = external; }
  // Whether every expected player is there; until then the first kick-off's countdown waits
  // and the connect wait runs instead.
  void setPlayersReady(bool ready) { M_players_ready = ready; }

  // Moves the world one step and looks at the result. Returns the calls of the step, in
  // order, each stamped with the cycle it was made at.
  std::vector<Call> step();
  // True when the automatic kick-off is due at the end of this step; `kickOff` then makes
  // it (the first kick-off's player types come before its call).
  bool kickOffDue() const;
  bool firstKickOffDue() const { return !M_kicked_off && kickOffDue(); }
  std::vector<Call> kickOff();
  // A player's body command was carried out with `result`; returns the calls it causes
  // (a set play taken, a catch, a foul, a free kick fault), stamped with the present cycle.
  std::vector<Call> commandTaken(int index, const CommandResult& result);

  // The play mode's word as the server names the mode ("kick_off_l", "goal_r", "play_on").
  static std::string playModeWord(Mode mode, int side);

 private:
  void setMode(Mode mode, int side);
  std::string modeWord(Mode mode, int side) const;
  void checkBall(std::vector<Call>* calls);
  // The player who took the last set play touched the ball again (`index`): a free kick
  // fault when it dashed since and nobody else touched the ball in between.
  void touchedAfterSetPlay(int index, long cycle, std::vector<Call>* calls);
  void callFault(Mode mode, int side, std::vector<Call>* calls, long cycle);
  void keepDefendersAway();
  void resetForKickOff();

  World& M_world;
  MatchConfig M_config;
  Rng M_rng;
  std::array<bool, 22> M_external{};
  bool M_players_ready = true;
  long M_cycle = 0;
  long M_stopped = 0;
  Mode M_mode = Mode::BEFORE_KICK_OFF;
  int M_side = -1;
  long M_cycles_in_mode = 0;
  int M_kick_off_left;   // countdown to the automatic kick-off
  int M_connect_left;    // countdown of the wait for missing players
  int M_game_over_left;  // countdown to the end after time_over
  int M_score[2] = {0, 0};
  int M_last_toucher = -1;  // side
  int M_next_kick_off = LEFT;
  int M_half = 1;
  bool M_kicked_off = false;
  bool M_finished = false;
  bool M_goalie_free_kick = false;
  int M_free_kick_side = -1;  // who takes the free kick after a foul or a fault
  int M_kick_taker = -1;      // who took the last set play, until somebody else touches
  int M_taker_dashes = 0;     // its dashes when it took it
  int M_last_play_on_start = 0;
};

}  // namespace practice

#endif
