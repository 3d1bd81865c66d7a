#include "tools/practice_server/referee.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

class RefereeTest : public ::testing::Test {
 protected:
  RefereeTest() : world(params, defaultTypes(18), 3) {
    config.half_cycles = 20;
    config.halves = 2;
    config.kick_off_wait = 4;
    config.half_time_wait = 3;
    config.goal_wait = 3;
    config.game_over_wait = 2;
    config.foul_probability = 0.0;
    referee = std::make_unique<Referee>(world, config);
  }

  std::vector<std::string> stepAndDecide(const std::array<Action, 22>& actions,
                                         std::vector<std::string>* late = nullptr) {
    std::vector<std::string> early = referee->step(actions);
    std::vector<std::string> after = referee->afterDecisions(none);
    if (late) {
      *late = after;
    }
    return early;
  }

  // Kick-off, then the kicker takes it: play on.
  void startPlay() {
    std::vector<std::string> late;
    for (int i = 0; i < config.kick_off_wait; ++i) {
      ASSERT_FALSE(referee->firstKickOffDue());
      stepAndDecide(none, &late);
    }
    EXPECT_EQ(late, std::vector<std::string>{"kick_off_l"});
    EXPECT_EQ(referee->cycle(), 0);
    EXPECT_EQ(referee->stopped(), config.kick_off_wait);
    Player& kicker = world.player(LEFT, 11);
    kicker.pos = world.ball().pos + Vec(-0.5, 0.0);
    std::array<Action, 22> kick = none;
    kick[10] = Action::kick(20.0, 0.0);
    referee->step(none);
    EXPECT_EQ(referee->afterDecisions(kick), std::vector<std::string>{"play_on"});
  }

  void clearField() {
    for (Player& p : world.players()) {
      p.pos = Vec(-50.0 + 4.5 * (p.unum - 1), p.side == LEFT ? -25.0 : 25.0);
      p.vel = Vec();
    }
  }

  ParamTable params;
  World world;
  MatchConfig config;
  std::unique_ptr<Referee> referee;
  std::array<Action, 22> none{};
};

TEST_F(RefereeTest, BallOverTheTouchLineGivesTheOtherTeamAKickIn) {
  startPlay();
  clearField();
  Player& kicker = world.player(LEFT, 8);
  kicker.pos = Vec(10.0, 33.0);
  kicker.body = 90.0;
  world.placeBall(Vec(10.5, 33.2));
  std::array<Action, 22> kick = none;
  kick[7] = Action::kick(100.0, 0.0);
  const long before = referee->cycle();
  EXPECT_EQ(referee->step(kick), std::vector<std::string>{"kick_in_r"});
  EXPECT_EQ(referee->cycle(), before + 1);
  EXPECT_TRUE(referee->clockRunning());
  EXPECT_DOUBLE_EQ(world.ball().pos.y, 34.0);
  // The defending team stands back.
  for (const Player& p : world.players()) {
    if (p.side == LEFT) {
      EXPECT_GE(p.pos.dist(world.ball().pos), 9.15) << p.unum;
    }
  }
  // Taken by the right team: play on, announced at once.
  Player& taker = world.player(RIGHT, 6);
  taker.pos = world.ball().pos + Vec(0.0, -0.6);
  std::array<Action, 22> take = none;
  take[16] = Action::kick(50.0, 0.0);
  EXPECT_EQ(referee->afterDecisions(take), std::vector<std::string>{"play_on"});
}

TEST_F(RefereeTest, GoalStopsTheClockThenTheOtherTeamKicksOff) {
  startPlay();
  clearField();
  world.ball().pos = Vec(51.0, 1.0);
  world.ball().vel = Vec(2.5, 0.0);
  EXPECT_EQ(referee->step(none), std::vector<std::string>{"goal_l_1"});
  EXPECT_EQ(referee->score(LEFT), 1);
  const long cycle = referee->cycle();
  std::vector<std::string> late;
  for (int i = 0; i < config.goal_wait; ++i) {
    EXPECT_TRUE(stepAndDecide(none, &late).empty());
    EXPECT_EQ(referee->cycle(), cycle);
  }
  EXPECT_EQ(late, std::vector<std::string>{"kick_off_r"});
  EXPECT_DOUBLE_EQ(world.ball().pos.x, 0.0);
}

TEST_F(RefereeTest, HalvesAndTheEndAreAnnouncedInOrder) {
  startPlay();
  std::vector<std::string> calls;
  std::vector<std::string> late;
  for (int i = 0; i < 200 && !referee->isFinished(); ++i) {
    clearField();  // keep the ball in play: nobody near it
    world.placeBall(Vec(0.0, 0.0));
    for (const std::string& w : stepAndDecide(none, &late)) {
      calls.push_back(w);
    }
    for (const std::string& w : late) {
      calls.push_back(w);
    }
  }
  const std::vector<std::string> expected = {"half_time", "before_kick_off", "kick_off_r",
                                             "time_up", "time_over"};
  std::vector<std::string> phases;
  for (const std::string& w : calls) {
    if (w != "play_on" && w != "drop_ball") {
      phases.push_back(w);
    }
  }
  EXPECT_EQ(phases, expected);
  EXPECT_TRUE(referee->isFinished());
  EXPECT_EQ(referee->cycle(), 40);
}

TEST_F(RefereeTest, AnUntakenSetPlayEndsWithADroppedBall) {
  config.drop_ball_time = 5;
  referee = std::make_unique<Referee>(world, config);
  startPlay();
  clearField();
  world.ball().pos = Vec(0.0, 33.9);
  world.ball().vel = Vec(0.0, 1.0);
  EXPECT_EQ(referee->step(none), std::vector<std::string>{"kick_in_l"});
  std::vector<std::string> late;
  for (int i = 0; i < 5; ++i) {
    clearField();
    stepAndDecide(none, &late);
  }
  EXPECT_EQ(late, std::vector<std::string>{"drop_ball"});
  EXPECT_TRUE(referee->isPlayOn());
}

}  // namespace
}  // namespace practice
