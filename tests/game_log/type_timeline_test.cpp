/*
 * Checks the timeline that stores, for each player, the types by starting cycle and answers which
 * type was in force at a given cycle. Entries must be added in cycle order for each player, and
 * lookups give -1 where nothing is known.
 */
#include "tools/game_log/type_timeline.h"

#include <gtest/gtest.h>

namespace {

using game_log::Side;
using game_log::TypeTimeline;

TEST(TypeTimelineTest, TheLastEntryOfACycleIsTheTypeFromThenOn) {
  TypeTimeline t;
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.firstCycle(), -1);
  ASSERT_TRUE(t.add(Side::RIGHT, 7, 0, 0));
  ASSERT_TRUE(t.add(Side::RIGHT, 7, 0, 4));
  ASSERT_TRUE(t.add(Side::RIGHT, 7, 104, 16));
  ASSERT_TRUE(t.add(Side::LEFT, 2, 3, 5));
  // Right player 7 keeps type 4 from cycle 0 through 103, then 16 without an end. Number 12 is no
  // player, yet asking for it gives -1.
  const struct {
    Side side;
    int unum;
    int cycle;
    int type;
  } cases[] = {
      {Side::RIGHT, 7, -1, -1},  {Side::RIGHT, 7, 0, 4},     {Side::RIGHT, 7, 103, 4},
      {Side::RIGHT, 7, 104, 16}, {Side::RIGHT, 7, 9999, 16}, {Side::LEFT, 2, 2, -1},
      {Side::LEFT, 2, 3, 5},     {Side::LEFT, 7, 50, -1},    {Side::RIGHT, 12, 50, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.typeAt(c.side, c.unum, c.cycle), c.type) << c.unum << " at " << c.cycle;
  }
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t.firstCycle(), 0);
  EXPECT_EQ(t.lastCycle(), 104);
  // Moves the end of the timeline without adding an entry.
  t.setLastCycle(600);
  EXPECT_EQ(t.lastCycle(), 600);
}

TEST(TypeTimelineTest, RefusesEntriesOutOfOrderOrForNobody) {
  TypeTimeline t;
  ASSERT_TRUE(t.add(Side::LEFT, 5, 10, 3));
  EXPECT_FALSE(t.add(Side::LEFT, 5, 9, 4));
  EXPECT_FALSE(t.add(Side::LEFT, 0, 10, 4));
  EXPECT_FALSE(t.add(Side::RIGHT, 12, 10, 4));
  // The refused entries left the stored one untouched.
  EXPECT_EQ(t.entries(Side::LEFT, 5).size(), 1u);
  EXPECT_TRUE(t.entries(Side::RIGHT, 12).empty());
}

}  // namespace
