#include "tools/practice_team/say_items.h"

#include <gtest/gtest.h>

namespace practice_team {
namespace {

// Expected characters worked out by hand: index = nearest integer of 73 × rate, then the
// character at that index of 0-9 a-z A-Z, blank ( ) . + - * / ? < > _.
TEST(SayItemsTest, StaminaIsOneCharacterOfTheShareOfTheMaximum) {
  ServerParamInfo param;  // stamina_max 8000
  struct Case {
    double stamina;
    const char* item;
  };
  const Case cases[] = {
      {8000.0, "s_"},  // 73
      {0.0, "s0"},     // 0
      {2000.0, "si"},  // 18.25 -> 18
      {6794.5, "s "},  // 61.9997 -> 62, the blank
      {548.0, "s5"},   // 5.0005 -> 5
      {9000.0, "s_"},  // above the maximum: clamped
      {-10.0, "s0"},   // below zero: clamped
      {4400.0, "sE"},  // 40.15 -> 40
      {7890.0, "s>"},  // 71.996 -> 72
  };
  for (const Case& c : cases) {
    EXPECT_EQ(staminaItem(c.stamina, param), c.item) << c.stamina;
  }
  ServerParamInfo low;
  low.stamina_max = 2000.0;
  EXPECT_EQ(staminaItem(1000.0, low), "sB");  // 36.5 -> 37 (halves away from zero)
}

TEST(SayItemsTest, RecoveryIsOneCharacterOfItsPlaceBetweenMinimumAndInitialValue) {
  ServerParamInfo param;  // recover_init 1, recover_min 0.5
  struct Case {
    double recovery;
    const char* item;
  };
  const Case cases[] = {
      {1.0, "r_"},    // rate 1 -> 73
      {0.998, "r_"},  // rate 0.996 -> 72.708 -> 73: one step down does not show yet
      {0.996, "r>"},  // rate 0.992 -> 72.416 -> 72
      {0.9, "rW"},    // rate 0.8 -> 58.4 -> 58
      {0.5, "r0"},    // rate 0
      {0.3, "r0"},    // below the minimum: clamped
      {0.7, "rt"},    // rate 0.4 -> 29.2 -> 29
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recoveryItem(c.recovery, param), c.item) << c.recovery;
  }
  ServerParamInfo other;
  other.recover_init = 0.9;
  other.recover_min = 0.4;
  EXPECT_EQ(recoveryItem(0.65, other), "rB");  // rate 0.5 -> 36.5 -> 37
  EXPECT_EQ(sayCommand("s r>"), "(say \"s r>\")");
}

}  // namespace
}  // namespace practice_team
