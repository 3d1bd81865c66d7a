// What a kick flag of the global view tells about the kicker.
#ifndef LUMO_WORLD_KICK_EVIDENCE_H
#define LUMO_WORLD_KICK_EVIDENCE_H

#include "lumo/geometry/vector_2d.h"

namespace lumo {

class GlobalWorldModel;

// The view's kick flag shows a kick command, not a kick: the simulator sets it before it
// looks whether the ball is kickable at all, and also for kicks in play modes where none is
// allowed (Player::kick in rcssserver's src/player.cpp). A kicker's distance from the ball
// tells about its kickable area only when the ball surely moved by that kick; besides a kick
// (every other kick shows a flag of its own), a step moves the ball by a tackle (the tackler
// shows the tackle flag instead of the kick flag), by a collision with a player (the ball
// ends touching it) and by a goal post. Whether anything but a kick may have moved the ball
// in the step from prev_ball_pos to the world's ball.
bool ballMayHaveMovedOtherwise(const GlobalWorldModel& world, const Vector2D& prev_ball_pos);

}  // namespace lumo

#endif
