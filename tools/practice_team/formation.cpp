#include "tools/practice_team/formation.h"

#include <array>

#include "tools/practice_team/world_view.h"

namespace practice_team {

using tool_common::clampTo;

namespace {

constexpr std::array<Vec2, 12> KICK_OFF_SPOTS = {{
    {0.0, 0.0},      // unused
    {-50.0, 0.0},    // 1 goalie
    {-37.0, -21.0},  // 2..5 defenders
    {-39.0, -7.0},
    {-39.0, 7.0},
    {-37.0, 21.0},
    {-25.0, -14.0},  // 6..8 midfield
    {-23.0, 0.0},
    {-25.0, 14.0},
    {-11.0, -22.0},  // 9, 10 wings
    {-11.0, 22.0},
    {-10.0, 0.0},  // 11 centre forward, just outside the centre circle
}};

}  // namespace

Vec2 kickOffSpot(int unum) {
  if (unum < 1 || unum > 11) {
    return {-20.0, 0.0};
  }
  return KICK_OFF_SPOTS[static_cast<std::size_t>(unum)];
}

Vec2 homeSpot(int unum, Vec2 ball) {
  const Vec2 base = kickOffSpot(unum);
  if (unum == 1) {
    return base;
  }
  // Everybody follows the ball up the pitch; the forwards most, so the lines stay apart.
  const double follow = unum >= 9 ? 0.6 : unum >= 6 ? 0.5 : 0.4;
  const Vec2 spot{base.x + 12.0 + follow * ball.x, base.y + 0.15 * ball.y};
  return insidePitch(spot, 2.0);
}

Vec2 insidePitch(Vec2 p, double margin) {
  return {clampTo(p.x, -PITCH_HALF_LENGTH + margin, PITCH_HALF_LENGTH - margin),
          clampTo(p.y, -PITCH_HALF_WIDTH + margin, PITCH_HALF_WIDTH - margin)};
}

}  // namespace practice_team
