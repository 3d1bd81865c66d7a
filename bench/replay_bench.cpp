// Benchmark 5: the whole offline replay of the real game transcript by the korvel_coach
// program, from process start to exit, with the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/scratch_dir.h"
#include "tools/common/process.h"

namespace {

const char* const TRANSCRIPT = "game14_left_v14.ocl";
const char* const TEAM_NAME = "DRAVIN_base";

// Number of decision points of the transcript: the server's "(think)" lines.
int countSteps(const std::string& text) {
  int steps = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The whole line must match; "(think)" inside a longer line does not count. Empty text gives
    // 0, which the caller takes as a missing transcript.
    if (line == "(think)") {
      ++steps;
    }
  }
  return steps;
}

struct ChildResult {
  bool ok = false;  // the program ended with status 0
  double seconds = 0.0;
  rusage usage{};
};

// Starts the program with args, its output streams sent to /dev/null, and waits for it.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& args) {
  ChildResult result;
  std::vector<std::string> all = args;
  all.insert(all.begin(), program);
  tool_common::Process child;
  // The clock starts before the process is created, so the time covers start-up and exit as well
  // as the replay.
  const auto start = std::chrono::steady_clock::now();
  // An early return keeps the defaults, so ok stays false and the caller discards the zero time
  // and usage.
  if (!child.start(all, "/dev/null", "/dev/null") || child.waitForEnd() < 0) {
    return result;
  }
  const auto stop = std::chrono::steady_clock::now();
  result.seconds = std::chrono::duration<double>(stop - start).count();
  result.usage = child.usage();
  result.ok = child.status() == 0;
  return result;
}

// Joins whole seconds and microseconds: 1 s and 250000 us give 1.25.
double seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec * 1e-6; }

void BM_OfflineReplay(benchmark::State& state) {
  const std::string program = std::string(LUMO_BINARY_DIR) + "/korvel_coach";
  if (access(program.c_str(), X_OK) != 0) {
    state.SkipWithError("korvel_coach is not built");
    return;
  }
  const std::string transcript =
      lumo_test::readWholeFile(std::string(LUMO_BENCH_DATA_DIR) + "/" + TRANSCRIPT);
  const int steps = countSteps(transcript);
  // This also protects the division by steps in us_per_step.
  if (steps == 0) {
    state.SkipWithError("the game transcript is missing");
    return;
  }

  const lumo_test::ScratchDir scratch;
  const std::string& dir = scratch.path();
  // The file name and directory repeat the team name and log directory passed in args below, so
  // change them together. The transcript is written once, outside the timed runs.
  scratch.write(std::string(TEAM_NAME) + "-coach.ocl", transcript);

  const std::vector<std::string> args = {"--offline_client_mode", "--team_name", TEAM_NAME,
                                         "--log_dir", dir};
  long peak_rss_kb = 0;
  double cpu_seconds = 0.0;
  double wall_seconds = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const ChildResult r = runProgram(program, args);
    if (!r.ok) {
      state.SkipWithError("korvel_coach did not end normally");
      // SkipWithError does not leave the loop by itself. The failed run adds nothing to the sums
      // or to runs.
      break;
    }
    // UseManualTime below makes this the reported time, so each completed iteration has to set it.
    state.SetIterationTime(r.seconds);
    // The peak is the largest of the runs, while the times are summed and averaged later.
    peak_rss_kb = std::max(peak_rss_kb, r.usage.ru_maxrss);
    cpu_seconds += seconds(r.usage.ru_utime) + seconds(r.usage.ru_stime);
    wall_seconds += r.seconds;
    ++runs;
  }
  if (runs > 0) {
    state.counters["steps"] = steps;
    // Mean wall time per decision point: 2.0 s over 5 runs of 400 steps is 0.4 s per run, or 1000
    // us per step.
    state.counters["us_per_step"] = wall_seconds / runs / steps * 1e6;
    state.counters["cpu_ms"] = cpu_seconds / runs * 1e3;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb);
  }
}
// The count is fixed because each iteration is a whole process run.
BENCHMARK(BM_OfflineReplay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
