// The practice team's formation: where each uniform number stands before a kick-off and the
// spot it returns to during play, in the team's own coordinates (own goal at x = -52.5).
// Functions on plain values; thread-safe.
#ifndef PRACTICE_TEAM_FORMATION_H
#define PRACTICE_TEAM_FORMATION_H

#include "tools/common/vector_2d.h"

namespace practice_team {

using tool_common::Vec2;

// The spot before a kick-off: inside the own half and outside the centre circle, so it is legal
// whichever team kicks off. `unum` 1..11 (1 is the goalie).
Vec2 kickOffSpot(int unum);

// The spot during play: the kick-off spot shifted up and down the pitch with the ball.
Vec2 homeSpot(int unum, Vec2 ball);

// Clamps a point into the pitch, `margin` metres inside the lines.
Vec2 insidePitch(Vec2 p, double margin);

}  // namespace practice_team

#endif
