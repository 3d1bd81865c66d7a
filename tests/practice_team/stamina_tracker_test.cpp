#include "tools/practice_team/stamina_tracker.h"

#include <gtest/gtest.h>

namespace practice_team {
namespace {

// The simulator's rule written out by hand, with stamina_max 8000 (threshold 0.3 × 8000 =
// 2400), stamina_inc_max 45, recover_dec 0.002: after each cycle's dash, a stamina at or below
// 2400 lowers recovery; then recovery × 45 is added (at most what is left of the capacity).
TEST(StaminaTrackerTest, RecoveryDropsInTheCyclesThatEndAtOrBelowTheThreshold) {
  ServerParamInfo param;
  param.stamina_capacity = -1.0;  // not limited
  StaminaTracker t;
  t.setServerParam(param);
  const PlayerTypeInfo type;
  struct Step {
    double reported;  // the stamina the simulator reports after the cycle
    double recovery;  // what it keeps as recovery then
  };
  const Step steps[] = {
      {2500.0, 1.0},     // the start
      {2444.91, 0.998},  // dash 100: 2400 after the dash (at the threshold), + 0.998 × 45
      {2389.73, 0.996},  // dash 100: 2344.91, + 0.996 × 45
      {2434.46, 0.994},  // no dash: 2389.73 is still below, + 0.994 × 45
      {2479.19, 0.994},  // no dash: 2434.46 is above
      {2423.83, 0.992},  // dash 100: 2379.19, + 0.992 × 45
      {2468.47, 0.992},  // no dash: 2423.83 is above
      {2444.69, 0.992},  // dash 68.42: 2400.05, just above
  };
  for (const Step& s : steps) {
    t.update(s.reported, 1.0, -1.0, type);
    EXPECT_DOUBLE_EQ(t.recovery(), s.recovery) << s.reported;
    EXPECT_DOUBLE_EQ(t.stamina(), s.reported);
  }
  t.restore();
  EXPECT_DOUBLE_EQ(t.recovery(), 1.0);
}

TEST(StaminaTrackerTest, TheLastOfTheCapacityAndTheFloorOfRecovery) {
  ServerParamInfo param;  // capacity limited
  param.recover_min = 0.997;
  StaminaTracker t;
  t.setServerParam(param);
  const PlayerTypeInfo type;
  // 10 of the capacity left: a dash of 50 from 2460 leaves 2410 (above 2400), and only 10 is
  // added: 2420. Without the capacity that would read as 2375 after the dash.
  t.update(2460.0, 1.0, 10.0, type);
  t.update(2420.0, 1.0, 0.0, type);
  EXPECT_DOUBLE_EQ(t.recovery(), 1.0);
  // Nothing left to add: the stamina after the dash is the one reported.
  t.update(2400.0, 1.0, 0.0, type);  // dash 20: at the threshold
  EXPECT_DOUBLE_EQ(t.recovery(), 0.998);
  t.update(2300.0, 1.0, 0.0, type);
  t.update(2200.0, 1.0, 0.0, type);
  EXPECT_DOUBLE_EQ(t.recovery(), 0.997);  // 0.996 would be below recover_min
  // A type with a larger stamina_inc_max adds more.
  PlayerTypeInfo strong;
  strong.stamina_inc_max = 55.0;
  StaminaTracker u;
  u.setServerParam(ServerParamInfo());
  u.update(2500.0, 1.0, 100000.0, strong);
  // Dash 100: 2400, + 0.998 × 55. Read with 45, that would be 2409.89 after the dash.
  u.update(2454.89, 1.0, 99945.11, strong);
  EXPECT_DOUBLE_EQ(u.recovery(), 0.998);
}

}  // namespace
}  // namespace practice_team
