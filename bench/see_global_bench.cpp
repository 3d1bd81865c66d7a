// Benchmark 1: one real protocol-14 see_global of 22 players, and the floor beside it:
// converting the same message's numbers with std::from_chars and nothing else.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <system_error>

#include "bench/bench_support.h"
#include "lumo/game/game_time.h"
#include "lumo/world/global_visual_sensor.h"

namespace {

// Walks the text once and converts every number in it; returns how many were read.
int readNumbers(const std::string& msg, double* sum) {
  const char* p = msg.data();
  const char* const end = p + msg.size();
  int count = 0;
  double total = 0.0;
  while (p < end) {
    const char c = *p;
    if ((c >= '0' && c <= '9') || c == '-') {
      double value = 0.0;
      const std::from_chars_result r = std::from_chars(p, end, value);
      if (r.ec == std::errc()) {
        total += value;
        ++count;
        p = r.ptr;
        continue;
      }
    }
    ++p;
  }
  *sum = total;
  return count;
}

void BM_SeeGlobalFromCharsFloor(benchmark::State& state) {
  const std::string msg = lumo_bench::readDataLine("see_global_v14.txt");
  int count = 0;
  for (auto _ : state) {
    double sum = 0.0;
    count = readNumbers(msg, &sum);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["numbers"] = count;
}
BENCHMARK(BM_SeeGlobalFromCharsFloor)->Apply(lumo_bench::fixedIterationsFromEnvironment);

void BM_SeeGlobalParse(benchmark::State& state) {
  const std::string msg = lumo_bench::readDataLine("see_global_v14.txt");
  lumo::GlobalVisualSensor sensor;
  const lumo::GameTime time(117, 0);
  for (auto _ : state) {
    sensor.parse(msg.c_str(), 14.0, time);
    benchmark::ClobberMemory();
  }
  if (sensor.players().size() != 22) {
    state.SkipWithError("the view did not yield 22 players");
  }
}
BENCHMARK(BM_SeeGlobalParse);

}  // namespace
