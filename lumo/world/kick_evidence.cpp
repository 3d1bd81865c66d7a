#include "lumo/world/kick_evidence.h"

#include <cmath>

#include "lumo/params/server_param.h"
#include "lumo/world/global_player_object.h"
#include "lumo/world/global_world_model.h"

namespace lumo {

namespace {

// Beyond touching, the distance at which the ball may still have hit a player: the pushes of
// several collisions in one step are averaged.
constexpr double TOUCH_MARGIN = 0.3;
// Beyond the tackle's reach (tackle_dist ahead, tackle_width aside), a margin.
constexpr double TACKLE_MARGIN = 0.5;
// The distance from a goal post's centre within which the ball may have hit it.
constexpr double POST_REACH = 3.0;

}  // namespace

bool ballMayHaveMovedOtherwise(const GlobalWorldModel& world, const Vector2D& prev_ball_pos) {
  const ServerParam& sp = ServerParam::instance();
  const Vector2D& ball = world.ball();
  const Vector2D abs_ball(std::fabs(ball.x), std::fabs(ball.y));
  const Vector2D post(52.44, sp.goalWidth() / 2.0 + 0.06);
  if (abs_ball.squaredDistance(post) < POST_REACH * POST_REACH) {
    return true;
  }
  const double tackle_reach = std::hypot(sp.tackleDist(), sp.tackleWidth()) + TACKLE_MARGIN;
  const double touch = sp.playerSize() + sp.ballSize() + TOUCH_MARGIN;
  for (const GlobalPlayerObject& p : world.players()) {
    if (p.tackleCount() > 0 &&
        p.pos().squaredDistance(prev_ball_pos) < tackle_reach * tackle_reach) {
      return true;
    }
    if (p.pos().squaredDistance(ball) < touch * touch) {
      return true;
    }
  }
  return false;
}

}  // namespace lumo
