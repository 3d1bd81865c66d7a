/*
 * Scales doubles into integers and puts those in network byte order, with the reverse steps for
 * reading. Byte swapping comes last on writing and first on reading, because arithmetic is only
 * meaningful in host order.
 */
#include "lumo/geometry/fixed_point.h"

#include <cmath>
#include <limits>

#include "lumo/geometry/byte_order.h"

namespace lumo {

namespace {

constexpr double SCALE32 = 65536.0;
constexpr double SCALE16 = 16.0;

// The nearest integer of type Int to v; out-of-range values stick to the limits, NaN is 0.
template <typename Int>
Int roundClamped(double v) {
  // NaN would fail both limit tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) {
    return 0;
  }
  const double r = std::round(v);
  if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
    return std::numeric_limits<Int>::min();
  }
  // For example, 3000 scaled by 16 is 48000, which is stored as 32767 and reads back as 2047.9375.
  if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(r);
}

}  // namespace

std::int32_t toFixed32Net(double v) { return int32Net(roundClamped<std::int32_t>(v * SCALE32)); }

double fromFixed32Net(std::int32_t n) { return fromInt32Net(n) / SCALE32; }

std::int16_t toFixed16Net(double v) { return int16Net(roundClamped<std::int16_t>(v * SCALE16)); }

double fromFixed16Net(std::int16_t n) { return fromInt16Net(n) / SCALE16; }

}  // namespace lumo
