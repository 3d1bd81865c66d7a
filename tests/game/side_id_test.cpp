/*
 * Pins the numeric side values and the mappings from letters and between sides.
 */
#include "lumo/game/side_id.h"

#include <gtest/gtest.h>

namespace {

TEST(SideIDTest, LettersAndOppositeSides) {
  EXPECT_EQ(lumo::LEFT, 1);
  EXPECT_EQ(lumo::NEUTRAL, 0);
  EXPECT_EQ(lumo::RIGHT, -1);
  EXPECT_EQ(lumo::sideFromLetter('l'), lumo::LEFT);
  EXPECT_EQ(lumo::sideFromLetter('r'), lumo::RIGHT);
  // Only lowercase letters name a side; an uppercase one or a NUL falls back to NEUTRAL.
  EXPECT_EQ(lumo::sideFromLetter('L'), lumo::NEUTRAL);
  EXPECT_EQ(lumo::sideFromLetter('\0'), lumo::NEUTRAL);
  EXPECT_EQ(lumo::oppositeSide(lumo::LEFT), lumo::RIGHT);
  EXPECT_EQ(lumo::oppositeSide(lumo::RIGHT), lumo::LEFT);
  EXPECT_EQ(lumo::oppositeSide(lumo::NEUTRAL), lumo::NEUTRAL);
}

}  // namespace
