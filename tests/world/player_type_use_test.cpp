#include "lumo/world/player_type_use.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/parameters.h"

namespace {

using lumo::PlayerTypeUse;
using When = PlayerTypeUse::When;
using TypeMask = PlayerTypeUse::TypeMask;

TypeMask bit(int id) { return TypeMask(1) << id; }

class PlayerTypeUseTest : public testing::Test {
 protected:
  void SetUp() override {
    lumo_test::loadGame14Params();  // 18 types, pt_max 1, no multiple default types
  }
  void TearDown() override { lumo_test::restoreGame14Params(); }
};

// The simulator's rule, event by event (rcssserver's Team::assignPlayerTypes, Team::substitute
// and OnlineCoach::change_player_type): what player 6's latest change cannot have been to.
TEST_F(PlayerTypeUseTest, TypesUsedSinceTheKickOffNeverComeBack) {
  struct Event {
    int unum;
    When when;
    int type;
  };
  struct Case {
    const char* what;
    int pt_max;
    std::vector<Event> events;
    TypeMask excluded;  // for player 6
  };
  const Case cases[] = {
      {"before the kick-off only the types held by others count",
       1,
       {{2, When::BEFORE_KICK_OFF, 1},
        {2, When::BEFORE_KICK_OFF, 5},
        {6, When::BEFORE_KICK_OFF, -1}},
       bit(5)},
      {"a type left after the kick-off stays used",
       1,
       {{2, When::BEFORE_KICK_OFF, 1}, {2, When::AFTER_KICK_OFF, 5}, {6, When::AFTER_KICK_OFF, -1}},
       bit(1) | bit(5)},
      {"the player's own type before its change stays used",
       1,
       {{6, When::BEFORE_KICK_OFF, 3}, {6, When::AFTER_KICK_OFF, -1}},
       bit(3)},
      {"a change at the kick-off counts the assignment's types only",
       1,
       {{2, When::BEFORE_KICK_OFF, 1}, {2, When::AT_KICK_OFF, 4}, {6, When::AT_KICK_OFF, -1}},
       bit(1) | bit(4)},
      {"every change after the kick-off adds a use",
       2,
       {{2, When::AFTER_KICK_OFF, 7},
        {3, When::AFTER_KICK_OFF, 8},
        {2, When::AFTER_KICK_OFF, 8},
        {6, When::AFTER_KICK_OFF, -1}},
       bit(8)},
      {"a type not known counts for nothing",
       1,
       {{2, When::BEFORE_KICK_OFF, -1},
        {2, When::AFTER_KICK_OFF, 5},
        {6, When::AFTER_KICK_OFF, -1}},
       bit(5)},
      {"the type found for the player itself is not counted against it",
       1,
       {{2, When::BEFORE_KICK_OFF, 1}, {6, When::AFTER_KICK_OFF, 9}},
       bit(1)},
  };
  for (const Case& c : cases) {
    lumo_test::overridePlayerParam("(player_param (pt_max " + std::to_string(c.pt_max) + "))");
    PlayerTypeUse use;
    for (const Event& e : c.events) {
      use.change(e.unum, e.when, e.type);
    }
    EXPECT_EQ(c.excluded, use.excludedFor(6)) << c.what;
  }
}

TEST_F(PlayerTypeUseTest, TheDefaultTypeIsFreeWithMultipleDefaultTypes) {
  PlayerTypeUse use;
  use.change(2, When::BEFORE_KICK_OFF, 0);
  use.change(6, When::AFTER_KICK_OFF, -1);
  EXPECT_EQ(bit(0), use.excludedFor(6));
  EXPECT_FALSE(use.accepts(6, 0, true));
  lumo_test::overridePlayerParam("(player_param (allow_mult_default_type 1))");
  EXPECT_EQ(0u, use.excludedFor(6));
  EXPECT_TRUE(use.accepts(6, 0, true));
}

// Our own changes: the simulator refuses a type used since the kick-off, even when no player
// holds it any more, and before the kick-off only a type held by another.
TEST_F(PlayerTypeUseTest, AcceptsWhatTheSimulatorAccepts) {
  PlayerTypeUse use;
  use.change(2, When::BEFORE_KICK_OFF, 4);
  EXPECT_FALSE(use.accepts(3, 4, false));
  EXPECT_TRUE(use.accepts(2, 4, false));  // the player holds it already
  use.change(2, When::BEFORE_KICK_OFF, 5);
  EXPECT_TRUE(use.accepts(3, 4, false));
  use.change(2, When::AFTER_KICK_OFF, 6);
  EXPECT_FALSE(use.accepts(3, 5, true));  // held at the kick-off, left after it
  EXPECT_EQ(1, use.usedCount(5));
  EXPECT_EQ(0, use.heldCount(5));
  EXPECT_TRUE(use.accepts(3, 7, true));
}

}  // namespace
