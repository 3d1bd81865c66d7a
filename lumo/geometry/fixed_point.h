// Fixed-point numbers in network byte order, as the simulator's game-log records store them:
// 32-bit values scaled by 65536 and 16-bit values scaled by 16, rounded to the nearest integer.
// Values beyond the range of the integer type are clamped to it, and NaN gives 0.
#ifndef LUMO_GEOMETRY_FIXED_POINT_H
#define LUMO_GEOMETRY_FIXED_POINT_H

#include <cstdint>

namespace lumo {

// round(v * 65536), in network byte order.
std::int32_t toFixed32Net(double v);
// A network-order value of toFixed32Net back to a double.
double fromFixed32Net(std::int32_t n);
// round(v * 16), in network byte order.
std::int16_t toFixed16Net(double v);
// A network-order value of toFixed16Net back to a double.
double fromFixed16Net(std::int16_t n);

}  // namespace lumo

#endif
