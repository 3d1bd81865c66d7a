/*
 * Checks the vector's polar form and arithmetic and the helpers that wrap angles and clamp
 * numbers, with angles in degrees.
 */
#include "tools/common/vector_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tool_common::normalizeAngle;
using tool_common::Vec2;

TEST(Vec2Test, PolarLengthDirectionAndDistance) {
  const Vec2 v = Vec2::polar(2.0, 90.0);
  // 90 degrees has no exact value in radians, so the cosine may miss zero slightly.
  EXPECT_NEAR(v.x, 0.0, 1e-12);
  EXPECT_NEAR(v.y, 2.0, 1e-12);
  const Vec2 a(3.0, 4.0);
  EXPECT_EQ(a.r(), 5.0);
  EXPECT_EQ(a.r2(), 25.0);
  // dir gives 180 here, whereas normalizeAngle turns 180 into -180.
  EXPECT_EQ(Vec2(-1.0, 0.0).dir(), 180.0);
  EXPECT_EQ(Vec2(0.0, -2.0).dir(), -90.0);
  EXPECT_EQ(Vec2().dir(), 0.0);
  EXPECT_EQ(a.dist(Vec2(0.0, 0.0)), 5.0);
  const Vec2 s = (a + Vec2(1.0, 1.0) - Vec2(0.5, 0.5)) * 2.0;
  EXPECT_EQ(s.x, 7.0);
  EXPECT_EQ(s.y, 9.0);
}

TEST(Vec2Test, AnglesAreBroughtIntoMinus180To180) {
  const double inf = std::numeric_limits<double>::infinity();
  // The upper end is excluded: 190 - 360 = -170, and 540 - 720 = -180. NaN and infinities become
  // 0.
  const std::pair<double, double> cases[] = {
      {0.0, 0.0},          {90.0, 90.0},    {179.5, 179.5},  {180.0, -180.0}, {-180.0, -180.0},
      {190.0, -170.0},     {-190.0, 170.0}, {540.0, -180.0}, {-720.0, 0.0},   {359.5, -0.5},
      {std::nan(""), 0.0}, {inf, 0.0},      {-inf, 0.0}};
  for (const auto& [in, out] : cases) {
    EXPECT_NEAR(normalizeAngle(in), out, 1e-9) << in;
  }
}

TEST(Vec2Test, ClampToBoundsAndTakesTheUpperBoundForNaN) {
  EXPECT_EQ(tool_common::clampTo(5.0, 0.0, 1.0), 1.0);
  EXPECT_EQ(tool_common::clampTo(-5.0, 0.0, 1.0), 0.0);
  EXPECT_EQ(tool_common::clampTo(0.25, 0.0, 1.0), 0.25);
  // NaN compares false with both bounds, so the order of the comparisons decides the result.
  EXPECT_EQ(tool_common::clampTo(std::nan(""), 0.0, 1.0), 1.0);
}

}  // namespace
