#include "lumo/geometry/fixed_point.h"

#include <arpa/inet.h>

#include <cmath>
#include <limits>

namespace lumo {

namespace {

constexpr double SCALE32 = 65536.0;
constexpr double SCALE16 = 16.0;

// The nearest integer of type Int to v; out-of-range values stick to the limits, NaN is 0.
template <typename Int>
Int roundClamped(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  const double r = std::round(v);
  if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
    return std::numeric_limits<Int>::min();
  }
  if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(r);
}

}  // namespace

std::int32_t toFixed32Net(double v) {
  const std::int32_t host = roundClamped<std::int32_t>(v * SCALE32);
  return static_cast<std::int32_t>(htonl(static_cast<std::uint32_t>(host)));
}

double fromFixed32Net(std::int32_t n) {
  const auto host = static_cast<std::int32_t>(ntohl(static_cast<std::uint32_t>(n)));
  return host / SCALE32;
}

std::int16_t toFixed16Net(double v) {
  const std::int16_t host = roundClamped<std::int16_t>(v * SCALE16);
  return static_cast<std::int16_t>(htons(static_cast<std::uint16_t>(host)));
}

double fromFixed16Net(std::int16_t n) {
  const auto host = static_cast<std::int16_t>(ntohs(static_cast<std::uint16_t>(n)));
  return host / SCALE16;
}

}  // namespace lumo
