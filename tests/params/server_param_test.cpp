#include "lumo/params/server_param.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/param/param_map.h"
#include "lumo/params/rcg_records.h"
#include "tests/support/output_capture.h"
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"

namespace {

using lumo::ServerParam;

// The instance is shared by the whole process: every test starts and ends on the defaults.
class ServerParamTest : public testing::Test {
 protected:
  void SetUp() override { lumo_test::resetParameters(); }
  void TearDown() override { lumo_test::resetParameters(); }

  ServerParam& sp = ServerParam::instance();
};

TEST_F(ServerParamTest, DefaultsBeforeAnyMessage) {
  EXPECT_DOUBLE_EQ(sp.ballDecay(), 0.94);
  EXPECT_DOUBLE_EQ(sp.playerDecay(), 0.4);
  EXPECT_DOUBLE_EQ(sp.staminaMax(), 4000.0);
  EXPECT_DOUBLE_EQ(sp.catchableAreaL(), 2.0);
  EXPECT_DOUBLE_EQ(sp.minCatchProbability(), 0.0);
  EXPECT_DOUBLE_EQ(sp.reliableCatchAreaL(), 0.0);
  EXPECT_EQ(sp.halfTime(), 300);
  EXPECT_FALSE(sp.synchMode());
  EXPECT_DOUBLE_EQ(sp.staminaCapacity(), ServerParam::STAMINA_CAPACITY);
  EXPECT_EQ(sp.olcoachPort(), ServerParam::DEFAULT_ONLINE_COACH_PORT);
  EXPECT_EQ(sp.landmarkFile(), ServerParam::DEFAULT_LANDMARK_FILE);
  EXPECT_EQ(sp.coachMsgFile(), "");

  // Derived values.
  EXPECT_DOUBLE_EQ(sp.kickableArea(), 1.085);
  EXPECT_NEAR(sp.catchableArea(), 2.0615528, 1.0e-7);
  EXPECT_DOUBLE_EQ(sp.controlRadiusWidth(), 1.7);
  EXPECT_DOUBLE_EQ(sp.defaultRealSpeedMax(), 1.0);

  // Values only the positional message carries.
  EXPECT_EQ(sp.v7ReservedStep(), 300);
  const double quantize[7] = {0.1, 0.1, 0.1, 0.01, 0.01, 0.1, 0.1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(sp.v7QuantizeStep(i), quantize[i]) << "index " << i;
  }
}

TEST_F(ServerParamTest, RegistersEveryParameterOnceByName) {
  const std::vector<std::string> names = lumo_test::optionNames(sp.paramMap());
  const std::set<std::string> registered(names.begin(), names.end());
  EXPECT_EQ(registered.size(), names.size()) << "a name registered twice";

  // Every name the real server announces at version 14, and the seven it does not send.
  std::set<std::string> expected = {"coach_msg_file", "max_monitors", "min_catch_probability",
                                    "module_dir",     "random_seed",  "reliable_catch_area_l",
                                    "replay"};
  const std::string msg = lumo_test::readDataLine("server_param_v14.txt");
  const std::regex name(R"(\(([a-z_0-9]+) )");
  for (auto it = std::sregex_iterator(msg.begin(), msg.end(), name); it != std::sregex_iterator();
       ++it) {
    if ((*it)[1] != "server_param") {
      expected.insert((*it)[1]);
    }
  }
  EXPECT_EQ(expected.size(), 194u);
  EXPECT_EQ(registered, expected);

  for (const char* name :
       {"wind_none", "wind_random", "coach", "coach_w_referee", "old_coach_hear"}) {
    const lumo::ParamPtr param = sp.paramMap().findLongName(name);
    ASSERT_TRUE(param) << name;
    EXPECT_TRUE(param->isSwitch()) << name;
  }
  int switches = 0;
  for (const lumo::ParamPtr& param : sp.paramMap().parameters()) {
    switches += param->isSwitch() ? 1 : 0;
    EXPECT_TRUE(param->shortName().empty()) << param->longName();
  }
  EXPECT_EQ(switches, 5);
}

// The real server's named messages at every protocol version: each name is known and each
// value converts, so the reader reports nothing.
TEST_F(ServerParamTest, AcceptsEveryNameOfTheRealNamedMessages) {
  for (const char* file : {"server_param_v8.txt", "server_param_v13.txt", "server_param_v14.txt"}) {
    sp.setDefaultParam();
    const std::string msg = lumo_test::readDataLine(file);
    EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(sp.parse(msg.c_str(), 14.0)) << file; }), "")
        << file;
  }
}

TEST_F(ServerParamTest, NamedMessageSetsMembersOfEveryKind) {
  const std::string msg = lumo_test::readDataLine("server_param_v14.txt");
  ASSERT_TRUE(sp.parse(msg.c_str(), 14.0));

  EXPECT_DOUBLE_EQ(sp.playerSpeedMax(), 1.05);
  EXPECT_DOUBLE_EQ(sp.staminaMax(), 8000.0);
  EXPECT_DOUBLE_EQ(sp.staminaCapacity(), 130600.0);
  EXPECT_DOUBLE_EQ(sp.catchableAreaL(), 1.2);
  EXPECT_DOUBLE_EQ(sp.maxDashAngle(), 180.0);
  EXPECT_DOUBLE_EQ(sp.minDashPower(), 0.0);
  EXPECT_DOUBLE_EQ(sp.sideDashRate(), 0.4);
  EXPECT_DOUBLE_EQ(sp.backDashRate(), 0.7);
  EXPECT_DOUBLE_EQ(sp.playerRand(), 0.1);
  EXPECT_DOUBLE_EQ(sp.extraStamina(), 50.0);
  EXPECT_EQ(sp.halfTime(), 30);
  EXPECT_EQ(sp.synchOffset(), 60);
  EXPECT_EQ(sp.olcoachPort(), 6002);
  EXPECT_TRUE(sp.synchMode());
  EXPECT_TRUE(sp.autoMode());
  EXPECT_FALSE(sp.penaltyShootOuts());
  EXPECT_FALSE(sp.coach());  // a switch given 0
  EXPECT_FALSE(sp.windNone());
  EXPECT_EQ(sp.landmarkFile(), "~/.rcssserver-landmark.xml");
  EXPECT_EQ(sp.logDateFormat(), "%Y%m%d%H%M%S-");
  EXPECT_EQ(sp.gameLogDir(), "/var/log/rcssserver");
  EXPECT_EQ(sp.teamLStart(), "");

  // Registered names the message does not carry keep their defaults.
  EXPECT_EQ(sp.maxMonitors(), ServerParam::DEFAULT_MAX_MONITORS);
  EXPECT_EQ(sp.randomSeed(), ServerParam::RANDOM_SEED);
  EXPECT_DOUBLE_EQ(sp.minCatchProbability(), 0.0);

  // Derived values follow the new numbers.
  EXPECT_DOUBLE_EQ(sp.kickableArea(), 1.085);
  EXPECT_NEAR(sp.catchableArea(), std::sqrt(1.2 * 1.2 + 0.25), 1.0e-12);
  EXPECT_DOUBLE_EQ(sp.defaultRealSpeedMax(), 1.0);
}

TEST_F(ServerParamTest, NamedMessageRecomputesDerivedValues) {
  EXPECT_TRUE(sp.parse("(server_param (player_size 0.4)(kickable_margin 0.8))", 8.0));
  EXPECT_DOUBLE_EQ(sp.kickableArea(), 1.285);
  EXPECT_NEAR(sp.controlRadiusWidth(), 1.6, 1.0e-12);

  EXPECT_TRUE(sp.parse("(server_param (player_speed_max 0.9)(catchable_area_l 1.5))", 8.0));
  EXPECT_DOUBLE_EQ(sp.defaultRealSpeedMax(), 0.9);
  EXPECT_NEAR(sp.catchableArea(), std::sqrt(1.5 * 1.5 + 0.25), 1.0e-12);
}

TEST_F(ServerParamTest, NamedMessageFailures) {
  struct Case {
    const char* msg;
    bool result;
    const char* reported;  // part of the error line, or "" for none
    double ball_decay;     // afterwards
  };
  const Case cases[] = {
      // An unknown name and a bad value are skipped; the rest is applied.
      {"(server_param (no_such_param 1)(ball_decay 0.9))", true, "name=[no_such_param] value=[1]",
       0.9},
      {"(server_param (ball_decay fast)(ball_size 0.1))", true, "name=[ball_decay] value=[fast]",
       0.94},
      // A malformed message applies nothing.
      {"(server_param (ball_decay 0.9)(ball_size \"0.1)", false, "Failed to parse", 0.94},
      {"(server_param)", false, "", 0.94},
  };
  for (const Case& c : cases) {
    sp.setDefaultParam();
    const std::string err =
        lumo_test::stderrOf([&] { EXPECT_EQ(sp.parse(c.msg, 14.0), c.result) << c.msg; });
    if (*c.reported) {
      EXPECT_NE(err.find(c.reported), std::string::npos) << c.msg << "\n" << err;
    }
    EXPECT_DOUBLE_EQ(sp.ballDecay(), c.ball_decay) << c.msg;
  }
}

// The real version 7 message carries, in its positions, the values the same server announced
// by name at version 8. Every option starts on a value of its own, so the options the
// positions fill can be told from the others.
TEST_F(ServerParamTest, PositionalMessageAgreesWithTheNamedOne) {
  ASSERT_TRUE(sp.parse(lumo_test::readDataLine("server_param_v8.txt").c_str(), 8.0));
  const std::map<std::string, std::string> named = lumo_test::snapshot(sp.paramMap());

  sp.setDefaultParam();
  lumo_test::setDistinctValues(sp.paramMap());
  const std::map<std::string, std::string> distinct = lumo_test::snapshot(sp.paramMap());
  ASSERT_TRUE(sp.parse(lumo_test::readDataLine("server_param_v7.txt").c_str(), 7.0));
  const std::map<std::string, std::string> positional = lumo_test::snapshot(sp.paramMap());

  int carried = 0;
  for (const auto& [name, value] : positional) {
    if (value == distinct.at(name)) {
      continue;  // not part of the positional form
    }
    ++carried;
    if (name == "half_time") {
      // The positional form gives the half in tenths of a second, the named form in seconds.
      EXPECT_EQ(value, "30");
      EXPECT_EQ(named.at(name), "3");
    } else {
      EXPECT_EQ(value, named.at(name)) << name;
    }
  }
  // 103 positions less the ten values that have no registered name.
  EXPECT_EQ(carried, 93);

  EXPECT_EQ(sp.v7ReservedStep(), 300);
  for (int i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(sp.v7QuantizeStep(i), -1.0) << "index " << i;
  }
  // The two derived values among the positions are recomputed afterwards.
  EXPECT_DOUBLE_EQ(sp.controlRadiusWidth(), sp.controlRadius() - sp.playerSize());
  EXPECT_DOUBLE_EQ(sp.kickableArea(), 1.085);
}

TEST_F(ServerParamTest, ShortPositionalMessageKeepsWhatItRead) {
  // Twenty values, the third (player_size) changed, then nothing.
  const char* msg =
      "(server_param 14.02 5 0.4 0.4 0.1 60 1.05 1 8000 45 1 0.3 0.5 0.002 1 0.3 0.6 0.005 0.6 "
      "0.02)";
  EXPECT_FALSE(sp.parse(msg, 7.0));
  EXPECT_DOUBLE_EQ(sp.playerSize(), 0.4);
  EXPECT_DOUBLE_EQ(sp.playerSpeedMax(), 1.05);
  EXPECT_DOUBLE_EQ(sp.staminaMax(), 8000.0);
  EXPECT_DOUBLE_EQ(sp.effortInc(), 0.02);
  EXPECT_DOUBLE_EQ(sp.kickRand(), ServerParam::DEFAULT_KICK_RAND);  // the 21st value
  EXPECT_DOUBLE_EQ(sp.kickableArea(), 1.185);                       // recomputed

  sp.setDefaultParam();
  EXPECT_FALSE(sp.parseV7("(server_param 14.5 x 0.4)"));
  EXPECT_DOUBLE_EQ(sp.goalWidth(), 14.5);
  EXPECT_DOUBLE_EQ(sp.inertiaMoment(), ServerParam::DEFAULT_INERTIA_MOMENT);
  EXPECT_DOUBLE_EQ(sp.playerSize(), ServerParam::DEFAULT_PLAYER_SIZE);

  EXPECT_FALSE(sp.parseV7(""));
}

TEST_F(ServerParamTest, DashDirRate) {
  // Built-in defaults: both dash angles are 0, so every direction clamps to straight ahead.
  for (double dir : {-180.0, -90.0, 0.0, 45.0, 180.0}) {
    EXPECT_DOUBLE_EQ(sp.dashDirRate(dir), 1.0) << dir;
  }

  struct Case {
    double min_angle, max_angle, step, side, back, dir, rate;
  };
  const Case cases[] = {
      {-180, 180, 45, 0.4, 0.6, 20, 1.0},    // rounds to 0
      {-180, 180, 45, 0.4, 0.6, 90, 0.4},    // sideways
      {-180, 180, 45, 0.4, 0.6, 180, 0.6},   // straight back
      {-180, 180, 45, 0.4, 0.6, -135, 0.5},  // between side and back
      {-180, 180, 45, 0.4, 0.6, 22.5, 1.0},  // half a step rounds to the even multiple 0
      {-180, 180, 45, 0.4, 0.6, 67.5, 0.4},  // ... and to 90
      {-180, 180, 0, 0.4, 0.6, 45, 0.7},     // no step: no rounding
      {-180, 180, 0, 0.4, 0.6, -45, 0.7},
      {-90, 90, 0, 0.4, 0.6, 180, 0.4},      // clamped to the largest angle
      {-90, 90, 0, 0.4, 0.6, -170, 0.4},     // clamped to the smallest angle
      {-180, 180, 1, 0.0, 0.0, 90, 1.0e-5},  // never below 0.00001
      {-180, 180, 1, 1.5, 0.6, 45, 1.0},     // never above 1
  };
  for (const Case& c : cases) {
    std::ostringstream msg;
    msg << "(server_param (min_dash_angle " << c.min_angle << ")(max_dash_angle " << c.max_angle
        << ")(dash_angle_step " << c.step << ")(side_dash_rate " << c.side << ")(back_dash_rate "
        << c.back << "))";
    ASSERT_TRUE(sp.parse(msg.str().c_str(), 14.0));
    EXPECT_NEAR(sp.dashDirRate(c.dir), c.rate, 1.0e-12) << msg.str() << " dir " << c.dir;
  }
}

TEST_F(ServerParamTest, ToStrListsEveryValueSortedByName) {
  const std::string text = sp.toStr();
  EXPECT_EQ(text.rfind("(server_param (audio_cut_dist 50)(auto_mode false)(back_dash_rate 0.5)", 0),
            0u)
      << text.substr(0, 120);
  EXPECT_NE(text.find("(coach off)"), std::string::npos);
  EXPECT_NE(text.find("(landmark_file \"~/.rcssserver-landmark.xml\")"), std::string::npos);
  EXPECT_NE(text.find("(team_l_start \"\")"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "))");

  // The text reads back into the same values.
  ASSERT_TRUE(sp.parse(lumo_test::readDataLine("server_param_v14.txt").c_str(), 14.0));
  const std::string announced = sp.toStr();
  sp.setDefaultParam();
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(sp.parse(announced.c_str(), 14.0)); }), "");
  EXPECT_EQ(sp.toStr(), announced);
}

TEST_F(ServerParamTest, RecordIsBigEndianFixedPoint) {
  ASSERT_TRUE(
      sp.parse("(server_param (goal_width 14.02)(half_time 300)(synch_mode 1)"
               "(point_to_duration -2))",
               14.0));
  lumo::server_params_t rec{};
  sp.convertTo(rec);

  unsigned char bytes[4];
  std::memcpy(bytes, &rec.goal_width, 4);  // 14.02 * 65536 = 918814.72
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x0e);
  EXPECT_EQ(bytes[2], 0x05);
  EXPECT_EQ(bytes[3], 0x1f);
  EXPECT_EQ(ntohs(static_cast<std::uint16_t>(rec.half_time)), 300);
  EXPECT_EQ(ntohs(static_cast<std::uint16_t>(rec.synch_mode)), 1);
  EXPECT_EQ(static_cast<std::int16_t>(ntohs(static_cast<std::uint16_t>(rec.point_to_duration))),
            -2);
  EXPECT_EQ(static_cast<std::int32_t>(ntohl(static_cast<std::uint32_t>(rec.kickable_area))),
            71107);  // 1.085 * 65536 = 71106.56
}

// Every number and flag gets a value of its own, so a field that is dropped, or read into
// the wrong member, shows up after the trip through the record.
TEST_F(ServerParamTest, RecordRoundTripKeepsEveryCarriedValue) {
  const std::map<std::string, std::string> defaults = lumo_test::snapshot(sp.paramMap());
  lumo_test::setDistinctValues(sp.paramMap());
  const std::map<std::string, std::string> before = lumo_test::snapshot(sp.paramMap());

  lumo::server_params_t rec{};
  sp.convertTo(rec);
  sp.setDefaultParam();
  sp.convertFrom(rec);
  const std::map<std::string, std::string> after = lumo_test::snapshot(sp.paramMap());

  int carried = 0;
  for (const auto& [name, value] : after) {
    if (value == defaults.at(name)) {
      continue;  // not part of the record
    }
    ++carried;
    EXPECT_TRUE(lumo_test::sameWithinFixedStep(value, before.at(name)))
        << name << ": " << before.at(name) << " came back as " << value;
  }
  // The version 7 order without its ten unregistered values, and the 21 later fields.
  EXPECT_EQ(carried, 87 + 21);

  // The derived values are recomputed from what came back.
  EXPECT_DOUBLE_EQ(sp.kickableArea(), sp.kickableMargin() + sp.ballSize() + sp.playerSize());

  // The real values come back within the fixed-point step too.
  sp.setDefaultParam();
  ASSERT_TRUE(sp.parse(lumo_test::readDataLine("server_param_v14.txt").c_str(), 14.0));
  sp.convertTo(rec);
  sp.setDefaultParam();
  sp.convertFrom(rec);
  EXPECT_NEAR(sp.playerSpeedMax(), 1.05, 0.5 / 65536);
  EXPECT_NEAR(sp.tackleWidth(), 1.25, 0.5 / 65536);
  EXPECT_DOUBLE_EQ(sp.staminaMax(), 8000.0);
  EXPECT_EQ(sp.pointToDuration(), 20);
  EXPECT_TRUE(sp.synchMode());
  EXPECT_NEAR(sp.kickableArea(), 1.085, 1.5 / 65536);
}

}  // namespace
