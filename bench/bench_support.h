// Helpers shared by the benchmarks: the captured server lines in bench/data and a count of
// the calls to the global allocation operator (replaced in bench_support.cpp for the whole
// benchmark program). Single-threaded.
#ifndef LUMO_BENCH_BENCH_SUPPORT_H
#define LUMO_BENCH_BENCH_SUPPORT_H

#include <cstdint>
#include <string>

namespace benchmark {
namespace internal {
class Benchmark;
}  // namespace internal
}  // namespace benchmark

namespace lumo_bench {

// The first line of bench/data/<name>, without its line end; empty when the file is missing.
std::string readDataLine(const std::string& name);

// Number of calls of the global operator new (all forms) since the program started.
std::uint64_t allocationCount();

// For BENCHMARK(...)->Apply: with LUMO_BENCH_ITERATIONS=N in the environment the benchmark
// runs exactly N iterations, so that the instructions callgrind counts for two values of N
// give the cost of one iteration (the slope) without the setup's.
void fixedIterationsFromEnvironment(benchmark::internal::Benchmark* b);

}  // namespace lumo_bench

#endif
