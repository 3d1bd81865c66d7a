#include "lumo/world/motion_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lumo/params/server_param.h"

namespace lumo {

namespace {

// Arithmetic of the server's doubles (a sum and a product per coordinate) and of ours.
constexpr double ARITHMETIC = 1.0e-9;

// Narrows [*low, *high] to the decays with |v − decay·d| ≤ decay·e + ev (e, ev ≥ 0), that is
// decay·(d + e) ≥ v − ev and decay·(d − e) ≤ v + ev.
void narrow(double d, double e, double v, double ev, double* low, double* high) {
  const double a = d + e;
  const double b = v - ev;
  if (a > 0.0) {
    *low = std::max(*low, b / a);
  } else if (a < 0.0) {
    *high = std::min(*high, b / a);
  } else if (b > 0.0) {
    *low = std::numeric_limits<double>::infinity();
  }
  const double c = d - e;
  const double f = v + ev;
  if (c > 0.0) {
    *high = std::min(*high, f / c);
  } else if (c < 0.0) {
    *low = std::max(*low, f / c);
  } else if (f < 0.0) {
    *low = std::numeric_limits<double>::infinity();
  }
}

}  // namespace

DecayCheck::DecayCheck(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel)
    : M_low(-std::numeric_limits<double>::infinity()),
      M_high(std::numeric_limits<double>::infinity()),
      M_round_x(printedHalfUnit(pos.x) + printedHalfUnit(prev_pos.x)),
      M_round_y(printedHalfUnit(pos.y) + printedHalfUnit(prev_pos.y)) {
  narrow(pos.x - prev_pos.x, M_round_x, vel.x, printedHalfUnit(vel.x) + ARITHMETIC, &M_low,
         &M_high);
  narrow(pos.y - prev_pos.y, M_round_y, vel.y, printedHalfUnit(vel.y) + ARITHMETIC, &M_low,
         &M_high);
}

double DecayCheck::displacementTolerance() const {
  return std::sqrt(M_round_x * M_round_x + M_round_y * M_round_y) + ARITHMETIC;
}

void DecayTable::clear() {
  M_count = 0;
  M_decay.fill(0.0);
  M_below.fill(0);
}

void DecayTable::add(int id, double decay) {
  if (id < 0 || id >= MAX_TYPES || M_count >= MAX_TYPES) {
    return;
  }
  // Insertion keeps the decays ascending; the masks of the entries from there on grow by id.
  int k = M_count;
  while (k > 0 && M_decay[static_cast<std::size_t>(k - 1)] > decay) {
    M_decay[static_cast<std::size_t>(k)] = M_decay[static_cast<std::size_t>(k - 1)];
    --k;
  }
  M_decay[static_cast<std::size_t>(k)] = decay;
  ++M_count;
  // The masks of the first i entries, for i beyond the insertion point, are those of the
  // first i - 1 before it plus the new type (from the top down, so each reads an old mask).
  const TypeMask bit = TypeMask(1) << id;
  for (int i = M_count; i > k; --i) {
    M_below[static_cast<std::size_t>(i)] = M_below[static_cast<std::size_t>(i - 1)] | bit;
  }
}

DecayTable::TypeMask DecayTable::fitting(const DecayCheck& check) const {
  if (!(check.low() <= check.high())) {
    return 0;
  }
  // The interval of one step is narrow: a search for its start, then a walk over the few
  // decays within it.
  const double* first = M_decay.data();
  const double* last = first + M_count;
  const double* from = std::lower_bound(first, last, check.low());
  const double* to = from;
  while (to != last && *to <= check.high()) {
    ++to;
  }
  return M_below[static_cast<std::size_t>(to - first)] &
         ~M_below[static_cast<std::size_t>(from - first)];
}

double displacementTolerance(const Vector2D& prev_pos, const Vector2D& pos) {
  const double ex = printedHalfUnit(pos.x) + printedHalfUnit(prev_pos.x);
  const double ey = printedHalfUnit(pos.y) + printedHalfUnit(prev_pos.y);
  return std::sqrt(ex * ex + ey * ey) + ARITHMETIC;
}

double teamPlayerRand(SideID side) {
  const ServerParam& sp = ServerParam::instance();
  return sp.playerRand() * std::max(1.0, side == LEFT ? sp.prandFactorL() : sp.prandFactorR());
}

}  // namespace lumo
