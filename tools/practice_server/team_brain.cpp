/*
 * Chooses one action per player and step by going down a fixed list of cases, where the first that
 * fits wins: stopped play, sprinters, set plays, goalies, kicking, chasing the ball, holding a
 * position. The small helpers turn a choice into a turn, dash or kick relative to the player's
 * body. All chances come from one random stream, so adding, removing or reordering a draw changes
 * every later choice for the same seed.
 */
#include "tools/practice_server/team_brain.h"

#include <algorithm>
#include <cmath>

namespace practice {

Action TeamBrain::idle(const Player& p) {
  (void)p;
  if (M_rng.chance(0.15)) {
    return Action::turn(M_rng.uniform(-120.0, 120.0));
  }
  return Action();
}

// One command either turns or dashes, so a player facing more than 15 degrees away spends at least
// one step turning before it runs.
Action TeamBrain::moveTo(const World& world, const Player& p, const Vec2& target, double power) {
  const Vec2 d = target - p.pos;
  const double angle = normalizeAngle(d.dir() - p.body);
  if (std::fabs(angle) > 15.0) {
    // The moment needed for this turn at the present speed, within the server's limits.
    const double moment = angle * (1.0 + world.typeOf(p).inertia_moment * p.vel.r());
    // Speed weakens a turn, hence the larger moment: 40 degrees at inertia 5 and speed 0.4 need 40
    // * 3 = 120. For 90 degrees the 270 is cut to 180, which turns only 60, and the next step has
    // to finish the turn.
    return Action::turn(std::clamp(moment, -180.0, 180.0));
  }
  return Action::dash(power);
}

Action TeamBrain::attackBall(const World& world, const Player& p) {
  const Vec2 goal(p.side == LEFT ? PITCH_HALF_LENGTH : -PITCH_HALF_LENGTH, 0.0);
  // Up to 60 degrees of scatter to either side keep the ball from going straight at the goal each
  // time.
  const double dir_to_goal = (goal - p.pos).dir() + M_rng.uniform(-60.0, 60.0);
  const double power = M_rng.uniform(50.0, 100.0);
  (void)world;
  return Action::kick(power, normalizeAngle(dir_to_goal - p.body));
}

void TeamBrain::moveHeadsAndArms(World* world, const std::array<bool, 22>& skip) {
  for (Player& p : world->players()) {
    if (skip[p.side * 11 + p.unum - 1]) {
      continue;
    }
    if (M_rng.chance(0.02)) {
      p.neck = std::round(M_rng.uniform(-90.0, 90.0));
    }
    // The counter is tested first, so a player whose arm is already up draws no number and keeps
    // its direction.
    if (p.point_cycles == 0 && M_rng.chance(0.003)) {
      p.point_cycles = M_point_duration;
      p.point_dir = std::round(M_rng.uniform(-180.0, 180.0));
    }
  }
}

std::array<Action, 22> TeamBrain::decide(const World& world, const PlayView& view) {
  std::array<Action, 22> actions{};
  const auto& players = world.players();
  const Ball& ball = world.ball();

  // The two players of each team nearest to the ball chase it.
  int nearest[2][2] = {{-1, -1}, {-1, -1}};
  for (int side = 0; side < 2; ++side) {
    double best[2] = {1.0e9, 1.0e9};
    for (int u = 1; u <= 11; ++u) {
      const int i = side * 11 + u - 1;
      if (players[i].goalie) {
        continue;
      }
      const double d = players[i].pos.dist(ball.pos);
      // The old best moves to second place before it is overwritten. Distances 5, 3, 4 leave 3 and
      // 4; on a tie the lower number stays ahead.
      if (d < best[0]) {
        best[1] = best[0];
        nearest[side][1] = nearest[side][0];
        best[0] = d;
        nearest[side][0] = i;
      } else if (d < best[1]) {
        best[1] = d;
        nearest[side][1] = i;
      }
    }
  }

  for (int i = 0; i < 22; ++i) {
    const Player& p = players[i];
    const double dist = p.pos.dist(ball.pos);
    // Players kick as soon as they can, anywhere within their kickable area.
    const bool kickable = dist <= world.kickableArea(p) - 1.0e-6;
    Action& a = actions[i];

    if (view.phase == PlayView::STOPPED) {
      a = idle(p);
      continue;
    }
    // Tested before the goalie and kicking cases, so in open play a sprinter runs on even with the
    // ball at its feet. It can still take a set play.
    if (M_sprinters.count(i) && view.phase == PlayView::PLAY_ON) {
      // Runs from wing to wing at full power.
      const double x = std::fmod(std::fabs(p.pos.x) + 1.0, 60.0) < 30.0 ? 25.0 : -25.0;
      const Vec2 target(p.vel.x >= 0.0 ? x : -x, p.side == LEFT ? -28.0 : 28.0);
      a = moveTo(world, p, p.pos.dist(target) < 2.0 ? Vec2(-target.x, target.y) : target, 100.0);
      continue;
    }
    const bool my_restart = view.side == p.side;
    if (view.phase == PlayView::KICK_OFF || view.phase == PlayView::SET_PLAY) {
      // A goalie's free kick belongs to the goalie, whom the nearest list leaves out; otherwise
      // the nearest field player takes it.
      const bool taker = my_restart && (view.goalie_free_kick ? p.goalie : i == nearest[p.side][0]);
      if (taker) {
        if (kickable) {
          a = view.cycles_in_mode >= M_set_play_delay ? attackBall(world, p) : idle(p);
        } else {
          a = moveTo(world, p, ball.pos, 70.0);
        }
        continue;
      }
      a = M_rng.chance(0.5)
              ? idle(p)
              : moveTo(world, p, World::kickOffPosition(p.side, p.unum), M_rng.uniform(20.0, 60.0));
      // Replaces the choice above, so a player already within 3 metres of its place does not walk
      // about.
      if (p.pos.dist(World::kickOffPosition(p.side, p.unum)) < 3.0) {
        a = idle(p);
      }
      continue;
    }

    // Play on.
    if (p.goalie) {
      const double own_x = p.side == LEFT ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
      const bool ball_in_area = std::fabs(ball.pos.x - own_x) < PENALTY_AREA_LENGTH &&
                                std::fabs(ball.pos.y) < PENALTY_AREA_HALF_WIDTH;
      // Catching is tried before kicking. In the 30 percent of steps where the draw fails, the
      // goalie falls through to a kick or a run at the ball.
      if (ball_in_area && dist < world.params().value("catchable_area_l") && M_rng.chance(0.7)) {
        a = Action::catchBall(normalizeAngle((ball.pos - p.pos).dir() - p.body));
      } else if (kickable) {
        a = attackBall(world, p);
      } else if (ball_in_area && dist < 12.0) {
        a = moveTo(world, p, ball.pos, 80.0);
      } else {
        // A point 2 metres in front of the goal line that follows the ball sideways: ball y 20
        // gives 4, and y 34 gives 6.8, held to 6.
        const Vec2 guard(own_x + (p.side == LEFT ? 2.0 : -2.0),
                         std::clamp(ball.pos.y * 0.2, -6.0, 6.0));
        a = p.pos.dist(guard) > 1.5 ? moveTo(world, p, guard, 50.0) : idle(p);
      }
      continue;
    }
    if (kickable) {
      a = attackBall(world, p);
      continue;
    }
    if (i == nearest[p.side][0] || i == nearest[p.side][1]) {
      // Tackle an opponent's ball now and then, otherwise run at the ball.
      if (dist < 1.8 && M_rng.chance(0.15)) {
        a = Action::tackle(M_rng.uniform(-30.0, 30.0));
      } else {
        // Aims one step ahead of the ball, at its position plus its velocity.
        a = moveTo(world, p, ball.pos + ball.vel, M_rng.uniform(60.0, 100.0));
      }
      continue;
    }
    // Hold a position shifted toward the ball.
    Vec2 home = World::kickOffPosition(p.side, p.unum);
    // A home x of -10 with the ball at 30 gives -8 + 12 = 4, so the whole team moves up and back
    // with the ball.
    home.x = std::clamp(home.x * 0.8 + ball.pos.x * 0.4, -48.0, 48.0);
    home.y = std::clamp(home.y + ball.pos.y * 0.25, -31.0, 31.0);
    if (p.pos.dist(home) > 4.0) {
      a = moveTo(world, p, home, M_rng.uniform(30.0, 100.0));
    } else if (M_rng.chance(0.2)) {
      // Now and then a step backwards: a dash toward the back of the body.
      const double power = M_rng.uniform(-40.0, 100.0);
      // Negative draws, about two in seven, become a positive power with direction 180: -25 is a
      // dash of 25 backwards.
      a = power < 0.0 ? Action::dash(-power, 180.0) : Action::dash(power);
    } else {
      a = idle(p);
    }
  }
  return actions;
}

}  // namespace practice
