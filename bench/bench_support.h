// Helpers shared by the benchmarks: the captured server lines in bench/data and a count of
// the calls to the global allocation operator (replaced in bench_support.cpp for the whole
// benchmark program). Single-threaded.
#ifndef LUMO_BENCH_BENCH_SUPPORT_H
#define LUMO_BENCH_BENCH_SUPPORT_H

#include <cstdint>
#include <string>

namespace lumo_bench {

// The first line of bench/data/<name>, without its line end; empty when the file is missing.
std::string readDataLine(const std::string& name);

// Number of calls of the global operator new (all forms) since the program started.
std::uint64_t allocationCount();

}  // namespace lumo_bench

#endif
