// Vec2 and the angle helpers of the tools' fields: a plain value type, field coordinates in
// metres, angles in degrees (the simulator's unit). Copyable; header only.
#ifndef TOOLS_COMMON_VECTOR_2D_H
#define TOOLS_COMMON_VECTOR_2D_H

#include <algorithm>
#include <cmath>

namespace tool_common {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  Vec2() = default;
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

  static Vec2 polar(double r, double dir_deg) {
    return Vec2(r * std::cos(dir_deg * DEG), r * std::sin(dir_deg * DEG));
  }

  double r() const { return std::sqrt(x * x + y * y); }
  double r2() const { return x * x + y * y; }
  // Direction in degrees, [-180, 180] as atan2 gives it; 0 for the zero vector.
  double dir() const { return (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x) / DEG; }
  double dist(const Vec2& o) const { return Vec2(x - o.x, y - o.y).r(); }

  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
};

inline Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
inline Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
inline Vec2 operator*(Vec2 a, double s) { return a *= s; }

// Brings an angle into [-180, 180); 0 for a value that is not finite.
inline double normalizeAngle(double deg) {
  if (!std::isfinite(deg)) {
    return 0.0;
  }
  deg = std::fmod(deg + 180.0, 360.0);
  if (deg < 0.0) {
    deg += 360.0;
  }
  return deg - 180.0;
}

// v bounded to [lo, hi]; hi for NaN.
inline double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace tool_common

#endif
