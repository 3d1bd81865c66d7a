// The team side of the simulator: left, right or neither.
#ifndef LUMO_GAME_SIDE_ID_H
#define LUMO_GAME_SIDE_ID_H

#include <cstdint>

namespace lumo {

enum SideID : std::int32_t {
  LEFT = 1,
  NEUTRAL = 0,
  RIGHT = -1,
};

// The side of a side letter in server messages: 'l' is LEFT, 'r' is RIGHT, anything else
// NEUTRAL.
constexpr SideID sideFromLetter(char c) { return c == 'l' ? LEFT : c == 'r' ? RIGHT : NEUTRAL; }

// RIGHT for LEFT, LEFT for RIGHT, NEUTRAL for NEUTRAL.
constexpr SideID oppositeSide(SideID side) {
  return side == LEFT ? RIGHT : side == RIGHT ? LEFT : NEUTRAL;
}

}  // namespace lumo

#endif
