#include "tools/practice_server/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace practice {
namespace {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : world(params, defaultTypes(18), 7) {}

  // Puts every player far apart and the ball out of reach, so one player can be watched.
  void spreadPlayers() {
    for (Player& p : world.players()) {
      p.pos = Vec(-50.0 + 4.5 * (p.unum - 1), p.side == LEFT ? -30.0 : 30.0);
      p.vel = Vec();
    }
    world.placeBall(Vec(0.0, 0.0));
  }

  ParamTable params;
  World world;
  std::array<Action, 22> none{};
};

// Whatever a player does, its true type must pass the bounds an observer of the global view
// derives from the type: acceleration, speed, decay and turn. Checked over many random steps
// of every type.
TEST_F(WorldTest, MotionStaysWithinTheBoundsOfThePlayersType) {
  spreadPlayers();
  const double rand = params.value("player_rand");
  Rng rng(99);
  Player& p = world.player(RIGHT, 5);
  int dashes = 0;
  int turns = 0;
  for (int step = 0; step < 20000; ++step) {
    if (step % 400 == 0) {
      world.changeType(p, (step / 400) % 18);
    }
    const HeteroType& t = world.typeOf(p);
    p.pos = Vec(0.0, 20.0);  // stay clear of everybody
    p.stamina = 8000.0;
    const Vec vel_before = p.vel;
    const double body_before = p.body;
    std::array<Action, 22> actions = none;
    const bool dash = rng.chance(0.6);
    actions[16] =
        dash ? Action::dash(rng.uniform(-100.0, 100.0)) : Action::turn(rng.uniform(-180.0, 180.0));
    world.step(actions);
    const Vec move = p.pos - Vec(0.0, 20.0);
    const double max_accel = t.maxAccel(100.0);
    if (dash) {
      ++dashes;
      const double accel = (move - vel_before).r();
      ASSERT_LE(accel, move.r() * rand / (1.0 + rand) + max_accel + 1e-9) << "step " << step;
      ASSERT_LE(move.r(), t.player_speed_max * (1.0 + rand)) << "step " << step;
    } else {
      ++turns;
      const Vec e = (p.vel - vel_before * t.player_decay) * (1.0 / t.player_decay);
      ASSERT_LE(e.r(), vel_before.r() * rand + 1e-9) << "step " << step;
      const double turned = std::fabs(normalizeAngle(p.body - body_before));
      ASSERT_LE(turned, (1.0 + rand) * 180.0 / (1.0 + t.inertia_moment * vel_before.r()) + 1e-9)
          << "step " << step;
    }
  }
  EXPECT_GT(dashes, 1000);
  EXPECT_GT(turns, 1000);
}

TEST_F(WorldTest, FullDashFromRestReachesTheTypesAcceleration) {
  spreadPlayers();
  Player& p = world.player(LEFT, 7);
  world.changeType(p, 8);
  p.body = 90.0;
  std::array<Action, 22> actions = none;
  actions[6] = Action::dash(100.0);
  const Vec start = p.pos;
  world.step(actions);
  const double accel = world.typeOf(p).maxAccel(100.0);
  const double noise = world.playerNoiseRate() * accel;
  EXPECT_NEAR((p.pos - start).r(), accel, noise + 1e-9);
  EXPECT_NEAR(p.vel.r(), accel * world.typeOf(p).player_decay,
              noise * world.typeOf(p).player_decay + 1e-9);
  EXPECT_LT(p.stamina, 8000.0);
}

TEST_F(WorldTest, KicksOnlyWithinTheKickableArea) {
  spreadPlayers();
  Player& p = world.player(LEFT, 9);
  p.body = 0.0;
  const double area = world.kickableArea(p);
  for (double gap : {area - 0.01, area + 0.01}) {
    world.placeBall(p.pos + Vec(gap, 0.0));
    std::array<Action, 22> actions = none;
    actions[8] = Action::kick(100.0, 0.0);
    const StepEvents ev = world.step(actions);
    const bool inside = gap < area;
    EXPECT_EQ(p.kicked, inside) << gap;
    EXPECT_EQ(ev.kickers, inside ? 1 : 0) << gap;
    EXPECT_EQ(world.ball().vel.r() > 0.1, inside) << gap;
    p.pos = Vec(-14.0, -30.0);
    p.vel = Vec();
  }
}

TEST_F(WorldTest, CollidingPlayersAreSeparatedAndBounceBack) {
  spreadPlayers();
  Player& a = world.player(LEFT, 2);
  Player& b = world.player(RIGHT, 2);
  a.pos = Vec(10.0, 0.0);
  b.pos = Vec(10.3, 0.0);
  a.vel = Vec(0.2, 0.0);
  b.vel = Vec(-0.2, 0.0);
  const StepEvents ev = world.step(none);
  EXPECT_NEAR(a.pos.dist(b.pos), 0.6, 1e-9);
  EXPECT_LT(a.vel.x, 0.0);
  EXPECT_GT(b.vel.x, 0.0);
  EXPECT_EQ(ev.collided.size(), 2u);
}

TEST_F(WorldTest, TacklerIsFrozenWhileTheMarkShows) {
  spreadPlayers();
  Player& p = world.player(LEFT, 4);
  p.body = 0.0;
  world.placeBall(p.pos + Vec(0.5, 0.0));
  std::array<Action, 22> actions = none;
  actions[3] = Action::tackle(100.0);
  world.step(actions);
  const int cycles = params.intValue("tackle_cycles");
  EXPECT_EQ(p.tackle_cycles, cycles);
  std::array<Action, 22> dash = none;
  dash[3] = Action::dash(100.0);
  for (int i = 0; i < cycles; ++i) {
    const Vec before = p.pos;
    world.step(dash);
    EXPECT_LT((p.pos - before).r(), 1e-9) << i;
  }
  EXPECT_EQ(p.tackle_cycles, 0);
}

TEST_F(WorldTest, LowStaminaWearsTheRecoveryDown) {
  spreadPlayers();
  Player& p = world.player(LEFT, 7);
  p.stamina = 1000.0;  // below recover_dec_thr x stamina_max = 2400
  std::array<Action, 22> actions = none;
  actions[6] = Action::dash(100.0);
  for (int i = 0; i < 10; ++i) {
    p.pos = Vec(0.0, 0.0);
    world.step(actions);
  }
  EXPECT_NEAR(p.recovery, 1.0 - 10 * 0.002, 1e-9);
  EXPECT_LT(p.effort, 1.0);
  world.changeType(p, 3);
  EXPECT_EQ(p.recovery, 1.0);
  EXPECT_EQ(p.stamina, 8000.0);
}

}  // namespace
}  // namespace practice
