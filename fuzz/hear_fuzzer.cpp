// Hear messages: every line of the input is one hear message of the next cycle, handed to
// the audio sensor (with all twenty say-message parsers, as the coach registers them) as a
// player's message and as the trainer's; a referee's announcement goes to the play mode.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "lumo/audio/audio_memory.h"
#include "lumo/audio/coach_audio_sensor.h"
#include "lumo/audio/say_message_parser.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "server_setup.h"

namespace {

void addParsers(lumo::CoachAudioSensor& sensor, const std::shared_ptr<lumo::AudioMemory>& m) {
  for (const std::shared_ptr<lumo::SayMessageParser>& parser : lumo::standardSayMessageParsers(m)) {
    sensor.addParser(parser);
  }
}

}  // namespace

// Memory, sensor and play mode are built anew for each input, so no heard message carries over to
// the next one. The server parameters are process-wide and are loaded first, because AudioCodec
// reads the ball speed maximum from them when it unpacks a velocity.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumo_fuzz::loadServerParameters();
  const auto memory = std::make_shared<lumo::AudioMemory>();
  lumo::CoachAudioSensor sensor;
  addParsers(sensor, memory);
  sensor.setTeamName("DRAVIN_base");
  lumo::GameMode mode;

  std::int64_t cycle = 0;
  for (const std::string& line : lumo_fuzz::splitWords(data, size)) {
    const lumo::GameTime time(cycle / 2, cycle % 2);
    ++cycle;
    long heard = 0;
    char announcement[512];
    // The width 511 leaves room for the closing zero in the buffer. Both conversions must succeed:
    // "(hear 0 referee play_on)" yields "play_on", while an empty announcement gives a count of 1
    // and leaves the mode alone. A referee line still goes on to the sensor below.
    if (std::sscanf(line.c_str(), "(hear %ld referee %511[^)]", &heard, announcement) == 2) {
      mode.update(announcement, time);
    }
    sensor.parsePlayerMessage(line.c_str(), time);
    sensor.parseTrainerMessage(line.c_str(), time);
  }
  std::ostringstream out;
  memory->printDebug(out);
  return 0;
}
