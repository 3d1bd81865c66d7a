// A half line from a base point in one direction.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_RAY_2D_H
#define LUMO_GEOMETRY_RAY_2D_H

#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/line_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Ray2D {
 public:
  Ray2D(const Vector2D& base, const AngleDeg& dir) : M_base(base), M_dir(dir) {}
  // The ray from base through point.
  Ray2D(const Vector2D& base, const Vector2D& point)
      : M_base(base), M_dir((point - base).direction()) {}

  const Vector2D& base() const { return M_base; }
  const AngleDeg& dir() const { return M_dir; }
  // The line that carries the ray.
  Line2D line() const { return Line2D(M_base, M_dir); }

  // True when the direction from the base to p (0 when p is the base) differs from the ray's
  // direction by less than thr degrees.
  bool inRightDir(const Vector2D& p, double thr = 1.0) const {
    return ((p - M_base).direction() - M_dir).abs() < thr;
  }

 private:
  Vector2D M_base;
  AngleDeg M_dir;
};

}  // namespace lumo

#endif
