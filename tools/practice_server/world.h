// World: the ball and the 22 players on the field, with the simulator's motion law. Body
// commands (dash, turn, kick, tackle, catch, move) are given one per player and step, the
// way a client's commands reach the simulator: kicks, tackles, catches, turns and moves act
// when they are given, on the positions of the last step; a dash pushes the player at the
// next step. A step then moves every object: its acceleration is added to its velocity
// (within the object's accel and speed limits), a noise vector of uniform random length in
// [0, rand x speed] and uniform direction is added, the position moves by the velocity and
// the velocity decays. Objects that overlap afterwards are set apart around their midpoint
// and their velocities multiplied by -0.1. Stamina, effort and recovery follow the
// simulator's stamina model. What moves depends on the phase of the match (nothing moves
// before kick-off and after the end; kicks cannot move the ball while the clock stands).
// The noise is drawn from the world's own seeded stream. Single-threaded; owns its players
// and ball.
#ifndef PRACTICE_SERVER_WORLD_H
#define PRACTICE_SERVER_WORLD_H

#include <array>
#include <cstdint>
#include <vector>

#include "tools/common/vector_2d.h"
#include "tools/practice_server/param_table.h"
#include "tools/practice_server/player_types.h"
#include "tools/practice_server/rng.h"

namespace practice {

using tool_common::DEG;
using tool_common::normalizeAngle;
using tool_common::PI;
using tool_common::Vec2;

constexpr int LEFT = 0;
constexpr int RIGHT = 1;
constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PITCH_HALF_WIDTH = 34.0;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;
constexpr double KICK_OFF_CLEAR_DISTANCE = 9.15;

inline char sideLetter(int side) { return side == LEFT ? 'l' : 'r'; }

enum class ActionKind { NONE, DASH, TURN, KICK, TACKLE, CATCH, MOVE };

// One player's body command for one step. DASH: power and direction relative to the body;
// TURN: moment; KICK: power and direction relative to the body; TACKLE: direction relative to
// the body (the argument of protocol 12 and later); CATCH: direction relative to the body;
// MOVE: position in the player's own frame (x toward the opponents' goal).
struct Action {
  ActionKind kind = ActionKind::NONE;
  double power = 0.0;
  double dir = 0.0;

  static Action dash(double power, double dir = 0.0) { return {ActionKind::DASH, power, dir}; }
  static Action turn(double moment) { return {ActionKind::TURN, moment, 0.0}; }
  static Action kick(double power, double dir) { return {ActionKind::KICK, power, dir}; }
  static Action tackle(double dir) { return {ActionKind::TACKLE, 0.0, dir}; }
  static Action catchBall(double dir) { return {ActionKind::CATCH, 0.0, dir}; }
  static Action move(double x, double y) { return {ActionKind::MOVE, x, y}; }
};

enum class Card { NONE, YELLOW, RED };

// How many times a player's commands took effect, as the simulator counts them.
struct CommandCounts {
  int kick = 0;
  int dash = 0;
  int turn = 0;
  int catch_ball = 0;
  int move = 0;
  int turn_neck = 0;
  int change_view = 0;
  int say = 0;
  int tackle = 0;
};

struct Player {
  int side = LEFT;
  int unum = 1;
  bool goalie = false;
  bool enabled = true;  // on the field: a player of a team not yet complete may be absent
  int type_id = 0;
  Vec2 pos;
  Vec2 vel;
  Vec2 accel;         // pushed by a dash, applied at the next step
  double body = 0.0;  // degrees
  double neck = 0.0;  // degrees, relative to the body
  double stamina = 8000.0;
  double recovery = 1.0;
  double effort = 1.0;
  double capacity = 130600.0;  // stamina that can still be recovered
  bool command_done = false;   // a body command was given since the last step
  bool dashing = false;        // a dash waits for the next step
  double dash_power = 0.0;
  double dash_dir = 0.0;
  int kick_cycles = -1;   // 1 after a kick command; the view shows k while it is 0
  int tackle_cycles = 0;  // steps the player stays down after a tackle (shown as t)
  int foul_cycles = 0;    // steps the foul mark is shown (f)
  int catch_ban = 0;      // steps before a goalie may try to catch again
  int moves_since_catch = 0;
  int point_cycles = 0;  // steps the arm keeps pointing
  double point_dir = 0.0;
  Card card = Card::NONE;
  bool ball_collide = false;  // collisions since the last sense_body
  bool player_collide = false;
  CommandCounts counts;

  bool kicked() const { return kick_cycles >= 0; }
};

struct Ball {
  Vec2 pos;
  Vec2 vel;
  Vec2 accel;  // pushed by kicks and tackles, applied at the next step
};

// The phase of the match as far as motion cares.
enum class Phase {
  BEFORE_KICK_OFF,  // players may move to a place and turn; nothing else moves
  PLAY_ON,
  SET_PLAY,    // kick-off, kick-in, free kick, corner, goal kick: the clock runs
  AFTER_GOAL,  // the clock stands, objects move, players may move to a place
  FAULT,       // foul or catch fault: the clock stands, objects move
  TIME_OVER    // nothing moves
};

// What one body command did.
struct CommandResult {
  bool kicked = false;   // a kick accelerated the ball
  bool tackled = false;  // a tackle accelerated the ball
  bool caught = false;   // the goalie holds the ball
  bool punched = false;  // the goalie failed to hold it and deflected it
};

// What happened in one step, for the referee.
struct StepEvents {
  std::vector<int> collided;       // indexes of players that collided with anything
  std::vector<int> ball_touchers;  // indexes of players the ball bumped into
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

  Phase phase() const { return M_phase; }
  void setPhase(Phase phase);
  // The goalie holding the ball at a free kick after a catch, or -1.
  int ballCatcher() const { return M_catcher; }
  void clearBallCatcher() { M_catcher = -1; }

  // Gives a player another type with a fresh stamina, recovery and effort, as a substitute.
  void changeType(Player& p, int type_id);
  // Stamina, recovery, effort and stamina capacity back to their starting values.
  void recoverAll(Player& p);

  // A body command of player `index`; the first one since the last step counts.
  CommandResult command(int index, const Action& action);
  // Turns the neck by a moment within the neck's limits.
  void turnNeck(int index, double moment);
  // One simulation step in the present phase.
  StepEvents step();

  // Places every player at its kick-off position, standing, and the ball on the centre spot
  // (players for whom `keep` is true stay where they are).
  void resetForKickOff(const std::array<bool, 22>& keep = {});
  // Places the ball at a spot, still.
  void placeBall(const Vec2& pos);
  // Takes a player off the field (absent or gone), the way the simulator parks it.
  void disable(Player& p);
  // Players found in the opponents' half go back into their own half; players of the team
  // that does not kick off leave the centre circle.
  void placePlayersInTheirField(int kick_off_side);
  // Sets overlapping objects apart (also after moves and catches, as the simulator does).
  void collisions(StepEvents* events);

  double kickableArea(const Player& p) const;
  bool ballKickable(const Player& p) const;
  // The acceleration a dash with `power` straight ahead gives the player now.
  double dashAccel(const Player& p, double power) const;
  // The largest turn a moment can give at the player's present speed.
  double turnAngle(const Player& p, double moment) const;

  static Vec2 kickOffPosition(int side, int unum);

 private:
  void applyDash(Player& p);
  // Accel within max_accel, velocity within max_speed, noise, movement, decay.
  void moveObject(Vec2* pos, Vec2* vel, Vec2* accel, double max_accel, double max_speed,
                  double rand, double decay);
  Vec2 noise(double max_length);
  void updateStamina(Player& p);
  CommandResult kick(Player& p, double power, double dir);
  CommandResult tackle(Player& p, double dir);
  CommandResult goalieCatch(int index, Player& p, double dir);
  bool ballMayMove() const;

  const ParamTable& M_params;
  std::vector<HeteroType> M_types;
  Rng M_rng;
  std::array<Player, 22> M_players;
  Ball M_ball;
  Phase M_phase = Phase::BEFORE_KICK_OFF;
  int M_catcher = -1;
  // Cached server parameters.
  double M_ball_size, M_ball_decay, M_ball_rand, M_ball_speed_max, M_ball_accel_max;
  double M_player_rand, M_player_accel_max, M_max_dash_power, M_min_dash_power;
  double M_max_dash_angle, M_min_dash_angle, M_dash_angle_step, M_side_dash_rate, M_back_dash_rate;
  double M_maxmoment, M_minmoment, M_maxneckmoment, M_minneckmoment, M_maxneckang, M_minneckang;
  double M_maxpower, M_minpower;
  double M_stamina_max, M_stamina_capacity, M_recover_dec_thr, M_recover_dec, M_recover_min;
  double M_effort_dec_thr, M_effort_dec, M_effort_inc_thr, M_effort_inc;
  double M_tackle_dist, M_tackle_back_dist, M_tackle_width, M_tackle_exponent;
  double M_tackle_power_rate, M_max_tackle_power, M_max_back_tackle_power, M_tackle_rand_factor;
  int M_tackle_cycles, M_catch_ban_cycle, M_goalie_max_moves;
  double M_catchable_area_l, M_catchable_area_w, M_catch_probability;
};

}  // namespace practice

#endif
