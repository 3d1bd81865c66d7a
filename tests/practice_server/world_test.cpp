// The practice server's world follows the simulator's motion law. An observer of the global
// view sees a player's velocity as exactly its decay times its last displacement unless it
// collided; the speed before the noise never exceeds the type's player_speed_max; the noise
// has a uniform length in [0, player_rand x speed]; a collision multiplies the velocity by
// -0.1. Kicks, tackles and catches act as the simulator's do.
#include "tools/practice_server/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace practice {
namespace {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { rebuild(); }

  // A new world with the present parameters, in play, players far apart, ball out of reach.
  void rebuild(std::vector<HeteroType> types = defaultTypes(18)) {
    world = std::make_unique<World>(params, std::move(types), 7);
    world->setPhase(Phase::PLAY_ON);
    for (Player& p : world->players()) {
      p.pos = Vec2(-50.0 + 9.0 * (p.unum - 1), p.side == LEFT ? -30.0 : 30.0);
      p.vel = Vec2();
    }
    world->placeBall(Vec2(0.0, 0.0));
  }

  void set(const char* name, const char* value) {
    std::string error;
    ASSERT_TRUE(params.set(name, value, &error)) << error;
    rebuild();
  }

  ParamTable params;
  std::unique_ptr<World> world;
};

// Many random dashes and turns of every type: each step's velocity before the noise is the
// law's (the old velocity plus the dash acceleration, capped at player_speed_max); the
// noise lies within player_rand x that speed with a length spread uniformly over the range;
// the velocity shown afterwards is exactly decay x displacement.
TEST_F(WorldTest, MotionFollowsTheSimulatorsLaw) {
  const double rand = params.value("player_rand");
  Rng rng(99);
  const int index = 16;  // right 6
  Player& p = world->players()[index];
  double ratio_sum = 0.0;
  int ratios = 0;
  int capped = 0;
  for (int step = 0; step < 20000; ++step) {
    if (step % 400 == 0) {
      world->changeType(p, (step / 400) % 18);
    }
    const HeteroType& t = world->typeOf(p);
    p.pos = Vec2(0.0, 20.0);  // clear of everybody
    p.stamina = 8000.0;
    p.effort = t.effort_max;
    if (step % 3 == 0) {
      p.vel = Vec2::polar(rng.uniform(0.3, 1.0), rng.uniform(-180.0, 180.0));
    }
    const Vec2 vel_before = p.vel;
    const double body = p.body;
    Vec2 accel;
    if (rng.chance(0.7)) {
      const double power = rng.uniform(0.0, 100.0);
      const double dir = std::round(rng.uniform(-180.0, 180.0));
      world->command(index, Action::dash(power, dir));
      const double a = std::fabs(dir);
      const double dir_rate =
          a > 90.0 ? 0.7 - 0.3 * (1.0 - (a - 90.0) / 90.0) : 0.4 + 0.6 * (1.0 - a / 90.0);
      accel = Vec2::polar(power * dir_rate * t.dash_power_rate * p.effort, body + dir);
    } else {
      world->command(index, Action::turn(rng.uniform(-180.0, 180.0)));
    }
    world->step();
    const Vec2 move = p.pos - Vec2(0.0, 20.0);
    // Shown velocity: decay x the last displacement, to rounding.
    ASSERT_NEAR(p.vel.x, move.x * t.player_decay, 1e-12) << step;
    ASSERT_NEAR(p.vel.y, move.y * t.player_decay, 1e-12) << step;
    // Velocity before the noise: capped at the type's limit.
    Vec2 v = vel_before + accel;
    if (accel.r() > 0.0 && v.r() > t.player_speed_max) {
      v = v * (t.player_speed_max / v.r());
      ++capped;
    }
    ASSERT_LE(v.r(), t.player_speed_max + 1e-12) << step;
    const double noise = (move - v).r();
    ASSERT_LE(noise, rand * v.r() + 1e-12) << step;
    if (v.r() > 0.05) {
      ratio_sum += noise / (rand * v.r());
      ++ratios;
    }
  }
  EXPECT_GT(capped, 100);
  ASSERT_GT(ratios, 5000);
  // A uniform length has mean 1/2 of the range (a point uniform in the disc would give 2/3).
  EXPECT_NEAR(ratio_sum / ratios, 0.5, 0.02);
}

TEST_F(WorldTest, FullDashFromRestAndItsStamina) {
  set("player_rand", "0");
  Player& p = world->player(LEFT, 7);
  world->changeType(p, 8);
  p.body = 90.0;
  const Vec2 start = p.pos;
  world->command(6, Action::dash(100.0));
  world->command(6, Action::turn(90.0));  // one body command a step: ignored
  world->step();
  const HeteroType& t = world->typeOf(p);
  EXPECT_NEAR((p.pos - start).y, t.maxAccel(100.0), 1e-12);
  EXPECT_NEAR(p.vel.y, t.maxAccel(100.0) * t.player_decay, 1e-12);
  EXPECT_DOUBLE_EQ(p.body, 90.0);
  // 100 spent, then recovery x stamina_inc_max back; the capacity pays for the recovery.
  EXPECT_DOUBLE_EQ(p.stamina, 8000.0 - 100.0 + t.stamina_inc_max);
  EXPECT_DOUBLE_EQ(p.capacity, 130600.0 - t.stamina_inc_max);
  EXPECT_EQ(p.counts.dash, 1);
  // Dash power below min_dash_power (0 at protocol 14) does nothing: backwards is a direction.
  const Vec2 here = p.pos;
  p.vel = Vec2();
  world->command(6, Action::dash(-100.0));
  world->step();
  EXPECT_EQ(p.pos.x, here.x);
  EXPECT_EQ(p.pos.y, here.y);
  world->command(6, Action::dash(100.0, 180.0));
  world->step();
  EXPECT_NEAR((p.pos - here).y, -t.maxAccel(100.0) * 0.7, 1e-12);  // back_dash_rate
  // At speed, a dash is capped at player_speed_max before the noise.
  const Vec2 fast = p.pos;
  p.vel = Vec2(0.0, 1.0);
  world->command(6, Action::dash(100.0));
  world->step();
  EXPECT_NEAR((p.pos - fast).y, t.player_speed_max, 1e-12);
}

TEST_F(WorldTest, CollisionsSetPlayersApartAndBounceTheirVelocities) {
  set("player_rand", "0");
  set("ball_rand", "0");
  Player& a = world->player(LEFT, 2);
  Player& b = world->player(RIGHT, 2);
  a.pos = Vec2(10.0, 0.0);
  b.pos = Vec2(10.9, 0.1);
  a.vel = Vec2(0.3, 0.0);
  b.vel = Vec2(-0.3, 0.0);
  const double da = world->typeOf(a).player_decay;
  const double db = world->typeOf(b).player_decay;
  const StepEvents ev = world->step();
  // Both moved 0.3 toward each other, overlapped, and were set apart around their midpoint.
  const Vec2 mid = (Vec2(10.3, 0.0) + Vec2(10.6, 0.1)) * 0.5;
  EXPECT_NEAR(((a.pos + b.pos) * 0.5 - mid).r(), 0.0, 1e-9);
  EXPECT_NEAR(a.pos.dist(b.pos), 0.6, 1e-6);
  EXPECT_GE(a.pos.dist(b.pos), 0.6);
  EXPECT_NEAR(a.vel.x, -0.1 * 0.3 * da, 1e-12);
  EXPECT_NEAR(b.vel.x, 0.1 * 0.3 * db, 1e-12);
  EXPECT_EQ(ev.collided.size(), 2u);
  EXPECT_TRUE(a.player_collide);

  // A ball rolling into a standing player in play: both bounce.
  world->placeBall(Vec2(-20.0, 0.0));
  world->ball().vel = Vec2(1.0, 0.0);
  Player& c = world->player(LEFT, 5);
  c.pos = Vec2(-18.8, 0.0);
  c.vel = Vec2();
  world->step();
  EXPECT_NEAR(world->ball().vel.x, -0.1 * 1.0 * 0.94, 1e-12);
  EXPECT_GE(world->ball().pos.dist(c.pos), 0.385);
  EXPECT_TRUE(c.ball_collide);
}

TEST_F(WorldTest, KickFollowsTheKickLaw) {
  set("ball_rand", "0");
  std::vector<HeteroType> types = defaultTypes(18);
  types[0].kick_rand = 0.0;
  rebuild(types);
  Player& p = world->player(LEFT, 9);
  world->changeType(p, 0);
  p.body = 0.0;
  p.kick_cycles = -1;
  const HeteroType& t = world->typeOf(p);
  struct Case {
    Vec2 rel;  // ball relative to the player
    double power;
    double expected;  // ball speed after the step, before decay
  };
  const double touch = t.player_size + 0.085;
  const Case cases[] = {
      {Vec2(touch, 0.0), 100.0, 2.7},                         // straight ahead, touching
      {Vec2(0.0, touch), 100.0, 2.7 * (1.0 - 0.25 * 0.5)},    // at the side
      {Vec2(touch + 0.35, 0.0), 50.0, 1.35 * (1.0 - 0.125)},  // half the kickable margin away
      {Vec2(touch + 0.71, 0.0), 100.0, 0.0},                  // out of reach: nothing
  };
  for (const Case& c : cases) {
    p.pos = Vec2(0.0, -10.0);
    world->placeBall(p.pos + c.rel);
    const CommandResult r = world->command(8, Action::kick(c.power, 0.0));
    const Vec2 ball_before = world->ball().pos;
    world->step();
    EXPECT_EQ(r.kicked, c.expected > 0.0);
    EXPECT_TRUE(p.kicked());  // the view's k follows every kick command
    EXPECT_NEAR((world->ball().pos - ball_before).r(), c.expected, 1e-9) << c.rel.x;
    EXPECT_NEAR(world->ball().vel.r(), c.expected * 0.94, 1e-9);
    world->step();
    EXPECT_FALSE(p.kicked());
  }
  // While the clock stands after a goal kicks do not move the ball; players still run.
  world->setPhase(Phase::AFTER_GOAL);
  world->placeBall(p.pos + Vec2(touch, 0.0));
  EXPECT_FALSE(world->command(8, Action::kick(100.0, 0.0)).kicked);
  world->step();
  const Vec2 at = p.pos;
  world->command(8, Action::dash(100.0, 90.0));
  world->step();
  EXPECT_GT(p.pos.dist(at), 0.1);
}

TEST_F(WorldTest, NothingMovesBeforeKickOffButMovesArePlaced) {
  world->setPhase(Phase::BEFORE_KICK_OFF);
  Player& p = world->player(RIGHT, 3);
  p.vel = Vec2(0.5, 0.0);
  world->command(13, Action::dash(100.0));
  const Vec2 at = p.pos;
  world->step();
  EXPECT_EQ(p.pos.x, at.x);
  EXPECT_EQ(p.vel.r(), 0.0);
  EXPECT_LT(p.stamina, 8000.0);  // the dash still costs
  // A move is in the player's own frame: the right team's x points the other way.
  world->command(13, Action::move(-10.0, 5.0));
  EXPECT_DOUBLE_EQ(p.pos.x, 10.0);
  EXPECT_DOUBLE_EQ(p.pos.y, -5.0);
  world->setPhase(Phase::PLAY_ON);
  world->step();
  world->command(13, Action::move(-20.0, 5.0));
  EXPECT_DOUBLE_EQ(p.pos.x, 10.0);  // no moves in play
}

TEST_F(WorldTest, GoalieCatchesWithinItsAreaOrTheBallBouncesOff) {
  Player& g = world->player(LEFT, 1);
  g.pos = Vec2(-45.0, 0.0);
  g.body = 0.0;
  world->placeBall(Vec2(-44.0, 0.2));
  world->ball().vel = Vec2(-0.5, 0.0);
  const CommandResult r = world->command(0, Action::catchBall(0.0));
  ASSERT_TRUE(r.caught);
  EXPECT_EQ(world->ballCatcher(), 0);
  EXPECT_NEAR(g.pos.dist(world->ball().pos), 0.385, 1e-9);  // stepped to the ball
  EXPECT_EQ(g.vel.r(), 0.0);
  EXPECT_EQ(g.catch_ban, params.intValue("catch_ban_cycle"));
  // A field player cannot catch; neither can the goalie again during the ban.
  EXPECT_FALSE(world->command(1, Action::catchBall(0.0)).caught);
  world->step();
  EXPECT_FALSE(world->command(0, Action::catchBall(0.0)).caught);

  set("catch_probability", "0");
  Player& h = world->player(LEFT, 1);
  h.pos = Vec2(-45.0, 0.0);
  h.body = 0.0;
  world->placeBall(Vec2(-44.0, 0.0));
  world->ball().vel = Vec2(-0.5, 0.1);
  const CommandResult miss = world->command(0, Action::catchBall(0.0));
  EXPECT_TRUE(miss.punched);
  EXPECT_NEAR(world->ball().accel.x, 1.0, 1e-12);  // the velocity along the hands reversed
  EXPECT_NEAR(world->ball().accel.y, 0.0, 1e-12);
}

TEST_F(WorldTest, TacklerStaysDownAndShowsItsMark) {
  Player& p = world->player(LEFT, 4);
  p.body = 0.0;
  world->placeBall(p.pos + Vec2(0.5, 0.0));
  const CommandResult r = world->command(3, Action::tackle(0.0));
  EXPECT_TRUE(r.tackled);  // failure chance (0.5 / 2)^6: all but certain
  world->step();
  EXPECT_EQ(p.tackle_cycles, params.intValue("tackle_cycles") - 1);
  while (p.tackle_cycles > 0) {
    const Vec2 before = p.pos;
    p.vel = Vec2();
    world->command(3, Action::dash(100.0));  // ignored while down
    world->step();
    EXPECT_LT((p.pos - before).r(), 1e-9) << p.tackle_cycles;
  }
  EXPECT_EQ(p.counts.dash, 0);
  world->command(3, Action::dash(100.0));
  world->step();
  EXPECT_EQ(p.counts.dash, 1);
}

TEST_F(WorldTest, LowStaminaWearsTheRecoveryDown) {
  Player& p = world->player(LEFT, 7);
  p.stamina = 1000.0;  // below recover_dec_thr x stamina_max = 2400
  for (int i = 0; i < 10; ++i) {
    p.pos = Vec2(0.0, 10.0);
    world->command(6, Action::dash(100.0));
    world->step();
  }
  EXPECT_NEAR(p.recovery, 1.0 - 10 * 0.002, 1e-9);
  EXPECT_LT(p.effort, 1.0);
  world->changeType(p, 3);
  EXPECT_EQ(p.recovery, 1.0);
  EXPECT_EQ(p.stamina, 8000.0);
}

}  // namespace
}  // namespace practice
