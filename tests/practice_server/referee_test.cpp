#include "tools/practice_server/referee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace practice {
namespace {

std::vector<std::string> words(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const Call& c : calls) {
    out.push_back(c.word);
  }
  return out;
}

class RefereeTest : public ::testing::Test {
 protected:
  RefereeTest() : world(params, defaultTypes(18), 3) {
    config.half_cycles = 20;
    config.halves = 2;
    config.kick_off_wait = 4;
    config.half_time_wait = 3;
    config.goal_wait = 3;
    config.foul_wait = 2;
    config.game_over_wait = 2;
    config.connect_wait = 6;
    config.foul_probability = 0.0;
    referee = std::make_unique<Referee>(world, config);
  }

  // One step and, when due, the automatic kick-off at its end.
  std::vector<Call> stepOnce() {
    std::vector<Call> calls = referee->step();
    if (referee->kickOffDue()) {
      for (const Call& c : referee->kickOff()) {
        calls.push_back(c);
      }
    }
    return calls;
  }

  // The countdown to the kick-off, then the kicker takes it: play on.
  void startPlay() {
    std::vector<Call> calls;
    for (int i = 0; i < config.kick_off_wait; ++i) {
      ASSERT_TRUE(calls.empty()) << i;
      calls = stepOnce();
    }
    ASSERT_EQ(words(calls), std::vector<std::string>{"kick_off_l"});
    EXPECT_EQ(calls[0].cycle, 0);
    EXPECT_EQ(referee->stopped(), config.kick_off_wait);
    kickBy(10, Vec2(-0.5, 0.0), {"play_on"});
  }

  // Player `index` stands next to the ball and kicks it; the calls must be `expected`.
  void kickBy(int index, const Vec2& from_ball, const std::vector<std::string>& expected,
              double power = 30.0) {
    Player& kicker = world.players()[index];
    kicker.pos = world.ball().pos + from_ball;
    kicker.body = (world.ball().pos - kicker.pos).dir();
    const Action kick = Action::kick(power, 0.0);
    const std::vector<Call> calls = referee->commandTaken(index, world.command(index, kick));
    EXPECT_EQ(words(calls), expected);
    for (const Call& c : calls) {
      EXPECT_EQ(c.cycle, referee->cycle());
    }
  }

  void clearField() {
    for (Player& p : world.players()) {
      p.pos = Vec2(-50.0 + 4.5 * (p.unum - 1), p.side == LEFT ? -25.0 : 25.0);
      p.vel = Vec2();
    }
  }

  ParamTable params;
  World world;
  MatchConfig config;
  std::unique_ptr<Referee> referee;
};

TEST_F(RefereeTest, BallOverTheTouchLineGivesTheOtherTeamAKickIn) {
  startPlay();
  stepOnce();
  clearField();
  world.placeBall(Vec2(10.0, 33.8));
  world.ball().vel = Vec2(0.0, 1.0);
  const long before = referee->cycle();
  const std::vector<Call> calls = stepOnce();
  ASSERT_EQ(words(calls), std::vector<std::string>{"kick_in_r"});
  EXPECT_EQ(calls[0].cycle, before + 1);  // found in the step: stamped with the new time
  EXPECT_TRUE(referee->clockRunning());
  EXPECT_DOUBLE_EQ(world.ball().pos.y, 34.0);
  for (const Player& p : world.players()) {
    if (p.side == LEFT) {
      EXPECT_GE(p.pos.dist(world.ball().pos), 9.15) << p.unum;  // the defenders stand back
    }
  }
  // A kick by the defending team does not take it; the right team's kick does, at once.
  kickBy(4, Vec2(0.0, -9.5), {});
  kickBy(16, Vec2(0.0, -0.6), {"play_on"});
}

TEST_F(RefereeTest, GoalStandsTheClockThenTheKickOffMovesItOn) {
  startPlay();
  clearField();
  world.ball().pos = Vec2(51.0, 1.0);
  world.ball().vel = Vec2(2.5, 0.0);
  const std::vector<Call> goal = stepOnce();
  ASSERT_EQ(words(goal), std::vector<std::string>{"goal_l_1"});
  EXPECT_EQ(referee->score(LEFT), 1);
  const long cycle = referee->cycle();
  EXPECT_EQ(goal[0].cycle, cycle);
  for (int i = 0; i < config.goal_wait; ++i) {
    EXPECT_TRUE(stepOnce().empty());
    EXPECT_EQ(referee->cycle(), cycle);
  }
  // The wait's last step calls the kick-off at the standing time and the clock moves on.
  const std::vector<Call> kick_off = stepOnce();
  ASSERT_EQ(words(kick_off), std::vector<std::string>{"kick_off_r"});
  EXPECT_EQ(kick_off[0].cycle, cycle);
  EXPECT_EQ(referee->cycle(), cycle + 1);
  EXPECT_DOUBLE_EQ(world.ball().pos.x, 0.0);
}

TEST_F(RefereeTest, HalvesAndTheEndAreCalledInOrder) {
  startPlay();
  world.player(LEFT, 5).stamina = 1000.0;
  std::vector<Call> calls;
  int steps_at_half_time = 0;
  int steps = 0;
  while (!referee->isFinished() && steps < 200) {
    clearField();  // keep the ball in play: nobody near it
    world.placeBall(Vec2(0.0, 0.0));
    for (const Call& c : stepOnce()) {
      calls.push_back(c);
    }
    steps_at_half_time += referee->cycle() == config.half_cycles;
    ++steps;
  }
  std::vector<std::string> phases;
  for (const Call& c : calls) {
    if (c.word != "play_on" && c.word != "drop_ball") {
      phases.push_back(c.word + "@" + std::to_string(c.cycle));
    }
  }
  const std::vector<std::string> expected = {"half_time@20", "before_kick_off@20", "kick_off_r@20",
                                             "time_up@40", "time_over@40"};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(world.player(LEFT, 5).stamina, 8000.0);  // everybody recovered at the kick-off
  // The half-time break: as many steps at the standing time as the wait.
  EXPECT_EQ(steps_at_half_time, config.half_time_wait);
  EXPECT_TRUE(referee->isFinished());
  EXPECT_EQ(referee->cycle(), 40);
}

TEST_F(RefereeTest, KickOffWaitsForThePlayersOrTheConnectWait) {
  referee->setPlayersReady(false);
  int steps = 0;
  std::vector<Call> calls;
  while (calls.empty() && steps < 100) {
    calls = stepOnce();
    ++steps;
  }
  EXPECT_EQ(steps, config.connect_wait);
  EXPECT_EQ(words(calls), std::vector<std::string>{"kick_off_l"});
}

TEST_F(RefereeTest, AnUntakenSetPlayEndsWithADroppedBall) {
  config.drop_ball_time = 5;
  referee = std::make_unique<Referee>(world, config);
  startPlay();
  clearField();
  world.ball().pos = Vec2(0.0, 33.9);
  world.ball().vel = Vec2(0.0, 1.0);
  // The left team kicked off and touched it last.
  EXPECT_EQ(words(stepOnce()), std::vector<std::string>{"kick_in_r"});
  std::vector<Call> calls;
  for (int i = 0; i < 5; ++i) {
    clearField();
    calls = stepOnce();
  }
  EXPECT_EQ(words(calls), (std::vector<std::string>{"drop_ball", "play_on"}));
  EXPECT_TRUE(referee->isPlayOn());
}

// The kick-off's taker dashes after the ball and kicks it again before anybody else touched
// it: a free kick fault, then a free kick for the other team. Had somebody else touched the
// ball in between, it would have been play on.
TEST_F(RefereeTest, SetPlayTakerWhoDribblesOnCommitsAFreeKickFault) {
  for (const bool other_touch : {true, false}) {
    referee = std::make_unique<Referee>(world, config);
    startPlay();  // left 11 took the kick-off
    stepOnce();
    world.command(10, Action::dash(50.0));
    stepOnce();
    if (other_touch) {
      kickBy(9, Vec2(-0.5, 0.2), {});
      stepOnce();
    }
    kickBy(
        10, Vec2(-0.5, 0.0),
        other_touch ? std::vector<std::string>{} : std::vector<std::string>{"free_kick_fault_l"});
  }
  const long cycle = referee->cycle();
  std::vector<Call> calls;
  for (int i = 0; i <= config.foul_wait; ++i) {
    calls = stepOnce();
  }
  EXPECT_EQ(words(calls), std::vector<std::string>{"free_kick_r"});
  EXPECT_EQ(referee->cycle(), cycle + 1);
}

// A goal kick is in play only once the ball has left the penalty area.
TEST_F(RefereeTest, GoalKickIsInPlayWhenTheBallLeavesThePenaltyArea) {
  startPlay();
  stepOnce();
  clearField();
  world.placeBall(Vec2(-51.0, 15.0));
  kickBy(19, Vec2(0.5, 0.0), {});  // the right team plays it over the left goal line
  std::vector<Call> calls;
  for (int i = 0; i < 10 && calls.empty(); ++i) {
    calls = stepOnce();
  }
  ASSERT_EQ(words(calls), std::vector<std::string>{"goal_kick_l"});
  const Vec2 spot = world.ball().pos;
  kickBy(1, Vec2(-0.5, 0.0), {}, 100.0);
  std::vector<std::string> seen;
  for (int i = 0; i < 20 && !referee->isPlayOn(); ++i) {
    for (const Call& c : stepOnce()) {
      seen.push_back(c.word);
    }
  }
  EXPECT_EQ(seen, std::vector<std::string>{"play_on"});
  EXPECT_GT(std::fabs(world.ball().pos.x - spot.x), PENALTY_AREA_LENGTH - 5.5);
}

TEST_F(RefereeTest, GoalieCatchInItsAreaGivesAFreeKickOutsideAFault) {
  startPlay();
  clearField();
  Player& g = world.player(RIGHT, 1);
  struct Case {
    Vec2 where;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {Vec2(45.0, 0.0), {"goalie_catch_ball_r", "free_kick_r"}},
      {Vec2(30.0, 0.0), {"catch_fault_r"}},
  };
  for (const Case& c : cases) {
    g.pos = c.where;
    g.body = 180.0;
    g.catch_ban = 0;
    world.placeBall(c.where + Vec2(-1.0, 0.0));
    const Action catch_ball = Action::catchBall(0.0);
    const std::vector<Call> calls = referee->commandTaken(11, world.command(11, catch_ball));
    EXPECT_EQ(words(calls), c.calls) << c.where.x;
    if (c.calls.size() == 2) {
      EXPECT_EQ(world.ballCatcher(), 11);
      EXPECT_EQ(referee->fullstateWord(), "goalie_catch_ball_r");
      // A step later the goalie kicks it out: play on.
      stepOnce();
      kickBy(11, Vec2(0.385, 0.0), {"play_on"});
      stepOnce();
    }
  }
  // The fault stands the clock; then the other team has a free kick and the clock moves on.
  const long cycle = referee->cycle();
  std::vector<Call> calls;
  for (int i = 0; i <= config.foul_wait; ++i) {
    calls = stepOnce();
  }
  EXPECT_EQ(words(calls), std::vector<std::string>{"free_kick_l"});
  EXPECT_EQ(referee->cycle(), cycle + 1);
}

}  // namespace
}  // namespace practice
