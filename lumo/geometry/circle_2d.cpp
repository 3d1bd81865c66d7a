/*
 * Computes a circle's area and tests points on squared distances, which needs no square root.
 */
#include "lumo/geometry/circle_2d.h"

#include "lumo/geometry/angle_deg.h"

namespace lumo {

double Circle2D::area() const { return AngleDeg::PI * M_radius * M_radius; }

bool Circle2D::contains(const Vector2D& p) const {
  return M_radius * M_radius > M_center.squaredDistance(p);
}

}  // namespace lumo
