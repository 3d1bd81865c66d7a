// Conversions between host and network (big-endian) byte order: the one place that knows the
// byte order of the wire and of the simulator's game-log records. Signed values travel as the
// same bits in network order.
#ifndef LUMO_GEOMETRY_BYTE_ORDER_H
#define LUMO_GEOMETRY_BYTE_ORDER_H

#include <arpa/inet.h>

#include <cstdint>

namespace lumo {

inline std::uint16_t toNet16(std::uint16_t host) { return htons(host); }
inline std::uint16_t fromNet16(std::uint16_t net) { return ntohs(net); }
inline std::uint32_t toNet32(std::uint32_t host) { return htonl(host); }
inline std::uint32_t fromNet32(std::uint32_t net) { return ntohl(net); }

// A 16-bit integer (value cut to its low 16 bits) in network order, and back.
inline std::int16_t int16Net(int value) {
  return static_cast<std::int16_t>(toNet16(static_cast<std::uint16_t>(value)));
}
inline int fromInt16Net(std::int16_t net) {
  return static_cast<std::int16_t>(fromNet16(static_cast<std::uint16_t>(net)));
}

// A 32-bit integer in network order, and back.
inline std::int32_t int32Net(int value) {
  return static_cast<std::int32_t>(toNet32(static_cast<std::uint32_t>(value)));
}
inline int fromInt32Net(std::int32_t net) {
  return static_cast<std::int32_t>(fromNet32(static_cast<std::uint32_t>(net)));
}

}  // namespace lumo

#endif
