#include "tools/practice_team/brain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/practice_team/formation.h"
#include "tools/practice_team/world_view.h"

namespace practice_team {
namespace {

// A view in own coordinates (own goal at x = -52.5): every listed own and opponent player,
// facing +x unless told otherwise.
struct Placed {
  int unum;
  Vec2 pos;
  double body = 0.0;
  bool kicked = false;
};

WorldView makeView(const std::string& mode, Vec2 ball, const std::vector<Placed>& own,
                   const std::vector<Placed>& opp = {}, long time = 100) {
  WorldView w;
  w.time = time;
  w.pmode = mode;
  w.mode = classifyMode(mode, 'l');
  w.ball = ball;
  for (const Placed& p : own) {
    Body& b = w.own[p.unum];
    b = Body{true, p.unum == 1, 0, p.pos, {}, p.body, p.kicked};
  }
  for (const Placed& p : opp) {
    w.opp[p.unum] = Body{true, p.unum == 1, 0, p.pos, {}, p.body, p.kicked};
  }
  return w;
}

// A toy of the simulator's body model, enough to see where the commands lead: turns divided by
// 1 + inertia * speed, dash power * 0.006 along the body, velocity decay 0.4, move places.
void toyStep(Body* b, const Command& c) {
  switch (c.kind) {
    case Command::TURN:
      b->body = tool_common::normalizeAngle(b->body + c.a / (1.0 + 5.0 * b->vel.r()));
      break;
    case Command::DASH:
      b->vel += Vec2::polar(c.a * 0.006, b->body);
      break;
    case Command::MOVE:
      b->pos = {c.a, c.b};
      b->vel = {};
      break;
    default:
      break;
  }
  b->pos += b->vel;
  b->vel = b->vel * 0.4;
}

TEST(BrainTest, BeforeKickOffEveryPlayerMovesToItsOwnHalfThenFacesTheBall) {
  const TypeTable types;
  for (const char* mode : {"before_kick_off", "goal_r"}) {
    for (int unum = 1; unum <= 11; ++unum) {
      Brain brain(unum, unum == 1, 7);
      brain.observe(makeView(mode, {0, 0}, {{unum, {20.0, 30.0}, 90.0}}, {}, 0));
      const Command move = brain.decide(types);
      ASSERT_EQ(move.kind, Command::MOVE) << mode << " " << unum;
      const Vec2 spot{move.a, move.b};
      EXPECT_LT(spot.x, 0.0) << unum;     // own half
      EXPECT_GT(spot.r(), 9.15) << unum;  // outside the centre circle
      // Standing on the spot, facing away from the ball: it turns to the ball, then rests.
      Body me{true, unum == 1, 0, spot, {}, spot.dir(), false};
      brain.observe(makeView(mode, {0, 0}, {{unum, me.pos, me.body}}, {}, 0));
      const Command turn = brain.decide(types);
      ASSERT_EQ(turn.kind, Command::TURN) << unum;
      toyStep(&me, turn);
      brain.observe(makeView(mode, {0, 0}, {{unum, me.pos, me.body}}, {}, 0));
      EXPECT_EQ(brain.decide(types).kind, Command::NONE) << unum;
    }
  }
}

TEST(BrainTest, FormationSpotsAreDistinctAndInsideThePitch) {
  std::set<std::pair<int, int>> seen;
  for (int unum = 1; unum <= 11; ++unum) {
    for (const Vec2 ball : {Vec2{-50, -30}, Vec2{0, 0}, Vec2{50, 30}}) {
      const Vec2 home = homeSpot(unum, ball);
      EXPECT_LE(std::fabs(home.x), PITCH_HALF_LENGTH) << unum;
      EXPECT_LE(std::fabs(home.y), PITCH_HALF_WIDTH) << unum;
    }
    const Vec2 spot = kickOffSpot(unum);
    EXPECT_TRUE(seen.insert({static_cast<int>(spot.x), static_cast<int>(spot.y)}).second) << unum;
  }
}

TEST(BrainTest, NearestFieldPlayerChasesAndKicksTowardsTheOpponentGoal) {
  const TypeTable types;
  const std::vector<Placed> own = {{1, {-50, 0}}, {7, {10, 5}, 180.0}, {9, {20, -10}}};
  Brain chaser(7, false, 3);
  Brain other(9, false, 3);
  Body me{true, false, 0, {10, 5}, {}, 180.0, false};
  const Vec2 ball{14, 2};
  for (int cycle = 0; cycle < 40; ++cycle) {
    const WorldView w = makeView("play_on", ball, {own[0], {7, me.pos, me.body}, own[2]});
    chaser.observe(w);
    other.observe(w);
    EXPECT_EQ(chaser.ballTaker(), 7);
    EXPECT_EQ(other.ballTaker(), 7);  // every team mate agrees who goes
    const Command c = chaser.decide(types);
    if (c.kind == Command::KICK) {
      // Forwards (the target is never behind the ball), with up to 15 degrees of noise.
      const double dir = tool_common::normalizeAngle(me.body + c.b);
      EXPECT_LT(std::fabs(dir), 90.0 + 15.0) << dir;
      EXPECT_GE(c.a, 50.0);
      EXPECT_LE(c.a, 100.0);
      return;
    }
    ASSERT_TRUE(c.kind == Command::TURN || c.kind == Command::DASH) << c.text();
    toyStep(&me, c);
  }
  FAIL() << "the chaser never kicked; it is at " << me.pos.x << "," << me.pos.y;
}

TEST(BrainTest, RightSideKicksTowardsTheLeftGoalInServerCoordinates) {
  // The same scene sent to a right-side player: global coordinates, not mirrored.
  FullState fs;
  fs.time = 50;
  fs.pmode = "play_on";
  fs.ball = {-30.5, 0.0};
  FullStatePlayer me;
  me.side = 'r';
  me.unum = 9;
  me.type = 0;
  me.pos = {-30.0, 0.0};
  me.body = 180.0;  // facing the left goal
  fs.players.push_back(me);
  const WorldView w = viewFromFullState(fs, 'r');
  EXPECT_DOUBLE_EQ(w.own[9].pos.x, 30.0);
  EXPECT_NEAR(w.own[9].body, 0.0, 1e-9);
  Brain brain(9, false, 11);
  brain.observe(w);
  const Command c = brain.decide(TypeTable());
  ASSERT_EQ(c.kind, Command::KICK);
  EXPECT_LT(std::fabs(c.b), 90.0 + 15.0);  // relative to a body facing the left goal
  // A move is in own coordinates too: the server mirrors it for a right-side player.
  fs.pmode = "before_kick_off";
  Brain setup(9, false, 11);
  setup.observe(viewFromFullState(fs, 'r'));
  const Command move = setup.decide(TypeTable());
  ASSERT_EQ(move.kind, Command::MOVE);
  EXPECT_LT(move.a, 0.0);
}

TEST(BrainTest, FieldPlayersMoveOnMostCyclesAtVariedPowers) {
  const TypeTable types;
  std::vector<Body> bodies(12);
  std::vector<std::unique_ptr<Brain>> brains(12);
  for (int u = 2; u <= 11; ++u) {
    bodies[u] = Body{true, false, 0, homeSpot(u, {45, 30}), {}, 0.0, false};
    brains[u] = std::make_unique<Brain>(u, false, 100 + u);
  }
  // Nobody is near the ball (a kick-in far away): everybody roams.
  const Vec2 ball{50, 34};
  std::set<int> powers;
  int moving = 0;
  int commands = 0;
  for (int cycle = 0; cycle < 300; ++cycle) {
    std::vector<Placed> placed;
    for (int u = 2; u <= 11; ++u) {
      placed.push_back({u, bodies[u].pos, bodies[u].body});
    }
    const WorldView w = makeView("kick_in_r", ball, placed, {}, cycle + 1);
    for (int u = 2; u <= 11; ++u) {
      brains[u]->observe(w);
      const Command c = brains[u]->decide(types);
      ++commands;
      if (c.kind == Command::DASH) {
        EXPECT_GE(c.a, Brain::MIN_DASH_POWER);
        EXPECT_LE(c.a, Brain::MAX_DASH_POWER);
        powers.insert(static_cast<int>(c.a));
      }
      moving += c.kind == Command::DASH || c.kind == Command::TURN;
      toyStep(&bodies[u], c);
    }
  }
  EXPECT_EQ(moving, commands);
  EXPECT_GT(powers.size(), 30u);
  EXPECT_LT(*powers.begin(), 45);
  EXPECT_GT(*powers.rbegin(), 90);
}

TEST(BrainTest, GoalieKeepsToTheLineBetweenBallAndGoalCentre) {
  const TypeTable types;
  Brain goalie(1, true, 5);
  Body me{true, true, 0, {-50, -3}, {}, 0.0, false};
  const Vec2 ball{-30, 15};
  for (int cycle = 0; cycle < 80; ++cycle) {
    goalie.observe(makeView("play_on", ball, {{1, me.pos, me.body}, {9, {-28, 14}}}, {}, cycle));
    toyStep(&me, goalie.decide(types));
  }
  const Vec2 goal{-52.5, 0};
  EXPECT_LT(me.pos.dist(goal), 4.5);
  EXPECT_GT(me.pos.y, 0.0);  // on the ball's side
  EXPECT_GT(me.pos.x, goal.x);
}

TEST(BrainTest, GoalieCatchesAnOpponentsBallButNotABackPass) {
  const TypeTable types;
  const Placed keeper{1, {-48, 0}, 0.0};
  for (const bool opponent_last : {true, false}) {
    Brain goalie(1, true, 5);
    // The last touch: an opponent's shot, or a team mate's pass back.
    goalie.observe(makeView("play_on", {-40, 0}, {keeper, {4, {-39, 0}, 0.0, !opponent_last}},
                            {{9, {-38, 1}, 0.0, opponent_last}}, 10));
    goalie.observe(makeView("play_on", {-47.2, 0.4}, {keeper, {4, {-39, 0}}}, {{9, {-38, 1}}}, 11));
    const Command c = goalie.decide(types);
    if (opponent_last) {
      ASSERT_EQ(c.kind, Command::CATCH) << c.text();
      EXPECT_NEAR(c.a, (Vec2{0.8, 0.4}).dir(), 1e-6);
    } else {
      EXPECT_EQ(c.kind, Command::KICK) << c.text();  // cleared instead
    }
  }
  // Outside the penalty area it never catches.
  Brain goalie(1, true, 5);
  goalie.observe(makeView("play_on", {-30, 0}, {{1, {-34, 0}}}, {{9, {-29, 0}, 0.0, true}}, 10));
  goalie.observe(makeView("play_on", {-34.5, 0}, {{1, {-34, 0}}}, {{9, {-29, 0}}}, 11));
  EXPECT_NE(goalie.decide(types).kind, Command::CATCH);
}

TEST(BrainTest, SetPlaysAreTakenByTheNearestOwnPlayerOnly) {
  const std::vector<Placed> own = {{1, {-50, 0}}, {5, {-30, 30}}, {8, {-10, 20}}};
  const Vec2 ball{-28, 34};
  struct Case {
    const char* mode;
    int taker;
  };
  const Case cases[] = {{"kick_in_l", 5},           {"kick_in_r", 0},     {"before_kick_off", 0},
                        {"goalie_catch_ball_l", 1}, {"corner_kick_r", 0}, {"offside_r", 0}};
  for (const Case& c : cases) {
    Brain brain(8, false, 1);
    brain.observe(makeView(c.mode, ball, own));
    EXPECT_EQ(brain.ballTaker(), c.taker) << c.mode;
  }
  // In play the goalie is left out unless the ball is in its penalty area.
  Brain brain(8, false, 1);
  brain.observe(makeView("play_on", {-45, 0}, {{1, {-50, 0}}, {5, {-44, 3}}}));
  EXPECT_EQ(brain.ballTaker(), 5);
  brain.observe(makeView("play_on", {-48, 0}, {{1, {-50, 0}}, {5, {-44, 3}}}));
  EXPECT_EQ(brain.ballTaker(), 1);
  brain.observe(makeView("play_on", {-20, 0}, {{1, {-21, 0}}, {5, {-44, 3}}}));
  EXPECT_EQ(brain.ballTaker(), 5);
}

TEST(BrainTest, TheSetPlayTakerWaitsTwoCyclesWithTheBallAtItsFeet) {
  Brain brain(5, false, 1);
  const std::vector<Placed> own = {{1, {-50, 0}}, {5, {-28.5, 33.5}}};
  std::vector<Command::Kind> kinds;
  for (long t = 40; t < 44; ++t) {
    brain.observe(makeView("kick_in_l", {-28, 34}, own, {}, t));
    kinds.push_back(brain.decide(TypeTable()).kind);
  }
  EXPECT_NE(kinds[0], Command::KICK);
  EXPECT_NE(kinds[1], Command::KICK);
  EXPECT_EQ(kinds[2], Command::KICK);
}

TEST(BrainTest, TheSetPlayTakerLeavesTheBallToOthersForAWhile) {
  Brain brain(6, false, 1);
  const Vec2 ball{0, 0};
  brain.observe(makeView("kick_off_l", ball, {{11, {-0.8, 0}}, {6, {-6, 0}}}, {}, 0));
  EXPECT_EQ(brain.ballTaker(), 11);
  // 11 kicked: play on. It would still be nearest, but may not touch the ball again at once.
  brain.observe(makeView("play_on", {1, 0}, {{11, {-0.8, 0}, 0.0, true}, {6, {-6, 0}}}, {}, 1));
  EXPECT_EQ(brain.ballTaker(), 6);
  brain.observe(makeView("play_on", {1, 0}, {{11, {-0.8, 0}}, {6, {-6, 0}}}, {}, 25));
  EXPECT_EQ(brain.ballTaker(), 11);
}

TEST(BrainTest, TheSameSeedGivesTheSameGameAndAnotherSeedAnother) {
  const auto run = [](std::uint32_t seed) {
    Brain brain(9, false, seed);
    Body me{true, false, 0, {-10, -20}, {}, 0.0, false};
    std::string texts;
    for (int cycle = 1; cycle < 120; ++cycle) {
      brain.observe(
          makeView("play_on", {40, 30}, {{9, me.pos, me.body}, {10, {39, 29}}}, {}, cycle));
      const Command c = brain.decide(TypeTable());
      texts += c.text();
      toyStep(&me, c);
    }
    return texts;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

// The longest run of full-power dashes without a turn in between, over `cycles` of roaming far
// from the ball, and how many runs of at least MIN_SPRINT_CYCLES there were.
struct Sprints {
  int longest = 0;
  int long_runs = 0;
};

Sprints roamAndCountSprints(int unum, const BrainOptions& options, int cycles) {
  Brain brain(unum, false, 31 + unum, options);
  Body me{true, false, 0, homeSpot(unum, {50, 34}), {}, 0.0, false};
  Sprints s;
  int run = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    brain.observe(makeView("kick_in_r", {50, 34}, {{unum, me.pos, me.body}}, {}, cycle));
    const Command c = brain.decide(TypeTable());
    if (c.kind == Command::DASH && c.a == Brain::MAX_DASH_POWER) {
      ++run;
    } else {
      s.long_runs += run >= Brain::MIN_SPRINT_CYCLES;
      run = 0;
    }
    s.longest = std::max(s.longest, run);
    toyStep(&me, c);
  }
  return s;
}

TEST(BrainTest, SprintersRunAtFullPowerForLongStretchesInOneDirection) {
  // Player 6 sprints now and then, player 4 only with `tiring`; in the toy a full-power dash
  // moves about a metre a cycle, so a sprint of 15 metres or more is 12 dashes or more.
  const Sprints six = roamAndCountSprints(6, BrainOptions(), 1000);
  EXPECT_GE(six.long_runs, 5);
  EXPECT_GE(six.longest, 40);  // one in four runs the length of the pitch
  const Sprints four = roamAndCountSprints(4, BrainOptions(), 1000);
  EXPECT_EQ(four.long_runs, 0);
  BrainOptions tiring;
  tiring.tiring = true;
  const Sprints four_tiring = roamAndCountSprints(4, tiring, 1000);
  EXPECT_GE(four_tiring.long_runs, 10);
  EXPECT_FALSE(Brain(1, true, 1, tiring).sprinter());
}

TEST(BrainTest, TheChaserNowAndThenKicksABallJustOutOfReach) {
  // Kickable within 0.3 + 0.085 + 0.7 = 1.085 of the default type.
  struct Case {
    double ball_distance;
    double chance;
    int least;  // kicks out of 400 decisions
    int most;
  };
  const Case cases[] = {
      {1.3, 0.15, 30, 95},  // just out of reach: about one in seven (60 expected)
      {1.3, 0.0, 0, 0},     // switched off
      {1.3, 1.0, 400, 400}, {1.7, 1.0, 0, 0},  // farther than the band
      {1.1, 1.0, 0, 0},  // so near the edge that it might be a kick after all: never
  };
  for (const Case& c : cases) {
    BrainOptions options;
    options.missed_kick_chance = c.chance;
    Brain brain(9, false, 3, options);
    int kicks = 0;
    for (int cycle = 1; cycle <= 400; ++cycle) {
      brain.observe(
          makeView("play_on", {c.ball_distance, 0.0}, {{9, {0, 0}}, {5, {-20, 0}}}, {}, cycle));
      kicks += brain.decide(TypeTable()).kind == Command::KICK;
    }
    EXPECT_GE(kicks, c.least) << c.ball_distance << " " << c.chance;
    EXPECT_LE(kicks, c.most) << c.ball_distance << " " << c.chance;
  }
}

// Whether a kick from `from` in direction `deg` (global, own coordinates) would cross a goal
// line between the posts within `reach` metres.
bool headsForAGoal(Vec2 from, double deg, double reach) {
  constexpr double GOAL_HALF_WIDTH = 7.01 + 0.085;
  const Vec2 d = Vec2::polar(1.0, deg);
  for (const double goal_x : {-PITCH_HALF_LENGTH, PITCH_HALF_LENGTH}) {
    if (std::fabs(d.x) < 1e-9) {
      continue;
    }
    const double t = (goal_x - from.x) / d.x;
    if (t > 0.0 && t <= reach && std::fabs(from.y + t * d.y) < GOAL_HALF_WIDTH) {
      return true;
    }
  }
  return false;
}

TEST(BrainTest, WithoutShootingNoKickHeadsForAGoal) {
  // Every kick in play and at set plays, from all over the pitch, with the kick's own noise;
  // a full-power kick carries the ball about 45 metres.
  int kicks = 0;
  int towards_goal = 0;
  for (const bool no_shooting : {true, false}) {
    for (double x = -50.0; x <= 50.0; x += 5.0) {
      for (double y = -33.0; y <= 33.0; y += 6.0) {
        for (const char* mode : {"play_on", "kick_in_l", "corner_kick_l", "free_kick_l"}) {
          BrainOptions options;
          options.no_shooting = no_shooting;
          Brain brain(9, false, static_cast<std::uint32_t>(1000 + x * 7 + y), options);
          const Vec2 me{x - 0.5, y};
          Command c;
          for (long t = 1; t <= 4 && c.kind != Command::KICK; ++t) {
            brain.observe(makeView(mode, {x, y}, {{9, me}, {5, {x - 30, -y}}}, {}, t));
            c = brain.decide(TypeTable());
          }
          ASSERT_EQ(c.kind, Command::KICK) << mode << " " << x << " " << y;
          const bool heads = headsForAGoal({x, y}, c.b, 50.0);
          if (no_shooting) {
            ++kicks;
            EXPECT_FALSE(heads) << mode << " from " << x << " " << y << " at " << c.b;
          } else {
            towards_goal += heads;
          }
        }
      }
    }
  }
  EXPECT_GT(kicks, 1000);
  EXPECT_GT(towards_goal, 50);  // the test would see it: shots are common otherwise
}

TEST(BrainTest, InTheShootOutOnlyTheTakerPlaysAndTheDefendingGoalieCatches) {
  EXPECT_EQ(Brain::shootOutTaker(1), 11);
  EXPECT_EQ(Brain::shootOutTaker(10), 2);
  EXPECT_EQ(Brain::shootOutTaker(11), 11);
  const TypeTable types;
  // Our first kick (we play left): the ball on its spot 42.5 m before the goal at +52.5.
  const Vec2 spot{10, 0};
  const std::vector<Placed> own = {{1, {53, -25}}, {7, {8, 3}}, {11, {8.5, 0}}};
  Brain taker(11, false, 1);
  Brain other(7, false, 1);
  for (long t = 300; t < 305; ++t) {
    const WorldView setup = makeView("penalty_setup_l", spot, own, {}, t);
    taker.observe(setup);
    other.observe(setup);
    const Command c = taker.decide(types);
    EXPECT_NE(c.kind, Command::KICK);  // a kick before ready is a foul
    EXPECT_EQ(other.decide(types).kind, Command::NONE);
  }
  const std::vector<Placed> at_ball = {{1, {53, -25}}, {7, {8, 3}}, {11, {9.5, 0}}};
  taker.observe(makeView("penalty_ready_l", spot, at_ball, {}, 306));
  const Command first = taker.decide(types);
  ASSERT_EQ(first.kind, Command::KICK);
  EXPECT_LT(first.a, 60.0);  // far from the goal: played on, not shot
  EXPECT_LT(std::fabs(first.b), 10.0);
  taker.observe(makeView("penalty_taken_l", {35, 0}, {{11, {34.5, 0}}}, {}, 330));
  const Command shot = taker.decide(types);
  ASSERT_EQ(shot.kind, Command::KICK);
  EXPECT_EQ(shot.a, Brain::MAX_DASH_POWER);
  // Their kick: our goalie waits until it is taken, then catches a ball within reach in the
  // penalty area of the goal the kick is at.
  Brain goalie(1, true, 1);
  goalie.observe(makeView("penalty_setup_r", spot, {{1, {47, 0}}}, {}, 400));
  EXPECT_EQ(goalie.decide(types).kind, Command::NONE);
  goalie.observe(makeView("penalty_ready_r", spot, {{1, {47, 0}}}, {}, 430));
  EXPECT_EQ(goalie.decide(types).kind, Command::NONE);
  goalie.observe(makeView("penalty_taken_r", {46.2, 0.3}, {{1, {47, 0}}}, {}, 440));
  EXPECT_EQ(goalie.decide(types).kind, Command::CATCH);
  Brain field(5, false, 1);
  field.observe(makeView("penalty_taken_r", {46, 0.5}, {{5, {46.5, 0}}}, {}, 440));
  EXPECT_EQ(field.decide(types).kind, Command::NONE);
}

}  // namespace
}  // namespace practice_team
