/*
 * Tests a point against both closed coordinate ranges; negative extents contain nothing.
 */
#include "lumo/geometry/rect_2d.h"

namespace lumo {

bool Rect2D::contains(const Vector2D& p) const {
  return minX() <= p.x && p.x <= maxX() && minY() <= p.y && p.y <= maxY();
}

}  // namespace lumo
