/*
 * Puts a StaminaModel into a known state with init() or updateByFullstate(), runs simulated cycles
 * and compares stamina, effort, recovery and capacity with hand-computed values. The model
 * consults the process-wide ServerParam while it runs, so a changed server value also affects a
 * model that already exists, and the fixture has to undo it for the next test. updateByFullstate()
 * takes stamina, effort, recovery and capacity in that order. With the default parameters a
 * full-recovery cycle gives back 45 stamina, up to a maximum of 4000.
 */
#include "lumo/params/stamina_model.h"

#include <gtest/gtest.h>

#include "lumo/game/game_time.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace {

using lumo::PlayerType;
using lumo::ServerParam;
using lumo::StaminaModel;

// Every test starts and ends with the built-in server parameters.
class StaminaModelTest : public testing::Test {
 protected:
  void SetUp() override { ServerParam::instance().setDefaultParam(); }
  void TearDown() override { ServerParam::instance().setDefaultParam(); }
};

TEST_F(StaminaModelTest, InitTakesServerValuesAndTheTypesEffort) {
  ASSERT_TRUE(ServerParam::instance().parse(
      "(server_param (stamina_max 8000)(recover_init 0.9)(stamina_capacity 130600))", 14));
  const PlayerType type("(player_type (id 3)(effort_max 0.9)(effort_min 0.5))", 14);
  StaminaModel model;
  // The server maximum is already 8000 here, so 4000 and -1 show that a new model holds built-in
  // values until init() is called.
  EXPECT_DOUBLE_EQ(model.stamina(), 4000.0);
  EXPECT_DOUBLE_EQ(model.capacity(), -1.0);
  model.init(type);
  EXPECT_DOUBLE_EQ(model.stamina(), 8000.0);
  EXPECT_DOUBLE_EQ(model.effort(), 0.9);
  EXPECT_DOUBLE_EQ(model.recovery(), 0.9);
  EXPECT_DOUBLE_EQ(model.capacity(), 130600.0);
}

TEST_F(StaminaModelTest, ForwardAndBackwardDashesCostTheirPowerAndRecover) {
  const PlayerType type;
  struct Case {
    double power;
    double expected;
  };
  // Each result is 4000 less the cost plus 45, capped at 4000. Power 100 gives 4000 - 100 + 45 =
  // 3945; a backward dash costs twice its power, so -50 gives the same; 30 would give 4015 and is
  // capped.
  const Case cases[] = {{100, 3945}, {-50, 3945}, {0, 4000}, {30, 4000}, {-100, 3845}};
  for (const Case& c : cases) {
    StaminaModel model;
    model.init(type);
    model.simulateDash(type, c.power);
    EXPECT_DOUBLE_EQ(model.stamina(), c.expected) << "power " << c.power;
    EXPECT_DOUBLE_EQ(model.effort(), 1.0) << "power " << c.power;
    EXPECT_DOUBLE_EQ(model.recovery(), 1.0) << "power " << c.power;
  }

  // A dash never drives the stamina below zero before the recovery.
  StaminaModel model;
  model.updateByFullstate(50, 1.0, 1.0, -1.0);
  model.simulateDash(type, 100);
  // The dash costs more than the 50 available, so stamina stops at 0 and the result is the
  // recovery gain alone. The recovery is read from the model because the low stamina may lower it
  // in the same cycle.
  EXPECT_DOUBLE_EQ(model.stamina(), 45.0 * model.recovery());
}

TEST_F(StaminaModelTest, LowStaminaWaitLowersRecoveryAndEffortFirst) {
  const PlayerType type;
  StaminaModel model;
  model.updateByFullstate(1000, 1.0, 1.0, -1.0);
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.recovery(), 0.998);
  EXPECT_DOUBLE_EQ(model.effort(), 0.995);
  // The gain uses the recovery already lowered in this cycle, 0.998 and not 1.0, which fixes the
  // order of the two steps.
  EXPECT_DOUBLE_EQ(model.stamina(), 1000 + 45 * 0.998);

  // Both stop at their minimums.
  model.updateByFullstate(1000, 0.601, 0.501, -1.0);
  // One step down would give 0.601 - 0.005 = 0.596 for effort and 0.501 - 0.002 = 0.499 for
  // recovery, so both are held at their minimums.
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.recovery(), 0.5);
  EXPECT_DOUBLE_EQ(model.effort(), 0.6);
  EXPECT_DOUBLE_EQ(model.stamina(), 1000 + 45 * 0.5);
}

TEST_F(StaminaModelTest, HighStaminaWaitRaisesEffortUpToTheTypesMaximum) {
  const PlayerType type;
  StaminaModel model;
  model.updateByFullstate(2400, 0.8, 1.0, -1.0);  // exactly effort_inc_thr x stamina_max
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.effort(), 0.81);
  model.updateByFullstate(3000, 0.995, 1.0, -1.0);
  // The step is 0.01, so 0.995 would become 1.005 and is cut to the type's maximum.
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.effort(), 1.0);
  // Between the thresholds effort stays.
  model.updateByFullstate(2000, 0.8, 1.0, -1.0);
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.effort(), 0.8);
  EXPECT_DOUBLE_EQ(model.stamina(), 2045);
}

TEST_F(StaminaModelTest, LimitedCapacityCapsTheRecoveredStamina) {
  ASSERT_TRUE(ServerParam::instance().parse("(server_param (stamina_capacity 130600))", 14));
  const PlayerType type;
  StaminaModel model;
  // Only 20 of the usual 45 can be recovered, which empties the capacity; with 100 below, the full
  // 45 is gained and 55 is left.
  model.updateByFullstate(3000, 1.0, 1.0, 20.0);
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.stamina(), 3020.0);
  EXPECT_DOUBLE_EQ(model.capacity(), 0.0);

  model.updateByFullstate(3000, 1.0, 1.0, 100.0);
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.stamina(), 3045.0);
  EXPECT_DOUBLE_EQ(model.capacity(), 55.0);

  // Unlimited (negative server capacity): the model's capacity is not consulted.
  ServerParam::instance().setDefaultParam();
  model.updateByFullstate(3000, 1.0, 1.0, 0.0);
  model.simulateWait(type);
  EXPECT_DOUBLE_EQ(model.stamina(), 3045.0);
  EXPECT_DOUBLE_EQ(model.capacity(), 0.0);
}

TEST_F(StaminaModelTest, SimulateWaitsThenDashes) {
  const PlayerType type;
  StaminaModel model;
  model.init(type);
  model.simulate(type, 2, 3, 100);
  // The two waits come first and gain nothing at full stamina, then three dashes cost 100 - 45 =
  // 55 each, giving 3835. Dashing first would end at 3925.
  EXPECT_DOUBLE_EQ(model.stamina(), 4000 - 3 * 55);
  model.simulateWaits(type, 1);
  EXPECT_DOUBLE_EQ(model.stamina(), 4000 - 3 * 55 + 45);
  model.simulateDashes(type, 0, 100);
  EXPECT_DOUBLE_EQ(model.stamina(), 4000 - 3 * 55 + 45);
}

TEST_F(StaminaModelTest, SafetyDashPowerKeepsAboveTheSafeLevel) {
  const PlayerType type("(player_type (id 1)(extra_stamina 50))", 14);
  struct Case {
    double stamina;
    double capacity;
    double power;
    double expected;
  };
  // The usable power is the stamina above the safe level, so 1300 - 1201 leaves 99, or 49.5 for a
  // backward dash. With the capacity used up the extra stamina is added instead: 10 + 50 = 60. A
  // capacity of 0.00001 still counts as used up, while 0.1 does not.
  const Case cases[] = {
      {1300, -1, 100, 99},      // threshold recover_dec_thr x stamina_max + 1 = 1201
      {1300, -1, -100, -49.5},  // a backward dash costs twice
      {4000, -1, 50, 50},       // enough stamina: the power itself
      {4000, -1, 150, 100},     // limited to max_dash_power
      {4000, -1, -150, -100},   // and to min_dash_power
      {1000, -1, 100, 0},       // below the safe level
      {10, 0, 100, 60},         // capacity used up: the extra stamina may be spent
      {10, 0.00001, 100, 60},  {10, 0.1, 100, 0},
  };
  for (const Case& c : cases) {
    StaminaModel model;
    model.updateByFullstate(c.stamina, 1.0, 1.0, c.capacity);
    EXPECT_DOUBLE_EQ(model.getSafetyDashPower(type, c.power), c.expected)
        << "stamina " << c.stamina << " capacity " << c.capacity << " power " << c.power;
  }
}

TEST_F(StaminaModelTest, SenseBodyRestoresRecoveryAtTheStartOfEachNormalHalf) {
  struct Case {
    long long cycle;
    bool reset;
  };
  // Cycles 1 and 3001 open the two normal halves. 3000 is the last cycle before the second one,
  // and 6001 lies past normal time, so neither restores the recovery.
  const Case cases[] = {{1, true}, {2, false}, {3001, true}, {3000, false}, {6001, false}};
  for (const Case& c : cases) {
    StaminaModel model;
    model.updateByFullstate(4000, 1.0, 0.7, -1.0);
    // The call is given stamina, effort and capacity but no recovery, so outside a reset the 0.7
    // set above must survive.
    model.updateBySenseBody(3500, 0.9, 100, lumo::GameTime(c.cycle, 0));
    EXPECT_DOUBLE_EQ(model.stamina(), 3500) << c.cycle;
    EXPECT_DOUBLE_EQ(model.effort(), 0.9) << c.cycle;
    EXPECT_DOUBLE_EQ(model.capacity(), 100) << c.cycle;
    EXPECT_DOUBLE_EQ(model.recovery(), c.reset ? 1.0 : 0.7) << c.cycle;
  }
}

}  // namespace
