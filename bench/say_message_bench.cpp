// Benchmark 3: one player hear message with three say items (ball, recovery, stamina) through
// the coach's audio sensor and its twenty say-message parsers into the audio memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "lumo/audio/audio_codec.h"
#include "lumo/audio/audio_memory.h"
#include "lumo/audio/coach_audio_sensor.h"
#include "lumo/audio/say_message_parser.h"
#include "lumo/game/game_time.h"
#include "lumo/geometry/vector_2d.h"

namespace {

// Registers the twenty parsers of the coach, all writing into memory.
void addAllParsers(lumo::CoachAudioSensor* sensor, const std::shared_ptr<lumo::AudioMemory>& m) {
  for (const std::shared_ptr<lumo::SayMessageParser>& parser : lumo::standardSayMessageParsers(m)) {
    sensor->addParser(parser);
  }
}

// "(hear 117 (p "DRAVIN_base" 7) "b.....r.s.")": a ball item, a recovery item and a stamina
// item, ten characters as the server allows a player.
std::string threeItemMessage() {
  const lumo::AudioCodec& codec = lumo::AudioCodec::i();
  std::string ball;
  if (!codec.encodePosVelToStr5(lumo::Vector2D(-23.6, 32.3), lumo::Vector2D(-0.86, -0.75), ball)) {
    return std::string();
  }
  const std::string text = "b" + ball + "r" + codec.encodePercentageToChar(0.8) + "s" +
                           codec.encodePercentageToChar(0.6);
  return "(hear 117 (p \"DRAVIN_base\" 7) \"" + text + "\")";
}

void BM_SayMessage(benchmark::State& state) {
  const auto memory = std::make_shared<lumo::AudioMemory>();
  lumo::CoachAudioSensor sensor;
  sensor.setTeamName("DRAVIN_base");
  addAllParsers(&sensor, memory);
  const std::string msg = threeItemMessage();
  if (msg.empty()) {
    state.SkipWithError("the say message could not be encoded");
    return;
  }

  // One message per cycle, as a player says at most one: every message starts a new time.
  std::int64_t cycle = 117;
  sensor.parsePlayerMessage(msg.c_str(), lumo::GameTime(cycle++, 0));
  const std::uint64_t allocations_before = lumo_bench::allocationCount();
  for (auto _ : state) {
    sensor.parsePlayerMessage(msg.c_str(), lumo::GameTime(cycle++, 0));
  }
  const std::uint64_t allocations = lumo_bench::allocationCount() - allocations_before;
  if (memory->ball().size() != 1 || memory->recovery().size() != 1 ||
      memory->stamina().size() != 1) {
    state.SkipWithError("the three items were not stored");
  }
  state.counters["allocs_per_iteration"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SayMessage);

}  // namespace
