// An angle in degrees, kept normalised into [-180, 180].
// A copyable value type; single-threaded use, no shared state beyond the class constants.
#ifndef LUMO_GEOMETRY_ANGLE_DEG_H
#define LUMO_GEOMETRY_ANGLE_DEG_H

#include <cmath>
#include <ostream>

namespace lumo {

class AngleDeg {
 public:
  static constexpr double EPSILON = 1.0e-5;
  static constexpr double PI = 3.141592653589793;
  static constexpr double TWO_PI = 6.283185307179586;
  static constexpr double DEG2RAD = PI / 180.0;
  static constexpr double RAD2DEG = 180.0 / PI;

  AngleDeg() : M_degree(0.0) {}
  // Implicit on purpose: angles are passed around as plain degrees throughout the coach.
  AngleDeg(double deg) : M_degree(normalize(deg)) {}  // NOLINT(google-explicit-constructor)

  AngleDeg& operator=(double deg) {
    M_degree = normalize(deg);
    return *this;
  }

  double degrees() const { return M_degree; }
  double radians() const { return M_degree * DEG2RAD; }
  double abs() const { return std::fabs(M_degree); }
  double cos() const { return std::cos(radians()); }
  double sin() const { return std::sin(radians()); }
  double tan() const { return std::tan(radians()); }

  AngleDeg operator-() const { return AngleDeg(-M_degree); }
  AngleDeg& operator+=(const AngleDeg& a) { return *this = M_degree + a.M_degree; }
  AngleDeg& operator-=(const AngleDeg& a) { return *this = M_degree - a.M_degree; }
  AngleDeg& operator*=(double s) { return *this = M_degree * s; }
  AngleDeg& operator/=(double s) { return *this = M_degree / s; }

  // True when b lies less than half a turn ahead of this angle, in the direction of increasing
  // angle (d = b - this in stored degrees: 0 < d < 180, or d < -180).
  bool precedes(const AngleDeg& b) const;
  // As precedes, but also true for equal angles.
  bool precedesOrEqual(const AngleDeg& b) const;
  // True when this direction lies on the arc swept from a to b in the direction of increasing
  // angle, both ends included.
  bool isWithin(const AngleDeg& a, const AngleDeg& b) const;

  // Least and greatest cosine (sine) over the directions within +-err of this angle. An err
  // outside [0, 180] is reported on stderr and gives [-1, 1].
  void cosMinMax(double err, double* min_cos, double* max_cos) const;
  void sinMinMax(double err, double* min_sin, double* max_sin) const;

  // The direction halfway along the arc swept from a to b in the direction of increasing angle.
  static AngleDeg bisect(const AngleDeg& a, const AngleDeg& b);

  // deg reduced into [-180, 180]; both ends can occur.
  static double normalize(double deg);

  static double deg2rad(double deg) { return deg * DEG2RAD; }
  static double rad2deg(double rad) { return rad * RAD2DEG; }
  static double cosDeg(double deg) { return std::cos(deg * DEG2RAD); }
  static double sinDeg(double deg) { return std::sin(deg * DEG2RAD); }
  // atan2 in degrees; 0 when both arguments are 0.
  static double atan2Deg(double y, double x);

 private:
  double M_degree;
};

inline AngleDeg operator+(const AngleDeg& a, const AngleDeg& b) {
  return AngleDeg(a.degrees() + b.degrees());
}
inline AngleDeg operator-(const AngleDeg& a, const AngleDeg& b) {
  return AngleDeg(a.degrees() - b.degrees());
}
inline AngleDeg operator+(const AngleDeg& a, double b) { return AngleDeg(a.degrees() + b); }
inline AngleDeg operator-(const AngleDeg& a, double b) { return AngleDeg(a.degrees() - b); }
inline AngleDeg operator+(double a, const AngleDeg& b) { return AngleDeg(a + b.degrees()); }
inline AngleDeg operator-(double a, const AngleDeg& b) { return AngleDeg(a - b.degrees()); }

// Writes the degrees in the stream's current number format.
inline std::ostream& operator<<(std::ostream& os, const AngleDeg& a) { return os << a.degrees(); }

}  // namespace lumo

#endif
