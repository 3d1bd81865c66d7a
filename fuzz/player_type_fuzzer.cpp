// The player_type message in both forms: each input becomes a type read as the named and as
// the positional message, whose derived quantities are then used the way the world model,
// the analyzer and the team coach use them, and which is inserted into a fresh type set.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/rcg_records.h"

namespace {

void useType(const lumo::PlayerType& type) {
  type.cyclesToReachMaxSpeed(100.0);
  type.cyclesToReachMaxSpeed(-50.0);
  for (const double dist : {0.0, 3.0, 20.0, 60.0, 120.0}) {
    type.cyclesToReachDistance(dist);
  }
  type.getDashPowerToKeepMaxSpeed(1.0);
  type.getMaxDashCyclesSavingRecovery(100.0, 4000.0, 1.0);
  type.getMaxDashCyclesSavingRecovery(-100.0, 8000.0, 0.5);
  type.reliableCatchableDist();
  type.reliableCatchableDist(0.5);
  type.getCatchProbability(1.5);
  type.dashRate(100.0, 45.0);
  type.kickRate(0.5, 30.0);
  double accel_mag = 1.0;
  type.normalizeAccel(lumo::Vector2D(1.0, 0.5), lumo::AngleDeg(30.0), &accel_mag);
  lumo::Vector2D accel(0.8, -0.3);
  type.normalizeAccel(lumo::Vector2D(0.9, 0.1), &accel);

  std::ostringstream out;
  out << type.toStr();
  type.print(out);
  lumo::player_type_t record;
  type.convertTo(record);
  const lumo::PlayerType back(record);
  back.realSpeedMax();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = lumo_fuzz::messageText(data, size);
  const lumo::PlayerType named(text.c_str(), 14.0);
  const lumo::PlayerType positional(text.c_str(), 7.0);
  useType(named);
  useType(positional);

  lumo::PlayerTypeSet set;
  set.resetDefaultType();
  set.insert(named);
  set.insert(positional);
  set.createDummyType();
  set.get(named.id());
  set.get(-1);
  std::ostringstream out;
  set.print(out);
  return 0;
}
