/*
 * Builds lines from points or directions and derives distances, feet and crossings from the three
 * coefficients. These are not scaled to unit length, so the distance divides by the length of (a,
 * b), and the parallel test depends on the scale of the coefficients.
 */
#include "lumo/geometry/line_2d.h"

#include <cmath>
#include <iostream>

namespace lumo {

Line2D::Line2D(const Vector2D& p1, const Vector2D& p2)
    : M_a(-(p2.y - p1.y)), M_b(p2.x - p1.x), M_c(-M_a * p1.x - M_b * p1.y) {}

Line2D::Line2D(const Vector2D& p, const AngleDeg& dir)
    : M_a(-dir.sin()), M_b(dir.cos()), M_c(-M_a * p.x - M_b * p.y) {}

double Line2D::getX(double y) const {
  if (std::fabs(M_a) < EPSILON) {
    return ERROR_VALUE;
  }
  return -(M_b * y + M_c) / M_a;
}

double Line2D::getY(double x) const {
  if (std::fabs(M_b) < EPSILON) {
    return ERROR_VALUE;
  }
  return -(M_a * x + M_c) / M_b;
}

double Line2D::dist(const Vector2D& p) const {
  return std::fabs(M_a * p.x + M_b * p.y + M_c) / std::sqrt(M_a * M_a + M_b * M_b);
}

Vector2D Line2D::projection(const Vector2D& p) const {
  return intersection(*this, perpendicular(p));
}

Line2D Line2D::perpendicular(const Vector2D& p) const {
  // Swapping the normal to (b, -a) turns it by a right angle, and the constant is chosen so that p
  // satisfies the equation.
  return Line2D(M_b, -M_a, M_a * p.y - M_b * p.x);
}

Vector2D Line2D::intersection(const Line2D& l1, const Line2D& l2) {
  // The determinant of the two normals is zero for parallel lines, and otherwise the divisor in
  // Cramer's rule.
  const double t = l1.M_a * l2.M_b - l1.M_b * l2.M_a;
  if (std::fabs(t) < EPSILON) {
    return Vector2D::INVALIDATED;
  }
  return Vector2D((l1.M_b * l2.M_c - l2.M_b * l1.M_c) / t, (l2.M_a * l1.M_c - l1.M_a * l2.M_c) / t);
}

Line2D Line2D::perpendicular_bisector(const Vector2D& p1, const Vector2D& p2) {
  if (std::fabs(p2.x - p1.x) < EPSILON && std::fabs(p2.y - p1.y) < EPSILON) {
    std::cerr << "(Line2D::perpendicular_bisector)"
              << " ***ERROR*** input points have same coordinate values " << p1 << p2 << std::endl;
    return Line2D(0.0, 1.0, -p1.y);
  }
  const double a = p2.x - p1.x;
  const double b = p2.y - p1.y;
  // Setting the squared distances to both points equal leaves a linear equation. For (0, 0) and
  // (4, 0) it is 4x - 8 = 0, so x = 2.
  const double c = -0.5 * (p2.x * p2.x - p1.x * p1.x + p2.y * p2.y - p1.y * p1.y);
  return Line2D(a, b, c);
}

}  // namespace lumo
