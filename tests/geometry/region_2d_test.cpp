/*
 * Checks area and point containment of rectangles, circles and triangles. The first two tests
 * settle what happens on the boundary, which a rectangle includes and a circle leaves out. The
 * last test asks the same two questions through Region2D pointers, so the answers must come from
 * the concrete shape behind each pointer.
 */
#include "lumo/geometry/region_2d.h"

#include <gtest/gtest.h>

#include <memory>

#include "lumo/geometry/circle_2d.h"
#include "lumo/geometry/rect_2d.h"
#include "lumo/geometry/triangle_2d.h"

namespace {

using lumo::AngleDeg;
using lumo::Circle2D;
using lumo::Rect2D;
using lumo::Region2D;
using lumo::Triangle2D;
using lumo::Vector2D;

TEST(Region2DTest, RectangleContainsItsEdges) {
  // The rectangle spans x from -1 to 3 and y from 2 to 5, so (3, 5) is its far corner and still
  // inside.
  const Rect2D r(Vector2D(-1.0, 2.0), 4.0, 3.0);
  const struct {
    Vector2D p;
    bool inside;
  } cases[] = {
      {{-1.0, 2.0}, true}, {{3.0, 5.0}, true},     {{3.0, 2.0}, true},    {{1.0, 5.0}, true},
      {{1.0, 3.0}, true},  {{3.0001, 3.0}, false}, {{1.0, 1.999}, false}, {{-1.1, 3.0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.contains(c.p), c.inside) << c.p;
  }
  EXPECT_DOUBLE_EQ(r.area(), 12.0);
  EXPECT_EQ(r.center(), Vector2D(1.0, 3.5));
}

TEST(Region2DTest, CircleLeavesItsRimOutside) {
  const Circle2D c(Vector2D(1.0, 1.0), 2.0);
  EXPECT_TRUE(c.contains(Vector2D(1.0, 1.0)));
  EXPECT_TRUE(c.contains(Vector2D(2.9, 1.0)));
  // Exactly 2 from the centre, which equals the radius.
  EXPECT_FALSE(c.contains(Vector2D(3.0, 1.0)));
  EXPECT_FALSE(c.contains(Vector2D(1.0, -1.0)));
  EXPECT_DOUBLE_EQ(c.area(), AngleDeg::PI * 4.0);
}

TEST(Region2DTest, RegionsAnswerThroughTheBaseClass) {
  std::unique_ptr<Region2D> regions[] = {
      std::make_unique<Rect2D>(0.0, 0.0, 2.0, 2.0),
      std::make_unique<Circle2D>(Vector2D(1.0, 1.0), 1.0),
      std::make_unique<Triangle2D>(Vector2D(0, 0), Vector2D(2, 0), Vector2D(0, 2)),
  };
  const double areas[] = {4.0, AngleDeg::PI, 2.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(regions[i]->area(), areas[i]) << i;
    // About 0.71 from the circle's centre, within its radius of 1.
    EXPECT_TRUE(regions[i]->contains(Vector2D(0.5, 0.5))) << i;
    EXPECT_FALSE(regions[i]->contains(Vector2D(2.5, 2.5))) << i;
  }
}

}  // namespace
