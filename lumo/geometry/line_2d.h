// A straight line a*x + b*y + c = 0.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_LINE_2D_H
#define LUMO_GEOMETRY_LINE_2D_H

#include <limits>

#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Line2D {
 public:
  // Threshold below which two lines count as parallel.
  static constexpr double EPSILON = 1.0e-10;
  static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();

  Line2D(double a, double b, double c) : M_a(a), M_b(b), M_c(c) {}
  // The line through p1 and p2.
  Line2D(const Vector2D& p1, const Vector2D& p2);
  // The line through p in direction dir.
  Line2D(const Vector2D& p, const AngleDeg& dir);

  double a() const { return M_a; }
  double b() const { return M_b; }
  double c() const { return M_c; }

  // x on the line at height y; ERROR_VALUE for a horizontal line.
  double getX(double y) const;
  // y on the line at x; ERROR_VALUE for a vertical line.
  double getY(double x) const;
  // Distance from p to the line.
  double dist(const Vector2D& p) const;
  // Foot of the perpendicular from p; INVALIDATED for a line with a = b = 0.
  Vector2D projection(const Vector2D& p) const;
  // The line through p perpendicular to this one.
  Line2D perpendicular(const Vector2D& p) const;

  // Crossing point of the two lines; INVALIDATED when they are parallel.
  Vector2D intersection(const Line2D& other) const { return intersection(*this, other); }
  static Vector2D intersection(const Line2D& l1, const Line2D& l2);
  // The line of the points equally far from p1 and p2. Coincident points are reported on
  // stderr and give the horizontal line through p1.
  static Line2D perpendicular_bisector(const Vector2D& p1, const Vector2D& p2);

 private:
  double M_a;
  double M_b;
  double M_c;
};

}  // namespace lumo

#endif
