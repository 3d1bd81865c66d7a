// One moment of the simulation: the server cycle and the number of sub-steps the server has
// spent at that cycle while its clock stood still.
// A copyable value type; single-threaded use.
#ifndef LUMO_GAME_GAME_TIME_H
#define LUMO_GAME_GAME_TIME_H

#include <cstdint>
#include <ostream>

namespace lumo {

class GameTime {
 public:
  // A time not set yet: cycle -1, stopped 0.
  GameTime() = default;
  GameTime(std::int64_t cycle, std::int64_t stopped) : M_cycle(cycle), M_stopped(stopped) {}

  std::int64_t cycle() const { return M_cycle; }
  std::int64_t stopped() const { return M_stopped; }

  GameTime& assign(std::int64_t cycle, std::int64_t stopped) {
    M_cycle = cycle;
    M_stopped = stopped;
    return *this;
  }

 private:
  std::int64_t M_cycle = -1;
  std::int64_t M_stopped = 0;
};

inline bool operator==(const GameTime& a, const GameTime& b) {
  return a.cycle() == b.cycle() && a.stopped() == b.stopped();
}
inline bool operator!=(const GameTime& a, const GameTime& b) { return !(a == b); }

// Writes "[cycle, stopped]".
inline std::ostream& operator<<(std::ostream& os, const GameTime& t) {
  return os << '[' << t.cycle() << ", " << t.stopped() << ']';
}

}  // namespace lumo

#endif
