/*
 * Checks area, containment, intersections and centres of triangles, mostly on one right triangle
 * shared by the tests. Swapping B and C reverses its orientation, and area, containment and
 * centres must not change with it. Intersections are asked with a line, a segment and a ray; each
 * returns a count and stores the points through optional pointers. Degenerate triangles must give
 * invalid centres, and circumcenter also writes a report to stderr, which is captured and compared
 * in full.
 */
#include "lumo/geometry/triangle_2d.h"

#include <gtest/gtest.h>

#include "tests/support/output_capture.h"

namespace {

using lumo::Line2D;
using lumo::Ray2D;
using lumo::Segment2D;
using lumo::Triangle2D;
using lumo::Vector2D;

// A right triangle with legs 4 and 3, counter-clockwise.
const Vector2D A(0.0, 0.0);
// The edge from B to C lies on 3x + 4y = 12. Expected points on it follow from that: y = 1 gives x
// = 8/3, and y = x gives 12/7.
const Vector2D B(4.0, 0.0);
const Vector2D C(0.0, 3.0);

TEST(Triangle2DTest, AreaIsHalfTheAbsoluteCrossProductInEitherOrientation) {
  EXPECT_DOUBLE_EQ(Triangle2D(A, B, C).area(), 6.0);
  EXPECT_DOUBLE_EQ(Triangle2D(A, C, B).area(), 6.0);
  // The three points share one line, so the cross product is zero.
  EXPECT_DOUBLE_EQ(Triangle2D(A, B, Vector2D(8.0, 0.0)).area(), 0.0);
}

TEST(Triangle2DTest, ContainsVerticesEdgesAndInteriorInEitherOrientation) {
  // The points (2, 1.5) and (2, 1.6) give 12 and 12.4 in 3x + 4y, on the slanted edge and just
  // outside it. The last row, 1e-9 below AB, shows that containment allows no tolerance.
  const struct {
    Vector2D p;
    bool inside;
  } cases[] = {
      {A, true},
      {B, true},
      {C, true},
      {{2.0, 0.0}, true},
      {{2.0, 1.5}, true},
      {{1.0, 1.0}, true},
      {{-0.1, 1.0}, false},
      {{2.0, 1.6}, false},
      {{5.0, 0.0}, false},
      {{1.0, -1e-9}, false},
  };
  const Triangle2D ccw(A, B, C);
  const Triangle2D cw(A, C, B);
  for (const auto& c : cases) {
    EXPECT_EQ(ccw.contains(c.p), c.inside) << c.p;
    EXPECT_EQ(cw.contains(c.p), c.inside) << c.p;
    // The static form takes bare vertices, and starting from another one must not change the
    // answer.
    EXPECT_EQ(Triangle2D::contains(C, A, B, c.p), c.inside) << c.p;
  }
}

TEST(Triangle2DTest, LineIntersectionCountsEachCrossingOnce) {
  const Triangle2D t(A, B, C);
  // The expected points follow the edge order AB, BC, CA, not the line's direction. A vertex
  // belongs to two edges and would turn up twice, so it must be counted once. The line along AB is
  // parallel to that edge and gets its points from the other two: B from BC, then A from CA.
  const struct {
    const char* name;
    Line2D line;
    int count;
    Vector2D p1;
    Vector2D p2;
  } cases[] = {
      {"crosses two edges",
       Line2D(Vector2D(0.0, 1.0), Vector2D(1.0, 1.0)),
       2,
       {8.0 / 3.0, 1.0},
       {0.0, 1.0}},
      {"through vertex B and the opposite edge", Line2D(B, Vector2D(0.0, 1.0)), 2, B, {0.0, 1.0}},
      {"through vertex A and the opposite edge",
       Line2D(A, Vector2D(1.0, 1.0)),
       2,
       A,
       {12.0 / 7.0, 12.0 / 7.0}},
      {"touches vertex C only", Line2D(C, Vector2D(1.0, 3.0)), 1, C, {}},
      {"along edge AB", Line2D(A, B), 2, B, A},
      {"misses", Line2D(Vector2D(0.0, 5.0), Vector2D(1.0, 5.0)), 0, {}, {}},
  };
  for (const auto& c : cases) {
    Vector2D p1 = Vector2D::INVALIDATED;
    Vector2D p2 = Vector2D::INVALIDATED;
    // A wrong count ends the test here, as the points below would mean nothing.
    ASSERT_EQ(t.intersection(c.line, &p1, &p2), c.count) << c.name;
    if (c.count >= 1) {
      EXPECT_TRUE(p1.nearlyEquals(c.p1)) << c.name << ": " << p1;
    }
    if (c.count >= 2) {
      EXPECT_TRUE(p2.nearlyEquals(c.p2)) << c.name << ": " << p2;
    } else {
      // With fewer than two points, p2 must still read as invalid, so a caller can tell that
      // nothing was found for it.
      EXPECT_EQ(p2, Vector2D::INVALIDATED) << c.name;
    }
    // Callers that need only the count may pass null for both points.
    EXPECT_EQ(t.intersection(c.line, nullptr, nullptr), c.count) << c.name;
  }
}

TEST(Triangle2DTest, SegmentIntersectionKeepsPointsWithinTheSegment) {
  const Triangle2D t(A, B, C);
  // The line y = 1 meets the triangle at x = 8/3 and x = 0. Whichever of these lies within the
  // segment must end up in p1 when it is the only one. When both do, p1 is the point at 8/3,
  // although the segment reaches x = 0 first.
  const struct {
    const char* name;
    Segment2D segment;
    int count;
    Vector2D p1;
  } cases[] = {
      {"through both edges", {-1, 1, 5, 1}, 2, {8.0 / 3.0, 1.0}},
      {"ends inside, first crossing kept", {-1, 1, 1, 1}, 1, {0.0, 1.0}},
      {"starts inside, second crossing moves first", {1, 1, 5, 1}, 1, {8.0 / 3.0, 1.0}},
      {"wholly inside", {0.5, 1, 1, 1}, 0, {}},
      {"outside", {-3, 1, -1, 1}, 0, {}},
  };
  for (const auto& c : cases) {
    Vector2D p1 = Vector2D::INVALIDATED;
    ASSERT_EQ(t.intersection(c.segment, &p1, nullptr), c.count) << c.name;
    if (c.count >= 1) {
      EXPECT_TRUE(p1.nearlyEquals(c.p1)) << c.name << ": " << p1;
    }
  }
}

TEST(Triangle2DTest, RayIntersectionKeepsPointsAhead) {
  const Triangle2D t(A, B, C);
  // A ray's second argument is either an angle in degrees or a point to aim at. In the last row
  // the line through B and (0, 1) has two points on the triangle, but the one at the ray's own
  // start is not counted.
  const struct {
    const char* name;
    Ray2D ray;
    int count;
    Vector2D p1;
  } cases[] = {
      {"from outside towards", Ray2D(Vector2D(-1.0, 1.0), 0.0), 2, {8.0 / 3.0, 1.0}},
      {"from outside away", Ray2D(Vector2D(-1.0, 1.0), 180.0), 0, {}},
      {"from inside", Ray2D(Vector2D(1.0, 1.0), 0.0), 1, {8.0 / 3.0, 1.0}},
      {"from inside backwards", Ray2D(Vector2D(1.0, 1.0), 180.0), 1, {0.0, 1.0}},
      {"from a vertex, the base itself dropped", Ray2D(B, Vector2D(0.0, 1.0)), 1, {0.0, 1.0}},
  };
  for (const auto& c : cases) {
    Vector2D p1 = Vector2D::INVALIDATED;
    ASSERT_EQ(t.intersection(c.ray, &p1, nullptr), c.count) << c.name;
    if (c.count >= 1) {
      EXPECT_TRUE(p1.nearlyEquals(c.p1)) << c.name << ": " << p1;
    }
  }
}

TEST(Triangle2DTest, CentresOfARightTriangle) {
  for (const bool clockwise : {false, true}) {
    const Vector2D b = clockwise ? C : B;
    const Vector2D c = clockwise ? B : C;
    // The right angle makes the answers simple: the altitudes meet at A, the inscribed circle has
    // radius (3 + 4 - 5) / 2 = 1, and the circumcentre is the middle of the longest side.
    EXPECT_TRUE(Triangle2D::orthocenter(A, b, c).nearlyEquals(A)) << clockwise;
    EXPECT_TRUE(Triangle2D::incenter(A, b, c).nearlyEquals(Vector2D(1.0, 1.0))) << clockwise;
    EXPECT_TRUE(Triangle2D::circumcenter(A, b, c).nearlyEquals(Vector2D(2.0, 1.5))) << clockwise;
  }
  // A triangle without a right angle is checked by definition instead: the circumcentre is equally
  // far from all vertices, and the line from a vertex to the orthocentre is perpendicular to the
  // opposite side. Two such altitudes are enough to fix the point.
  const Vector2D p(-2.0, 1.0), q(3.0, -1.0), r(0.5, 4.0);
  const Vector2D o = Triangle2D::circumcenter(p, q, r);
  EXPECT_NEAR(o.distance(p), o.distance(q), 1e-9);
  EXPECT_NEAR(o.distance(p), o.distance(r), 1e-9);
  const Vector2D h = Triangle2D::orthocenter(p, q, r);
  EXPECT_NEAR((h - p).dot(r - q), 0.0, 1e-9);
  EXPECT_NEAR((h - q).dot(p - r), 0.0, 1e-9);
}

TEST(Triangle2DTest, CentresOfCollinearPointsAreInvalid) {
  const Vector2D p(0.0, 0.0), q(1.0, 0.0), r(2.0, 0.0);
  EXPECT_FALSE(Triangle2D::orthocenter(p, q, r).isValid());
  // The report is compared character by character, so its spelling and closing blank line are part
  // of the expected text.
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(Triangle2D::circumcenter(p, q, r).isValid()); }),
            "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same "
            "coordiante.\n(0, 0)\n(1, 0)\n(2, 0)\n\n");
}

TEST(Triangle2DTest, CircumcenterOfCoincidentVerticesReportsBothProblems) {
  // Two reports come in a fixed order: first from the perpendicular bisector of the equal points,
  // then from circumcenter itself. The collinear points above are distinct, so only the second
  // appears there.
  EXPECT_EQ(
      lumo_test::stderrOf([] {
        EXPECT_FALSE(
            Triangle2D::circumcenter(Vector2D(0, 0), Vector2D(0, 0), Vector2D(1, 1)).isValid());
      }),
      "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate "
      "values (0, 0)(0, 0)\n"
      "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same "
      "coordiante.\n(0, 0)\n(0, 0)\n(1, 1)\n\n");
}

}  // namespace
