// An axis-aligned rectangle: the corner with the smallest coordinates and the two extents.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_RECT_2D_H
#define LUMO_GEOMETRY_RECT_2D_H

#include "lumo/geometry/region_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Rect2D : public Region2D {
 public:
  Rect2D(const Vector2D& corner, double extent_x, double extent_y)
      : M_corner(corner), M_extent_x(extent_x), M_extent_y(extent_y) {}
  Rect2D(double x, double y, double extent_x, double extent_y)
      : M_corner(x, y), M_extent_x(extent_x), M_extent_y(extent_y) {}

  double area() const override { return M_extent_x * M_extent_y; }
  // Edges are inside.
  bool contains(const Vector2D& p) const override;

  const Vector2D& corner() const { return M_corner; }
  double extentX() const { return M_extent_x; }
  double extentY() const { return M_extent_y; }
  double minX() const { return M_corner.x; }
  double maxX() const { return M_corner.x + M_extent_x; }
  double minY() const { return M_corner.y; }
  double maxY() const { return M_corner.y + M_extent_y; }
  Vector2D center() const {
    return Vector2D(M_corner.x + M_extent_x * 0.5, M_corner.y + M_extent_y * 0.5);
  }

 private:
  Vector2D M_corner;
  double M_extent_x;
  double M_extent_y;
};

}  // namespace lumo

#endif
