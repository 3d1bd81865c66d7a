#include "lumo/world/motion_type_analysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lumo/game/game_mode.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"
#include "lumo/world/global_world_model.h"
#include "tests/support/coach_fixtures.h"

namespace {

using lumo::GameMode;
using lumo::GameTime;
using lumo::GlobalWorldModel;
using lumo::LEFT;
using lumo::MotionTypeAnalysis;
using lumo::PlayerType;
using lumo::PlayerTypeSet;
using lumo::RIGHT;
using lumo::Vector2D;
using lumo_test::ViewPlayer;
using testing::HasSubstr;
using TypeMask = MotionTypeAnalysis::TypeMask;

// A number as the server prints it in a view: six significant digits.
double printed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", v);
  return std::stod(buf);
}

const PlayerType& type(int id) { return PlayerTypeSet::instance().playerTypeMap().at(id); }

TypeMask bit(int id) { return TypeMask(1) << id; }

// Every type of the game but the default one, which the ten unchanged opponents hold (pt_max
// 1 and no multiple default types in the game).
TypeMask changeableTypes() {
  TypeMask m = 0;
  for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
    m |= bit(id);
  }
  return m;
}

// An opponent moving as the server moves a player of one type, without noise: each step adds
// the dash, caps the speed, moves and decays. The view shows the printed numbers.
struct Runner {
  int unum;
  double decay;
  double speed_max;
  Vector2D pos;
  Vector2D vel;
  double body = 0.0;
  bool goalie = false;

  Runner(int u, const PlayerType& t, Vector2D start)
      : unum(u), decay(t.playerDecay()), speed_max(t.playerSpeedMax()), pos(start) {}
  void step(const Vector2D& accel) {
    vel += accel;
    if (vel.length() > speed_max) {
      vel.setLength(speed_max);
    }
    pos += vel;
    vel *= decay;
  }
  ViewPlayer view(std::string tokens = "") const {
    ViewPlayer v{'r',  unum, printed(pos.x), printed(pos.y), printed(vel.x), printed(vel.y),
                 body, 0,    tokens};
    v.goalie = goalie;
    return v;
  }
};

class MotionTypeAnalysisTest : public testing::Test {
 protected:
  void SetUp() override {
    M_world = lumo_test::makeGame14World();
    M_mode = GameMode();
  }
  void TearDown() override { lumo_test::restoreGame14Params(); }

  void playMode(const char* word, long cycle) {
    M_mode.update(word, GameTime(cycle, 0));
    M_world->updateGameMode(M_mode, GameTime(cycle, 0));
  }

  // Hands one view to the model (our player 2 stands far away unless others are given);
  // returns what the model printed on the standard output.
  std::string see(long cycle, std::vector<ViewPlayer> players, Vector2D ball = Vector2D(0, 30),
                  Vector2D ball_vel = Vector2D(0, 0)) {
    if (std::none_of(players.begin(), players.end(),
                     [](const ViewPlayer& p) { return p.side == 'l'; })) {
      players.insert(players.begin(), ViewPlayer{'l', 2, -30, 20, 0, 0, 0, 0, ""});
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const GameTime time(cycle, 0);
    M_sensor.parse(
        lumo_test::makeView(cycle, ball.x, ball.y, ball_vel.x, ball_vel.y, players).c_str(), 14.0,
        time);
    M_world->updateAfterSeeGlobal(M_sensor, time);
    testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  }

  const MotionTypeAnalysis& motion() const { return M_world->motionTypeAnalysis(); }

  lumo::GlobalVisualSensor M_sensor;
  GameMode M_mode;
  std::unique_ptr<GlobalWorldModel> M_world;
};

// Each type's decay shows in the first step of a dash from standstill: one step pins it, and
// the model names it once, from the motion analysis.
TEST_F(MotionTypeAnalysisTest, EveryChangeableTypeIsPinnedByItsFirstCleanStep) {
  for (const auto& entry : PlayerTypeSet::instance().playerTypeMap()) {
    const int id = entry.first;
    if ((changeableTypes() & bit(id)) == 0) {
      continue;
    }
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    Runner r(5, entry.second, Vector2D(-20, -10));
    const double accel = entry.second.effortMax() * entry.second.dashPowerRate() *
                         lumo::ServerParam::instance().maxDashPower();
    EXPECT_EQ("", see(1, {r.view()}));
    r.step(Vector2D(accel, 0));
    EXPECT_EQ("[2, 0] LEFT_T Coach: determined opponent 5 type = " + std::to_string(id) + "\n",
              see(2, {r.view()}))
        << "type " << id;
    EXPECT_EQ(id, motion().determinedType(5));
    EXPECT_EQ(id, M_world->playerTypeId(RIGHT, 5));
    r.step(Vector2D(accel, 0));
    EXPECT_EQ("", see(3, {r.view()})) << "named once";
    ASSERT_FALSE(M_world->typeDeterminations().empty());
    const GlobalWorldModel::TypeDetermination& d = M_world->typeDeterminations().front();
    EXPECT_EQ(GlobalWorldModel::TypeAnalysis::MOTION, d.source);
    EXPECT_TRUE(d.taken);
    EXPECT_EQ(0, motion().restartCount());
  }
}

// The parameters of one type never came (their message lost): the one known type a step
// leaves may not be the player's, so neither analysis names one.
TEST_F(MotionTypeAnalysisTest, WithATypesParametersMissingNothingIsDetermined) {
  const int n = lumo::PlayerParam::instance().playerTypes();
  ASSERT_TRUE(lumo::PlayerParam::instance().parse(
      ("(player_param (player_types " + std::to_string(n + 1) + "))").c_str(), 14.0));
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  const PlayerType& t = type(3);
  Runner r(5, t, Vector2D(-20, -10));
  const double accel =
      t.effortMax() * t.dashPowerRate() * lumo::ServerParam::instance().maxDashPower();
  std::string out = see(1, {r.view()});
  for (long cycle = 2; cycle <= 6; ++cycle) {
    r.step(Vector2D(accel, 0));
    out += see(cycle, {r.view()});
  }
  EXPECT_EQ("", out);
  EXPECT_EQ(-1, motion().determinedType(5));
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 5));
  EXPECT_NE(0u, motion().physicalTypes(5) & bit(3)) << "the motion still allows it";
}

// A step that fits only the decay of type 5 is shown to a player of another type in every way
// a step may not be the player's own clean motion; none of them rules a type out.
TEST_F(MotionTypeAnalysisTest, StepsThatMayNotBeCleanRuleNothingOut) {
  struct Case {
    const char* what;
    const char* mode;
    Vector2D start;
    long second_cycle;  // the cycle of the second view
    double length;      // of the step
    bool near_mate;     // our player 2 stands next to where the step ends
    bool goalie;
    const char* mode_between;  // a play mode announced between the two views, or null
  };
  const Case cases[] = {
      {"next to our player", "play_on", {-20, -10}, 2, 0.6, true, false, nullptr},
      {"near the ball at our free kick", "free_kick_l", {-5, 25}, 2, 0.6, false, false, nullptr},
      {"off the field", "play_on", {-20, -37.5}, 2, 0.6, false, false, nullptr},
      {"near a goal post", "play_on", {51.5, 8.5}, 2, 0.6, false, false, nullptr},
      {"two cycles apart", "play_on", {-20, -10}, 3, 0.6, false, false, nullptr},
      {"shorter than the shortest step used",
       "play_on",
       {-20, -10},
       2,
       0.15,
       false,
       false,
       nullptr},
      {"the goalie at a free kick", "free_kick_r", {40, 10}, 2, 0.6, false, true, nullptr},
      {"by the halfway line at a kick-off",
       "kick_off_r",
       {-0.5, -20},
       2,
       0.6,
       false,
       false,
       nullptr},
      {"before the kick-off", "before_kick_off", {-20, -10}, 2, 0.6, false, false, nullptr},
      {"across a change of the play mode",
       "play_on",
       {-20, -10},
       2,
       0.6,
       false,
       false,
       "kick_in_r"},
  };
  const double decay = type(5).playerDecay();
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode(c.mode, 0);
    const Vector2D end = c.start + Vector2D(c.length, 0);
    std::vector<ViewPlayer> before = {{'r', 5, c.start.x, c.start.y, 0, 0, 0, 0, ""}};
    std::vector<ViewPlayer> after = {
        {'r', 5, end.x, end.y, printed(decay * c.length), 0, 0, 0, ""}};
    before[0].goalie = after[0].goalie = c.goalie;
    if (c.near_mate) {
      after.insert(after.begin(), ViewPlayer{'l', 2, end.x + 0.7, end.y, 0, 0, 0, 0, ""});
    }
    see(1, before);
    // The default type goes by pt_max at any analysed view; the step must change nothing else.
    const TypeMask possible = motion().possibleTypes(5) & changeableTypes();
    if (c.mode_between != nullptr) {
      playMode(c.mode_between, 1);
    }
    see(c.second_cycle, after);
    EXPECT_EQ(possible, motion().possibleTypes(5) & changeableTypes()) << c.what;
    EXPECT_EQ(-1, motion().determinedType(5)) << c.what;
  }
  // The same step far from everybody pins type 5, in open play, at a set play and at a
  // kick-off (the ball on the centre spot).
  for (const char* mode : {"play_on", "kick_in_l", "kick_off_r"}) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode(mode, 0);
    see(1, {{'r', 5, -20, -10, 0, 0, 0, 0, ""}}, Vector2D(0, 0));
    see(2, {{'r', 5, -19.4, -10, printed(decay * 0.6), 0, 0, 0, ""}}, Vector2D(0, 0));
    EXPECT_EQ(5, motion().determinedType(5)) << mode;
  }
}

// Types 2 and 9 differ in decay by 3.7e-4: a short diagonal step far from the centre, whose
// printed positions are rounded to 5e-5, leaves both. A later step of type 5's decay
// contradicts them: the analysis starts that player again and names nothing. Another opponent
// found to hold type 9 then leaves type 2 alone (pt_max 1).
TEST_F(MotionTypeAnalysisTest, ContradictionRestartsAndTypesHeldByOthersAreRuledOut) {
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  const double between = (type(2).playerDecay() + type(9).playerDecay()) / 2.0;
  const double v = printed(-0.15 * between);
  see(1, {{'r', 5, -40, -10, 0, 0, 0, 0, ""}});
  see(2, {{'r', 5, -40.15, -10.15, v, v, 0, 0, ""}});
  EXPECT_EQ(bit(2) | bit(9), motion().possibleTypes(5));
  const std::string out =
      see(3, {{'r', 5, -40.75, -10.15, printed(-0.6 * type(5).playerDecay()), 0, 0, 0, ""}});
  EXPECT_EQ("", out);
  EXPECT_EQ(1, motion().restartCount());
  EXPECT_EQ(-1, motion().determinedType(5));
  EXPECT_TRUE(motion().analysing(5));

  // Both again, while opponent 3, changed too, shows type 9's decay.
  M_world->setPlayerType(RIGHT, 3, -1);
  see(4, {{'r', 3, 10, 10, 0, 0, 0, 0, ""}, {'r', 5, -40.75, -10.15, 0, 0, 0, 0, ""}});
  see(5, {{'r', 3, 10.7, 10, printed(0.7 * type(9).playerDecay()), 0, 0, 0, ""},
          {'r', 5, -40.9, -10.3, v, v, 0, 0, ""}});
  EXPECT_EQ(9, motion().determinedType(3));
  EXPECT_EQ(bit(2) | bit(9), motion().possibleTypes(5));
  const std::string pinned =
      see(6, {{'r', 3, 10.7, 10, 0, 0, 0, 0, ""}, {'r', 5, -40.9, -10.3, 0, 0, 0, 0, ""}});
  EXPECT_EQ("[6, 0] LEFT_T Coach: determined opponent 5 type = 2\n", pinned);
  EXPECT_EQ(1, motion().restartCount());
}

// The middle of the widest gap between the sorted values of the changeable types, so that no
// type lies near the limit a test sets there.
double widestGapMiddle(double (*value)(const PlayerType&)) {
  std::vector<double> v;
  for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
    v.push_back(value(type(id)));
  }
  std::sort(v.begin(), v.end());
  std::size_t k = 0;
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    if (v[i + 1] - v[i] > v[k + 1] - v[k]) {
      k = i;
    }
  }
  return (v[k] + v[k + 1]) / 2.0;
}

// Only the kicker's flag, a ball that left its free motion and nobody else near it: the ball
// was within the kicker's kickable area, which rules out every type whose area is smaller.
TEST_F(MotionTypeAnalysisTest, SureKickFromAfarRulesOutSmallerKickableAreas) {
  const double d = widestGapMiddle([](const PlayerType& t) { return t.kickableArea(); });
  struct Case {
    const char* what;
    bool mate_kicks;
    bool ball_moves;
  };
  const Case cases[] = {{"a sure kick", false, true},
                        {"two kickers", true, true},
                        {"the ball rolled on freely", false, false}};
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    const ViewPlayer still{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, ""};
    const ViewPlayer kicking{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, "k"};
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, c.mate_kicks ? "k" : ""};
    see(1, {mate, still}, Vector2D(10, 0));
    see(2, {mate, kicking}, c.ball_moves ? Vector2D(11, 0) : Vector2D(10, 0),
        c.ball_moves ? Vector2D(0.94, 0) : Vector2D(0, 0));
    const bool sure = !c.mate_kicks && c.ball_moves;
    int out = 0;
    for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
      const bool ruled_out = (motion().possibleTypes(5) & bit(id)) == 0;
      EXPECT_EQ(sure && type(id).kickableArea() < d, ruled_out) << c.what << " type " << id;
      out += ruled_out ? 1 : 0;
    }
    EXPECT_EQ(sure, out > 0) << c.what;
  }
}

// The referee's goalie_catch_ball for the opponents: the ball was within the goalie type's
// largest catch distance when the command came, with the last view's positions.
TEST_F(MotionTypeAnalysisTest, CatchRulesOutTypesThatCannotReachThatFar) {
  const double d = widestGapMiddle([](const PlayerType& t) { return t.maxCatchableDist(); });
  for (const bool same_cycle : {true, false}) {
    SetUp();
    M_world->setPlayerType(RIGHT, 1, -1);
    playMode("play_on", 0);
    ViewPlayer goalie{'r', 1, 50, 0, 0, 0, 180, 0, ""};
    goalie.goalie = true;
    see(1, {goalie}, Vector2D(50 - d, 0), Vector2D(0.5, 0));
    const TypeMask before = motion().possibleTypes(1);
    playMode("goalie_catch_ball_r", same_cycle ? 1 : 2);
    for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
      const bool expected = same_cycle && type(id).maxCatchableDist() < d;
      EXPECT_EQ(expected, (motion().possibleTypes(1) & bit(id)) == 0)
          << "type " << id << " same cycle " << same_cycle;
    }
    EXPECT_EQ(same_cycle, before != motion().possibleTypes(1));
  }
}

// A turn larger than a type can make at that speed rules it out: the larger the inertia, the
// smaller the largest turn. (The step is too short for its decay to be used.)
TEST_F(MotionTypeAnalysisTest, TurnBeyondTheTypesLargestRulesItOut) {
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const double moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const double speed = 0.15;
  const auto largest_turn = [&](int id) {
    return (1.0 + sp.playerRand()) * moment / (1.0 + type(id).inertiaMoment() * speed);
  };
  std::vector<double> turns;
  for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
    turns.push_back(largest_turn(id));
  }
  std::sort(turns.begin(), turns.end());
  std::size_t k = 0;
  for (std::size_t i = 1; i + 1 < turns.size(); ++i) {
    if (turns[i + 1] - turns[i] > turns[k + 1] - turns[k]) {
      k = i;
    }
  }
  // The view prints whole degrees; the turn may be up to one degree larger than it shows.
  const double angle = std::round((turns[k] + turns[k + 1]) / 2.0 + 1.0);
  ASSERT_GT(angle - 1.0, turns[k] + 0.2);
  ASSERT_LT(angle - 1.0, turns[k + 1] - 0.2);
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  see(1, {{'r', 5, 0, -10, speed, 0, 0, 0, ""}});
  see(2, {{'r', 5, speed, -10, printed(speed * 0.4), 0, angle, 0, ""}});
  int out = 0;
  for (int id = 1; id < lumo::PlayerParam::instance().playerTypes(); ++id) {
    const bool ruled_out = (motion().possibleTypes(5) & bit(id)) == 0;
    EXPECT_EQ(largest_turn(id) < angle - 1.0, ruled_out)
        << "type " << id << " largest turn " << largest_turn(id) << " angle " << angle;
    out += ruled_out ? 1 : 0;
  }
  EXPECT_GT(out, 0);
}

// The simulator turns a player when the turn command comes, with the inertia of the type he
// has then, and decays his velocity at the end of the cycle with the type he has then: in the
// step in which a change took effect the turn may be the old type's. Only the decay of that
// step counts; the same turn a step later rules the new type's smaller turns out.
TEST_F(MotionTypeAnalysisTest, InTheStepOfTheChangeOnlyTheDecayCounts) {
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const int types = lumo::PlayerParam::instance().playerTypes();
  const double moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const auto largest_turn = [&](int id, double speed) {
    return (1.0 + sp.playerRand()) * moment / (1.0 + type(id).inertiaMoment() * speed);
  };
  // Steps too short for their decay to be read, so that only the turn can tell.
  const double speed = 0.15;
  const double speed2 = printed(speed * type(3).playerDecay());
  double smallest = 360.0;
  for (int id = 0; id < types; ++id) {
    smallest = std::min(smallest, largest_turn(id, speed2));
  }
  const double angle = std::round(smallest + 3.0);  // beyond some types' largest turn
  playMode("play_on", 0);
  see(1, {{'r', 5, 0, -10, speed, 0, 0, 0, ""}});
  M_world->setPlayerType(RIGHT, 5, -1);  // the notice comes between the views
  see(2, {{'r', 5, speed, -10, speed2, 0, angle, 0, ""}});
  TypeMask all = 0;
  for (int id = 0; id < types; ++id) {
    all |= bit(id);
  }
  EXPECT_EQ(all, motion().physicalTypes(5));
  // The next step turns as far again: the turn law now holds.
  const double speed3 = printed(speed2 * type(3).playerDecay());
  see(3, {{'r', 5, speed + speed2, -10, speed3, 0, 2.0 * angle, 0, ""}});
  int out = 0;
  for (int id = 0; id < types; ++id) {
    // The view prints whole degrees: the turn may be up to one degree smaller than it shows.
    const bool beyond = largest_turn(id, speed2) < angle - 1.0;
    EXPECT_EQ(beyond, (motion().physicalTypes(5) & bit(id)) == 0) << "type " << id;
    out += beyond ? 1 : 0;
  }
  EXPECT_GT(out, 0);
}

// With the option off the motion analysis never runs: the analyzer alone determines, later.
TEST_F(MotionTypeAnalysisTest, SwitchedOffItDeterminesNothing) {
  M_world->setMotionTypeAnalysis(false);
  EXPECT_FALSE(M_world->motionTypeAnalysisOn());
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  Runner r(5, type(7), Vector2D(-20, -10));
  see(1, {r.view()});
  for (long cycle = 2; cycle < 6; ++cycle) {
    r.step(Vector2D(0.5, 0));
    see(cycle, {r.view()});
  }
  EXPECT_EQ(-1, motion().determinedType(5));
  EXPECT_EQ(changeableTypes() | bit(0), motion().possibleTypes(5));
  for (const GlobalWorldModel::TypeDetermination& d : M_world->typeDeterminations()) {
    EXPECT_EQ(GlobalWorldModel::TypeAnalysis::ANALYZER, d.source);
  }
}

}  // namespace
