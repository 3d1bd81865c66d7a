/*
 * Rotates a full state half a turn for the right side, so later code can reason as if its team
 * always defends negative x.
 */
#include "tools/practice_team/world_view.h"

#include <cmath>

namespace practice_team {

using tool_common::normalizeAngle;

// Negating x and y matches adding 180 degrees to body: for 'r', (30, 10) becomes (-30, -10).
// Players missing from `fs` stay `known == false`.
WorldView viewFromFullState(const FullState& fs, char our_side) {
  WorldView w;
  const double k = our_side == 'r' ? -1.0 : 1.0;
  const auto turn = [k](Vec2 v) { return Vec2{v.x * k, v.y * k}; };
  w.time = fs.time;
  w.pmode = fs.pmode;
  w.mode = classifyMode(fs.pmode, our_side);
  w.ball = turn(fs.ball);
  w.ball_vel = turn(fs.ball_vel);
  for (const FullStatePlayer& p : fs.players) {
    Body& b = p.side == our_side ? w.own[p.unum] : w.opp[p.unum];
    b.known = true;
    b.goalie = p.goalie;
    b.type = p.type < 0 ? 0 : p.type;
    b.pos = turn(p.pos);
    b.vel = turn(p.vel);
    b.body = normalizeAngle(our_side == 'r' ? p.body + 180.0 : p.body);
    b.kicked = p.kicked || p.tackling;
  }
  return w;
}

// Strict bounds: x below -36 and |y| below 20.16, so the lines themselves count as outside.
bool inOwnPenaltyArea(Vec2 p) {
  return p.x < -PITCH_HALF_LENGTH + PENALTY_AREA_LENGTH && std::fabs(p.y) < PENALTY_AREA_HALF_WIDTH;
}

}  // namespace practice_team
