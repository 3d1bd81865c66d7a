// Benchmark 4: a real protocol-14 server_param message read into the server parameters, and
// one real player_type message read into a type with its derived values.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace {

void BM_ServerParamParse(benchmark::State& state) {
  const std::string msg = lumo_bench::readDataLine("server_param_v14.txt");
  lumo::ServerParam& param = lumo::ServerParam::instance();
  bool ok = true;
  for (auto _ : state) {
    ok = param.parse(msg.c_str(), 14.0) && ok;
  }
  if (!ok) {
    state.SkipWithError("server_param was not accepted");
  }
}
BENCHMARK(BM_ServerParamParse);

void BM_PlayerTypeParse(benchmark::State& state) {
  const std::string msg = lumo_bench::readDataLine("player_type_v14.txt");
  int id = -1;
  for (auto _ : state) {
    const lumo::PlayerType type(msg.c_str(), 14.0);
    id = type.id();
    benchmark::DoNotOptimize(type.realSpeedMax());
  }
  if (id != 1) {
    state.SkipWithError("player_type was not read");
  }
}
BENCHMARK(BM_PlayerTypeParse);

}  // namespace
