/*
 * Counts heap allocations by replacing global allocation operators, and gives benchmarks an input
 * line and an optional fixed iteration count. Each replaced operator new adds one to a plain
 * counter that allocationCount reads, so callers subtract two readings. All of them take memory
 * from malloc, which is why the delete forms can call free.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <new>

namespace {

std::uint64_t g_allocation_count = 0;

void* countedAllocate(std::size_t size) {
  ++g_allocation_count;
  // malloc(0) may return null, which the loop below would take for exhausted memory.
  if (size == 0) {
    size = 1;
  }
  for (;;) {
    if (void* p = std::malloc(size)) {
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) {
      throw std::bad_alloc();
    }
    // A handler that returns leads to another malloc attempt, without counting the call twice.
    handler();
  }
}

}  // namespace

// Replacements of the global allocation functions: the benchmarks read the count before and
// after their timed loops. The aligned forms are left to the library; nothing here uses them.
void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocation_count;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocation_count;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace lumo_bench {

std::string readDataLine(const std::string& name) {
  std::ifstream in(std::string(LUMO_BENCH_DATA_DIR) + "/" + name);
  std::string line;
  std::getline(in, line);
  return line;
}

std::uint64_t allocationCount() { return g_allocation_count; }

}  // namespace lumo_bench

void lumo_bench::fixedIterationsFromEnvironment(benchmark::internal::Benchmark* b) {
  const char* text = std::getenv("LUMO_BENCH_ITERATIONS");
  // Unset, non-numeric, zero and negative values all give n <= 0, leaving the iteration count
  // alone.
  const long n = text != nullptr ? std::atol(text) : 0;
  if (n > 0) {
    b->Iterations(n);
  }
}
