/*
 * Feeds player_param messages to the process-wide PlayerParam and checks what its getters, error
 * output, text form and binary record then hold. parse() takes the protocol version with the
 * message: the tests send positional lists at version 7 and named groups from version 8 on. Values
 * stay in the shared instance between calls, so the loops over messages call setDefaultParam()
 * before each one. Snapshots of the parameter map let whole sets be compared without naming each
 * field.
 */
#include "lumo/params/player_param.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lumo/param/param_map.h"
#include "lumo/params/rcg_records.h"
#include "tests/support/output_capture.h"
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"

namespace {

using lumo::PlayerParam;

// The instance is shared by the whole process: every test starts and ends on the defaults.
class PlayerParamTest : public testing::Test {
 protected:
  void SetUp() override { lumo_test::resetParameters(); }
  void TearDown() override { lumo_test::resetParameters(); }

  PlayerParam& pp = PlayerParam::instance();
};

TEST_F(PlayerParamTest, DefaultsBeforeAnyMessage) {
  EXPECT_EQ(pp.playerTypes(), 7);
  EXPECT_EQ(pp.subsMax(), 3);
  EXPECT_EQ(pp.ptMax(), 3);
  EXPECT_TRUE(pp.allowMultDefaultType());
  EXPECT_DOUBLE_EQ(pp.playerDecayDeltaMax(), 0.2);
  EXPECT_DOUBLE_EQ(pp.newStaminaIncMaxDeltaFactor(), -10000.0);
  EXPECT_EQ(pp.randomSeed(), -1);
  EXPECT_DOUBLE_EQ(pp.catchableAreaLStretchMax(), 1.3);

  // A few positions stand for the whole registration order: 0, 3, 20 and the last, 28. A parameter
  // registered before one of them shifts it, so the count and the indices have to be changed
  // together.
  const std::vector<std::string> names = lumo_test::optionNames(pp.paramMap());
  ASSERT_EQ(names.size(), 29u);
  EXPECT_EQ(names.front(), "player_types");
  EXPECT_EQ(names[3], "allow_mult_default_type");
  EXPECT_EQ(names[20], "random_seed");
  EXPECT_EQ(names.back(), "catchable_area_l_stretch_max");
}

TEST_F(PlayerParamTest, AcceptsEveryNameOfTheRealNamedMessages) {
  for (const char* file : {"player_param_v8.txt", "player_param_v13.txt", "player_param_v14.txt"}) {
    pp.setDefaultParam();
    const std::string msg = lumo_test::readDataLine(file);
    // An unknown name is reported on stderr while parse() still returns true, so the captured text
    // must be empty as well; the return value alone would not show it.
    EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(pp.parse(msg.c_str(), 14.0)) << file; }), "")
        << file;
    EXPECT_EQ(pp.playerTypes(), 18) << file;
    EXPECT_EQ(pp.ptMax(), 1) << file;
  }

  // v14 names every registered parameter.
  EXPECT_FALSE(pp.allowMultDefaultType());
  // The loop resets only at the top of each pass, so the instance still holds the last file's
  // values here.
  EXPECT_EQ(pp.randomSeed(), 20240611);
  EXPECT_DOUBLE_EQ(pp.newDashPowerRateDeltaMin(), -0.0012);
  EXPECT_DOUBLE_EQ(pp.newStaminaIncMaxDeltaFactor(), -6000.0);
  EXPECT_DOUBLE_EQ(pp.kickableMarginDeltaMin(), -0.1);
  EXPECT_DOUBLE_EQ(pp.effortMinDeltaFactor(), -0.004);
  EXPECT_DOUBLE_EQ(pp.catchableAreaLStretchMin(), 1.0);
}

// A message that does not say whether several players may keep the default type (protocols
// below 12) means they may not, as the simulator's default has it.
TEST_F(PlayerParamTest, AMessageWithoutAllowMultDefaultTypeMeansNotAllowed) {
  const struct {
    const char* message;  // a data file, or a message
    double version;
    bool allowed;
  } cases[] = {
      {"player_param_v7.txt", 7.0, false},
      {"player_param_v8.txt", 8.0, false},
      {"player_param_v14.txt", 14.0, false},
      {"(player_param (allow_mult_default_type 1)(pt_max 2))", 14.0, true},
      {"(player_param (pt_max 2))", 8.0, false},
  };
  for (const auto& c : cases) {
    // Without this reset the flag cleared by one case would last into the next, and the check of
    // the built-in true would stop the test.
    pp.setDefaultParam();
    ASSERT_TRUE(pp.allowMultDefaultType());  // the built-in value before any message
    const std::string msg =
        c.message[0] == '(' ? std::string(c.message) : lumo_test::readDataLine(c.message);
    EXPECT_TRUE(pp.parse(msg.c_str(), c.version)) << c.message;
    EXPECT_EQ(pp.allowMultDefaultType(), c.allowed) << c.message;
  }
}

TEST_F(PlayerParamTest, PositionalMessageFillsNineteenValues) {
  // Clears the flag in the baseline, because a positional message leaves it false too; otherwise
  // it would count below as a value that the positions had changed.
  ASSERT_TRUE(pp.parse("(player_param (allow_mult_default_type 0))", 8.0));
  const std::map<std::string, std::string> defaults = lumo_test::snapshot(pp.paramMap());

  EXPECT_TRUE(pp.parse(lumo_test::readDataLine("player_param_v7.txt").c_str(), 7.0));
  const std::map<std::string, std::string> positional = lumo_test::snapshot(pp.paramMap());
  EXPECT_EQ(pp.playerTypes(), 18);
  EXPECT_EQ(pp.subsMax(), 3);
  EXPECT_EQ(pp.ptMax(), 1);
  EXPECT_DOUBLE_EQ(pp.playerDecayDeltaMin(), -0.1);
  EXPECT_DOUBLE_EQ(pp.kickRandDeltaFactor(), 1.0);
  EXPECT_DOUBLE_EQ(pp.extraStaminaDeltaMax(), 50.0);
  EXPECT_DOUBLE_EQ(pp.effortMinDeltaFactor(), -0.004);
  EXPECT_FALSE(pp.allowMultDefaultType());  // not part of this form
  EXPECT_EQ(pp.randomSeed(), -1);

  // The same server's named message at version 8 agrees on every value the positions set.
  pp.setDefaultParam();
  ASSERT_TRUE(pp.parse(lumo_test::readDataLine("player_param_v8.txt").c_str(), 8.0));
  const std::map<std::string, std::string> named = lumo_test::snapshot(pp.paramMap());
  // Counting guards the comparison: if the positional parse had set nothing, the loop would find
  // no difference and pass without comparing anything.
  int changed = 0;
  for (const auto& [name, value] : positional) {
    if (value != defaults.at(name)) {
      ++changed;
      EXPECT_EQ(value, named.at(name)) << name;
    }
  }
  EXPECT_GE(changed, 10);
}

TEST_F(PlayerParamTest, ShortPositionalMessageKeepsWhatItRead) {
  // The input ends after the fourth value. parse() returns false, yet the four values read stay
  // and the next field keeps its default.
  EXPECT_FALSE(pp.parse("(player_param 18 5 2 0.1)", 7.0));
  EXPECT_EQ(pp.playerTypes(), 18);
  EXPECT_EQ(pp.subsMax(), 5);
  EXPECT_EQ(pp.ptMax(), 2);
  EXPECT_DOUBLE_EQ(pp.playerSpeedMaxDeltaMin(), 0.1);
  EXPECT_DOUBLE_EQ(pp.playerSpeedMaxDeltaMax(), PlayerParam::DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX);

  pp.setDefaultParam();
  // Reading stops at the x, so the 2 after it is not taken for pt_max, although it is a valid
  // number.
  EXPECT_FALSE(pp.parseV7("(player_param 18 x 2)"));
  EXPECT_EQ(pp.playerTypes(), 18);
  EXPECT_EQ(pp.subsMax(), PlayerParam::DEFAULT_SUBS_MAX);
  EXPECT_EQ(pp.ptMax(), PlayerParam::DEFAULT_PT_MAX);
}

TEST_F(PlayerParamTest, NamedMessageWithUnknownNameAppliesTheRest) {
  const std::string err = lumo_test::stderrOf([&] {
    // The unknown group stands between two known ones, so subs_max shows that parsing goes on
    // after it.
    EXPECT_TRUE(pp.parse("(player_param (player_types 18)(red_card_rate 2)(subs_max 5))", 14.0));
  });
  EXPECT_NE(err.find("name=[red_card_rate] value=[2]"), std::string::npos) << err;
  EXPECT_EQ(pp.playerTypes(), 18);
  EXPECT_EQ(pp.subsMax(), 5);
}

// The counts size the coach's tables: one that does not fit the record's 16 bits would make
// it allocate without bound, so it is refused and the value before the message stays.
TEST_F(PlayerParamTest, CountsOutOfRangeAreRefused) {
  // The third message is positional, so its two good counts are stored before -1 is refused. In
  // the named ones the group after the refused count is still applied, which is why subs_max is 5
  // in all three cases.
  const struct {
    const char* msg;
    double version;
    const char* report;
  } cases[] = {
      {"(player_param (player_types 2147483647)(subs_max 5))", 14.0,
       "player_param: player_types out of range: 2147483647\n"},
      {"(player_param (pt_max 40000)(subs_max 5))", 14.0,
       "player_param: pt_max out of range: 40000\n"},
      {"(player_param 18 5 -1)", 7.0, "player_param: pt_max out of range: -1\n"},
  };
  for (const auto& c : cases) {
    pp.setDefaultParam();
    EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(pp.parse(c.msg, c.version)) << c.msg; }),
              c.report);
    EXPECT_EQ(pp.playerTypes(), c.version < 8.0 ? 18 : PlayerParam::DEFAULT_PLAYER_TYPES);
    EXPECT_EQ(pp.subsMax(), 5);
    EXPECT_EQ(pp.ptMax(), PlayerParam::DEFAULT_PT_MAX);
  }
  // Both ends of the accepted range pass without a report: 32767, the largest signed 16-bit
  // number, and 0.
  EXPECT_EQ(lumo_test::stderrOf([&] {
              EXPECT_TRUE(pp.parse("(player_param (player_types 32767)(pt_max 0))", 14.0));
            }),
            "");
  EXPECT_EQ(pp.playerTypes(), PlayerParam::MAX_COUNT);
}

TEST_F(PlayerParamTest, ToStrListsEveryValueSortedByName) {
  const std::string text = pp.toStr();
  // With a start of 0, rfind() can match only at the front, so the result 0 means that the text
  // begins with this prefix.
  EXPECT_EQ(text.rfind("(player_param (allow_mult_default_type true)"
                       "(catchable_area_l_stretch_max 1.3)(catchable_area_l_stretch_min 1)",
                       0),
            0u)
      << text;
  EXPECT_EQ(text.substr(text.size() - 13), "(subs_max 3))");

  ASSERT_TRUE(pp.parse(lumo_test::readDataLine("player_param_v14.txt").c_str(), 14.0));
  const std::string announced = pp.toStr();
  pp.setDefaultParam();
  EXPECT_TRUE(pp.parse(announced.c_str(), 14.0));
  EXPECT_EQ(pp.toStr(), announced);
}

TEST_F(PlayerParamTest, RecordRoundTripKeepsEveryValue) {
  // Every value differs from its default and from the others, so a field that is dropped,
  // or read into the wrong member, shows up after the trip.
  const std::map<std::string, std::string> defaults = lumo_test::snapshot(pp.paramMap());
  lumo_test::setDistinctValues(pp.paramMap());
  const std::map<std::string, std::string> before = lumo_test::snapshot(pp.paramMap());

  lumo::player_params_t rec{};
  pp.convertTo(rec);
  // Restoring the defaults between the two conversions makes a field that convertFrom() skips fall
  // back to its default, which the loop below detects.
  pp.setDefaultParam();
  pp.convertFrom(rec);
  const std::map<std::string, std::string> after = lumo_test::snapshot(pp.paramMap());
  for (const auto& [name, value] : after) {
    EXPECT_NE(before.at(name), defaults.at(name)) << name;
    EXPECT_TRUE(lumo_test::sameWithinFixedStep(value, before.at(name)))
        << name << ": " << before.at(name) << " came back as " << value;
  }

  // Layout: 16-bit counts, plain 32-bit seed, flag at the end.
  ASSERT_TRUE(
      pp.parse("(player_param (player_types 18)(random_seed 20240611)"
               "(allow_mult_default_type 0)(player_decay_delta_min -0.1))",
               14.0));
  pp.convertTo(rec);
  EXPECT_EQ(ntohs(static_cast<std::uint16_t>(rec.player_types)), 18);
  EXPECT_EQ(ntohl(static_cast<std::uint32_t>(rec.random_seed)), 20240611u);
  EXPECT_EQ(ntohs(static_cast<std::uint16_t>(rec.allow_mult_default_type)), 0);
  // ntohl() yields an unsigned number; without the cast back, -6554 would appear as 4294960742.
  // The value also shows rounding to the nearest step, since cutting off the fraction would give
  // -6553.
  EXPECT_EQ(
      static_cast<std::int32_t>(ntohl(static_cast<std::uint32_t>(rec.player_decay_delta_min))),
      -6554);  // -0.1 * 65536 = -6553.6
  pp.setDefaultParam();
  pp.convertFrom(rec);
  EXPECT_EQ(pp.randomSeed(), 20240611);
  EXPECT_FALSE(pp.allowMultDefaultType());
}

}  // namespace
