// Benchmark 4: a real protocol-14 server_param message read into the server parameters.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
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

}  // namespace
