#include "tools/practice_team/brain.h"

#include <cmath>

#include "tools/practice_team/formation.h"

namespace practice_team {

using tool_common::clampTo;
using tool_common::normalizeAngle;

namespace {

constexpr double PLAYER_SIZE = 0.3;
constexpr double BALL_SIZE = 0.085;
constexpr double BALL_DECAY = 0.94;
constexpr double CATCH_AREA_L = 1.2;
constexpr int CATCH_BAN_CYCLES = 5;
constexpr long RESTING_CYCLES = 20;
constexpr int SET_PLAY_WAIT_VIEWS = 3;
constexpr Vec2 OWN_GOAL{-PITCH_HALF_LENGTH, 0.0};

}  // namespace

const PlayerTypeInfo& TypeTable::get(int id) const {
  const auto it = M_types.find(id);
  return it == M_types.end() ? M_default : it->second;
}

Brain::Brain(int unum, bool goalie, std::uint32_t seed, const BrainOptions& options)
    : M_unum(unum), M_goalie(goalie), M_options(options), M_rng(seed) {
  // Each player stands a little differently at kick-off, so the starts are not all alike.
  M_spot_jitter = goalie ? Vec2{0.0, 0.0} : Vec2{uniform(-1.0, 1.0), uniform(-1.0, 1.0)};
}

bool Brain::sprinter() const { return !M_goalie && (M_options.tiring || M_unum % 3 == 0); }

int Brain::shootOutTaker(int n) { return 11 - (n - 1 + 10) % 10; }

double Brain::uniform(double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(M_rng);
}

void Brain::observe(const WorldView& w) {
  if (M_have_view && M_view.mode.phase == Phase::OUR_SET_PLAY &&
      w.mode.phase != Phase::OUR_SET_PLAY) {
    for (int u = 1; u <= 11; ++u) {
      if (w.own[u].known && w.own[u].kicked) {
        M_resting_unum = u;
        M_resting_until = w.time + RESTING_CYCLES;
      }
    }
  }
  bool own_touch = false;
  bool opp_touch = false;
  for (int u = 1; u <= 11; ++u) {
    if (w.own[u].known && w.own[u].kicked) {
      own_touch = true;
      if (u != M_resting_unum) {
        M_resting_unum = 0;
      }
    }
    if (w.opp[u].known && w.opp[u].kicked) {
      opp_touch = true;
      M_resting_unum = 0;
    }
  }
  // Both at once: count it as our own touch, so the goalie kicks instead of risking a back pass.
  if (own_touch) {
    M_last_touch = 1;
  } else if (opp_touch) {
    M_last_touch = -1;
  }
  if (w.mode.phase != Phase::PLAY_ON && w.mode.phase != Phase::OUR_SET_PLAY) {
    M_last_touch = 0;
  }
  M_views_in_mode = M_have_view && w.pmode == M_view.pmode ? M_views_in_mode + 1 : 1;
  if (w.mode.shoot_out && w.mode.our_shot &&
      w.mode.shoot_out_step == ModeInfo::ShootOutStep::SETUP && M_views_in_mode == 1) {
    ++M_shoot_out_kicks;
  }
  if (w.mode.shoot_out_step == ModeInfo::ShootOutStep::SETUP ||
      w.mode.shoot_out_step == ModeInfo::ShootOutStep::READY) {
    M_shoot_out_goal_x = w.ball.x < 0.0 ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
  }
  M_view = w;
  M_have_view = true;
}

int Brain::ballTaker() const {
  if (!M_have_view) {
    return 0;
  }
  const WorldView& w = M_view;
  const bool set_play = w.mode.phase == Phase::OUR_SET_PLAY;
  if (!set_play && w.mode.phase != Phase::PLAY_ON) {
    return 0;
  }
  const bool ball_in_area = inOwnPenaltyArea(w.ball);
  int best = 0;
  double best_dist = 1e9;
  for (int u = 1; u <= 11; ++u) {
    const Body& b = w.own[u];
    if (!b.known) {
      continue;
    }
    if (set_play && w.mode.goalie_catch) {
      if (b.goalie) {
        return u;
      }
      continue;
    }
    if (!set_play) {
      if (b.goalie && !ball_in_area) {
        continue;
      }
      if (u == M_resting_unum && w.time < M_resting_until) {
        continue;
      }
    }
    const double d = b.pos.dist(w.ball);
    if (d < best_dist) {  // ties: the lower uniform number, the same for every team mate
      best_dist = d;
      best = u;
    }
  }
  return best;
}

Command Brain::decide(const TypeTable& types) {
  if (!M_have_view) {
    return {};
  }
  ++M_acts;
  const Body& me = M_view.own[M_unum];
  if (!me.known) {
    return {};
  }
  const PlayerTypeInfo& type = types.get(me.type);
  if (M_view.mode.shoot_out) {
    return shootOut(me, type);
  }
  switch (M_view.mode.phase) {
    case Phase::BEFORE_KICK_OFF:
    case Phase::AFTER_GOAL:
      return setUp(me);
    case Phase::TIME_OVER:
      return {};
    case Phase::PLAY_ON:
    case Phase::OUR_SET_PLAY:
      return play(me, type, ballTaker());
    case Phase::THEIR_SET_PLAY:
    case Phase::UNKNOWN:
      break;
  }
  return M_goalie ? guard(me, type) : roam(me, type);
}

Command Brain::setUp(const Body& me) {
  M_have_target = false;
  const Vec2 spot = kickOffSpot(M_unum) + M_spot_jitter;
  // The simulator places a move at once, so the next full state shows whether it took; a
  // player it put elsewhere (half time, a collision) moves again, but not on every cycle.
  if (me.pos.dist(spot) > 1.0 && M_acts - M_last_move_act >= 5) {
    M_last_move_act = M_acts;
    return Command::move(spot.x, spot.y);
  }
  return face(me, M_view.ball, 10.0);
}

Command Brain::play(const Body& me, const PlayerTypeInfo& type, int taker) {
  if (M_view.mode.phase == Phase::OUR_SET_PLAY) {
    if (taker == M_unum) {
      return takeSetPlay(me, type);
    }
    return M_goalie ? guard(me, type) : roam(me, type);
  }
  if (M_goalie) {
    return goalie(me, type, taker);
  }
  if (taker == M_unum) {
    if (kickable(me, type)) {
      return kickTowards(me, kickTarget(false), 50.0);
    }
    // Now and then a kick at a ball just out of reach: the simulator refuses to move the ball
    // but marks the player as kicking all the same.
    const double d = me.pos.dist(M_view.ball);
    if (M_options.missed_kick_chance > 0.0 && d > kickableDistance(type) + 0.03 &&
        d <= kickableDistance(type) + MISSED_KICK_BAND &&
        uniform(0.0, 1.0) < M_options.missed_kick_chance) {
      return kickTowards(me, kickTarget(false), 50.0);
    }
    return chase(me, type, MAX_DASH_POWER);
  }
  return roam(me, type);
}

Command Brain::takeSetPlay(const Body& me, const PlayerTypeInfo& type) {
  if (kickable(me, type)) {
    // The first cycles of a set play are left to the coaches: a type change is refused once
    // play is on, and the server may read a kick sent in the same cycle first.
    if (M_views_in_mode < SET_PLAY_WAIT_VIEWS) {
      return face(me, {PITCH_HALF_LENGTH, 0.0}, 10.0);
    }
    if (M_goalie) {
      return kickTowards(me, {uniform(-5.0, 10.0), uniform(-25.0, 25.0)}, 80.0);
    }
    return kickTowards(me, kickTarget(true), 60.0);
  }
  // The ball stands still: run to it, and slow down near it so as not to run into it.
  const double d = me.pos.dist(M_view.ball);
  return goTo(me, M_view.ball, d > 3.0 ? MAX_DASH_POWER : 40.0, type);
}

Command Brain::goalie(const Body& me, const PlayerTypeInfo& type, int taker) {
  const WorldView& w = M_view;
  const double d = me.pos.dist(w.ball);
  const double reach = CATCH_AREA_L * type.catchable_area_l_stretch - 0.1;
  if (inOwnPenaltyArea(w.ball) && d < reach && M_last_touch < 0 &&
      w.time - M_last_catch_time > CATCH_BAN_CYCLES) {
    M_last_catch_time = w.time;
    return Command::catchBall(normalizeAngle((w.ball - me.pos).dir() - me.body));
  }
  if (kickable(me, type)) {
    return kickTowards(me, {uniform(-5.0, 10.0), uniform(-25.0, 25.0)}, 80.0);
  }
  if (taker == M_unum) {
    return chase(me, type, MAX_DASH_POWER);
  }
  return guard(me, type);
}

Command Brain::guard(const Body& me, const PlayerTypeInfo& type) {
  const WorldView& w = M_view;
  const Vec2 to_ball = w.ball - OWN_GOAL;
  const double len = to_ball.r();
  Vec2 base = OWN_GOAL;
  if (len > 0.01) {
    base = OWN_GOAL + to_ball * (std::min(3.0, 0.5 * len) / len);
  }
  base.x = std::max(base.x, -PITCH_HALF_LENGTH + 1.0);
  const auto point = [&]() { return Vec2{base.x, clampTo(base.y + M_guard_offset, -6.0, 6.0)}; };
  // The goalie paces its spot on that line, a metre or two either way, so it is seen moving.
  if (w.time >= M_guard_until || me.pos.dist(point()) < 0.7) {
    M_guard_offset = M_guard_offset > 0.0 ? uniform(-2.0, -0.5) : uniform(0.5, 2.0);
    M_guard_power = uniform(MIN_DASH_POWER, 80.0);
    M_guard_until = w.time + static_cast<long>(uniform(5.0, 20.0));
  }
  return goTo(me, point(), M_guard_power, type);
}

Command Brain::roam(const Body& me, const PlayerTypeInfo& type) {
  const WorldView& w = M_view;
  if (!M_have_target || me.pos.dist(M_target) < 1.5 || w.time >= M_target_until) {
    newRun(me);
  }
  return goTo(me, M_target, M_power, type);
}

void Brain::newRun(const Body& me) {
  const WorldView& w = M_view;
  M_have_target = true;
  M_to_spot = !M_to_spot;
  const double sprint_share = M_options.tiring ? 0.8 : 0.35;
  if (sprinter() && uniform(0.0, 1.0) < sprint_share) {
    // A sprint at full power along the pitch, towards the farther end so that there is room:
    // 15 to 30 metres (a metre a cycle or a little more), one in four the length of the pitch.
    const double length = uniform(0.0, 1.0) < 0.25 ? uniform(45.0, 90.0) : uniform(15.0, 30.0);
    const double dir = me.pos.x > 0.0 ? -1.0 : 1.0;
    M_target = insidePitch({me.pos.x + dir * length, me.pos.y + uniform(-8.0, 8.0)}, 2.0);
    M_power = MAX_DASH_POWER;
    M_target_until = w.time + static_cast<long>(1.5 * length) + 10;
    return;
  }
  const Vec2 home = homeSpot(M_unum, w.ball);
  M_target =
      M_to_spot ? home : insidePitch(home + Vec2{uniform(-15.0, 15.0), uniform(-12.0, 12.0)}, 2.0);
  M_power = uniform(MIN_DASH_POWER, MAX_DASH_POWER);
  M_target_until = w.time + static_cast<long>(uniform(15.0, 45.0));
}

Command Brain::shootOut(const Body& me, const PlayerTypeInfo& type) {
  using Step = ModeInfo::ShootOutStep;
  const WorldView& w = M_view;
  const Step step = w.mode.shoot_out_step;
  const Vec2 goal{M_shoot_out_goal_x, 0.0};
  if (!w.mode.our_shot) {
    // Defending: the field players stay where the simulator put them; the goalie, once the
    // kick is taken, goes for a ball near its goal and catches it in the penalty area.
    if (!M_goalie || step != Step::TAKEN) {
      return {};
    }
    const double d = me.pos.dist(w.ball);
    const bool in_area = std::fabs(w.ball.x - goal.x) < PENALTY_AREA_LENGTH &&
                         std::fabs(w.ball.y) < PENALTY_AREA_HALF_WIDTH;
    const double reach = CATCH_AREA_L * type.catchable_area_l_stretch - 0.1;
    if (in_area && d < reach && w.time - M_last_catch_time > CATCH_BAN_CYCLES) {
      M_last_catch_time = w.time;
      return Command::catchBall(normalizeAngle((w.ball - me.pos).dir() - me.body));
    }
    if (std::fabs(w.ball.x - goal.x) < 25.0) {
      return chase(me, type, MAX_DASH_POWER);
    }
    return {};
  }
  // Taking: only this kick's taker moves; it may not touch the ball before the kick is ready.
  if (M_goalie || step == Step::DONE || M_unum != shootOutTaker(M_shoot_out_kicks)) {
    return {};
  }
  const double d = me.pos.dist(w.ball);
  if (step == Step::SETUP) {
    if (d < 1.0) {
      return face(me, w.ball, 20.0);
    }
    return goTo(me, w.ball, d > 4.0 ? MAX_DASH_POWER : 30.0, type);
  }
  if (kickable(me, type)) {
    if (w.ball.dist(goal) > 22.0) {
      // Play it on towards the goal, some metres at a time.
      const double dir = normalizeAngle((goal - me.pos).dir() + uniform(-5.0, 5.0) - me.body);
      return Command::kick(uniform(35.0, 50.0), dir);
    }
    // The shot: three in five aimed inside the posts, the others wide.
    const double side = uniform(0.0, 1.0) < 0.5 ? -1.0 : 1.0;
    const double y = uniform(0.0, 1.0) < 0.6 ? uniform(-5.5, 5.5) : side * uniform(8.0, 14.0);
    const double dir =
        normalizeAngle((Vec2{goal.x, y} - me.pos).dir() + uniform(-3.0, 3.0) - me.body);
    return Command::kick(MAX_DASH_POWER, dir);
  }
  return chase(me, type, MAX_DASH_POWER);
}

Command Brain::chase(const Body& me, const PlayerTypeInfo& type, double power) {
  // Run to where the rolling ball will be when the player can be there (about a metre a cycle).
  Vec2 p = M_view.ball;
  Vec2 v = M_view.ball_vel;
  for (int t = 1; t <= 20 && me.pos.dist(p) > t * 1.0; ++t) {
    p += v;
    v = v * BALL_DECAY;
  }
  return goTo(me, insidePitch(p, 0.0), power, type);
}

Command Brain::goTo(const Body& me, Vec2 target, double power, const PlayerTypeInfo& type) const {
  const Vec2 d = target - me.pos;
  const double dist = d.r();
  const double diff = normalizeAngle(d.dir() - me.body);
  const double tolerance = dist > 6.0 ? 12.0 : 30.0;
  if (std::fabs(diff) > tolerance && dist > 0.3) {
    // The simulator divides a turn by 1 + inertia_moment * speed.
    const double moment = diff * (1.0 + type.inertia_moment * me.vel.r());
    return Command::turn(clampTo(moment, -180.0, 180.0));
  }
  return Command::dash(clampTo(power, 0.0, MAX_DASH_POWER));
}

Command Brain::face(const Body& me, Vec2 point, double tolerance) const {
  const double diff = normalizeAngle((point - me.pos).dir() - me.body);
  if (std::fabs(diff) > tolerance) {
    return Command::turn(diff);
  }
  return {};
}

Vec2 Brain::wideTarget() {
  const Vec2 ball = M_view.ball;
  // Away from the goal the ball is near, so that even a kick off its aim by the kick noise
  // goes past the posts.
  const double dx = ball.x < -35.0  ? uniform(5.0, 15.0)
                    : ball.x > 35.0 ? uniform(-15.0, -5.0)
                                    : uniform(-5.0, 10.0);
  const double side = ball.y > 0.5              ? 1.0
                      : ball.y < -0.5           ? -1.0
                      : uniform(0.0, 1.0) < 0.5 ? -1.0
                                                : 1.0;
  return {ball.x + dx, side * 45.0};
}

Vec2 Brain::kickTarget(bool set_play) {
  const Vec2 ball = M_view.ball;
  if (M_options.no_shooting) {
    return wideTarget();
  }
  if (set_play) {
    return {uniform(ball.x, PITCH_HALF_LENGTH), uniform(-20.0, 20.0)};
  }
  // Near the opponent goal: a shot, as often wide of the goal as on it (goal kicks, corners).
  if (PITCH_HALF_LENGTH - ball.x < 35.0) {
    return {PITCH_HALF_LENGTH + 5.0, uniform(-20.0, 20.0)};
  }
  // Elsewhere half the kicks go over the nearer touch line (kick-ins), so play has stoppages
  // now and then; the others up the pitch.
  if (uniform(0.0, 1.0) < 0.5) {
    return {ball.x + uniform(5.0, 25.0), ball.y < 0.0 ? -45.0 : 45.0};
  }
  return {uniform(std::min(ball.x + 10.0, PITCH_HALF_LENGTH), PITCH_HALF_LENGTH),
          uniform(-30.0, 30.0)};
}

Command Brain::kickTowards(const Body& me, Vec2 target, double min_power) {
  const double noise = uniform(-15.0, 15.0);
  const double dir = normalizeAngle((target - me.pos).dir() + noise - me.body);
  return Command::kick(uniform(min_power, 100.0), dir);
}

double Brain::kickableDistance(const PlayerTypeInfo& type) const {
  return PLAYER_SIZE + BALL_SIZE + type.kickable_margin;
}

bool Brain::kickable(const Body& me, const PlayerTypeInfo& type) const {
  return me.pos.dist(M_view.ball) <= kickableDistance(type) - 0.02;
}

}  // namespace practice_team
