// One verdict on each opponent's type from both analyses: what the world model takes, withdraws
// and restarts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"
#include "tools/type_report/client_log_replay.h"

namespace {

using lumo::GameMode;
using lumo::GameTime;
using lumo::GlobalWorldModel;
using lumo::PlayerType;
using lumo::PlayerTypeSet;
using lumo::RIGHT;
using lumo_test::ViewPlayer;
using TypeAnalysis = GlobalWorldModel::TypeAnalysis;

const PlayerType& type(int id) { return PlayerTypeSet::instance().playerTypeMap().at(id); }

double maxAccel(int id) {
  return type(id).effortMax() * type(id).dashPowerRate() *
         lumo::ServerParam::instance().maxDashPower();
}

double printed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", v);
  return std::stod(buf);
}

class TypeVerdictTest : public testing::Test {
 protected:
  void SetUp() override { M_world = lumo_test::makeGame14World(); }
  void TearDown() override { lumo_test::restoreGame14Params(); }

  void playMode(const char* word, long cycle) {
    M_mode.update(word, GameTime(cycle, 0));
    M_world->updateGameMode(M_mode, GameTime(cycle, 0));
  }
  std::string see(long cycle, const std::vector<ViewPlayer>& players, double bx = 0.0,
                  double by = 30.0, double bvx = 0.0, double bvy = 0.0) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const GameTime time(cycle, 0);
    M_sensor.parse(lumo_test::makeView(cycle, bx, by, bvx, bvy, players).c_str(), 14.0, time);
    M_world->updateAfterSeeGlobal(M_sensor, time);
    testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  }
  bool analyzerRuledOut(int unum, int id) const {
    return M_world->playerTypeAnalyzer()
               .opponentData()[static_cast<size_t>(unum - 1)]
               .M_invalid_flags[static_cast<size_t>(id)] != 0;
  }
  bool motionRuledOut(int unum, int id) const {
    return (M_world->motionTypeAnalysis().possibleTypes(unum) & (std::uint64_t(1) << id)) == 0;
  }

  lumo::GlobalVisualSensor M_sensor;
  GameMode M_mode;
  std::unique_ptr<GlobalWorldModel> M_world;
};

// Opponent 5 has type 2 (decay 0.375072, dash 0.4765). Its first step from standstill, 0.609 m,
// is beyond every dash but those of types 0 and 9 (with the noise on it: 1.1 × dash), and type
// 0 is held by opponent 3 (pt_max 1): the analyzer pins 9. One of our players 0.75 m away may
// have collided with it, so the motion analysis does not read that step. The next step, clean,
// shows type 2's decay: the motion analysis pins 2, which rules 9 out. The model withdraws 9
// and takes 2 in that view; the analyzer, whose type was wrong, starts again.
TEST_F(TypeVerdictTest, TheAnalysesDisagreeingWithdrawsTheTypeTakenFirst) {
  ASSERT_EQ(1, lumo::PlayerParam::instance().ptMax());
  const double L = 0.609;
  ASSERT_LT(1.1 * maxAccel(12), L - 1.0e-3);
  ASSERT_GT(1.1 * maxAccel(9), L + 1.0e-3);
  const double decay = type(2).playerDecay();
  M_world->setPlayerType(RIGHT, 3, 0);
  M_world->setPlayerType(RIGHT, 5, -1);
  playMode("play_on", 0);
  const double x0 = -40.0;
  const ViewPlayer mate{'l', 2, x0 + L, -9.25, 0, 0, 0, 0, ""};
  const ViewPlayer other{'r', 3, 20, 20, 0, 0, 0, 0, ""};
  see(1, {mate, other, {'r', 5, x0, -10, 0, 0, 0, 0, ""}});
  see(2, {mate, other, {'r', 5, x0, -10, 0, 0, 0, 0, ""}});
  const double v2 = decay * L;
  EXPECT_EQ("[3, 0] LEFT_T Coach: determined opponent 5 type = 9\n",
            see(3, {mate, other, {'r', 5, x0 + L, -10, printed(v2), 0, 0, 0, ""}}));
  const double u = v2 + 0.4;  // a dash within type 2's
  EXPECT_EQ(
      "[4, 0] LEFT_T Coach: withdrawn opponent 5 type = 9\n"
      "[4, 0] LEFT_T Coach: determined opponent 5 type = 2\n",
      see(4, {mate, other, {'r', 5, printed(x0 + L + u), -10, printed(decay * u), 0, 0, 0, ""}}));
  EXPECT_EQ(2, M_world->playerTypeId(RIGHT, 5));
  EXPECT_EQ(1, M_world->opponentTypeWithdrawals(5));
  EXPECT_FALSE(M_world->opponentTypeWithdrawn(5));

  const auto& records = M_world->typeDeterminations();
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ(9, records[0].type);
  EXPECT_TRUE(records[0].taken);
  EXPECT_EQ(TypeAnalysis::ANALYZER, records[0].source);
  EXPECT_EQ(9, records[1].type);
  EXPECT_TRUE(records[1].withdrawal);
  EXPECT_EQ(GameTime(4, 0), records[1].time);
  EXPECT_EQ(2, records[2].type);
  EXPECT_TRUE(records[2].taken);
  EXPECT_EQ(TypeAnalysis::MOTION, records[2].source);
  // The analyzer starts again: nothing ruled out.
  EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(5));
  EXPECT_FALSE(analyzerRuledOut(5, 9));
}

// Opponent 5 (type 2, kickable area 1.0127) kicks at a ball 1.15 m away, beyond its reach: the
// kick misses, yet the view shows its kick flag. The ball moves all the same, by one of our
// players' tackle or by bumping into one of them: neither analysis may rule out type 2. Alone,
// the same kick from afar rules out every type whose area is below 1.15 m in both.
TEST_F(TypeVerdictTest, AMissedKickBesideAnotherMoverOfTheBallRulesNothingOut) {
  struct Case {
    const char* what;
    std::vector<ViewPlayer> others;  // in the view after the kick
    bool ruled_out;
  };
  const Case cases[] = {
      {"our player tackled the ball", {{'l', 3, 10.0, 1.0, 0, 0, 0, 0, "t"}}, false},
      {"the ball hit our player", {{'l', 3, 11.0, 0.4, 0, 0, 0, 0, ""}}, false},
      {"nobody else near: the kick moved the ball", {{'l', 3, -30, 20, 0, 0, 0, 0, ""}}, true},
  };
  ASSERT_LT(type(2).kickableArea() + 0.1, 1.15);
  for (const Case& c : cases) {
    SetUp();
    M_world->setPlayerType(RIGHT, 5, -1);
    playMode("play_on", 0);
    const ViewPlayer still{'r', 5, 10.0 - 1.15, 0, 0, 0, 0, 0, ""};
    const ViewPlayer kicking{'r', 5, 10.0 - 1.15, 0, 0, 0, 0, 0, "k"};
    const ViewPlayer away{'l', 3, -30, 20, 0, 0, 0, 0, ""};
    see(1, {away, still}, 10.0, 0.0);
    see(2, {away, still}, 10.0, 0.0);
    std::vector<ViewPlayer> after = c.others;
    after.push_back(kicking);
    see(3, after, 11.0, 0.0, 0.94, 0.0);
    EXPECT_EQ(c.ruled_out, analyzerRuledOut(5, 2)) << c.what;
    EXPECT_EQ(c.ruled_out, motionRuledOut(5, 2)) << c.what;
  }
}

// pt_max 1. Opponent 2 held type 1 from before the kick-off and opponent 6 type 3; after the
// kick-off opponent 2 was changed to type 5, and then opponent 6 was changed. Types 1 and 3
// (decays 0.441032 and 0.440913) both fit the short step opponent 6 makes: by the simulator's
// counts both are used up (a type left stays used), so pt_max cannot pin either, and nothing is
// named. A step only type 3 fits is then believed: the counts the coach knows must be wrong.
TEST_F(TypeVerdictTest, TypesUsedBeforeAndLeftNeverComeBack) {
  ASSERT_EQ(1, lumo::PlayerParam::instance().ptMax());
  playMode("before_kick_off", 0);
  M_world->setPlayerType(RIGHT, 2, 1);
  M_world->setPlayerType(RIGHT, 6, 3);
  playMode("play_on", 1);
  const ViewPlayer two{'r', 2, 20, 20, 0, 0, 0, 0, ""};
  const ViewPlayer mate{'l', 2, -30, 20, 0, 0, 0, 0, ""};
  see(100, {mate, two, {'r', 6, -40, -10, 0, 0, 0, 0, ""}});
  M_world->setPlayerType(RIGHT, 2, 5);
  M_world->setPlayerType(RIGHT, 6, -1);
  const double between = (type(1).playerDecay() + type(3).playerDecay()) / 2.0;
  see(101, {mate, two, {'r', 6, -40, -10, 0, 0, 0, 0, ""}});
  see(102, {mate, two, {'r', 6, -40, -10, 0, 0, 0, 0, ""}});
  EXPECT_EQ("", see(103, {mate, two, {'r', 6, -40.3, -10, printed(-0.3 * between), 0, 0, 0, ""}}));
  const std::uint64_t both = (std::uint64_t(1) << 1) | (std::uint64_t(1) << 3);
  EXPECT_EQ(both, M_world->motionTypeAnalysis().possibleTypes(6) & both);
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 6));
  const double d3 = type(3).playerDecay();
  EXPECT_EQ("[104, 0] LEFT_T Coach: determined opponent 6 type = 3\n",
            see(104, {mate, two, {'r', 6, -40.9, -10, printed(-0.6 * d3), 0, 0, 0, ""}}));
}

// ---------------------------------------------------------------------------------------
// The real game with one change notice taken out of the coach's transcript, as if its
// datagram had been lost. The player's clean steps soon rule out the type the coach believes:
// the model withdraws it, starts the player again as after a notice and determines the type
// the server's record gives; from the withdrawal on it never holds another.

struct LostNotice {
  const char* what;
  size_t line;   // the notice's 1-based line in the transcript
  int unum;      // its opponent
  int believed;  // the type the coach keeps without the notice
  int truth;     // the type from then on (game14_truth.json)
  long until;    // the cycle of the player's next change (game14_truth.json), or the end
};

TEST(TypeVerdictRealGameTest, AChangeNeverHeardOfIsFoundByTheMotion) {
  const LostNotice cases[] = {
      {"a change after the kick-off", 441, 7, 4, 16, 300},
  };
  for (const LostNotice& c : cases) {
    lumo_test::resetParameters();
    type_report::ClientLogReplay replay(14, true);
    const GlobalWorldModel& world = replay.world();
    long withdrawn_at = -1;
    long determined_at = -1;
    int wrong_after = 0;
    size_t seen = 0;
    replay.onView([&]() {
      const auto& records = world.typeDeterminations();
      for (; seen < records.size(); ++seen) {
        const GlobalWorldModel::TypeDetermination& d = records[seen];
        if (d.unum != c.unum) {
          continue;
        }
        if (d.withdrawal && d.type == c.believed && withdrawn_at < 0) {
          withdrawn_at = d.time.cycle();
        } else if (d.taken && withdrawn_at >= 0 && determined_at < 0) {
          EXPECT_EQ(c.truth, d.type) << c.what;
          determined_at = d.time.cycle();
        }
      }
      const long now = replay.now().cycle();
      const int held = world.playerTypeId(RIGHT, c.unum);
      if (withdrawn_at >= 0 && now < c.until && held != -1 && held != c.truth) {
        ++wrong_after;
      }
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::vector<std::string> lines = lumo_test::readDataLines("game14_left_v14.ocl");
    ASSERT_EQ("(change_player_type " + std::to_string(c.unum) + ")", lines[c.line - 1]) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 != c.line && !replay.feed(lines[i])) {
        break;
      }
    }
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GE(withdrawn_at, 0) << c.what;
    EXPECT_THAT(out, testing::HasSubstr(" Coach: withdrawn opponent " + std::to_string(c.unum) +
                                        " type = " + std::to_string(c.believed) + "\n"))
        << c.what;
    EXPECT_GE(determined_at, withdrawn_at) << c.what;
    EXPECT_LT(determined_at, c.until) << c.what;
    EXPECT_EQ(0, wrong_after) << c.what;
  }
}

// The real game with one of the notices the kick-off's assignment comes with taken out (or a
// change before it): two opponents then went without a notice where pt_max 1 lets one keep the
// default type silently, and which one kept it cannot be told. Both are unknown from the
// kick-off on, never believed at the default type; the motion pins the type the server's record
// gives, with nothing to withdraw. Without a loss the goalie, the one player the assignment
// leaves at the default type, keeps it from the kick-off on.
TEST(TypeVerdictRealGameTest, AnOpponentLeftWithoutANoticeAtTheKickOffIsUnknownNotDefault) {
  const struct {
    const char* what;
    size_t line;  // the notice taken out (0: none), its opponent and his type (game14_truth.json)
    int unum;
    int truth;
    long until;  // the cycle of his next change, or the end
  } cases[] = {
      {"a change before the kick-off", 37, 4, 11, 6000},
      {"the kick-off's own change", 175, 10, 7, 6000},
      {"nothing lost", 0, 10, 7, 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lumo_test::resetParameters();
    type_report::ClientLogReplay replay(14, true);
    const GlobalWorldModel& world = replay.world();
    long unknown_from = -1;
    long goalie_default_from = -1;
    long determined_at = -1;
    int wrong = 0;
    int goalie_wrong = 0;
    int withdrawals = 0;
    size_t seen = 0;
    replay.onView([&]() {
      const long now = replay.now().cycle();
      const auto& records = world.typeDeterminations();
      for (; seen < records.size(); ++seen) {
        const GlobalWorldModel::TypeDetermination& d = records[seen];
        withdrawals += d.withdrawal && (d.unum == c.unum || d.unum == 1) ? 1 : 0;
        if (d.unum == c.unum && d.taken && determined_at < 0) {
          EXPECT_EQ(c.truth, d.type);
          determined_at = d.time.cycle();
        }
      }
      if (now < 1 || now >= c.until) {
        return;
      }
      const int held = world.playerTypeId(RIGHT, c.unum);
      const int goalie = world.playerTypeId(RIGHT, 1);
      if (held == -1 && unknown_from < 0) {
        unknown_from = now;
      }
      if (goalie == 0 && goalie_default_from < 0) {
        goalie_default_from = now;
      }
      wrong += held != -1 && held != c.truth ? 1 : 0;
      goalie_wrong += goalie != -1 && goalie != 0 ? 1 : 0;
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::vector<std::string> lines = lumo_test::readDataLines("game14_left_v14.ocl");
    if (c.line > 0) {
      ASSERT_EQ("(change_player_type " + std::to_string(c.unum) + ")", lines[c.line - 1]);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 != c.line && !replay.feed(lines[i])) {
        break;
      }
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0, goalie_wrong);
    EXPECT_EQ(0, withdrawals);
    EXPECT_EQ(1, unknown_from) << "from the first view after the kick-off";
    if (c.line > 0) {
      EXPECT_GE(determined_at, 1);
      EXPECT_LT(determined_at, c.until);
    } else {
      EXPECT_EQ(1, goalie_default_from);
    }
  }
}

}  // namespace
