// What one step of the simulator does to a player, as far as the coach's global view shows it.
//
// Each step the server adds the dash to a player's velocity, caps the speed at the type's
// player_speed_max, adds a noise vector of random length up to player_rand times that speed,
// moves the player by the velocity and multiplies the velocity by the type's player_decay. So
// in a step without a collision or a move by the referee, the velocity the next view shows is
// exactly player_decay times the displacement between the two views. The view prints every
// number with six significant digits; these helpers turn that precision into tolerances.
// Free functions and small values, no state; allocation-free.
#ifndef LUMO_WORLD_MOTION_LAW_H
#define LUMO_WORLD_MOTION_LAW_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lumo/game/side_id.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

namespace motion_law_detail {

// Half a unit of the sixth significant digit of the powers of ten from 1e-30 to 1e30. A
// printed number's decimal exponent comes from the binary exponent of its double, so no
// logarithm or search is needed in the per-view loop.
constexpr int MIN_EXP = -30;
constexpr int MAX_EXP = 30;

struct PowersOfTen {
  double value[MAX_EXP - MIN_EXP + 1];
  double half_unit[MAX_EXP - MIN_EXP + 1];
  constexpr PowersOfTen() : value(), half_unit() {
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
    // Six significant digits leave 10^(e - 5) per unit of the last one.
    for (int i = 0; i <= MAX_EXP - MIN_EXP; ++i) {
      half_unit[i] = 0.5 * value[i] * 1.0e-5;
    }
  }
};

inline constexpr PowersOfTen POWERS;

}  // namespace motion_law_detail

// Half a unit of the sixth significant digit of v: the most by which the printed number may
// differ from the server's value. 0 for 0, which the server prints only for an exact zero.
inline double printedHalfUnit(double v) {
  using motion_law_detail::MAX_EXP;
  using motion_law_detail::MIN_EXP;
  using motion_law_detail::POWERS;
  const double a = std::fabs(v);
  if (a == 0.0) {
    return 0.0;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  // floor(e2 · log10 2) is the decimal exponent of a or one below it.
  int e10 = (e2 * 78913) >> 18;
  if (e10 < MIN_EXP) {
    return POWERS.half_unit[0];
  }
  if (e10 >= MAX_EXP) {
    return POWERS.half_unit[MAX_EXP - MIN_EXP];
  }
  if (a >= POWERS.value[e10 + 1 - MIN_EXP]) {
    ++e10;
  } else if (a < POWERS.value[e10 - MIN_EXP] && e10 > MIN_EXP) {
    --e10;
  }
  return POWERS.half_unit[e10 - MIN_EXP];
}

// The decays with which a player that was at prev_pos and is now at pos, showing vel, can have
// moved in a clean step: each velocity component equals decay times the displacement within
// the rounding of the five printed numbers it is computed from. Those decays form one interval
// (the conditions are linear in the decay), found once per step.
class DecayCheck {
 public:
  DecayCheck(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel);
  bool fits(double decay) const { return M_low <= decay && decay <= M_high; }
  // The interval of fitting decays; low() > high() when none fits.
  double low() const { return M_low; }
  double high() const { return M_high; }
  // The most by which the length of the displacement may differ from the server's, from the
  // rounding of the four printed coordinates.
  double displacementTolerance() const;

 private:
  double M_low;
  double M_high;
  double M_round_x;  // rounding of the displacement's coordinates
  double M_round_y;
};

// The decays of a player type set in ascending order, for finding every type that fits a
// step with two binary searches. Type ids 0..MAX_TYPES - 1; others are left out.
class DecayTable {
 public:
  using TypeMask = std::uint64_t;
  static constexpr int MAX_TYPES = 64;

  DecayTable() { clear(); }
  void clear();
  void add(int id, double decay);
  bool empty() const { return M_count == 0; }
  // Bit t set for every type t whose decay fits the step.
  TypeMask fitting(const DecayCheck& check) const;

 private:
  int M_count;
  std::array<double, MAX_TYPES> M_decay;        // ascending
  std::array<TypeMask, MAX_TYPES + 1> M_below;  // types of the first k entries
};

// The most by which the length of the displacement pos - prev_pos may differ from the
// server's, from the rounding of the four printed coordinates.
double displacementTolerance(const Vector2D& prev_pos, const Vector2D& pos);

// The noise share of the players of the team on side: player_rand times the team's
// player_rand factor when that is above 1 (the server multiplies each player's noise by it).
double teamPlayerRand(SideID side);

}  // namespace lumo

#endif
