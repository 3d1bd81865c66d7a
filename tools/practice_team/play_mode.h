// How the practice team reads the simulator's play-mode names. The names carry the side the mode
// is for ("kick_in_l"); a team sees each one as its own set play, the opponent's, or neither.
// Functions on plain values; thread-safe.
#ifndef PRACTICE_TEAM_PLAY_MODE_H
#define PRACTICE_TEAM_PLAY_MODE_H

#include <string>
#include <string_view>

namespace practice_team {

enum class Phase {
  BEFORE_KICK_OFF,  // before_kick_off, also the half-time break: players may move
  AFTER_GOAL,       // goal_l / goal_r: players may move before the kick-off
  PLAY_ON,          // play_on and drop_ball
  OUR_SET_PLAY,     // a kick-off, kick-in, free kick, ... that this team takes
  THEIR_SET_PLAY,   // one the opponent takes, and the short fault modes before a free kick
  TIME_OVER,
  UNKNOWN,
};

const char* phaseName(Phase phase);

struct ModeInfo {
  Phase phase = Phase::UNKNOWN;
  bool kick_off = false;      // kick_off_l / kick_off_r
  bool goalie_catch = false;  // goalie_catch_ball_l / _r (our goalie holds the ball)
  bool stoppage = false;      // a set play other than a kick-off: what "stoppage" means in a plan
  // A penalty shoot-out mode (penalty_setup_, _ready_, _taken_, _miss_, _score_ with the side
  // of the taking team); the phase stays UNKNOWN.
  bool shoot_out = false;
  bool our_shot = false;  // shoot_out, and this team takes the kick
  enum class ShootOutStep { NONE, SETUP, READY, TAKEN, DONE };
  ShootOutStep shoot_out_step = ShootOutStep::NONE;
};

// Classifies a play-mode name as `our_side` ('l' or 'r') sees it. Unknown names give UNKNOWN.
ModeInfo classifyMode(std::string_view mode, char our_side);

// The play mode a referee announcement leaves the game in: a play-mode name stays itself,
// "half_time" and "time_extended" give before_kick_off, "time_up..." gives time_over, "goal_l_2"
// gives goal_l. Returns false for announcements that do not change the mode (cards, ...).
[[nodiscard]] bool modeAfterReferee(std::string_view word, std::string* mode);

}  // namespace practice_team

#endif
