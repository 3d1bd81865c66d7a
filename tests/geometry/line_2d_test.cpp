/*
 * Checks lines held as coefficients a, b and c of ax + by + c = 0, from how they are built to
 * intersections, projections and bisectors. Impossible requests give marker values, or a message
 * and a fallback line.
 */
#include "lumo/geometry/line_2d.h"

#include <gtest/gtest.h>

#include "tests/support/output_capture.h"

namespace {

using lumo::Line2D;
using lumo::Vector2D;

TEST(Line2DTest, CoefficientsFromTwoPointsAndFromPointAndDirection) {
  // The coefficients are not scaled to unit length: a = -(6 - 2) = -4, b = 4 - 1 = 3, and c = 4 *
  // 1 - 3 * 2 = -2.
  const Line2D through(Vector2D(1.0, 2.0), Vector2D(4.0, 6.0));
  EXPECT_DOUBLE_EQ(through.a(), -4.0);
  EXPECT_DOUBLE_EQ(through.b(), 3.0);
  EXPECT_DOUBLE_EQ(through.c(), -2.0);

  const Line2D directed(Vector2D(2.0, 3.0), 90.0);
  EXPECT_NEAR(directed.a(), -1.0, 1e-15);
  EXPECT_NEAR(directed.b(), 0.0, 1e-15);
  EXPECT_NEAR(directed.c(), 2.0, 1e-15);
  EXPECT_NEAR(directed.getX(-7.0), 2.0, 1e-12);
  // A vertical line has no single y for an x. The cosine of 90 degrees may come out as a tiny
  // nonzero number, so b has to be compared with a tolerance.
  EXPECT_EQ(directed.getY(0.0), Line2D::ERROR_VALUE);
  EXPECT_NEAR(directed.dist(Vector2D(-1.0, 0.0)), 3.0, 1e-12);
}

TEST(Line2DTest, IntersectionOfCrossingLines) {
  const Line2D l1(Vector2D(0.0, 0.0), Vector2D(2.0, 2.0));
  const Line2D l2(Vector2D(0.0, 2.0), Vector2D(2.0, 0.0));
  const Vector2D p = Line2D::intersection(l1, l2);
  EXPECT_TRUE(p.nearlyEquals(Vector2D(1.0, 1.0))) << p;
  EXPECT_TRUE(l1.intersection(l2).nearlyEquals(p));
}

TEST(Line2DTest, IntersectionOfParallelOrCoincidentLinesIsInvalid) {
  const Line2D base(Vector2D(0.0, 0.0), Vector2D(1.0, 1.0));
  EXPECT_EQ(Line2D::intersection(base, Line2D(Vector2D(0.0, 1.0), Vector2D(1.0, 2.0))),
            Vector2D::INVALIDATED);
  // This line lies on top of base but is built from an angle, so its coefficients have another
  // scale and rounding errors. The test for parallel lines must allow for both.
  EXPECT_EQ(Line2D::intersection(base, Line2D(Vector2D(3.0, 3.0), 45.0)), Vector2D::INVALIDATED);
  EXPECT_EQ(Line2D::intersection(base, base), Vector2D::INVALIDATED);
}

TEST(Line2DTest, PerpendicularAndProjection) {
  const Line2D horizontal(Vector2D(0.0, 1.0), Vector2D(5.0, 1.0));
  const Vector2D foot = horizontal.projection(Vector2D(3.0, -4.0));
  EXPECT_TRUE(foot.nearlyEquals(Vector2D(3.0, 1.0))) << foot;
  const Line2D up = horizontal.perpendicular(Vector2D(3.0, -4.0));
  EXPECT_NEAR(up.getX(100.0), 3.0, 1e-12);
}

TEST(Line2DTest, PerpendicularBisectorHoldsPointsEquallyFar) {
  const Vector2D p1(1.0, 2.0);
  const Vector2D p2(5.0, -2.0);
  const Line2D bisector = Line2D::perpendicular_bisector(p1, p2);
  EXPECT_DOUBLE_EQ(bisector.a(), 4.0);
  EXPECT_DOUBLE_EQ(bisector.b(), -4.0);
  // c is -12, so the midpoint (3, 0) gives 4 * 3 - 12 = 0 and lies on the line.
  EXPECT_DOUBLE_EQ(bisector.c(), -0.5 * (25.0 - 1.0 + 4.0 - 4.0));
  EXPECT_NEAR(bisector.dist(Vector2D(3.0, 0.0)), 0.0, 1e-12);
  EXPECT_NEAR(bisector.dist(Vector2D(0.0, -3.0)), 0.0, 1e-12);
}

TEST(Line2DTest, PerpendicularBisectorOfSamePointReportsAndGivesHorizontalLine) {
  lumo_test::OutputCapture capture;
  const Line2D l = Line2D::perpendicular_bisector(Vector2D(1.5, -2.0), Vector2D(1.5, -2.0));
  // The capture ends before the checks, so their own failure messages are not caught by it.
  capture.stop();
  EXPECT_EQ(capture.err(),
            "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate "
            "values (1.5, -2)(1.5, -2)\n");
  // The fallback is y = -2, the horizontal line through the given point.
  EXPECT_EQ(l.a(), 0.0);
  EXPECT_EQ(l.b(), 1.0);
  EXPECT_EQ(l.c(), 2.0);
}

}  // namespace
