// WorldView: one full state seen from one team. Everything is turned so that the team's own goal
// is at x = -52.5 and it attacks towards +x, whichever side it plays on; a move command takes
// exactly these coordinates (the simulator mirrors a right-side player's move itself), and turn,
// dash and kick directions are relative to the body, so the behaviour never looks at the side.
// Value type; copyable.
#ifndef PRACTICE_TEAM_WORLD_VIEW_H
#define PRACTICE_TEAM_WORLD_VIEW_H

#include <array>
#include <string>

#include "tools/common/vector_2d.h"
#include "tools/practice_team/messages.h"
#include "tools/practice_team/play_mode.h"

namespace practice_team {

using tool_common::Vec2;

constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PITCH_HALF_WIDTH = 34.0;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;

struct Body {
  bool known = false;
  bool goalie = false;
  int type = 0;
  Vec2 pos;
  Vec2 vel;
  double body = 0.0;  // degrees
  bool kicked = false;
};

struct WorldView {
  long time = -1;
  std::string pmode;
  ModeInfo mode;
  Vec2 ball;
  Vec2 ball_vel;
  std::array<Body, 12> own;  // by uniform number; [0] unused
  std::array<Body, 12> opp;
};

// Turns a full state into the view of the team on `our_side` ('l' or 'r').
WorldView viewFromFullState(const FullState& fs, char our_side);

// Whether a point (own coordinates) is inside the team's own penalty area.
bool inOwnPenaltyArea(Vec2 p);

}  // namespace practice_team

#endif
