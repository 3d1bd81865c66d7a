// Benchmark 2: one whole step of the coach during play_on: parse the global view, take it
// over into the world model (which runs the opponent type analyzer and, unless switched off,
// the motion analysis of opponent types, with every opponent under analysis),
// updateJustBeforeDecision, the team coach's decision with nothing to send, the
// debug client's and debug log's end of cycle with logging off. The views are 142 consecutive
// real ones of the game transcript (cycles 158 to 299), replayed in a loop. Also counts the
// calls of the global operator new per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/log/logger.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"
#include "lumo/world/global_world_model.h"
#include "team/korvel_coach.h"
#include "tests/support/parameters.h"

namespace {

// The team coach with its decision and world model in reach of the benchmark.
class BenchCoach : public KorvelCoach {
 public:
  lumo::GlobalWorldModel& model() { return mutableWorld(); }
  void decide() { actionImpl(); }
};

// Swallows what is written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::vector<std::string> readLines(const std::string& name) {
  std::ifstream in(std::string(LUMO_BENCH_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The parameter messages of the game, as the coach receives them after its init.
bool loadParameters() { return lumo_test::applyParameterMessages(readLines("game_start_v14.txt")); }

// Puts every opponent under analysis again, as after the server's change notices.
void restartAnalysis(lumo::GlobalWorldModel* world) {
  for (int unum = 1; unum <= 11; ++unum) {
    world->setPlayerType(lumo::RIGHT, unum, -1);
  }
}

// One coach step per iteration, with the motion analysis of opponent types on (as the coach
// runs by default) or off.
void runCoachSteps(benchmark::State& state, bool motion_type_analysis) {
  const std::vector<std::string> views = readLines("see_global_play_on_v14.txt");
  if (views.size() < 2 || !loadParameters()) {
    state.SkipWithError("the game data is missing");
    return;
  }

  BenchCoach coach;
  lumo::GlobalWorldModel& world = coach.model();
  lumo::GlobalVisualSensor sensor;
  world.init(lumo::LEFT, 14);
  world.setServerParam();
  world.setPlayerParam();
  world.setTeamName(lumo::LEFT, "DRAVIN_base");
  world.setTeamName(lumo::RIGHT, "RIVAL");
  world.setMotionTypeAnalysis(motion_type_analysis);

  std::int64_t cycle = 157;
  lumo::GameMode mode;
  mode.update("play_on", lumo::GameTime(cycle, 0));
  world.updateGameMode(mode, lumo::GameTime(cycle, 0));

  // The world model and the analyzer report the jump back to the first view of the loop on
  // the error stream; that text is not part of a step.
  NullBuffer null_buffer;
  std::streambuf* const cerr_buffer = std::cerr.rdbuf(&null_buffer);
  std::streambuf* const cout_buffer = std::cout.rdbuf(&null_buffer);

  const std::size_t n = views.size();
  std::size_t index = 0;
  // One step of the loop; returns the allocations it made.
  const auto step = [&]() {
    if (index == 0) {
      // Back to the first view: skip a cycle so that the jump is not analysed, and start
      // the analysis of every opponent afresh.
      ++cycle;
      restartAnalysis(&world);
    }
    const std::uint64_t before = lumo_bench::allocationCount();
    const lumo::GameTime now(++cycle, 0);
    sensor.parse(views[index].c_str(), 14.0, now);
    world.updateAfterSeeGlobal(sensor, now);
    world.updateJustBeforeDecision(now);
    coach.decide();
    coach.debugClient().clear();
    lumo::dlog.flush();
    index = (index + 1) % n;
    return lumo_bench::allocationCount() - before;
  };
  // One untimed pass over the views first: the world model's records of the players seen
  // for the first time are made there, not in the steady state.
  for (std::size_t i = 0; i < n; ++i) {
    step();
  }
  std::uint64_t steps = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    allocations += step();
    ++steps;
  }

  std::cerr.rdbuf(cerr_buffer);
  std::cout.rdbuf(cout_buffer);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(steps == 0 ? 1 : steps);
}
void BM_CoachStep(benchmark::State& state) { runCoachSteps(state, true); }
BENCHMARK(BM_CoachStep)->Apply(lumo_bench::fixedIterationsFromEnvironment);

void BM_CoachStepMotionOff(benchmark::State& state) { runCoachSteps(state, false); }
BENCHMARK(BM_CoachStepMotionOff);

}  // namespace
