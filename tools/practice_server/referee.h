// Referee: the match flow of the practice server. It owns the clock (cycle and stopped
// steps), the play mode and the score, moves the world one step at a time, and announces
// play modes the way the simulator does: changes found while the world moves (ball out of
// play, goal, foul, goalie catch, end of a half) are stamped with the new cycle and come
// before that cycle's view; changes that follow the players' decisions (a set play taken,
// a stoppage's wait over) are stamped with the current cycle and come after its "(think)".
// It also moves the defending players away from the ball at set plays. Single-threaded;
// borrows the world, which must outlive it.
#ifndef PRACTICE_SERVER_REFEREE_H
#define PRACTICE_SERVER_REFEREE_H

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
  int kick_off_wait = 50;         // stopped steps before the first kick-off
  int half_time_wait = 50;        // stopped steps of the half-time break
  int goal_wait = 50;             // stopped steps after a goal
  int foul_wait = 30;             // stopped steps after a foul
  int game_over_wait = 20;        // stopped steps after the end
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
  TIME_OVER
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
  // True once the end-of-game wait is over.
  bool isFinished() const { return M_finished; }
  // The first kick-off is announced at the next `afterDecisions`.
  bool firstKickOffDue() const;
  // Set plays and kick-offs in which the players' motion can be observed step to step.
  bool isAnalysableMode() const;
  int lastPlayOnStart() const { return M_last_play_on_start; }

  PlayView playView() const;

  // Moves the world one step with the players' commands and returns the announcements
  // stamped with the new time (to be sent before its view).
  std::vector<std::string> step(const std::array<Action, 22>& actions);
  // Looks at the commands the players chose after seeing the present time and at the
  // stoppage waits; returns the announcements stamped with the present time.
  std::vector<std::string> afterDecisions(const std::array<Action, 22>& actions);

  // The play mode's word as the server names the mode ("kick_off_l", "goal_r", "play_on").
  static std::string playModeWord(Mode mode, int side);

 private:
  void setMode(Mode mode, int side);
  std::string modeWord(Mode mode, int side) const;
  void checkBall(const StepEvents& events, std::vector<std::string>* words);
  void keepDefendersAway();

  World& M_world;
  MatchConfig M_config;
  Rng M_rng;
  long M_cycle = 0;
  long M_stopped = 0;
  Mode M_mode = Mode::BEFORE_KICK_OFF;
  int M_side = -1;
  long M_cycles_in_mode = 0;
  int M_score[2] = {0, 0};
  int M_last_toucher = -1;  // side
  int M_next_kick_off = LEFT;
  int M_half = 1;
  bool M_kicked_off = false;
  bool M_finished = false;
  bool M_goalie_free_kick = false;
  int M_foul_free_kick_side = -1;
  int M_last_play_on_start = 0;
};

}  // namespace practice

#endif
