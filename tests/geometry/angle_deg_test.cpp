/*
 * Checks angle arithmetic in degrees, where results are brought back into the range from -180 to
 * 180. The tests build on that: first normalizing and sums, then order and ranges on the circle,
 * and last the middle of an arc and the bounds of cosine and sine over an angle with an error.
 * Many cases lie close to 180, where the sign flips and plain comparison of numbers gives the
 * wrong answer. An invalid error range is reported on stderr and still gives usable bounds.
 */
#include "lumo/geometry/angle_deg.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/output_capture.h"

namespace {

using lumo::AngleDeg;

TEST(AngleDegTest, NormalizesIntoClosedHalfTurnRange) {
  // Both ends of the range are kept as they are, so 180 and -180 stay different values for the
  // same direction, and 540 becomes 180 while -540 becomes -180. For 1e6, taking off 2777 full
  // turns (999720) leaves 280, which is -80.
  const struct {
    double in;
    double out;
  } cases[] = {
      {0.0, 0.0},     {180.0, 180.0}, {-180.0, -180.0}, {190.0, -170.0},  {-190.0, 170.0},
      {360.0, 0.0},   {-360.0, 0.0},  {540.0, 180.0},   {-540.0, -180.0}, {725.0, 5.0},
      {-725.0, -5.0}, {359.5, -0.5},  {1e6, -80.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(AngleDeg(c.in).degrees(), c.out) << "in=" << c.in;
    EXPECT_DOUBLE_EQ(AngleDeg::normalize(c.in), c.out) << "in=" << c.in;
  }
}

TEST(AngleDegTest, SumAndDifferenceStayNormalized) {
  EXPECT_DOUBLE_EQ((AngleDeg(170.0) + AngleDeg(20.0)).degrees(), -170.0);
  EXPECT_DOUBLE_EQ((AngleDeg(-170.0) - AngleDeg(20.0)).degrees(), 170.0);
  AngleDeg a(100.0);
  // The sum 200 lies outside the range and wraps to 200 - 360 = -160.
  a += 100.0;
  EXPECT_DOUBLE_EQ(a.degrees(), -160.0);
  EXPECT_DOUBLE_EQ((-AngleDeg(180.0)).degrees(), -180.0);
  EXPECT_NEAR(AngleDeg(90.0).radians(), AngleDeg::PI / 2.0, 1e-15);
  EXPECT_NEAR(AngleDeg(60.0).cos(), 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(AngleDeg(-30.0).abs(), 30.0);
}

TEST(AngleDegTest, PrecedesLooksLessThanHalfATurnAhead) {
  // From 170 to -170 is a step of 20 degrees ahead, although the number gets smaller. Exactly half
  // a turn ahead, as from 0 to 180, does not count as preceding, not even in the variant that
  // allows equality.
  const struct {
    double self;
    double other;
    bool precedes;
    bool precedes_or_equal;
  } cases[] = {
      {0.0, 10.0, true, true},     {10.0, 0.0, false, false},     {0.0, 0.0, false, true},
      {170.0, -170.0, true, true}, {-170.0, 170.0, false, false}, {0.0, 180.0, false, false},
      {-90.0, 89.0, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AngleDeg(c.self).precedes(c.other), c.precedes) << c.self << " -> " << c.other;
    EXPECT_EQ(AngleDeg(c.self).precedesOrEqual(c.other), c.precedes_or_equal)
        << c.self << " -> " << c.other;
  }
}

TEST(AngleDegTest, IsWithinFollowsTheArcAcrossTheBackDirection) {
  // The range runs from the first bound upwards to the second, and both bounds belong to it. From
  // 170 to -170 is thus a narrow arc of 20 degrees through 180, while the swapped bounds give the
  // other 340 degrees through 0. Equal bounds hold just that one angle and not the full circle.
  const struct {
    double from;
    double to;
    double angle;
    bool within;
  } cases[] = {
      {170.0, -170.0, 180.0, true},  {170.0, -170.0, -175.0, true}, {170.0, -170.0, 0.0, false},
      {170.0, -170.0, 170.0, true},  {170.0, -170.0, -170.0, true}, {-170.0, 170.0, 0.0, true},
      {-170.0, 170.0, 180.0, false}, {-170.0, 170.0, -170.0, true}, {-10.0, 10.0, 0.0, true},
      {-10.0, 10.0, 11.0, false},    {30.0, 30.0, 30.0, true},      {30.0, 30.0, 31.0, false},
      {30.0, 30.0, -150.0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AngleDeg(c.angle).isWithin(c.from, c.to), c.within)
        << c.angle << " in [" << c.from << ", " << c.to << "]";
  }
}

TEST(AngleDegTest, BisectTakesTheIncreasingArc) {
  // The order of the arguments matters. From 0 up to 90 the middle is 45, but from 90 up to 0 the
  // arc is 270 degrees long, so the middle is 90 + 135 = 225, which is -135.
  const struct {
    double a;
    double b;
    double mid;
  } cases[] = {
      {170.0, -170.0, 180.0}, {-170.0, 170.0, 0.0}, {0.0, 90.0, 45.0},
      {90.0, 0.0, -135.0},    {-90.0, 90.0, 180.0}, {10.0, 10.0, -170.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AngleDeg::bisect(c.a, c.b).degrees(), c.mid, 1e-12) << c.a << ", " << c.b;
  }
}

TEST(AngleDegTest, CosAndSinMinMaxIncludeExtremesInsideTheRange) {
  // Checking only the two ends of the range is not enough. For 170 with error 20 the range is 150
  // to 190, and the cosine reaches -1 at 180 between them; its maximum is at 150. The sine has no
  // extreme inside, so its bounds are at the ends. For 170 with error 110 the range 60 to 280
  // passes both 90 and 270, so the sine covers -1 to 1.
  const struct {
    double angle;
    double err;
    double cos_min, cos_max, sin_min, sin_max;
  } cases[] = {
      {170.0, 20.0, -1.0, AngleDeg::cosDeg(150.0), AngleDeg::sinDeg(190.0),
       AngleDeg::sinDeg(150.0)},
      {0.0, 30.0, AngleDeg::cosDeg(30.0), 1.0, -0.5, 0.5},
      {90.0, 10.0, AngleDeg::cosDeg(100.0), AngleDeg::cosDeg(80.0), AngleDeg::sinDeg(80.0), 1.0},
      {-90.0, 10.0, AngleDeg::cosDeg(-100.0), AngleDeg::cosDeg(-80.0), -1.0,
       AngleDeg::sinDeg(-80.0)},
      {-170.0, 20.0, -1.0, AngleDeg::cosDeg(-150.0), AngleDeg::sinDeg(-150.0),
       AngleDeg::sinDeg(-190.0)},
      {170.0, 110.0, -1.0, AngleDeg::cosDeg(60.0), -1.0, 1.0},
      {45.0, 0.0, AngleDeg::cosDeg(45.0), AngleDeg::cosDeg(45.0), AngleDeg::sinDeg(45.0),
       AngleDeg::sinDeg(45.0)},
  };
  for (const auto& c : cases) {
    double cmin = 0.0, cmax = 0.0, smin = 0.0, smax = 0.0;
    AngleDeg(c.angle).cosMinMax(c.err, &cmin, &cmax);
    AngleDeg(c.angle).sinMinMax(c.err, &smin, &smax);
    EXPECT_NEAR(cmin, c.cos_min, 1e-12) << c.angle << " +- " << c.err;
    EXPECT_NEAR(cmax, c.cos_max, 1e-12) << c.angle << " +- " << c.err;
    EXPECT_NEAR(smin, c.sin_min, 1e-12) << c.angle << " +- " << c.err;
    EXPECT_NEAR(smax, c.sin_max, 1e-12) << c.angle << " +- " << c.err;
  }
}

TEST(AngleDegTest, MinMaxWithErrorRangeOutsideHalfTurnReportsAndGivesFullRange) {
  // The error must lie between 0 and 180. The text is the number as a stream prints it, so -1.0
  // appears as -1.
  const struct {
    double err;
    const char* text;
  } cases[] = {{-1.0, "-1"}, {180.5, "180.5"}};
  for (const auto& c : cases) {
    double lo = 0.0;
    double hi = 0.0;
    EXPECT_EQ(lumo_test::stderrOf([&] { AngleDeg(10.0).cosMinMax(c.err, &lo, &hi); }),
              std::string("AngleDeg::cosMinMax() invalid error range. ") + c.text + "\n")
        << c.err;
    EXPECT_EQ(lo, -1.0) << c.err;
    EXPECT_EQ(hi, 1.0) << c.err;

    // Clears the bounds left by the cosine call, so that the sine checks cannot pass on old
    // values.
    lo = hi = 0.0;
    EXPECT_EQ(lumo_test::stderrOf([&] { AngleDeg(10.0).sinMinMax(c.err, &lo, &hi); }),
              std::string("AngleDeg::sinMinMax() invalid error range. ") + c.text + "\n")
        << c.err;
    EXPECT_EQ(lo, -1.0) << c.err;
    EXPECT_EQ(hi, 1.0) << c.err;
  }
}

}  // namespace
