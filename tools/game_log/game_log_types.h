// What the readers of the simulator's logs share: the two sides, a player's place in a list of
// all 22 players, a type change and the play mode changes.
#ifndef TOOLS_GAME_LOG_GAME_LOG_TYPES_H
#define TOOLS_GAME_LOG_GAME_LOG_TYPES_H

#include <string>
#include <string_view>

namespace game_log {

enum class Side { LEFT = 0, RIGHT = 1 };

constexpr int TEAM_SIZE = 11;
constexpr int PLAYER_COUNT = 2 * TEAM_SIZE;

// 'l' or 'r', the letter the server writes for a side.
inline char sideChar(Side side) { return side == Side::LEFT ? 'l' : 'r'; }

inline Side otherSide(Side side) { return side == Side::LEFT ? Side::RIGHT : Side::LEFT; }

// Reads "l" or "r"; returns false for anything else.
inline bool parseSide(std::string_view word, Side* side) {
  if (word == "l") {
    *side = Side::LEFT;
    return true;
  }
  if (word == "r") {
    *side = Side::RIGHT;
    return true;
  }
  return false;
}

// Index 0..21 of a player in a list of both teams, left team first; -1 for a bad number.
inline int playerIndex(Side side, int unum) {
  if (unum < 1 || unum > TEAM_SIZE) {
    return -1;
  }
  return static_cast<int>(side) * TEAM_SIZE + unum - 1;
}

// One player taking a new type. `repeat` tells apart the steps of a cycle while the clock
// stands (0 for the first record of the cycle). Copyable.
struct TypeChange {
  int cycle = 0;
  int repeat = 0;
  Side side = Side::LEFT;
  int unum = 0;
  int type = 0;
};

// The play mode (or referee word such as "goal_l_1") that starts at `cycle`. Copyable.
struct PlayModeChange {
  int cycle = 0;
  std::string mode;
};

}  // namespace game_log

#endif
