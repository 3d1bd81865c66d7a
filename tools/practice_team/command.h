// Command: one body command a player sends in a cycle. Value type; copyable.
#ifndef PRACTICE_TEAM_COMMAND_H
#define PRACTICE_TEAM_COMMAND_H

#include <string>

namespace practice_team {

struct Command {
  enum Kind { NONE, MOVE, TURN, DASH, KICK, CATCH };

  Kind kind = NONE;
  double a = 0.0;  // MOVE: x; TURN: moment; DASH, KICK: power; CATCH: direction
  double b = 0.0;  // MOVE: y; KICK: direction

  static Command move(double x, double y) { return {MOVE, x, y}; }
  static Command turn(double moment) { return {TURN, moment, 0.0}; }
  static Command dash(double power) { return {DASH, power, 0.0}; }
  static Command kick(double power, double dir) { return {KICK, power, dir}; }
  static Command catchBall(double dir) { return {CATCH, dir, 0.0}; }

  // The protocol text, e.g. "(dash 73.25)"; empty for NONE.
  std::string text() const;
};

}  // namespace practice_team

#endif
