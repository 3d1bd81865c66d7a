// Vec2 and angle helpers of the practice team: plain value types, field coordinates in metres,
// angles in degrees (the simulator's unit). Copyable; header only.
#ifndef PRACTICE_TEAM_GEOMETRY_H
#define PRACTICE_TEAM_GEOMETRY_H

#include <algorithm>
#include <cmath>

namespace practice_team {

constexpr double PI = 3.14159265358979323846;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  double length() const { return std::hypot(x, y); }
  // Direction of the vector in degrees, (-180, 180]; 0 for the null vector.
  double angleDeg() const { return x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x) * 180.0 / PI; }
  static Vec2 polar(double length, double deg) {
    return {length * std::cos(deg * PI / 180.0), length * std::sin(deg * PI / 180.0)};
  }
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double distance(Vec2 a, Vec2 b) { return (a - b).length(); }

// Brings an angle into (-180, 180].
inline double normalizeDeg(double deg) {
  if (!std::isfinite(deg)) {
    return 0.0;
  }
  deg = std::fmod(deg, 360.0);
  if (deg > 180.0) {
    deg -= 360.0;
  } else if (deg <= -180.0) {
    deg += 360.0;
  }
  return deg;
}

inline double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace practice_team

#endif
