#include "lumo/world/motion_law.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lumo {

namespace {

// Powers of ten from 1e-30 to 1e30; a printed number's decimal exponent is found among them
// by a binary search, which is far cheaper than a logarithm in the per-view loop.
constexpr int MIN_EXP = -30;
constexpr int MAX_EXP = 30;

struct PowersOfTen {
  double value[MAX_EXP - MIN_EXP + 1];
  constexpr PowersOfTen() : value() {
    double p = 1.0;
    for (int e = 0; e <= MAX_EXP; ++e) {
      value[e - MIN_EXP] = p;
      p *= 10.0;
    }
    p = 1.0;
    for (int e = 0; e >= MIN_EXP; --e) {
      value[e - MIN_EXP] = p;
      p /= 10.0;
    }
  }
};

constexpr PowersOfTen POWERS;

// Arithmetic of the server's doubles (a sum and a product per coordinate) and of ours.
constexpr double ARITHMETIC = 1.0e-9;

}  // namespace

double printedHalfUnit(double v) {
  const double a = std::fabs(v);
  if (a == 0.0) {
    return 0.0;
  }
  // The largest power of ten not above a; six significant digits leave 10^(e - 5) per unit.
  const double* first = std::begin(POWERS.value);
  const double* last = std::end(POWERS.value);
  const double* it = std::upper_bound(first, last, a);
  if (it == first) {
    return 0.5 * POWERS.value[0] * 1.0e-5;
  }
  return 0.5 * (*(it - 1)) * 1.0e-5;
}

DecayCheck::DecayCheck(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel)
    : M_dx(pos.x - prev_pos.x),
      M_dy(pos.y - prev_pos.y),
      M_vx(vel.x),
      M_vy(vel.y),
      M_pos_x(printedHalfUnit(pos.x) + printedHalfUnit(prev_pos.x)),
      M_pos_y(printedHalfUnit(pos.y) + printedHalfUnit(prev_pos.y)),
      M_vel_x(printedHalfUnit(vel.x) + ARITHMETIC),
      M_vel_y(printedHalfUnit(vel.y) + ARITHMETIC) {}

bool DecayCheck::fits(double decay) const {
  return std::fabs(M_vx - decay * M_dx) <= decay * M_pos_x + M_vel_x &&
         std::fabs(M_vy - decay * M_dy) <= decay * M_pos_y + M_vel_y;
}

bool fitsDecay(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel, double decay) {
  const double dx = pos.x - prev_pos.x;
  const double dy = pos.y - prev_pos.y;
  const double tol_x =
      decay * (printedHalfUnit(pos.x) + printedHalfUnit(prev_pos.x)) + printedHalfUnit(vel.x);
  const double tol_y =
      decay * (printedHalfUnit(pos.y) + printedHalfUnit(prev_pos.y)) + printedHalfUnit(vel.y);
  return std::fabs(vel.x - decay * dx) <= tol_x + ARITHMETIC &&
         std::fabs(vel.y - decay * dy) <= tol_y + ARITHMETIC;
}

double displacementTolerance(const Vector2D& prev_pos, const Vector2D& pos) {
  const double ex = printedHalfUnit(pos.x) + printedHalfUnit(prev_pos.x);
  const double ey = printedHalfUnit(pos.y) + printedHalfUnit(prev_pos.y);
  return std::sqrt(ex * ex + ey * ey) + ARITHMETIC;
}

}  // namespace lumo
