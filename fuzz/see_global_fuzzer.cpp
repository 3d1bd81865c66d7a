// The global view in both grammars: every line of the input is the view of the next cycle
// (or, when it is a referee hear message, a play-mode change). The views go through the
// visual sensor and into a world model, whose opponent analyzer compares them, as in the
// coach; the same lines are read with the version 6 grammar into a second pair.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/world/global_visual_sensor.h"
#include "lumo/world/global_world_model.h"
#include "server_setup.h"

namespace {

struct Viewer {
  double version;
  lumo::GlobalVisualSensor sensor;
  lumo::GlobalWorldModel world;
  lumo::GameMode mode;

  explicit Viewer(double v) : version(v) { world.init(lumo::LEFT, static_cast<int>(v)); }

  void take(const std::string& line, const lumo::GameTime& time) {
    long cycle = 0;
    char announcement[512];
    if (std::sscanf(line.c_str(), "(hear %ld referee %511[^)]", &cycle, announcement) == 2) {
      if (mode.update(announcement, time)) {
        world.updateGameMode(mode, time);
      }
      return;
    }
    sensor.parse(line.c_str(), version, time);
    if (sensor.time() == time) {
      world.updateAfterSeeGlobal(sensor, time);
    }
    world.updateJustBeforeDecision(time);
    world.existKickablePlayer();
    world.getPlayerNearestTo(sensor.ballPos());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumo_fuzz::loadServerParameters();
  Viewer current(14.0);
  Viewer old(6.0);
  std::int64_t cycle = 0;
  for (const std::string& line : lumo_fuzz::splitWords(data, size)) {
    const lumo::GameTime time(cycle++, 0);
    current.take(line, time);
    old.take(line, time);
  }
  std::ostringstream out;
  current.sensor.print(out);
  current.world.print(out);
  old.world.print(out);
  return 0;
}
