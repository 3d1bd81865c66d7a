/*
 * Pins down GameTime as a pair of cycle and stopped counters, from its default value through
 * assignment and comparison to its printed form.
 */
#include "lumo/game/game_time.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using lumo::GameTime;

TEST(GameTimeTest, DefaultIsNotYetSet) {
  const GameTime t;
  EXPECT_EQ(t.cycle(), -1);
  EXPECT_EQ(t.stopped(), 0);
}

TEST(GameTimeTest, EqualOnlyWhenBothCountersAre) {
  EXPECT_EQ(GameTime(120, 3), GameTime(120, 3));
  EXPECT_NE(GameTime(120, 3), GameTime(120, 4));
  EXPECT_NE(GameTime(120, 3), GameTime(121, 3));
  GameTime t;
  t.assign(7, 2);
  EXPECT_EQ(t, GameTime(7, 2));
}

TEST(GameTimeTest, PrintsBracketedCycleAndStopped) {
  std::ostringstream os;
  // 6000000000 is above the 32-bit maximum of 2147483647, so the cycle needs a wider type.
  os << GameTime(120, 0) << GameTime(0, 37) << GameTime() << GameTime(6000000000LL, 0);
  EXPECT_EQ(os.str(), "[120, 0][0, 37][-1, 0][6000000000, 0]");
}

}  // namespace
