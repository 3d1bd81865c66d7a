// World: the ball and the 22 players on the field, moved one simulation step at a time with
// the physics of each player's heterogeneous type and the server parameters (dash
// acceleration with effort, speed limit, decay, movement noise, turns limited by inertia,
// kicks within the kickable area, tackles, collisions) and the stamina model. The noise is
// drawn from the world's own seeded stream. Single-threaded; owns its players and ball.
#ifndef PRACTICE_SERVER_WORLD_H
#define PRACTICE_SERVER_WORLD_H

#include <array>
#include <cstdint>
#include <vector>

#include "tools/practice_server/geometry.h"
#include "tools/practice_server/param_table.h"
#include "tools/practice_server/player_types.h"
#include "tools/practice_server/rng.h"

namespace practice {

constexpr int LEFT = 0;
constexpr int RIGHT = 1;
constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PITCH_HALF_WIDTH = 34.0;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;

inline char sideLetter(int side) { return side == LEFT ? 'l' : 'r'; }

enum class ActionKind { NONE, DASH, TURN, KICK, TACKLE, CATCH };

// One player's command for one step. DASH: power; TURN: moment; KICK: power and direction
// relative to the body; TACKLE: power; CATCH: direction relative to the body.
struct Action {
  ActionKind kind = ActionKind::NONE;
  double power = 0.0;
  double dir = 0.0;

  static Action dash(double power) { return {ActionKind::DASH, power, 0.0}; }
  static Action turn(double moment) { return {ActionKind::TURN, moment, 0.0}; }
  static Action kick(double power, double dir) { return {ActionKind::KICK, power, dir}; }
  static Action tackle(double power) { return {ActionKind::TACKLE, power, 0.0}; }
  static Action catchBall(double dir) { return {ActionKind::CATCH, 0.0, dir}; }
};

enum class Card { NONE, YELLOW, RED };

struct Player {
  int side = LEFT;
  int unum = 1;
  bool goalie = false;
  int type_id = 0;
  Vec pos;
  Vec vel;
  double body = 0.0;  // degrees
  double neck = 0.0;  // degrees, relative to the body
  double stamina = 8000.0;
  double recovery = 1.0;
  double effort = 1.0;
  int tackle_cycles = 0;  // cycles the player stays frozen after a tackle (shown as t)
  int foul_cycles = 0;    // cycles the foul mark is shown (f)
  bool kicked = false;    // kicked in the last step (k)
  int point_cycles = 0;   // cycles the arm keeps pointing
  double point_dir = 0.0;
  Card card = Card::NONE;
};

struct Ball {
  Vec pos;
  Vec vel;
};

// What happened to the ball in one step, for the referee.
struct StepEvents {
  int kickers = 0;            // players whose kick or tackle moved the ball
  int last_kicker = -1;       // index of one of them
  int tackler = -1;           // index of a successful tackler
  int caught_by = -1;         // index of a goalie that caught the ball
  std::vector<int> collided;  // indexes of players that collided
};

class World {
 public:
  World(const ParamTable& params, std::vector<HeteroType> types, std::uint64_t seed);

  const ParamTable& params() const { return M_params; }
  const std::vector<HeteroType>& types() const { return M_types; }
  const HeteroType& typeOf(const Player& p) const { return M_types[p.type_id]; }

  std::array<Player, 22>& players() { return M_players; }
  const std::array<Player, 22>& players() const { return M_players; }
  Player& player(int side, int unum) { return M_players[side * 11 + unum - 1]; }
  const Player& player(int side, int unum) const { return M_players[side * 11 + unum - 1]; }
  Ball& ball() { return M_ball; }
  const Ball& ball() const { return M_ball; }

  // Gives a player another type and a fresh stamina, recovery and effort, as a substitute.
  void changeType(Player& p, int type_id);

  // One step of running play: commands, movement with noise, collisions and stamina.
  StepEvents step(const std::array<Action, 22>& actions);
  // One step of a stopped clock: players may only turn; nothing moves.
  void stoppedStep(const std::array<Action, 22>& actions);

  // Places every player at its kick-off position, standing, and the ball on the centre spot.
  void resetForKickOff();
  // Places the ball at a spot, still.
  void placeBall(const Vec& pos);

  double kickableArea(const Player& p) const;
  // The acceleration a dash with `power` gives the player (before the speed limit).
  double dashAccel(const Player& p, double power) const;
  // The largest turn a moment can give at the player's present speed.
  double turnAngle(const Player& p, double moment) const;
  // Noise factor of player movement: the noise vector lies within a disc of this fraction of
  // the player's speed after acceleration.
  double playerNoiseRate() const;

  static Vec kickOffPosition(int side, int unum);

 private:
  void applyTurn(Player& p, double moment);
  void consumeStamina(Player& p, double power);

  const ParamTable& M_params;
  std::vector<HeteroType> M_types;
  Rng M_rng;
  std::array<Player, 22> M_players;
  Ball M_ball;
  // Cached server parameters.
  double M_ball_size, M_ball_decay, M_ball_rand, M_ball_speed_max, M_ball_accel_max;
  double M_player_rand, M_max_dash_power, M_min_dash_power, M_maxmoment, M_minmoment;
  double M_stamina_max, M_recover_dec_thr, M_recover_dec, M_recover_min, M_recover_init;
  double M_effort_dec_thr, M_effort_dec, M_effort_inc_thr, M_effort_inc;
  double M_tackle_dist, M_tackle_width, M_tackle_exponent, M_tackle_power_rate;
  int M_tackle_cycles;
  double M_catchable_area_l;
};

}  // namespace practice

#endif
