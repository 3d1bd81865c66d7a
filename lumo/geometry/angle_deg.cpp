/*
 * Keeps directions in one range and answers order, arc and extreme-value questions about them. The
 * ordering test works on stored degrees and handles the jump at 180 itself, and both the arc test
 * and the bisector build on it. The cosine and sine ranges work on unreduced bounds instead, so
 * that a range crossing the jump stays in one piece.
 */
#include "lumo/geometry/angle_deg.h"

#include <algorithm>
#include <iostream>

namespace lumo {

namespace {

// The candidates of a min/max search over [lo, hi]: the values at both ends plus the extremes
// of the function that lie strictly inside the range.
void minMaxOf(double at_lo, double at_hi, bool reaches_min, bool reaches_max, double* min_v,
              double* max_v) {
  double lo_v = std::min(at_lo, at_hi);
  double hi_v = std::max(at_lo, at_hi);
  if (reaches_min) lo_v = -1.0;
  if (reaches_max) hi_v = 1.0;
  if (min_v) *min_v = lo_v;
  if (max_v) *max_v = hi_v;
}

bool strictlyInside(double lo, double v, double hi) { return lo < v && v < hi; }

}  // namespace

double AngleDeg::normalize(double deg) {
  // The remainder lies strictly between -360 and 360, so one shift by a full turn is enough below:
  // 540 becomes 180 and stays, 190 becomes -170.
  if (deg < -360.0 || 360.0 < deg) {
    deg = std::fmod(deg, 360.0);
  }
  if (deg < -180.0) {
    deg += 360.0;
  }
  if (deg > 180.0) {
    deg -= 360.0;
  }
  return deg;
}

double AngleDeg::atan2Deg(double y, double x) {
  if (x == 0.0 && y == 0.0) {
    return 0.0;
  }
  return std::atan2(y, x) * RAD2DEG;
}

bool AngleDeg::precedes(const AngleDeg& b) const {
  const double d = b.M_degree - M_degree;
  // The second case is the wrap: from 170 to -170, d is -340, yet b is only 20 degrees ahead.
  // Exactly opposite angles fail in both directions.
  return (0.0 < d && d < 180.0) || d < -180.0;
}

bool AngleDeg::precedesOrEqual(const AngleDeg& b) const {
  const double d = b.M_degree - M_degree;
  return (0.0 <= d && d < 180.0) || d < -180.0;
}

bool AngleDeg::isWithin(const AngleDeg& a, const AngleDeg& b) const {
  if (a.precedesOrEqual(b)) {
    return a.precedesOrEqual(*this) && precedesOrEqual(b);
  }
  // Here the arc is half a turn or more, so lying within half a turn of either end is enough.
  return precedesOrEqual(b) || a.precedesOrEqual(*this);
}

AngleDeg AngleDeg::bisect(const AngleDeg& a, const AngleDeg& b) {
  const double half = normalize(b.M_degree - a.M_degree) * 0.5;
  const AngleDeg mid(a.M_degree + half);
  if (a.precedes(b)) {
    return mid;
  }
  // The midpoint was taken on the shorter arc. From 0 to -90 it is -45, while the increasing sweep
  // covers 270 degrees and has its middle at 135.
  return AngleDeg(mid.M_degree + 180.0);
}

void AngleDeg::cosMinMax(double err, double* min_cos, double* max_cos) const {
  // The negated form also sends NaN into the error branch.
  if (!(0.0 <= err && err <= 180.0)) {
    std::cerr << "AngleDeg::cosMinMax() invalid error range. " << err << std::endl;
    if (min_cos) *min_cos = -1.0;
    if (max_cos) *max_cos = 1.0;
    return;
  }
  // The bounds stay within -360 to 360 and are not normalised, so each extreme is tested at every
  // angle where it can lie inside. For 170 with err 20 the range is 150 to 190; it contains 180,
  // so the minimum is -1 and the maximum is cos 150.
  const double lo = M_degree - err;
  const double hi = M_degree + err;
  minMaxOf(cosDeg(lo), cosDeg(hi), strictlyInside(lo, -180.0, hi) || strictlyInside(lo, 180.0, hi),
           strictlyInside(lo, 0.0, hi), min_cos, max_cos);
}

void AngleDeg::sinMinMax(double err, double* min_sin, double* max_sin) const {
  if (!(0.0 <= err && err <= 180.0)) {
    std::cerr << "AngleDeg::sinMinMax() invalid error range. " << err << std::endl;
    if (min_sin) *min_sin = -1.0;
    if (max_sin) *max_sin = 1.0;
    return;
  }
  const double lo = M_degree - err;
  const double hi = M_degree + err;
  minMaxOf(sinDeg(lo), sinDeg(hi), strictlyInside(lo, -90.0, hi) || strictlyInside(lo, 270.0, hi),
           strictlyInside(lo, 90.0, hi) || strictlyInside(lo, -270.0, hi), min_sin, max_sin);
}

}  // namespace lumo
