// A ring sector: the directions from the start angle to the end angle (in the direction of
// increasing angle) between an inner and an outer radius around a centre.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_SECTOR_2D_H
#define LUMO_GEOMETRY_SECTOR_2D_H

#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Sector2D {
 public:
  Sector2D(const Vector2D& center, double inner_radius, double outer_radius, const AngleDeg& start,
           const AngleDeg& end)
      : M_center(center),
        M_inner_radius(inner_radius),
        M_outer_radius(outer_radius),
        M_start(start),
        M_end(end) {}

  const Vector2D& center() const { return M_center; }
  double innerRadius() const { return M_inner_radius; }
  double outerRadius() const { return M_outer_radius; }
  const AngleDeg& start() const { return M_start; }
  const AngleDeg& end() const { return M_end; }

 private:
  Vector2D M_center;
  double M_inner_radius;
  double M_outer_radius;
  AngleDeg M_start;
  AngleDeg M_end;
};

}  // namespace lumo

#endif
