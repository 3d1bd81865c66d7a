// Vec and the angle helpers of the practice server's field. Plain values.
#ifndef PRACTICE_SERVER_GEOMETRY_H
#define PRACTICE_SERVER_GEOMETRY_H

#include <cmath>

namespace practice {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

struct Vec {
  double x = 0.0;
  double y = 0.0;

  Vec() = default;
  Vec(double x_, double y_) : x(x_), y(y_) {}

  // The direction is in degrees and is turned into radians here: polar(2, 90) is about (0, 2).
  static Vec polar(double r, double dir_deg) {
    return Vec(r * std::cos(dir_deg * DEG), r * std::sin(dir_deg * DEG));
  }

  double r() const { return std::sqrt(x * x + y * y); }
  double r2() const { return x * x + y * y; }
  // Direction in degrees, 0 for the zero vector.
  double dir() const { return (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x) / DEG; }
  double dist(const Vec& o) const { return Vec(x - o.x, y - o.y).r(); }

  Vec& operator+=(const Vec& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec& operator-=(const Vec& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
};

// The left operand is taken by value, so the compound operator changes a copy and the caller's
// vector stays as it was.
inline Vec operator+(Vec a, const Vec& b) { return a += b; }
inline Vec operator-(Vec a, const Vec& b) { return a -= b; }
inline Vec operator*(Vec a, double s) { return a *= s; }

// Normalises an angle into [-180, 180).
inline double normalizeAngle(double deg) {
  // fmod of an infinity is NaN, so such input is answered with 0 before it can spread.
  if (!std::isfinite(deg)) {
    return 0.0;
  }
  // fmod keeps the sign of its first argument, hence the correction: -190 gives -10, then 350,
  // then 170. An input of 180 gives -180.
  deg = std::fmod(deg + 180.0, 360.0);
  if (deg < 0.0) {
    deg += 360.0;
  }
  return deg - 180.0;
}

}  // namespace practice

#endif
