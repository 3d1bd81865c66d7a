// A point or vector on the field: two doubles in metres.
// A copyable value type; invalid when a coordinate equals ERROR_VALUE. Single-threaded use.
#ifndef LUMO_GEOMETRY_VECTOR_2D_H
#define LUMO_GEOMETRY_VECTOR_2D_H

#include <cmath>
#include <limits>
#include <ostream>

#include "lumo/geometry/angle_deg.h"

namespace lumo {

class Vector2D {
 public:
  static constexpr double EPSILON = 1.0e-6;
  static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();
  // The invalid point (ERROR_VALUE, ERROR_VALUE).
  static const Vector2D INVALIDATED;

  double x;
  double y;

  constexpr Vector2D() : x(0.0), y(0.0) {}
  constexpr Vector2D(double xx, double yy) : x(xx), y(yy) {}

  // The vector of length r in direction dir.
  static Vector2D fromPolar(double r, const AngleDeg& dir) {
    return Vector2D(r * dir.cos(), r * dir.sin());
  }

  bool isValid() const { return x != ERROR_VALUE && y != ERROR_VALUE; }
  Vector2D& invalidate() {
    x = ERROR_VALUE;
    y = ERROR_VALUE;
    return *this;
  }
  Vector2D& assign(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }
  Vector2D& setPolar(double r, const AngleDeg& dir) { return *this = fromPolar(r, dir); }

  double length() const { return std::sqrt(x * x + y * y); }
  double squaredLength() const { return x * x + y * y; }
  double distance(const Vector2D& p) const { return std::sqrt(squaredDistance(p)); }
  double squaredDistance(const Vector2D& p) const {
    const double dx = x - p.x;
    const double dy = y - p.y;
    return dx * dx + dy * dy;
  }
  // Direction from the origin; 0 for the zero vector.
  AngleDeg direction() const { return AngleDeg(AngleDeg::atan2Deg(y, x)); }

  double dot(const Vector2D& v) const { return x * v.x + y * v.y; }
  double cross(const Vector2D& v) const { return x * v.y - y * v.x; }

  // This vector turned by dir; this one is left as it is.
  [[nodiscard]] Vector2D rotate(const AngleDeg& dir) const {
    const double c = dir.cos();
    const double s = dir.sin();
    return Vector2D(x * c - y * s, x * s + y * c);
  }
  // This vector scaled to length len (unchanged when its own length is at most EPSILON).
  [[nodiscard]] Vector2D withLength(double len) const;
  // Scales this vector to length len in place; the zero vector stays as it is.
  Vector2D& setLength(double len) { return *this = withLength(len); }

  bool nearlyEquals(const Vector2D& v) const {
    return std::fabs(x - v.x) < EPSILON && std::fabs(y - v.y) < EPSILON;
  }

  Vector2D operator-() const { return Vector2D(-x, -y); }
  Vector2D& operator+=(const Vector2D& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  Vector2D& operator-=(const Vector2D& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  Vector2D& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Divides both coordinates by s, but only when |s| > EPSILON; otherwise nothing changes.
  Vector2D& operator/=(double s) {
    if (std::fabs(s) > EPSILON) {
      x /= s;
      y /= s;
    }
    return *this;
  }
};

inline Vector2D operator+(Vector2D a, const Vector2D& b) { return a += b; }
inline Vector2D operator-(Vector2D a, const Vector2D& b) { return a -= b; }
inline Vector2D operator*(Vector2D v, double s) { return v *= s; }
inline Vector2D operator*(double s, Vector2D v) { return v *= s; }
// Component-wise division, guarded as operator/=.
inline Vector2D operator/(Vector2D v, double s) { return v /= s; }
// Exact comparison of both coordinates; see nearlyEquals for a tolerant one.
inline bool operator==(const Vector2D& a, const Vector2D& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vector2D& a, const Vector2D& b) { return !(a == b); }

inline Vector2D Vector2D::withLength(double len) const {
  const double mag = length();
  if (mag <= EPSILON) {
    return *this;
  }
  return *this * (len / mag);
}

// Writes "(x, y)" with the stream's current number format.
inline std::ostream& operator<<(std::ostream& os, const Vector2D& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace lumo

#endif
