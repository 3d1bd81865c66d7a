#include "lumo/params/player_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/params/player_param.h"
#include "lumo/params/rcg_records.h"
#include "lumo/params/server_param.h"
#include "tests/support/output_capture.h"
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"

namespace {

using lumo::AngleDeg;
using lumo::PlayerParam;
using lumo::PlayerType;
using lumo::PlayerTypeSet;
using lumo::ServerParam;
using lumo::Vector2D;

// Every test starts and ends with the built-in parameter sets.
class PlayerTypeTest : public testing::Test {
 protected:
  // The parameter sets are process-wide, so values parsed by one test would otherwise reach the
  // default types of the next one.
  void SetUp() override { lumo_test::resetParameters(); }
  void TearDown() override { lumo_test::resetParameters(); }
};

TEST_F(PlayerTypeTest, DefaultTypeDerivesItsSpeedProfile) {
  const PlayerType type;
  EXPECT_EQ(type.id(), 0);
  EXPECT_DOUBLE_EQ(type.playerSpeedMax(), 1.2);
  EXPECT_DOUBLE_EQ(type.effortMax(), 1.0);
  EXPECT_DOUBLE_EQ(type.catchableAreaLStretch(), 1.0);
  EXPECT_DOUBLE_EQ(type.kickableArea(), 1.085);
  EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.0);
  EXPECT_DOUBLE_EQ(type.playerSpeedMax2(), 1.44);
  EXPECT_DOUBLE_EQ(type.realSpeedMax2(), 1.0);
  EXPECT_EQ(type.cyclesToReachMaxSpeed(), 6);

  const std::vector<double>& table = type.dashDistanceTable();
  ASSERT_EQ(table.size(), 50u);
  // Running sums of the speed: 0.6, then 0.6 * 0.4 + 0.6 = 0.84 for a total of 1.44, then 0.936
  // for 2.376.
  const double expected[] = {0.6, 1.44, 2.376, 3.3504, 4.34016};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(table[i], expected[i], 1e-9) << "entry " << i;
  }
  // Against 50 cycles at full speed the start loses 0.4 + 0.16 + 0.064 and so on, which adds up to
  // 0.4 / 0.6 = 2/3.
  EXPECT_NEAR(table.back(), 50.0 - 2.0 / 3.0, 1e-9);
}

TEST_F(PlayerTypeTest, DashTableStopsWhenTheSimulatedStaminaRunsOut) {
  // Recovery always refills some stamina, so only a used-up capacity lets it run out: with no
  // capacity at all, 100 per dash empties 4000 in 40 dashes.
  ASSERT_TRUE(ServerParam::instance().parse("(server_param (stamina_capacity 0))", 14));
  const PlayerType type;
  EXPECT_EQ(type.dashDistanceTable().size(), 40u);
  EXPECT_EQ(type.cyclesToReachMaxSpeed(), 6);
  // The table ends at about 40 - 2/3 = 39.33. The remaining 5.67 at speed 1.0 round up to 6 more
  // cycles.
  EXPECT_EQ(type.cyclesToReachDistance(45.0), 40 + 6);
}

// The first dash gives 0.8; the second would give 0.32 + 0.8 = 1.12 and is held at 1.0. The top
// speed is limited in the same way, as 0.8 / 0.6 = 1.33 is above what the type allows.
TEST_F(PlayerTypeTest, DashTableHoldsTheSpeedAtTheTypesLimit) {
  // Acceleration 0.8 per dash would exceed player_speed_max 1.0 from the second dash on.
  const PlayerType type("(player_type (id 1)(player_speed_max 1.0)(dash_power_rate 0.008))", 14);
  EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.0);
  const std::vector<double>& table = type.dashDistanceTable();
  ASSERT_GE(table.size(), 3u);
  EXPECT_NEAR(table[0], 0.8, 1e-12);
  EXPECT_NEAR(table[1] - table[0], 1.0, 1e-12);
  EXPECT_NEAR(table[2] - table[1], 1.0, 1e-12);
  EXPECT_EQ(type.cyclesToReachMaxSpeed(), 2);
}

TEST_F(PlayerTypeTest, CyclesToReachDistanceUsesTheTableThenTheTopSpeed) {
  const PlayerType type;
  struct Case {
    double dist;
    int cycles;
  };
  // Distances up to 0.001 and negative ones cost nothing, and the same margin applies to table
  // entries: 0.6009 still counts as the first entry, 0.602 does not. Past the table's end of 49.33
  // the rest is run at 1.0 and rounded up: 60 leaves 10.67, so 50 + 11 = 61, and 49.4 leaves 0.07,
  // so 51.
  const Case cases[] = {
      {0.0005, 0}, {0.001, 0}, {-5, 0},    {0.6, 1}, {0.6009, 1}, {0.602, 2},
      {3.0, 4},    {49.0, 50}, {48.3, 49}, {60, 61}, {49.4, 51},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(type.cyclesToReachDistance(c.dist), c.cycles) << "dist " << c.dist;
  }
}

TEST_F(PlayerTypeTest, DashHelpersOfTheDefaultType) {
  const PlayerType type;
  EXPECT_EQ(type.cyclesToReachMaxSpeed(100), 6);
  EXPECT_EQ(type.cyclesToReachMaxSpeed(-100), 6);
  // Keeping 1.2 means replacing the 0.72 lost per cycle, and 0.72 / 0.006 = 120 is cut to the
  // largest dash of 100. The argument scales the effect of a dash, so 2.0 halves the need to 60.
  EXPECT_DOUBLE_EQ(type.getDashPowerToKeepMaxSpeed(1.0), 100.0);  // the formula gives 120
  EXPECT_DOUBLE_EQ(type.getDashPowerToKeepMaxSpeed(2.0), 60.0);
  EXPECT_DOUBLE_EQ(type.dashRate(100, 0), 0.6);
  EXPECT_DOUBLE_EQ(type.dashRate(50, 90), 0.3);  // every direction counts fully by default

  // Ball radius plus player radius, the distance at which the two touch and a kick has its full
  // effect.
  const double touching = 0.085 + 0.3;
  EXPECT_DOUBLE_EQ(type.kickRate(touching, 0), 0.027);
  // Distance and direction each take away up to a quarter. At the edge of the margin and straight
  // behind, both apply in full and half is left; at 90 degrees to the side, half of one quarter
  // goes, leaving 0.875. The sign of the direction does not matter.
  EXPECT_DOUBLE_EQ(type.kickRate(touching + 0.7, 180), 0.027 * 0.5);
  EXPECT_DOUBLE_EQ(type.kickRate(touching, -90), 0.027 * 0.875);
}

TEST_F(PlayerTypeTest, MaxDashCyclesSavingRecovery) {
  const PlayerType type;
  struct Case {
    double power;
    double stamina;
    double recovery;
    int cycles;
  };
  // The stamina that may be spent is divided by the net loss per dash and rounded down: 2699 / 55
  // = 49.07 gives 49. With 1300 the amount is 1300 - 1200 - 1 - 100 = -1, which must give 0 and
  // not a negative count. Recovery scales the 45 regained per cycle, so 0.5 raises the loss to
  // 77.5.
  const Case cases[] = {
      {100, 4000, 1.0, 49},  // (4000 - 1200 - 1 - 100) / (100 - 45)
      {-50, 4000, 1.0, 49},  // a backward dash costs twice
      {100, 4000, 0.5, 34},  // 2699 / 77.5
      {100, 1300, 1.0, 0},
      {100, 1250, 1.0, 0},  // nothing to spend
      // Recovering at least the dash's cost never wears the stamina down.
      {45, 4000, 1.0, PlayerType::UNLIMITED_CYCLES},
      {30, 4000, 1.0, PlayerType::UNLIMITED_CYCLES},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(type.getMaxDashCyclesSavingRecovery(c.power, c.stamina, c.recovery), c.cycles)
        << "power " << c.power << " stamina " << c.stamina << " recovery " << c.recovery;
  }
}

TEST_F(PlayerTypeTest, CatchDistancesFollowTheStretch) {
  const PlayerType plain;
  // The catch area reaches 2.0 ahead and 0.5 to the side, so its far corner is at sqrt(4 + 0.25).
  EXPECT_DOUBLE_EQ(plain.reliableCatchableDist(), std::sqrt(4.25));
  EXPECT_DOUBLE_EQ(plain.maxCatchableDist(), std::sqrt(4.25));
  // Without stretch the rim is reached with the full probability.
  EXPECT_DOUBLE_EQ(plain.getCatchProbability(std::sqrt(4.25)), 1.0);
  // 2.1 lies just outside the corner at 2.06; the probability falls from 1 to 0 there without a
  // slope.
  EXPECT_DOUBLE_EQ(plain.getCatchProbability(2.1), 0.0);

  const PlayerType stretched("(player_type (id 4)(catchable_area_l_stretch 1.3))", 14);
  // The stretch moves both ends by the same amount: 2.0 * 1.3 = 2.6 is the longest reach, and the
  // certain reach shrinks by the same 0.6 to 1.4. The squares 6.76 and 1.96 come from these two
  // lengths.
  EXPECT_DOUBLE_EQ(stretched.reliableCatchableDist(), std::sqrt(1.96 + 0.25));
  EXPECT_DOUBLE_EQ(stretched.maxCatchableDist(), std::sqrt(6.76 + 0.25));

  struct Case {
    double dist;
    double probability;
  };
  // Between the lengths 1.4 and 2.6 the probability falls in a straight line: at length 2.0 it is
  // (2.6 - 2.0) / 1.2 = 0.5.
  const Case cases[] = {
      {0.5, 1.0},
      {std::sqrt(1.96 + 0.25), 1.0},
      {std::sqrt(4.0 + 0.25), 0.5},  // halfway along the stretched length
      {std::sqrt(6.76 + 0.25), 0.0},
      {3.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(stretched.getCatchProbability(c.dist), c.probability, 1e-12) << c.dist;
  }

  // The inverse of the table above: a wanted probability p gives the length 2.6 - 1.2 * p, so 0.5
  // leads back to 2.0.
  EXPECT_NEAR(stretched.reliableCatchableDist(1.0), std::sqrt(2.21), 1e-12);
  EXPECT_NEAR(stretched.reliableCatchableDist(0.5), std::sqrt(4.25), 1e-12);
  EXPECT_NEAR(stretched.reliableCatchableDist(0.0), std::sqrt(7.01), 1e-12);
}

TEST_F(PlayerTypeTest, CatchQueriesReportOutOfRangeInputs) {
  const PlayerType type("(player_type (id 4)(catchable_area_l_stretch 1.3))", 14);
  // A wrong argument is reported but still answered as if it were the nearest valid one: 1.5 as 1,
  // -0.5 as 0, and a negative distance as being at the player.
  EXPECT_EQ(lumo_test::stderrOf([&] {
              EXPECT_DOUBLE_EQ(type.reliableCatchableDist(1.5), type.reliableCatchableDist());
              EXPECT_DOUBLE_EQ(type.reliableCatchableDist(-0.5), type.maxCatchableDist());
              EXPECT_DOUBLE_EQ(type.getCatchProbability(-1), 1.0);
            }),
            "internal error at PlayerType::reliableCatchableDist(): probability 1.5 too big\n"
            "internal error at PlayerType::reliableCatchableDist(): probability -0.5 too small\n"
            "internal error at PlayerType::getCatchProbability(dist): negative distance -1\n");

  // Below a certain catch the reliable distance is 0 and the probabilities scale.
  ASSERT_TRUE(ServerParam::instance().parse("(server_param (catch_probability 0.8))", 14));
  const PlayerType uncertain("(player_type (id 4)(catchable_area_l_stretch 1.3))", 14);
  EXPECT_DOUBLE_EQ(uncertain.reliableCatchableDist(), 0.0);
  // With 0.8 as the best the server grants, no distance gives 0.9, nor the certainty that the call
  // without an argument asks for. Both answer 0 silently, as these are valid questions.
  EXPECT_DOUBLE_EQ(uncertain.reliableCatchableDist(0.9), 0.0);  // more than the server gives
  // Halfway along the stretched length the chance is 0.8 * 0.5 = 0.4, and both directions of the
  // query must agree on it.
  EXPECT_NEAR(uncertain.reliableCatchableDist(0.4), std::sqrt(4.25), 1e-12);
  EXPECT_NEAR(uncertain.getCatchProbability(std::sqrt(4.25)), 0.4, 1e-12);
}

// The acceleration is shortened along its own direction until the resulting speed is exactly the
// limit, and true reports that this was needed. In the first case 1.0 + 0.5 = 1.5 is too fast, so
// 0.2 remains. In the second, at right angles, sqrt(1.44 - 1) = 0.663 remains.
TEST_F(PlayerTypeTest, NormalizeAccelShortensToTheSpeedLimit) {
  const PlayerType type;  // player_speed_max 1.2
  struct Case {
    Vector2D velocity;
    double dir;
    double mag;
  };
  const Case cases[] = {
      {Vector2D(1.0, 0.0), 0.0, 0.5},    {Vector2D(0.0, 1.0), 0.0, 1.0},
      {Vector2D(1.0, 0.0), 90.0, 1.0},   {Vector2D(-0.5, 0.3), -150.0, 2.0},
      {Vector2D(0.2, -0.4), 200.0, 3.0},
  };
  for (const Case& c : cases) {
    double mag = c.mag;
    ASSERT_TRUE(type.normalizeAccel(c.velocity, AngleDeg(c.dir), &mag)) << c.dir;
    EXPECT_LT(mag, c.mag) << c.dir;
    const Vector2D next = c.velocity + Vector2D::fromPolar(mag, AngleDeg(c.dir));
    EXPECT_NEAR(next.length(), 1.2, 1e-9) << c.dir;

    // The overload taking a vector must shorten to the same length as the one taking direction and
    // magnitude.
    Vector2D accel = Vector2D::fromPolar(c.mag, AngleDeg(c.dir));
    ASSERT_TRUE(type.normalizeAccel(c.velocity, &accel)) << c.dir;
    EXPECT_NEAR(accel.length(), mag, 1e-9) << c.dir;
    EXPECT_NEAR((c.velocity + accel).length(), 1.2, 1e-9) << c.dir;
  }

  double mag = 0.5;
  // 0.5 + 0.5 = 1.0 is within 1.2, so the answer is false and the value passed in must stay
  // untouched.
  EXPECT_FALSE(type.normalizeAccel(Vector2D(0.5, 0.0), AngleDeg(0.0), &mag));
  EXPECT_DOUBLE_EQ(mag, 0.5);
  Vector2D accel(0.3, 0.4);
  EXPECT_FALSE(type.normalizeAccel(Vector2D(0.5, 0.0), &accel));
  EXPECT_DOUBLE_EQ(accel.x, 0.3);

  // A zero acceleration cannot be scaled; already too fast still says so.
  Vector2D zero(0.0, 0.0);
  EXPECT_TRUE(type.normalizeAccel(Vector2D(1.3, 0.0), &zero));
  EXPECT_DOUBLE_EQ(zero.x, 0.0);
  EXPECT_DOUBLE_EQ(zero.y, 0.0);
}

TEST_F(PlayerTypeTest, NamedMessageSetsTheFieldsItNames) {
  // The capture proves that a complete message is read without a complaint, and it ends before the
  // checks so that it covers only the constructor.
  lumo_test::OutputCapture capture;
  const PlayerType type(
      "(player_type (id 7)(player_speed_max 1.05)(stamina_inc_max 43.5766)(player_decay "
      "0.397166)(inertia_moment 4.92915)(dash_power_rate 0.00623724)(player_size 0.3)"
      "(kickable_margin 0.794649)(kick_rand 0.194649)(extra_stamina 97.119)(effort_max "
      "0.811524)(effort_min 0.411524)(kick_power_rate 0.027)(foul_detect_probability 0.5)"
      "(catchable_area_l_stretch 1.19))",
      14);
  capture.stop();
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(type.id(), 7);
  EXPECT_DOUBLE_EQ(type.playerSpeedMax(), 1.05);
  EXPECT_DOUBLE_EQ(type.staminaIncMax(), 43.5766);
  EXPECT_DOUBLE_EQ(type.playerDecay(), 0.397166);
  EXPECT_DOUBLE_EQ(type.inertiaMoment(), 4.92915);
  EXPECT_DOUBLE_EQ(type.dashPowerRate(), 0.00623724);
  EXPECT_DOUBLE_EQ(type.playerSize(), 0.3);
  EXPECT_DOUBLE_EQ(type.kickableMargin(), 0.794649);
  EXPECT_DOUBLE_EQ(type.kickRand(), 0.194649);
  EXPECT_DOUBLE_EQ(type.extraStamina(), 97.119);
  EXPECT_DOUBLE_EQ(type.effortMax(), 0.811524);
  EXPECT_DOUBLE_EQ(type.effortMin(), 0.411524);
  EXPECT_DOUBLE_EQ(type.kickPowerRate(), 0.027);
  EXPECT_DOUBLE_EQ(type.foulDetectProbability(), 0.5);
  EXPECT_DOUBLE_EQ(type.catchableAreaLStretch(), 1.19);
  // Derived after the message is applied, so it must use the new size and margin and not the
  // defaults.
  EXPECT_DOUBLE_EQ(type.kickableArea(), 0.3 + 0.794649 + 0.085);

  // White space around every token, and a message cut after the last group.
  const PlayerType spaced(" ( player_type ( id  2 ) ( player_decay 0.5 )( kick_rand 1e-1 ) ", 8);
  EXPECT_EQ(spaced.id(), 2);
  EXPECT_DOUBLE_EQ(spaced.playerDecay(), 0.5);
  EXPECT_DOUBLE_EQ(spaced.kickRand(), 0.1);
  EXPECT_DOUBLE_EQ(spaced.playerSpeedMax(), 1.2);  // not named: the default type's value
}

TEST_F(PlayerTypeTest, MalformedNamedMessagesKeepWhatWasReadBefore) {
  const std::string long_name(40, 'x');
  struct Case {
    std::string msg;
    int id;
    double decay;  // player_decay afterwards
    std::string error;
  };
  // The id has to come first and must not be negative; otherwise nothing is read and the id is -1.
  // Later errors keep the groups read so far. After an unknown name the report shows the text
  // behind that group, while a group that cannot be read is shown itself. The rows with an id
  // place kick_rand at or behind the fault, so that its default of 0 shows where reading stopped.
  const Case cases[] = {
      {"(player_type (id -1)(player_decay 0.5))", -1, 0.4,
       "PlayerType id read error. (player_type (id -1)(player_decay 0.5))\n"},
      {"(player_types (id 1)(player_decay 0.5))", -1, 0.4,
       "PlayerType id read error. (player_types (id 1)(player_decay 0.5))\n"},
      {"(player_type (id)(player_decay 0.5))", -1, 0.4,
       "PlayerType id read error. (player_type (id)(player_decay 0.5))\n"},
      {"", -1, 0.4, "PlayerType id read error. \n"},
      {"(player_type (id 3)(player_decay 0.5)(player_weight 60)(kick_rand 0.3))", 3, 0.5,
       "player_type: param name error (kick_rand 0.3))\n"},
      {"(player_type (id 3)(player_decay 0.5)(kick_rand abc)(player_size 1))", 3, 0.5,
       "PlayerType parameter read error: (kick_rand abc)(player_size 1))\n"},
      {"(player_type (id 3)(player_decay 0.5)(kick_rand 0.3", 3, 0.5,
       "PlayerType parameter read error: (kick_rand 0.3\n"},
      {"(player_type (id 3)(player_decay 0.5)(" + long_name + " 1))", 3, 0.5,
       "PlayerType parameter read error: (" + long_name + " 1))\n"},
  };
  for (const Case& c : cases) {
    lumo_test::OutputCapture capture;
    const PlayerType type(c.msg.c_str(), 14);
    capture.stop();
    EXPECT_EQ(capture.err(), c.error) << c.msg;
    EXPECT_EQ(type.id(), c.id) << c.msg;
    EXPECT_DOUBLE_EQ(type.playerDecay(), c.decay) << c.msg;
    EXPECT_DOUBLE_EQ(type.kickRand(), 0.0) << c.msg;  // never reached
    // Even after a failed read the derived values are computed, so a broken type can still be
    // queried.
    EXPECT_EQ(type.dashDistanceTable().empty(), false) << c.msg;
  }

  // A name of 39 characters is still read (and then unknown).
  const std::string name39(39, 'y');
  EXPECT_EQ(lumo_test::stderrOf([&] {
              PlayerType(("(player_type (id 3)(" + name39 + " 1)(kick_rand 0.3))").c_str(), 14);
            }),
            "player_type: param name error (kick_rand 0.3))\n");
}

TEST_F(PlayerTypeTest, PositionalMessageFillsElevenValues) {
  // Version 7 sends bare numbers, so the position alone gives the meaning: the id, then eleven
  // values in the order checked below.
  const PlayerType type(
      "(player_type 5 1.05 47.2158 0.49911 7.47774 0.0056307 0.3 0.734699 0.134699 85.2788 "
      "0.858885 0.458885)",
      7);
  EXPECT_EQ(type.id(), 5);
  EXPECT_DOUBLE_EQ(type.playerSpeedMax(), 1.05);
  EXPECT_DOUBLE_EQ(type.staminaIncMax(), 47.2158);
  EXPECT_DOUBLE_EQ(type.playerDecay(), 0.49911);
  EXPECT_DOUBLE_EQ(type.inertiaMoment(), 7.47774);
  EXPECT_DOUBLE_EQ(type.dashPowerRate(), 0.0056307);
  EXPECT_DOUBLE_EQ(type.playerSize(), 0.3);
  EXPECT_DOUBLE_EQ(type.kickableMargin(), 0.734699);
  EXPECT_DOUBLE_EQ(type.kickRand(), 0.134699);
  EXPECT_DOUBLE_EQ(type.extraStamina(), 85.2788);
  EXPECT_DOUBLE_EQ(type.effortMax(), 0.858885);
  EXPECT_DOUBLE_EQ(type.effortMin(), 0.458885);
  EXPECT_DOUBLE_EQ(type.kickPowerRate(), 0.027);  // not in this form

  // A short message keeps what it holds, silently.
  lumo_test::OutputCapture capture;
  // Reading ends at the x, where player_decay should be. The 9 after it must not slip into the
  // next field, so decay and inertia_moment keep their defaults.
  const PlayerType short_type("(player_type 6 1.1 40 x 9)", 7);
  capture.stop();
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(short_type.id(), 6);
  EXPECT_DOUBLE_EQ(short_type.playerSpeedMax(), 1.1);
  EXPECT_DOUBLE_EQ(short_type.staminaIncMax(), 40);
  EXPECT_DOUBLE_EQ(short_type.playerDecay(), 0.4);
  EXPECT_DOUBLE_EQ(short_type.inertiaMoment(), 5.0);

  // Without a readable id nothing after it is used: the speed stays 1.2 although 1.1 is in the
  // text.
  const PlayerType no_id("(player_type x 1.1)", 7);
  EXPECT_EQ(no_id.id(), -1);
  EXPECT_DOUBLE_EQ(no_id.playerSpeedMax(), 1.2);
}

TEST_F(PlayerTypeTest, TextFormsOfAType) {
  const PlayerType type(
      "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay "
      "0.4)(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin "
      "0.7)(kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6)(kick_power_rate "
      "0.027)(foul_detect_probability 0.5)(catchable_area_l_stretch 1))",
      14);
  // The message form carries all the values and must reproduce the input exactly, so that it can
  // be read back in.
  EXPECT_EQ(type.toStr(),
            "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay "
            "0.4)(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin "
            "0.7)(kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6)(kick_power_rate "
            "0.027)(foul_detect_probability 0.5)(catchable_area_l_stretch 1))");

  std::ostringstream os;
  // The printed form is for people and leaves out the last three values. The double blank after
  // stamina_inc_max is part of the expected text.
  type.print(os);
  EXPECT_EQ(os.str(),
            "player_type id : 0\n"
            "  player_speed_max : 1.05\n"
            "  stamina_inc_max :  45\n"
            "  player_decay : 0.4\n"
            "  inertia_moment : 5\n"
            "  dash_power_rate : 0.006\n"
            "  player_size : 0.3\n"
            "  kickable_margin : 0.7\n"
            "  kick_rand : 0.1\n"
            "  extra_stamina : 50\n"
            "  effort_max : 1\n"
            "  effort_min : 0.6\n");
}

// The record stores the numbers as fixed-point integers, so a round trip may shift a value by up
// to one step. For example, dash_power_rate is 0.00633694 * 65536 = 415.3, and only a whole number
// can be stored.
TEST_F(PlayerTypeTest, GameLogRecordRoundTripWithinTheFixedPointStep) {
  const PlayerType type(
      "(player_type (id 17)(player_speed_max 1.05)(stamina_inc_max 42.9783)(player_decay "
      "0.385642)(inertia_moment 4.64104)(dash_power_rate 0.00633694)(player_size 0.3)"
      "(kickable_margin 0.663341)(kick_rand 0.0633408)(extra_stamina 59.6915)(effort_max "
      "0.961234)(effort_min 0.561234)(kick_power_rate 0.0265)(foul_detect_probability 0.55)"
      "(catchable_area_l_stretch 1.234))",
      14);
  lumo::player_type_t record{};
  type.convertTo(record);

  // Network byte order: the id's high byte comes first.
  const unsigned char* id_bytes = reinterpret_cast<const unsigned char*>(&record.id);
  EXPECT_EQ(id_bytes[0], 0);
  EXPECT_EQ(id_bytes[1], 17);

  const PlayerType back(record);
  const double step = 1.0 / 65536.0;
  EXPECT_EQ(back.id(), 17);
  EXPECT_NEAR(back.playerSpeedMax(), type.playerSpeedMax(), step);
  EXPECT_NEAR(back.staminaIncMax(), type.staminaIncMax(), step);
  EXPECT_NEAR(back.playerDecay(), type.playerDecay(), step);
  EXPECT_NEAR(back.inertiaMoment(), type.inertiaMoment(), step);
  EXPECT_NEAR(back.dashPowerRate(), type.dashPowerRate(), step);
  EXPECT_NEAR(back.playerSize(), type.playerSize(), step);
  EXPECT_NEAR(back.kickableMargin(), type.kickableMargin(), step);
  EXPECT_NEAR(back.kickRand(), type.kickRand(), step);
  EXPECT_NEAR(back.extraStamina(), type.extraStamina(), step);
  EXPECT_NEAR(back.effortMax(), type.effortMax(), step);
  EXPECT_NEAR(back.effortMin(), type.effortMin(), step);
  EXPECT_NEAR(back.kickPowerRate(), type.kickPowerRate(), step);
  EXPECT_NEAR(back.foulDetectProbability(), type.foulDetectProbability(), step);
  EXPECT_NEAR(back.catchableAreaLStretch(), type.catchableAreaLStretch(), step);
  // The tolerance is wider because the top speed multiplies the error of dash_power_rate by the
  // dash power of 100 and divides by 1 - 0.3856.
  EXPECT_NEAR(back.realSpeedMax(), type.realSpeedMax(), 1e-3);

  // Records of older logs leave the three newer fields zero: the default type's values stay.
  record.kick_power_rate = 0;
  record.foul_detect_probability = 0;
  record.catchable_area_l_stretch = 0;
  const PlayerType old(record);
  EXPECT_DOUBLE_EQ(old.kickPowerRate(), 0.027);
  EXPECT_DOUBLE_EQ(old.foulDetectProbability(), 0.5);
  EXPECT_DOUBLE_EQ(old.catchableAreaLStretch(), 1.0);
  EXPECT_NEAR(old.extraStamina(), type.extraStamina(), step);
}

// A type built without a message takes its values from the server parameters as they are now, not
// from constants. The new limit of 1.05 does not lower the top speed, because 0.6 / 0.6 = 1.0 is
// still below it.
TEST_F(PlayerTypeTest, DefaultTypeFollowsTheServerParameters) {
  ASSERT_TRUE(ServerParam::instance().parse(
      "(server_param (player_speed_max 1.05)(stamina_inc_max 45)(inertia_moment 5)"
      "(kick_rand 0.1)(extra_stamina 50)(max_dash_power 100))",
      14));
  const PlayerType type;
  EXPECT_DOUBLE_EQ(type.playerSpeedMax(), 1.05);
  EXPECT_DOUBLE_EQ(type.kickRand(), 0.1);
  EXPECT_DOUBLE_EQ(type.extraStamina(), 50);
  EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.0);
}

// The set -------------------------------------------------------------------------------------

std::string typeMessage(int id, double dash_power_rate, double decay = 0.4) {
  std::ostringstream os;
  os << "(player_type (id " << id << ")(player_speed_max 1.2)(dash_power_rate " << dash_power_rate
     << ")(player_decay " << decay << "))";
  return os.str();
}

TEST_F(PlayerTypeTest, SetAnswersTheDummyForUnknownAndNullForBadIds) {
  PlayerTypeSet set;
  set.resetDefaultType();
  ASSERT_NE(set.get(-1), nullptr);
  // The id -1 stands for a player whose type is not known. In a fresh set it is answered with the
  // default type, 0.
  EXPECT_EQ(set.get(-1)->id(), 0);
  ASSERT_NE(set.get(0), nullptr);
  EXPECT_DOUBLE_EQ(set.get(0)->realSpeedMax(), 1.0);

  // Only -1 has the special meaning. Other ids that are not in the set give null and a report, so
  // callers have to check the result.
  EXPECT_EQ(lumo_test::stderrOf([&] {
              EXPECT_EQ(set.get(5), nullptr);
              EXPECT_EQ(set.get(-2), nullptr);
            }),
            "PlayerTypeSet: get : player type id error 5\n"
            "PlayerTypeSet: get : player type id error -2\n");

  // The process-wide set starts the same way.
  EXPECT_NE(PlayerTypeSet::instance().get(-1), nullptr);
  EXPECT_EQ(&PlayerTypeSet::instance(), &PlayerTypeSet::instance());
}

TEST_F(PlayerTypeTest, SetPicksTheFastestTypeOnceFullAndRefusesMore) {
  ASSERT_TRUE(PlayerParam::instance().parse("(player_param (player_types 18))", 14));
  PlayerTypeSet set;
  set.resetDefaultType();

  // Types 1..17: type 9 reaches 1.2 (accel 0.72 / 0.6), the others are slower.
  for (int id = 1; id <= 16; ++id) {
    set.insert(PlayerType(typeMessage(id, id == 9 ? 0.0072 : 0.005).c_str(), 14));
    EXPECT_EQ(set.get(-1)->id(), 0) << "after id " << id;
  }
  // A second type with id 3 does not replace the first.
  set.insert(PlayerType(typeMessage(3, 0.008).c_str(), 14));
  EXPECT_DOUBLE_EQ(set.get(3)->dashPowerRate(), 0.005);
  EXPECT_EQ(set.playerTypeMap().size(), 17u);

  // The eighteenth type triggers the choice. Type 9 wins with 1.2 against 1.0 for the default type
  // and 0.5 / 0.6 = 0.83 for the rest.
  set.insert(PlayerType(typeMessage(17, 0.005).c_str(), 14));
  EXPECT_EQ(set.playerTypeMap().size(), 18u);
  EXPECT_EQ(set.get(-1)->id(), 9);
  EXPECT_DOUBLE_EQ(set.get(-1)->realSpeedMax(), 1.2);

  // The refused type would be faster per dash than type 9. Neither the size nor the choice already
  // made may change.
  EXPECT_EQ(
      lumo_test::stderrOf([&] { set.insert(PlayerType(typeMessage(18, 0.009).c_str(), 14)); }),
      "# of player type over flow\n");
  EXPECT_EQ(set.playerTypeMap().size(), 18u);
  EXPECT_EQ(set.get(-1)->id(), 9);
}

TEST_F(PlayerTypeTest, DummyPrefersFewerCyclesAmongNearlyEqualSpeeds) {
  ASSERT_TRUE(PlayerParam::instance().parse("(player_param (player_types 3))", 14));
  PlayerTypeSet set;
  set.resetDefaultType();  // real speed 1.0 after 6 dashes
  // Type 1: real speed 1.0 with less decay (reached sooner); type 2: 0.995, more slowly.
  set.insert(PlayerType(typeMessage(1, 0.007, 0.3).c_str(), 14));
  set.insert(PlayerType(typeMessage(2, 0.00597, 0.4).c_str(), 14));
  const PlayerType* dummy = set.get(-1);
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->id(), 1);
  EXPECT_LT(dummy->cyclesToReachMaxSpeed(), 6);
}

TEST_F(PlayerTypeTest, SetPrintListsEveryTypeInIdOrder) {
  PlayerTypeSet set;
  set.resetDefaultType();
  set.insert(PlayerType(typeMessage(2, 0.005).c_str(), 14));
  std::ostringstream os;
  set.print(os);
  const std::string text = os.str();
  EXPECT_EQ(text.rfind("All Player Types: \nplayer_type id : 0\n", 0), 0u) << text;
  EXPECT_NE(text.find("player_type id : 2\n"), std::string::npos) << text;
}

// Real messages ---------------------------------------------------------------------------------

TEST_F(PlayerTypeTest, RealPlayerTypesOfEveryProtocolVersion) {
  struct Case {
    const char* file;
    double version;
  };
  const Case cases[] = {
      {"param_messages_v7.txt", 7},
      {"param_messages_v8.txt", 8},
      {"param_messages_v13.txt", 13},
      {"param_messages_v14.txt", 14},
  };
  for (const Case& c : cases) {
    // Parameters from the previous file would remain wherever the next file does not name them, so
    // each file starts from the built-in values.
    lumo_test::resetParameters();
    const std::vector<std::string> lines = lumo_test::readDataLines(c.file);
    ASSERT_EQ(lines.size(), 20u) << c.file;

    lumo_test::stderrOf([&] {
      ServerParam::instance().parse(lines[0].c_str(), c.version);
      PlayerParam::instance().parse(lines[1].c_str(), c.version);
    });  // names unknown to the registry are reported
    ASSERT_EQ(PlayerParam::instance().playerTypes(), 18) << c.file;
    PlayerTypeSet set;
    // Must follow the parsing, since the default type is built from the server parameters just
    // read.
    set.resetDefaultType();
    lumo_test::OutputCapture capture;
    double fastest = 0.0;
    // The loop includes id 0, which the set already holds. That insert is ignored, so the size
    // ends at 18 and the set keeps its own type 0 for the comparison below.
    for (int id = 0; id < 18; ++id) {
      const PlayerType type(lines[2 + id].c_str(), c.version);
      EXPECT_EQ(type.id(), id) << c.file;
      EXPECT_DOUBLE_EQ(type.playerSpeedMax(), 1.05) << c.file << " type " << id;
      EXPECT_GT(type.realSpeedMax(), 0.7) << c.file << " type " << id;
      EXPECT_LE(type.realSpeedMax(), type.playerSpeedMax()) << c.file << " type " << id;
      EXPECT_GE(type.cyclesToReachMaxSpeed(), 1) << c.file << " type " << id;
      EXPECT_LE(type.cyclesToReachMaxSpeed(), 50) << c.file << " type " << id;
      EXPECT_EQ(type.dashDistanceTable().size(), 50u) << c.file << " type " << id;
      EXPECT_GT(type.kickableArea(), 0.9) << c.file << " type " << id;
      EXPECT_LT(type.kickableArea(), 1.3) << c.file << " type " << id;
      EXPECT_GE(type.maxCatchableDist(), type.reliableCatchableDist()) << c.file;
      // Entry 9 is the distance covered in ten dashes, so asking for it must give ten back: table
      // and query agree on where counting starts.
      EXPECT_EQ(type.cyclesToReachDistance(type.dashDistanceTable()[9]), 10) << c.file;
      // Every message of the named form at version 14 is written back identically.
      if (c.version >= 14) {
        EXPECT_EQ(type.toStr(), lines[2 + id]) << c.file;
      }
      fastest = std::max(fastest, type.realSpeedMax());
      set.insert(type);
    }
    capture.stop();
    // Covers both the constructors and the inserts: no read error, and no report of an overfull
    // set.
    EXPECT_EQ(capture.err(), "") << c.file;

    EXPECT_EQ(set.playerTypeMap().size(), 18u) << c.file;
    // Compares speeds and not ids, so it does not matter which of several equally fast types was
    // chosen.
    EXPECT_DOUBLE_EQ(set.get(-1)->realSpeedMax(), fastest) << c.file;
    // The server's own type 0 is the default type of its parameters.
    const PlayerType server_default(lines[2].c_str(), c.version);
    // The set's type 0 was built from the server parameters alone, the other one from the server's
    // message. Agreement shows that both routes lead to the same type, including the derived top
    // speed.
    const PlayerType& ours = *set.get(0);
    EXPECT_DOUBLE_EQ(server_default.playerSpeedMax(), ours.playerSpeedMax()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.staminaIncMax(), ours.staminaIncMax()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.playerDecay(), ours.playerDecay()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.inertiaMoment(), ours.inertiaMoment()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.dashPowerRate(), ours.dashPowerRate()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.playerSize(), ours.playerSize()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.kickableMargin(), ours.kickableMargin()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.kickRand(), ours.kickRand()) << c.file;
    if (c.version >= 13) {
      // Older server_param forms do not carry extra_stamina: the built-in 0 stays.
      EXPECT_DOUBLE_EQ(server_default.extraStamina(), ours.extraStamina()) << c.file;
    }
    EXPECT_DOUBLE_EQ(server_default.effortMax(), ours.effortMax()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.effortMin(), ours.effortMin()) << c.file;
    EXPECT_DOUBLE_EQ(server_default.realSpeedMax(), ours.realSpeedMax()) << c.file;
  }
}

}  // namespace
