/*
 * Covers the arithmetic, polar form, validity, comparison and printing of the 2D vector. Several
 * cases settle what happens where the mathematics gives no answer: division by almost zero, the
 * direction of a zero vector and setting its length. Results that pass through trigonometry are
 * compared with a tolerance, plain arithmetic with small exact numbers is not.
 */
#include "lumo/geometry/vector_2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using lumo::AngleDeg;
using lumo::Vector2D;

TEST(Vector2DTest, ArithmeticIsComponentWise) {
  const Vector2D a(1.0, 2.0);
  const Vector2D b(-3.0, 0.5);
  EXPECT_EQ(a + b, Vector2D(-2.0, 2.5));
  EXPECT_EQ(a - b, Vector2D(4.0, 1.5));
  EXPECT_EQ(-a, Vector2D(-1.0, -2.0));
  EXPECT_EQ(a * 2.0, Vector2D(2.0, 4.0));
  EXPECT_EQ(2.0 * a, Vector2D(2.0, 4.0));
  EXPECT_EQ(a / 2.0, Vector2D(0.5, 1.0));
  // Dot is 1 * -3 + 2 * 0.5 = -2, and cross is 1 * 0.5 - 2 * -3 = 6.5.
  EXPECT_DOUBLE_EQ(a.dot(b), -2.0);
  EXPECT_DOUBLE_EQ(a.cross(b), 6.5);
  EXPECT_DOUBLE_EQ(Vector2D(3.0, 4.0).length(), 5.0);
  EXPECT_DOUBLE_EQ(Vector2D(3.0, 4.0).squaredLength(), 25.0);
  EXPECT_DOUBLE_EQ(a.distance(Vector2D(4.0, 6.0)), 5.0);
  EXPECT_DOUBLE_EQ(a.squaredDistance(Vector2D(4.0, 6.0)), 25.0);
}

TEST(Vector2DTest, DivisionBySmallScalarLeavesVectorUnchanged) {
  // A divisor of exactly EPSILON, with either sign, still counts as zero and leaves the vector as
  // it was instead of producing huge or infinite components.
  const struct {
    double s;
    Vector2D expected;
  } cases[] = {
      {0.0, {3.0, -6.0}},
      {Vector2D::EPSILON, {3.0, -6.0}},
      {-Vector2D::EPSILON, {3.0, -6.0}},
      {-3.0, {-1.0, 2.0}},
  };
  for (const auto& c : cases) {
    // Rebuilt in each round because the compound division changes it.
    Vector2D v(3.0, -6.0);
    EXPECT_EQ(v / c.s, c.expected) << "s=" << c.s;
    v /= c.s;
    EXPECT_EQ(v, c.expected) << "s=" << c.s;
  }
}

TEST(Vector2DTest, DirectionOfZeroVectorIsZero) {
  EXPECT_EQ(Vector2D(0.0, 0.0).direction().degrees(), 0.0);
  // atan2 of two negative zeros is minus pi, so a zero vector needs its own answer rather than the
  // plain atan2 result.
  EXPECT_EQ(Vector2D(-0.0, -0.0).direction().degrees(), 0.0);
  EXPECT_DOUBLE_EQ(Vector2D(-1.0, 0.0).direction().degrees(), 180.0);
  EXPECT_DOUBLE_EQ(Vector2D(0.0, -2.0).direction().degrees(), -90.0);
  EXPECT_DOUBLE_EQ(Vector2D(1.0, 1.0).direction().degrees(), 45.0);
}

TEST(Vector2DTest, RotateAndPolarFollowTheAngle) {
  const Vector2D r = Vector2D(1.0, 0.0).rotate(90.0);
  EXPECT_TRUE(r.nearlyEquals(Vector2D(0.0, 1.0))) << r;
  const Vector2D p = Vector2D::fromPolar(2.0, -135.0);
  EXPECT_TRUE(p.nearlyEquals(Vector2D(-std::sqrt(2.0), -std::sqrt(2.0)))) << p;
  Vector2D q;
  q.setPolar(3.0, 60.0);
  EXPECT_NEAR(q.length(), 3.0, 1e-12);
  EXPECT_NEAR(q.direction().degrees(), 60.0, 1e-12);
}

TEST(Vector2DTest, SetLengthKeepsDirectionAndLeavesZeroVector) {
  Vector2D v(3.0, 4.0);
  v.setLength(10.0);
  EXPECT_TRUE(v.nearlyEquals(Vector2D(6.0, 8.0))) << v;
  Vector2D zero;
  zero.setLength(5.0);
  // A zero vector has no direction to stretch along, so it stays zero.
  EXPECT_EQ(zero, Vector2D(0.0, 0.0));
}

TEST(Vector2DTest, ValidityUsesTheErrorValue) {
  EXPECT_EQ(Vector2D::ERROR_VALUE, std::numeric_limits<double>::max());
  EXPECT_FALSE(Vector2D::INVALIDATED.isValid());
  // One component holding the error value is enough to make the whole vector invalid.
  EXPECT_FALSE(Vector2D(0.0, Vector2D::ERROR_VALUE).isValid());
  EXPECT_FALSE(Vector2D(Vector2D::ERROR_VALUE, 0.0).isValid());
  Vector2D v(1.0, 2.0);
  EXPECT_TRUE(v.isValid());
  v.invalidate();
  EXPECT_EQ(v, Vector2D::INVALIDATED);
}

TEST(Vector2DTest, NearlyEqualsUsesEpsilonPerAxis) {
  const Vector2D v(1.0, 1.0);
  // Both axes are off by 0.9e-6, which is about 1.27e-6 in a straight line. Comparing the distance
  // with the same limit would refuse this pair, so each axis must be judged alone.
  EXPECT_TRUE(v.nearlyEquals(Vector2D(1.0 + 0.9e-6, 1.0 - 0.9e-6)));
  EXPECT_FALSE(v.nearlyEquals(Vector2D(1.0 + 1.1e-6, 1.0)));
  EXPECT_FALSE(v.nearlyEquals(Vector2D(1.0, 1.0 - 1.1e-6)));
}

TEST(Vector2DTest, PrintsParenthesisedPairInStreamFormat) {
  std::ostringstream os;
  os << Vector2D(1.5, -2.0) << Vector2D(0.1, 1e20);
  // The stream's default format applies: six significant digits, no trailing zeros and an exponent
  // for large values.
  EXPECT_EQ(os.str(), "(1.5, -2)(0.1, 1e+20)");
}

}  // namespace
