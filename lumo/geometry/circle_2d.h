// A circle given by its centre and radius.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_CIRCLE_2D_H
#define LUMO_GEOMETRY_CIRCLE_2D_H

#include "lumo/geometry/region_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Circle2D : public Region2D {
 public:
  Circle2D(const Vector2D& center, double radius) : M_center(center), M_radius(radius) {}

  double area() const override;
  // The rim is outside.
  bool contains(const Vector2D& p) const override;

  const Vector2D& center() const { return M_center; }
  double radius() const { return M_radius; }

 private:
  Vector2D M_center;
  double M_radius;
};

}  // namespace lumo

#endif
