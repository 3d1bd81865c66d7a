// Abstract base of the planar regions (rectangle, circle, triangle).
// Regions are small value types; single-threaded use.
#ifndef LUMO_GEOMETRY_REGION_2D_H
#define LUMO_GEOMETRY_REGION_2D_H

#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Region2D {
 public:
  virtual ~Region2D();
  virtual double area() const = 0;
  virtual bool contains(const Vector2D& p) const = 0;

 protected:
  Region2D() = default;
  Region2D(const Region2D&) = default;
  Region2D& operator=(const Region2D&) = default;
};

}  // namespace lumo

#endif
