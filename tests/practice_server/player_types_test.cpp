/*
 * Checks randomly drawn player types against their ranges and the trade-offs between their values,
 * then the figures derived from the default type. Drawing depends on the seed alone for a given
 * table, so a match can be repeated.
 */
#include "tools/practice_server/player_types.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

TEST(PlayerTypesTest, DrawnTypesFollowTheParameterRanges) {
  ParamTable table;
  const std::vector<HeteroType> types = generateTypes(table, 18, 42);
  ASSERT_EQ(types.size(), 18u);
  // Type 0 is the default type, not a drawn one.
  EXPECT_EQ(types[0].message(14.0), defaultTypes(1)[0].message(14.0));
  for (const HeteroType& t : types) {
    SCOPED_TRACE(t.id);
    EXPECT_GE(t.player_decay, 0.3 - 1e-9);
    EXPECT_LE(t.player_decay, 0.5 + 1e-9);
    // Inertia follows the decay, stamina the dash power rate, as in the real types.
    EXPECT_NEAR(t.inertia_moment, 5.0 + (t.player_decay - 0.4) * 25.0, 1e-3);
    EXPECT_NEAR(t.stamina_inc_max, 45.0 + (t.dash_power_rate - 0.006) * -6000.0, 1e-2);
    EXPECT_LE(t.realSpeedMax(100.0), t.player_speed_max);
  }
  EXPECT_EQ(generateTypes(table, 18, 42)[5].message(14.0), types[5].message(14.0));
  EXPECT_NE(generateTypes(table, 18, 43)[5].message(14.0), types[5].message(14.0));
}

TEST(PlayerTypesTest, DerivedValuesOfTheDefaultType) {
  const HeteroType t = defaultTypes(1)[0];
  EXPECT_DOUBLE_EQ(t.maxAccel(100.0), 0.6);
  EXPECT_DOUBLE_EQ(t.realSpeedMax(100.0), 1.0);  // 0.6 / (1 - 0.4), below 1.05
  // Player size 0.3 + kickable margin 0.7 + ball size 0.085.
  EXPECT_DOUBLE_EQ(t.kickableArea(0.085), 1.085);
  HeteroType bad;
  // A type message lacking most of its values is refused.
  EXPECT_FALSE(parseTypeMessage("(player_type (id 0)(player_weight 60))", &bad));
  EXPECT_FALSE(parseTypeMessage("(player_param (id 0))", &bad));
}

}  // namespace
}  // namespace practice
