#include "lumo/world/player_type_analyzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lumo/game/game_mode.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"
#include "lumo/world/global_world_model.h"
#include "tests/support/coach_fixtures.h"
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"
#include "tools/type_report/client_log_replay.h"

namespace {

using lumo::GameMode;
using lumo::GameTime;
using lumo::GlobalVisualSensor;
using lumo::GlobalWorldModel;
using lumo::LEFT;
using lumo::PlayerType;
using lumo::PlayerTypeAnalyzer;
using lumo::PlayerTypeSet;
using lumo::RIGHT;
using lumo_test::ViewPlayer;
using testing::HasSubstr;

double maxAccelOf(const PlayerType& t) {
  return t.effortMax() * t.dashPowerRate() * lumo::ServerParam::instance().maxDashPower();
}

// The farthest a player of type t may move in one step, carrying prev_speed from the last
// one: the server adds the dash to the carried velocity, caps the sum at player_speed_max,
// adds noise of up to player_rand times that and moves the player by the result.
double stepBound(const PlayerType& t, double prev_speed) {
  const double rand = lumo::ServerParam::instance().playerRand();
  return (1.0 + rand) * std::min(t.playerSpeedMax(), prev_speed + maxAccelOf(t));
}

// The runners of these tests show the smallest decay of the game's types.
double runnerDecay();

// The longest steady step d of a runner (showing runnerDecay() × d after each step) that a
// player of type t can make, by the analyzer's two rules written out: the change of velocity
// d − D·d is at most the dash plus the noise (up to player_rand / (1 − player_rand) of the
// step shown, D·d / player_decay(t)), and the step is at most stepBound(t, D·d).
double moveBound(const PlayerType& t) {
  const double rand = lumo::ServerParam::instance().playerRand();
  const double D = runnerDecay();
  const double accel = maxAccelOf(t);
  double bound = (1.0 + rand) * t.playerSpeedMax();
  const double coef = 1.0 - D - D / t.playerDecay() * rand / (1.0 - rand);
  if (coef > 0.0) {
    bound = std::min(bound, (accel + 0.0001) / coef);
  }
  if ((1.0 + rand) * D < 1.0) {
    bound = std::min(bound, (1.0 + rand) * accel / (1.0 - (1.0 + rand) * D));
  }
  return bound;
}

// Type ids of the game sorted by a per-type value, ascending.
template <typename F>
std::vector<std::pair<double, int>> typesBy(F value) {
  std::vector<std::pair<double, int>> v;
  for (const auto& entry : PlayerTypeSet::instance().playerTypeMap()) {
    if (entry.first >= 0 && entry.first < lumo::PlayerParam::instance().playerTypes()) {
      v.emplace_back(value(entry.second), entry.first);
    }
  }
  std::sort(v.begin(), v.end());
  return v;
}

class PlayerTypeAnalyzerTest : public testing::Test {
 protected:
  void SetUp() override {
    lumo_test::loadGame14Params();
    M_world = std::make_unique<GlobalWorldModel>();
    M_world->init(LEFT, 14);
    M_world->setPlayerParam();
    // These cases test the analyzer alone; the motion analysis has tests of its own.
    M_world->setMotionTypeAnalysis(false);
  }
  void TearDown() override { lumo_test::restoreGame14Params(); }

  void playMode(const char* word, long cycle) {
    M_mode.update(word, GameTime(cycle, 0));
    M_world->updateGameMode(M_mode, GameTime(cycle, 0));
  }

  // Hands one view to the model; returns what the analyzer wrote on the standard output.
  std::string see(long cycle, const std::vector<ViewPlayer>& players, double bx = 0.0,
                  double by = 0.0, double bvx = 0.0, double bvy = 0.0) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const GameTime time(cycle, 0);
    M_sensor.parse(lumo_test::makeView(cycle, bx, by, bvx, bvy, players).c_str(), 14.0, time);
    M_world->updateAfterSeeGlobal(M_sensor, time);
    M_errors += testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  }

  const PlayerTypeAnalyzer::Data& opponentData(int unum) const {
    return M_world->playerTypeAnalyzer().opponentData()[static_cast<size_t>(unum - 1)];
  }
  int ruledOut(int unum) const {
    const std::vector<int>& flags = opponentData(unum).M_invalid_flags;
    return static_cast<int>(std::count(flags.begin(), flags.end(), 1));
  }

  GlobalVisualSensor M_sensor;
  GameMode M_mode;
  std::unique_ptr<GlobalWorldModel> M_world;
  std::string M_errors;
};

double decayOf(int id) { return PlayerTypeSet::instance().playerTypeMap().at(id).playerDecay(); }

double runnerDecay() {
  return typesBy([](const PlayerType& t) { return t.playerDecay(); }).front().first;
}

// Opponent 5 runs d metres per step along x, far from everybody, and shows the velocity the
// server shows after such a step of a player of that decay: decay × d. Each step's dash makes
// up for the decay, d × (1 − decay); the tests pick a decay for which that stays within the
// dash of every type they expect to survive, so only the distance rule rules types out.
std::vector<ViewPlayer> runner(int step, double d, double decay,
                               std::vector<ViewPlayer> others = {}) {
  std::vector<ViewPlayer> players = {{'l', 2, -30, 20, 0, 0, 0, 0, ""}};
  for (const ViewPlayer& p : others) {
    if (p.side == 'l') {
      players.push_back(p);
    }
  }
  players.push_back({'r', 5, -20 + step * d, -10, decay * d, 0, 0, 0, ""});
  for (const ViewPlayer& p : others) {
    if (p.side == 'r') {
      players.push_back(p);
    }
  }
  return players;
}

TEST_F(PlayerTypeAnalyzerTest, NoOpponentIsAnalysedBeforeItsTypeIsReportedChanged) {
  playMode("play_on", 0);
  for (int step = 0; step < 5; ++step) {
    EXPECT_EQ("", see(step + 1, runner(step, 20.0, decayOf(0))));
  }
  for (int unum = 1; unum <= 11; ++unum) {
    EXPECT_EQ(0, M_world->playerTypeAnalyzer().playerTypeId(unum)) << unum;
    EXPECT_EQ(0, M_world->playerTypeId(RIGHT, unum)) << unum;
  }
}

TEST_F(PlayerTypeAnalyzerTest, OnlyConsecutiveStepsInAnUnchangedOpenPlayModeAreAnalysed) {
  const auto bounds = typesBy(moveBound);
  const double d = (bounds.front().first + bounds.back().first) / 2.0;
  const double decay = runnerDecay();
  M_world->setPlayerType(RIGHT, 5, -1);
  EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(5));

  playMode("play_on", 10);
  see(10, runner(0, d, decay));
  see(11, runner(1, d, decay));  // the play mode changed since the last update: not analysed
  EXPECT_EQ(0, ruledOut(5));
  see(13, runner(2, d, decay));  // two steps after the previous view: not analysed
  EXPECT_EQ(0, ruledOut(5));
  playMode("kick_off_l", 14);
  see(14, runner(3, d, decay));
  see(15, runner(4, d, decay));  // kick-offs are never analysed
  EXPECT_EQ(0, ruledOut(5));

  playMode("play_on", 16);
  see(16, runner(5, d, decay));
  see(17, runner(6, d, decay));
  int slower = 0;
  for (const auto& b : bounds) {
    slower += b.first < d ? 1 : 0;
    EXPECT_EQ(b.first < d ? 1 : 0, opponentData(5).M_invalid_flags[static_cast<size_t>(b.second)])
        << "type " << b.second << " bound " << b.first << " move " << d;
  }
  EXPECT_GT(slower, 0);
  EXPECT_EQ(slower, ruledOut(5));
  EXPECT_EQ(GameTime(17, 0), M_world->playerTypeAnalyzer().updatedTime());
}

TEST_F(PlayerTypeAnalyzerTest, LastRemainingTypeIsDeterminedOnceAndKept) {
  const auto bounds = typesBy(moveBound);
  ASSERT_LT(bounds[bounds.size() - 2].first, bounds.back().first);
  const double d = (bounds[bounds.size() - 2].first + bounds.back().first) / 2.0;
  const int fastest = bounds.back().second;
  const double decay = runnerDecay();

  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  see(1, runner(0, d, decay));
  EXPECT_EQ("", see(2, runner(1, d, decay)));
  const std::string out = see(3, runner(2, d, decay));
  EXPECT_EQ("[3, 0] LEFT_T Coach: determined opponent 5 type = " + std::to_string(fastest) + "\n",
            out);
  EXPECT_EQ(fastest, M_world->playerTypeAnalyzer().playerTypeId(5));
  EXPECT_EQ(fastest, M_world->playerTypeId(RIGHT, 5));
  EXPECT_EQ(fastest, M_world->opponent(5)->typeId());
  // The world model counts the opponents' types from its table (the others are still 0).
  EXPECT_EQ(fastest == 0 ? 11 : 1,
            M_world->playerTypeUsedCountRight()[static_cast<size_t>(fastest)]);
  EXPECT_EQ(1, M_world->playerTypeAnalyzer().opponentTypeUsedCount()[static_cast<size_t>(fastest)]);

  // Further steps, even impossible ones, neither print nor change the type.
  EXPECT_EQ("", see(4, runner(3, d, decay)));
  EXPECT_EQ("", see(5, runner(4, 30.0, decay)));
  EXPECT_EQ(fastest, M_world->playerTypeId(RIGHT, 5));

  // A new change restarts the analysis.
  M_world->setPlayerType(RIGHT, 5, -1);
  EXPECT_EQ(0, ruledOut(5));
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 5));
}

TEST_F(PlayerTypeAnalyzerTest, NoTypeLeftRestartsTheAnalysis) {
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  see(1, runner(0, 25.0, decayOf(0)));
  see(2, runner(1, 25.0, decayOf(0)));
  EXPECT_EQ("[3, 0] LEFT_T Coach: no player type for opponent 5. restart analysis.\n",
            see(3, runner(2, 25.0, decayOf(0))));
  EXPECT_EQ(0, ruledOut(5));
  EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(5));
}

// Opponent 5 runs as only the fastest type can and is determined; opponent 8, changed too, then
// runs as only the two fastest can: with pt_max 1 the fastest is used up, so 8 has the second.
// Its flags keep what its motion showed.
TEST_F(PlayerTypeAnalyzerTest, TypeUsedUpByOneOpponentIsRuledOutForTheOthers) {
  ASSERT_EQ(1, lumo::PlayerParam::instance().ptMax());
  const auto bounds = typesBy(moveBound);
  const size_t n = bounds.size();
  ASSERT_LT(bounds[n - 3].first, bounds[n - 2].first);
  ASSERT_LT(bounds[n - 2].first, bounds[n - 1].first);
  const double d = (bounds[n - 2].first + bounds[n - 1].first) / 2.0;
  const double d8 = (bounds[n - 3].first + bounds[n - 2].first) / 2.0;
  const int fastest = bounds[n - 1].second;
  const int second = bounds[n - 2].second;
  const double decay = runnerDecay();
  M_world->setPlayerType(RIGHT, 5, -1);
  M_world->setPlayerType(RIGHT, 8, -1);
  const auto eight = [&](int step) {
    return std::vector<ViewPlayer>{{'r', 8, 20 + step * d8, 20, decay * d8, 0, 0, 0, ""}};
  };
  playMode("play_on", 0);
  see(1, runner(0, d, decay, {{'r', 8, 20, 20, 0, 0, 0, 0, ""}}));
  see(2, runner(1, d, decay, {{'r', 8, 20, 20, 0, 0, 0, 0, ""}}));
  see(3, runner(2, d, decay, {{'r', 8, 20, 20, 0, 0, 0, 0, ""}}));
  EXPECT_EQ(fastest, M_world->playerTypeId(RIGHT, 5));
  see(4, runner(3, d, decay, eight(0)));
  see(5, runner(4, d, decay, eight(1)));
  EXPECT_EQ(second, M_world->playerTypeAnalyzer().playerTypeId(8));
  EXPECT_EQ(second, M_world->playerTypeId(RIGHT, 8));
  EXPECT_EQ(0, opponentData(8).M_invalid_flags[static_cast<size_t>(fastest)]);
}

TEST_F(PlayerTypeAnalyzerTest, KickFromAfarRulesOutTypesWithSmallerKickableAreas) {
  const auto areas = typesBy([](const PlayerType& t) { return t.kickableArea(); });
  const double d = (areas.front().first + areas.back().first) / 2.0;
  struct Case {
    int version;
    const char* flag;  // the kick flag exists from protocol 13 on
  };
  const Case cases[] = {{14, "k"}, {12, ""}};
  for (const Case& c : cases) {
    SetUp();
    M_world->init(LEFT, c.version);
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    // Opponent 5 stands still d metres from the ball, which starts to roll.
    const ViewPlayer kicker_before{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, ""};
    const ViewPlayer kicker_after{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, c.flag};
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    see(1, {mate, kicker_before}, 10.0, 0.0);
    see(2, {mate, kicker_before}, 10.0, 0.0);
    EXPECT_EQ(0, ruledOut(5)) << c.version;
    see(3, {mate, kicker_after}, 11.0, 0.0, 0.94, 0.0);
    int smaller = 0;
    for (const auto& a : areas) {
      const int expected = a.first + 0.001 < d ? 1 : 0;
      smaller += expected;
      EXPECT_EQ(expected, opponentData(5).M_invalid_flags[static_cast<size_t>(a.second)])
          << "version " << c.version << " type " << a.second << " area " << a.first;
    }
    EXPECT_GT(smaller, 0);
    EXPECT_EQ(c.version > 12, opponentData(5).M_kicked) << c.version;
    EXPECT_TRUE(opponentData(5).M_kick_candidate) << c.version;
  }
}

TEST_F(PlayerTypeAnalyzerTest, KickWithTwoCandidatesOrAnUntouchedBallRulesOutNothing) {
  const auto areas = typesBy([](const PlayerType& t) { return t.kickableArea(); });
  const double d = (areas.front().first + areas.back().first) / 2.0;
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  const ViewPlayer kicker{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, "k"};
  const ViewPlayer still{'r', 5, 10.0 - d, 0, 0, 0, 0, 0, ""};
  const ViewPlayer mate_kicking{'l', 2, 10.0, 1.0, 0, 0, 0, 0, "k"};
  const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
  see(1, {mate, still}, 10.0, 0.0);
  see(2, {mate, still}, 10.0, 0.0);
  see(3, {mate, kicker}, 10.0, 0.0);  // the flag, but the ball did not move
  EXPECT_EQ(0, ruledOut(5));
  see(4, {mate_kicking, kicker}, 11.0, 0.0, 0.94, 0.0);  // two kickers
  EXPECT_EQ(0, ruledOut(5));
}

TEST_F(PlayerTypeAnalyzerTest, RefereeMovesDuringOurSetPlayHideTheOpponentFromAnalysis) {
  const auto bounds = typesBy(moveBound);
  const double d = (bounds[bounds.size() - 2].first + bounds.back().first) / 2.0;
  const int fastest = bounds.back().second;
  const double decay = runnerDecay();
  struct Case {
    const char* mode;
    bool analysed;
  };
  const Case cases[] = {
      {"free_kick_l", false}, {"free_kick_r", true}, {"kick_in_l", false}, {"play_on", true}};
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode(c.mode, 0);
    // The ball lies 10 m from where opponent 5 ends each step.
    see(1, runner(0, d, decay), -20 + 1 * d, 0.0);
    see(2, runner(1, d, decay), -20 + 2 * d, 0.0);
    see(3, runner(2, d, decay), -20 + 3 * d, 0.0);
    EXPECT_EQ(c.analysed ? fastest : -1, M_world->playerTypeAnalyzer().playerTypeId(5)) << c.mode;
    EXPECT_EQ(!c.analysed, opponentData(5).M_referee_moved) << c.mode;
  }
}

TEST_F(PlayerTypeAnalyzerTest, OpponentsNearOurPlayersOrOffTheFieldAreNotUsedBySpeedChecks) {
  const auto bounds = typesBy(moveBound);
  const double d = (bounds.front().first + bounds.back().first) / 2.0;
  const double decay = runnerDecay();
  struct Case {
    const char* what;
    double y;  // where opponent 5 runs
    bool near_mate;
    bool collided;
    bool referee;
  };
  const Case cases[] = {
      {"next to our player", -10.0, true, true, false},
      {"beyond the touch line", -37.5, false, false, true},
      {"near a goal post", 7.07 + 2.3, false, true, false},
      {"in open play", -10.0, false, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    for (int step = 0; step < 3; ++step) {
      // The post case ends its run at x = 52.44, 2.3 m from the post centre.
      const double x = (c.y > 0 ? 52.44 - 2 * d : -20.0) + step * d;
      std::vector<ViewPlayer> players = {
          {'l', 2, c.near_mate ? x + 0.5 : -30.0, c.near_mate ? c.y : 20.0, 0, 0, 0, 0, ""},
          {'r', 5, x, c.y, decay * d, 0, 0, 0, ""}};
      see(step + 1, players, 0.0, 30.0);
    }
    EXPECT_EQ(c.collided, opponentData(5).M_collided) << c.what;
    EXPECT_EQ(c.referee, opponentData(5).M_referee_moved) << c.what;
    EXPECT_EQ(c.collided || c.referee ? 0 : 1, ruledOut(5) > 0 ? 1 : 0) << c.what;
  }
}

// A step whose velocity is no type's decay times the displacement was not the player's own
// (a push by a collision whose partner has gone, a move by the referee): the same long step
// that rules slow types out when it obeys the motion law rules nothing out when it breaks it.
TEST_F(PlayerTypeAnalyzerTest, StepsBreakingTheMotionLawAreTakenForCollisions) {
  const auto bounds = typesBy(moveBound);
  const double d = (bounds.front().first + bounds.back().first) / 2.0;
  struct Case {
    const char* what;
    double shown;  // the velocity the view shows after the step, as a share of d
  };
  const Case cases[] = {{"obeys the law", runnerDecay()}, {"pushed back", -0.1 * runnerDecay()}};
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    see(1, {mate, {'r', 5, -20 - d, -10, runnerDecay() * d, 0, 0, 0, ""}});
    see(2, {mate, {'r', 5, -20, -10, runnerDecay() * d, 0, 0, 0, ""}});
    EXPECT_EQ(0, ruledOut(5)) << c.what;
    see(3, {mate, {'r', 5, -20 + d, -10, c.shown * d, 0, 0, 0, ""}});
    const bool obeys = c.shown > 0;
    EXPECT_EQ(!obeys, opponentData(5).M_collided) << c.what;
    EXPECT_EQ(obeys, ruledOut(5) > 0) << c.what;
  }
}

TEST_F(PlayerTypeAnalyzerTest, TurnsBeyondTheTypesMomentAreRuledOut) {
  // A turn of a moving player: the larger the inertia, the smaller the largest turn.
  const double speed = 0.5;
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const double moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const auto turns = typesBy([&](const PlayerType& t) {
    return (1.0 + sp.playerRand()) * moment / (1.0 + t.inertiaMoment() * speed) + 1.0001;
  });
  ASSERT_LT(turns.front().first, turns.back().first);
  const double angle = (turns.front().first + turns.back().first) / 2.0;
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  // The player turns, so its speed decays freely: 0.5 then 0.5 * decay.
  const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
  see(1, {mate, {'r', 5, 0, -10, speed, 0, 0, 0, ""}});
  see(2, {mate, {'r', 5, 0, -10, speed, 0, 0, 0, ""}});
  see(3, {mate, {'r', 5, 0, -10, speed, 0, angle, 0, ""}});
  EXPECT_TRUE(opponentData(5).M_turned);
  for (const auto& t : turns) {
    EXPECT_EQ(t.first < angle ? 1 : 0,
              opponentData(5).M_invalid_flags[static_cast<size_t>(t.second)])
        << "type " << t.second;
  }
}

// The simulator turns a player and adds his dash when the command comes, with the type he has
// then; the velocity decays at the end of the cycle with the type he has then. In the step in
// which a change took effect (the notice came since the last view) a turn or a dash may be
// the old type's: opponent 6, whose notice comes between views 2 and 3, moves as opponent 5,
// changed before, and the step to view 3 rules nothing out for him.
TEST_F(PlayerTypeAnalyzerTest, InTheStepOfTheChangeTurnAndDashMayBeTheOldTypes) {
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const double moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const auto turns = typesBy([&](const PlayerType& t) {
    return (1.0 + sp.playerRand()) * moment / (1.0 + t.inertiaMoment() * 0.5) + 1.0001;
  });
  const auto accels = typesBy(
      [&](const PlayerType& t) { return t.effortMax() * t.dashPowerRate() * sp.maxDashPower(); });
  const double angle = (turns.front().first + turns.back().first) / 2.0;
  const double a = accels.back().first;
  struct Case {
    const char* what;
    double speed, move, vel_after, body;
  } cases[] = {
      {"turn", 0.5, 0.0, 0.5, angle},  // as TurnsBeyondTheTypesMomentAreRuledOut
      {"dash", 0.0, a, a * 0.4, 0.0},  // as AccelerationBeyondTheTypesDashRulesItOut
  };
  for (const Case& c : cases) {
    SetUp();
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    const auto at = [&](int unum, double y, double x, double v, double body) {
      return ViewPlayer{'r', unum, x, y, v, 0, body, 0, ""};
    };
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    see(1, {mate, at(5, -10, 0, c.speed, 0), at(6, 10, 0, c.speed, 0)});
    see(2, {mate, at(5, -10, 0, c.speed, 0), at(6, 10, 0, c.speed, 0)});
    M_world->setPlayerType(RIGHT, 6, -1);
    see(3, {mate, at(5, -10, c.move, c.vel_after, c.body), at(6, 10, c.move, c.vel_after, c.body)});
    EXPECT_GT(ruledOut(5), 0) << c.what;
    EXPECT_EQ(0, ruledOut(6)) << c.what;
    TearDown();
  }
}

TEST_F(PlayerTypeAnalyzerTest, VelocityThatDidNotDecayAsTheTypeDecaysRulesItOut) {
  const auto decays = typesBy([](const PlayerType& t) { return t.playerDecay(); });
  ASSERT_LT(decays.front().first, decays.back().first);
  const double prev_speed = 1.0;
  const double decay = decays.back().first;  // only the slowest decay fits exactly
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  // A turn of one degree: too small for the turn rule to rule out any type.
  const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
  see(1, {mate, {'r', 5, 0, -10, prev_speed, 0, 0, 0, ""}});
  see(2, {mate, {'r', 5, 0, -10, prev_speed, 0, 0, 0, ""}});
  see(3, {mate, {'r', 5, prev_speed, -10, prev_speed * decay, 0, 1, 0, ""}});
  EXPECT_TRUE(opponentData(5).M_turned);
  const double noise = prev_speed * lumo::ServerParam::instance().playerRand();
  for (const auto& t : decays) {
    const double e = std::fabs(prev_speed * decay - t.first * prev_speed) / t.first;
    EXPECT_EQ(e > noise + 1e-7 ? 1 : 0,
              opponentData(5).M_invalid_flags[static_cast<size_t>(t.second)])
        << "type " << t.second << " decay " << t.first;
  }
}

TEST_F(PlayerTypeAnalyzerTest, AccelerationBeyondTheTypesDashRulesItOut) {
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const auto accels = typesBy(
      [&](const PlayerType& t) { return t.effortMax() * t.dashPowerRate() * sp.maxDashPower(); });
  ASSERT_LT(accels.front().first, accels.back().first);
  // From standstill the player moves a and then shows the decayed speed a * 0.4: the change of
  // velocity and, from standstill, the step itself (at most the dash with the noise on it)
  // tell the types apart.
  const double a = accels.back().first;
  const double speed = a * 0.4;
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
  see(1, {mate, {'r', 5, 0, -10, 0, 0, 0, 0, ""}});
  see(2, {mate, {'r', 5, 0, -10, 0, 0, 0, 0, ""}});
  see(3, {mate, {'r', 5, a, -10, speed, 0, 0, 0, ""}});
  const double rand = sp.playerRand();
  int ruled_out = 0;
  for (const auto& t : accels) {
    const PlayerType& type = PlayerTypeSet::instance().playerTypeMap().at(t.second);
    // The noise of the step is at most rand / (1 - rand) of the step shown.
    const double allowed = speed / type.playerDecay() * rand / (1.0 - rand) + t.first + 0.0001;
    const int expected = a > allowed || a > stepBound(type, 0.0) ? 1 : 0;
    ruled_out += expected;
    EXPECT_EQ(expected, opponentData(5).M_invalid_flags[static_cast<size_t>(t.second)])
        << "type " << t.second << " accel " << t.first;
  }
  EXPECT_GT(ruled_out, 0);
}

// A number as the server prints it in a view: six significant digits.
double printed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", v);
  return std::stod(buf);
}

// A turn: no dash, so the server moves the player by the carried velocity plus noise of up to
// player_rand times it, and shows the decay of that. With the noise at its largest, in any
// direction, the view's printed numbers must not rule the player's own type out. The carried
// velocity and the type's decay are those of a real match where they did.
TEST_F(PlayerTypeAnalyzerTest, TurnWithTheLargestNoiseKeepsTheTypeWhateverThePrintRounding) {
  const double rand = lumo::ServerParam::instance().playerRand();
  const lumo::Vector2D carried(-0.171405, 0.00585434);
  const auto decays = typesBy([](const PlayerType& t) { return t.playerDecay(); });
  const int id = decays.front().second;  // the fastest decay: the least slack
  const double decay = decays.front().first;
  for (int k = 0; k < 64; ++k) {
    SetUp();
    const lumo::Vector2D noise =
        lumo::Vector2D::fromPolar(rand * carried.length(), lumo::AngleDeg(-180.0 + k * 5.625));
    const lumo::Vector2D move = carried + noise;
    const lumo::Vector2D shown(printed(move.x * decay), printed(move.y * decay));
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    see(1, {mate, {'r', 5, 12.0, 0.4, carried.x, carried.y, 175, 0, ""}});
    see(2, {mate, {'r', 5, 12.0, 0.4, carried.x, carried.y, 175, 0, ""}});
    see(3, {mate,
            {'r', 5, printed(12.0 + move.x), printed(0.4 + move.y), shown.x, shown.y, 60, 0, ""}});
    EXPECT_TRUE(opponentData(5).M_turned);
    EXPECT_EQ(0, opponentData(5).M_invalid_flags[static_cast<size_t>(id)]) << "noise at " << k;
    TearDown();
  }
}

// A sprint of eight full dashes along x from standstill, with the noise of every step all
// along the dash (the most it can add): the server caps the carried velocity plus the dash at
// player_speed_max, adds the noise and moves the player by the result, and the noisy velocity
// is what decays into the next step. So the steps grow past those of the noise-free top speed,
// up to (1 + player_rand) × min(player_speed_max, carried speed + dash). No type is ruled out
// by its own sprint; the bound that took the noise-free top speed (real_speed_max) times
// (1 + player_rand) × player_decay plus the dash, all times (1 + player_rand), is beaten by
// some.
TEST_F(PlayerTypeAnalyzerTest, SprintWithTheNoiseAlongTheDashKeepsTheSprintersType) {
  const double rand = lumo::ServerParam::instance().playerRand();
  int beyond_old_bound = 0;
  for (const auto& entry : PlayerTypeSet::instance().playerTypeMap()) {
    const int id = entry.first;
    const PlayerType& t = entry.second;
    if (id < 0 || id >= lumo::PlayerParam::instance().playerTypes()) {
      continue;
    }
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    double x = -20.0;
    double carried = 0.0;
    double last_step = 0.0;
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    see(1, {mate, {'r', 5, x, -10, 0, 0, 0, 0, ""}});
    for (int dash = 1; dash <= 8; ++dash) {
      const double u = std::min(t.playerSpeedMax(), carried + maxAccelOf(t));
      last_step = (1.0 + rand) * u;
      EXPECT_LE(last_step, stepBound(t, carried) + 1.0e-12);
      x += last_step;
      carried = t.playerDecay() * last_step;
      see(1 + dash, {mate, {'r', 5, printed(x), -10, printed(carried), 0, 0, 0, ""}});
    }
    EXPECT_EQ(0, opponentData(5).M_invalid_flags[static_cast<size_t>(id)]) << "type " << id;
    const double old_bound =
        (1.0 + rand) * (t.realSpeedMax() * (1.0 + rand) * t.playerDecay() + maxAccelOf(t));
    beyond_old_bound += last_step > old_bound ? 1 : 0;
  }
  EXPECT_GT(beyond_old_bound, 0);
}

// Players of each type run, turn, kick and tackle exactly as the server moves them (without
// noise): the analyzer never rules out the true type, and rules out others on the way.
TEST_F(PlayerTypeAnalyzerTest, MotionOfEachTypeNeverRulesOutThatType) {
  const lumo::ServerParam& sp = lumo::ServerParam::instance();
  const double moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  for (const auto& entry : PlayerTypeSet::instance().playerTypeMap()) {
    const int id = entry.first;
    const PlayerType& t = entry.second;
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);

    lumo::Vector2D pos(-20, -10);
    lumo::Vector2D vel(0, 0);
    double body = 0.0;
    lumo::Vector2D ball(30, 30);
    lumo::Vector2D ball_vel(0, 0);
    std::string tokens;
    const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
    // One server step: the action, then the move and the decay.
    const auto step = [&](char action) {
      tokens.clear();
      if (action == 'd') {
        vel += lumo::Vector2D::fromPolar(sp.maxDashPower() * t.dashPowerRate() * t.effortMax(),
                                         lumo::AngleDeg(body));
        if (vel.length() > t.playerSpeedMax()) {
          vel.setLength(t.playerSpeedMax());
        }
      } else if (action == 't') {
        body += moment / (1.0 + t.inertiaMoment() * vel.length());
      } else if (action == 'k') {
        tokens = "k";
        ball_vel = lumo::Vector2D(1.5, 0);
      } else if (action == 'x') {
        tokens = "t";
      }
      pos += vel;
      vel *= t.playerDecay();
      ball += ball_vel;
      ball_vel *= sp.ballDecay();
    };
    // Dash, turn at full moment, dash, kick a ball lying just within reach, tackle, dash.
    const std::string actions = "-dddddtdddkxddtd";
    long cycle = 1;
    for (const char action : actions) {
      if (action == 'k') {
        // The ball lies just within the kickable area when the step begins.
        ball = pos + lumo::Vector2D(t.kickableArea() - 0.01, 0);
        see(cycle++, {mate, {'r', 5, pos.x, pos.y, vel.x, vel.y, body, 0, tokens}}, ball.x, ball.y,
            ball_vel.x, ball_vel.y);
      }
      if (action != '-') {
        step(action);
      }
      const std::string out =
          see(cycle++, {mate, {'r', 5, pos.x, pos.y, vel.x, vel.y, body, 0, tokens}}, ball.x,
              ball.y, ball_vel.x, ball_vel.y);
      EXPECT_THAT(out, testing::Not(HasSubstr("no player type"))) << "type " << id;
      ASSERT_EQ(0, opponentData(5).M_invalid_flags[static_cast<size_t>(id)])
          << "type " << id << " ruled out after action " << action << " at cycle " << cycle - 1;
      const int determined = M_world->playerTypeAnalyzer().playerTypeId(5);
      EXPECT_TRUE(determined == -1 || determined == id) << "type " << id << " named " << determined;
    }
    EXPECT_GT(ruledOut(5), 0) << "type " << id;
  }
}

TEST_F(PlayerTypeAnalyzerTest, ReportsIllegalUniformNumbers) {
  testing::internal::CaptureStderr();
  M_world->setPlayerType(RIGHT, 5, -1);
  EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(12));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("PlayerTypeAnalyzer::playerTypeId() Illegal unum 12\n"));
  // The world model never passes a bad number to reset; an analyzer of its own shows the text.
  GlobalWorldModel world;
  PlayerTypeAnalyzer analyzer(world);
  testing::internal::CaptureStderr();
  analyzer.reset(0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::MatchesRegex("player_type_analyzer [0-9]+ Illegal unum = 0\n"));
}

// ---------------------------------------------------------------------------------------
// The real game: the views, referee announcements and type change notices of the left
// coach's transcript go through the sensor, the world model and the analyzer as the coach
// hands them over, and every type the analyzer determines is compared with the server's
// own record of the game.

struct OpponentChange {
  int unum = 0;
  int truth = -1;        // the type the server gave
  size_t line = 0;       // 1-based line of the notice in the transcript
  long cycle = -1;       // the cycle of the notice
  long resumed = -1;     // the first cycle after the notice whose view was analysable
  long determined = -1;  // the cycle at which the analyzer named a type
  int type = -1;         // the type it named
  std::string mode;      // the play mode when the notice came
};

std::vector<OpponentChange> replayGame14(bool motion_on) {
  // The replay sets the parameters up from the transcript, as the coach does.
  lumo_test::resetParameters();
  std::map<size_t, int> truth_by_line;
  boost::property_tree::ptree truth;
  boost::property_tree::read_json(std::string(LUMO_TEST_DATA_DIR) + "/game14_truth.json", truth);
  for (const auto& change : truth.get_child("changes")) {
    if (change.second.get<std::string>("side") == "r") {
      truth_by_line[change.second.get<size_t>("left_line")] = change.second.get<int>("type");
    }
  }

  type_report::ClientLogReplay replay(14.0, motion_on);
  std::vector<OpponentChange> changes;
  std::map<int, size_t> pending;  // unum -> index in changes
  replay.onView([&]() {
    const long now = replay.now().cycle();
    const bool analysable = type_report::isPlay(replay.mode());
    for (auto it = pending.begin(); it != pending.end();) {
      OpponentChange& c = changes[it->second];
      if (c.resumed < 0 && analysable && now > c.cycle) {
        c.resumed = now;
      }
      const int id = replay.world().playerTypeId(RIGHT, it->first);
      if (id != -1) {
        c.determined = now;
        c.type = id;
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  });
  replay.onOpponentChange([&](int unum) {
    OpponentChange c;
    c.unum = unum;
    c.line = replay.lineNumber();
    c.truth = truth_by_line.count(c.line) != 0 ? truth_by_line[c.line] : -2;
    c.cycle = replay.now().cycle();
    std::ostringstream m;
    replay.mode().print(m);
    c.mode = m.str();
    pending[unum] = changes.size();  // a later change of the same player replaces it
    changes.push_back(c);
  });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (const std::string& line : lumo_test::readDataLines("game14_left_v14.ocl")) {
    if (!replay.feed(line)) {
      break;
    }
  }
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  return changes;
}

// Of the 13 opponent changes of the game, the analyzer alone (motion analysis off) determines
// 11, all of them right (steps from a slow start show the dash of each type: a step is at most
// the carried speed plus the dash, with the noise on it); the two it leaves open at kick-off are
// never contradicted by what they do within the bounds the noise allows (a step's noise may be
// up to player_rand / (1 - player_rand) of the step shown). With the motion analysis on, the decay
// of their first clean steps tells those apart too: all 13 are determined right, none before play
// resumed.
TEST(PlayerTypeAnalyzerRealGameTest, DeterminesOpponentTypesOfTheRealGameRight) {
  struct Case {
    bool motion_on;
    std::vector<size_t> undetermined_lines;
    int right;
  };
  const Case cases[] = {{false, {171, 174}, 11}, {true, {}, 13}};
  for (const Case& k : cases) {
    const std::vector<OpponentChange> changes = replayGame14(k.motion_on);
    ASSERT_EQ(13u, changes.size());
    std::ostringstream table;
    table << "motion analysis " << (k.motion_on ? "on" : "off") << "\n";
    for (const OpponentChange& c : changes) {
      table << "line " << c.line << " opponent " << c.unum << " notice at " << c.cycle << " truth "
            << c.truth << " named " << c.type << " at " << c.determined << " (play resumed at "
            << c.resumed << ")\n";
    }
    int right = 0;
    for (const OpponentChange& c : changes) {
      ASSERT_NE(-2, c.truth) << "every notice is in the ground truth: line " << c.line;
      const bool open = std::find(k.undetermined_lines.begin(), k.undetermined_lines.end(),
                                  c.line) != k.undetermined_lines.end();
      if (open) {
        EXPECT_EQ(-1, c.determined) << table.str();
        continue;
      }
      EXPECT_EQ(c.truth, c.type) << "opponent " << c.unum << " changed at line " << c.line << "\n"
                                 << table.str();
      EXPECT_GE(c.determined, c.resumed) << table.str();
      right += c.type == c.truth ? 1 : 0;
    }
    EXPECT_EQ(k.right, right) << table.str();
  }
}

}  // namespace
