/*
 * Exercises intersection, nearest point, projection, on-segment and distance queries of a segment
 * against points, lines and other segments. Most inputs lie along an axis or a diagonal, so the
 * expected results can be worked out by hand. The recurring edge cases are touching ends,
 * collinear pieces and segments of zero length. Queries that yield a point answer
 * Vector2D::INVALIDATED when there is none, so callers have to test the result before using it.
 */
#include "lumo/geometry/segment_2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumo::Line2D;
using lumo::Segment2D;
using lumo::Vector2D;

TEST(Segment2DTest, ExistIntersectionWithSegment) {
  const struct {
    const char* name;
    Segment2D a;
    Segment2D b;
    // True for a shared end, a collinear overlap or a point lying on the other segment as well as
    // for a crossing. proper_cross needs each segment to pass through the inside of the other,
    // which holds in the first row alone.
    bool touch_or_cross;
    bool proper_cross;
  } cases[] = {
      {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, true},
      {"T at end of other", {0, 0, 2, 0}, {1, 0, 1, 5}, true, false},
      {"T at own end", {1, 0, 1, 5}, {0, 0, 2, 0}, true, false},
      {"sharing an end point", {0, 0, 1, 1}, {1, 1, 2, 0}, true, false},
      {"collinear overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, true, false},
      {"collinear disjoint", {0, 0, 1, 0}, {2, 0, 3, 0}, false, false},
      {"vertical collinear overlapping", {0, 0, 0, 2}, {0, 1, 0, 3}, true, false},
      {"vertical collinear disjoint", {0, 0, 0, 1}, {0, 2, 0, 3}, false, false},
      {"end on the other's line beyond it", {0, 0, 1, 0}, {2, 0, 2, 5}, false, false},
      {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, false, false},
      {"apart", {0, 0, 1, 1}, {3, 0, 2, 1}, false, false},
      {"other is a point on this", {0, 0, 2, 2}, {1, 1, 1, 1}, true, false},
      {"other is a point off this", {0, 0, 2, 2}, {1, 0, 1, 0}, false, false},
      {"other is a point on the line beyond", {0, 0, 2, 2}, {3, 3, 3, 3}, false, false},
      {"this is a point on other", {1, 1, 1, 1}, {0, 0, 2, 2}, true, false},
      {"this is a point off other", {1, 0, 1, 0}, {0, 0, 2, 2}, false, false},
      {"both the same point", {1, 1, 1, 1}, {1, 1, 1, 1}, true, false},
      {"two different points", {1, 1, 1, 1}, {1, 2, 1, 2}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.existIntersection(c.b), c.touch_or_cross) << c.name;
    EXPECT_EQ(c.a.existIntersectionExceptEndpoint(c.b), c.proper_cross) << c.name;
  }
}

TEST(Segment2DTest, ExistIntersectionWithLineIncludesTouchingEnds) {
  const Line2D x_axis(Vector2D(0.0, 0.0), Vector2D(1.0, 0.0));
  EXPECT_TRUE(Segment2D(0, -1, 0, 1).existIntersection(x_axis));
  // Starts on the line without passing through it, which is enough.
  EXPECT_TRUE(Segment2D(0, 0, 0, 1).existIntersection(x_axis));
  EXPECT_FALSE(Segment2D(0, 0.5, 0, 1).existIntersection(x_axis));
}

TEST(Segment2DTest, IntersectionWithLineOnlyInsideTheSegment) {
  const Line2D diagonal(Vector2D(0.0, 0.0), Vector2D(1.0, 1.0));
  const Vector2D p = Segment2D(0, 2, 2, 0).intersection(diagonal);
  EXPECT_TRUE(p.nearlyEquals(Vector2D(1.0, 1.0))) << p;
  // This piece of x + y = 2 stops at x = 0.5, so the line's crossing at (1, 1) lies beyond its
  // end.
  EXPECT_EQ(Segment2D(0, 2, 0.5, 1.5).intersection(diagonal), Vector2D::INVALIDATED);
  // Runs along y = x + 1, parallel to the diagonal.
  EXPECT_EQ(Segment2D(0, 1, 2, 3).intersection(diagonal), Vector2D::INVALIDATED);
}

TEST(Segment2DTest, IntersectionWithSegmentAndTheEndPointFlag) {
  const Segment2D base(0, 0, 2, 0);
  const Segment2D crossing(1, -1, 1, 1);
  // Its lower end lies on the inside of base, so the flag alone decides between the point (1, 0)
  // and INVALIDATED. A proper crossing gives the same point with either flag value.
  const Segment2D touching(1, 0, 1, 5);
  const Segment2D short_of(1, 0.5, 1, 5);

  EXPECT_TRUE(base.intersection(crossing, false).nearlyEquals(Vector2D(1.0, 0.0)));
  EXPECT_TRUE(base.intersection(crossing, true).nearlyEquals(Vector2D(1.0, 0.0)));
  EXPECT_TRUE(base.intersection(touching, true).nearlyEquals(Vector2D(1.0, 0.0)));
  EXPECT_EQ(base.intersection(touching, false), Vector2D::INVALIDATED);
  EXPECT_EQ(base.intersection(short_of, true), Vector2D::INVALIDATED);
  EXPECT_EQ(base.intersection(Segment2D(0, 1, 2, 1), true), Vector2D::INVALIDATED);
}

TEST(Segment2DTest, NearestPointClampsToTheEnds) {
  const Segment2D s(0, 0, 4, 0);
  EXPECT_EQ(s.nearestPoint(Vector2D(-3.0, 2.0)), Vector2D(0.0, 0.0));
  EXPECT_EQ(s.nearestPoint(Vector2D(7.0, -1.0)), Vector2D(4.0, 0.0));
  EXPECT_TRUE(s.nearestPoint(Vector2D(1.5, 3.0)).nearlyEquals(Vector2D(1.5, 0.0)));
  // A segment of zero length has no direction to project on, so its single point is the answer.
  EXPECT_EQ(Segment2D(2, 3, 2, 3).nearestPoint(Vector2D(9.0, 9.0)), Vector2D(2.0, 3.0));
}

TEST(Segment2DTest, ProjectionIsInvalidBeyondEitherEnd) {
  const Segment2D s(0, 0, 4, 0);
  // Unlike nearestPoint, projection does not clamp. It accepts a foot slightly past an end: 0.5e-6
  // beyond either end is still valid, 2e-6 is not.
  const struct {
    double x;
    bool valid;
  } cases[] = {
      {-2e-6, false}, {-0.5e-6, true},      {0.0, true},         {2.5, true},
      {4.0, true},    {4.0 + 0.5e-6, true}, {4.0 + 2e-6, false},
  };
  for (const auto& c : cases) {
    const Vector2D p = s.projection(Vector2D(c.x, 1.0));
    EXPECT_EQ(p.isValid(), c.valid) << "x=" << c.x;
    if (c.valid) {
      EXPECT_TRUE(p.nearlyEquals(Vector2D(c.x, 0.0))) << "x=" << c.x << " got " << p;
    }
  }
  // With both ends equal the result is that point, and it is valid however far away the argument
  // lies.
  EXPECT_EQ(Segment2D(1, 1, 1, 1).projection(Vector2D(5.0, 5.0)), Vector2D(1.0, 1.0));
}

TEST(Segment2DTest, OnSegmentIsExactAndOnSegmentWeaklyTolerant) {
  const Segment2D s(0, 0, 4, 2);
  EXPECT_TRUE(s.onSegment(Vector2D(2.0, 1.0)));
  EXPECT_TRUE(s.onSegment(Vector2D(4.0, 2.0)));
  EXPECT_FALSE(s.onSegment(Vector2D(6.0, 3.0)));
  // Off the line by 1e-9, which the exact test refuses and the weak one accepts. At 0.001 the weak
  // test refuses too.
  EXPECT_FALSE(s.onSegment(Vector2D(2.0, 1.0 + 1e-9)));
  EXPECT_TRUE(s.onSegmentWeakly(Vector2D(2.0, 1.0 + 1e-9)));
  EXPECT_FALSE(s.onSegmentWeakly(Vector2D(2.0, 1.001)));
  EXPECT_FALSE(s.onSegmentWeakly(Vector2D(6.0, 3.0)));
  EXPECT_TRUE(Segment2D(1, 0, 1, 3).onSegment(Vector2D(1.0, 2.0)));
  // On a vertical segment x is the same for points inside and beyond it, so y has to decide.
  EXPECT_FALSE(Segment2D(1, 0, 1, 3).onSegment(Vector2D(1.0, 4.0)));
}

TEST(Segment2DTest, DistancesToPointsAndSegments) {
  const Segment2D s(0, 0, 4, 0);
  EXPECT_DOUBLE_EQ(s.dist(Vector2D(2.0, 3.0)), 3.0);
  // Beyond the end (4, 0) by 3 and 4, so the distance to that end is 5, not the height of 4 above
  // the line.
  EXPECT_DOUBLE_EQ(s.dist(Vector2D(7.0, 4.0)), 5.0);
  EXPECT_DOUBLE_EQ(s.dist(Vector2D(-3.0, -4.0)), 5.0);
  EXPECT_DOUBLE_EQ(Segment2D(1, 1, 1, 1).dist(Vector2D(4.0, 5.0)), 5.0);

  // Crossing segments are at distance zero even though no end of one touches the other.
  EXPECT_EQ(s.dist(Segment2D(2, -1, 2, 1)), 0.0);
  EXPECT_DOUBLE_EQ(s.dist(Segment2D(1, 2, 3, 2)), 2.0);
  // The nearest pair is two ends, (4, 0) and (7, 4).
  EXPECT_DOUBLE_EQ(s.dist(Segment2D(7, 4, 9, 9)), 5.0);

  // The ends are 1 and 3 away and the larger distance counts.
  EXPECT_DOUBLE_EQ(s.farthestDist(Vector2D(1.0, 0.0)), 3.0);
  EXPECT_DOUBLE_EQ(s.length(), 4.0);
}

}  // namespace
