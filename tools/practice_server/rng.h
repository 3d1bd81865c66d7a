// Rng: a small seeded pseudo-random generator (xoshiro256** seeded through splitmix64).
// The practice server draws every random decision from its own streams so that a run with
// the same options and seed is reproducible on any platform (the standard library's
// distributions are not). Copyable value type; single-threaded.
#ifndef PRACTICE_SERVER_RNG_H
#define PRACTICE_SERVER_RNG_H

#include <cmath>
#include <cstdint>

namespace practice {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : M_state) {
      x += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      s = z ^ (z >> 31);
    }
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(M_state[1] * 5, 7) * 9;
    const std::uint64_t t = M_state[1] << 17;
    M_state[2] ^= M_state[0];
    M_state[3] ^= M_state[1];
    M_state[1] ^= M_state[2];
    M_state[0] ^= M_state[3];
    M_state[2] ^= t;
    M_state[3] = rotl(M_state[3], 45);
    return result;
  }

  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  // Uniform in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  // Uniform integer in [lo, hi]; hi must not be below lo.
  int range(int lo, int hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
  }

  bool chance(double p) { return uniform() < p; }

  // A point uniformly distributed in the disc of the given radius.
  void inDisc(double radius, double* x, double* y) {
    constexpr double kPi = 3.14159265358979323846;
    const double r = radius * std::sqrt(uniform());
    const double a = uniform(-kPi, kPi);
    *x = r * std::cos(a);
    *y = r * std::sin(a);
  }

 private:
  static std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

  std::uint64_t M_state[4];
};

}  // namespace practice

#endif
