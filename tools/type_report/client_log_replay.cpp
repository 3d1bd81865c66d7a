/*
 * Recognises each log line by its opening words and hands it to the parameter sets, the sensor or
 * the world model, in the order of the log. The clock is moved on before the model sees a view or
 * a mode change, so both carry the new time. Since the parameter sets are process-wide, two
 * replays in one process would share them.
 */
#include "tools/type_report/client_log_replay.h"

#include <cstdio>
#include <utility>

#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace type_report {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool isPlay(const lumo::GameMode& mode) {
  switch (mode.type()) {
    case lumo::GameMode::PlayOn:
    case lumo::GameMode::KickIn:
    case lumo::GameMode::FreeKick:
    case lumo::GameMode::CornerKick:
    case lumo::GameMode::GoalKick:
      return true;
    default:
      return false;
  }
}

ClientLogReplay::ClientLogReplay(double version, bool motion_on) : M_version(version) {
  M_world.setMotionTypeAnalysis(motion_on);
}

// With the clock running, the time is the cycle with a stopped count of 0. With it stopped, a
// repeated view adds a step and a hear message adds none: two more views at (100, 0) give (100, 1)
// and (100, 2).
void ClientLogReplay::advance(long cycle, bool by_view) {
  if (!M_clock_stopped || cycle != M_now.cycle()) {
    M_now = lumo::GameTime(cycle, 0);
  } else if (by_view) {
    M_now = lumo::GameTime(cycle, M_now.stopped() + 1);
  }
}

bool ClientLogReplay::feed(const std::string& line) {
  ++M_line_number;
  long cycle = 0;
  int unum = 0;
  int type = 0;
  char word[64];
  if (startsWith(line, "(init ")) {
    char side = '?';
    if (std::sscanf(line.c_str(), "(init %c ok)", &side) == 1) {
      M_our_side = side;
      M_world.init(side == 'l' ? lumo::LEFT : lumo::RIGHT, static_cast<int>(M_version));
    }
  } else if (startsWith(line, "(server_param ")) {
    lumo::ServerParam::instance().parse(line.c_str(), M_version);
    lumo::PlayerTypeSet::instance().resetDefaultType();
    M_world.setServerParam();
  } else if (startsWith(line, "(player_param ")) {
    lumo::PlayerParam::instance().parse(line.c_str(), M_version);
    M_world.setPlayerParam();
  } else if (startsWith(line, "(player_type ")) {
    lumo::PlayerTypeSet::instance().insert(lumo::PlayerType(line.c_str(), M_version));
  } else if (std::sscanf(line.c_str(), "(see_global %ld ", &cycle) == 1) {
    advance(cycle, true);
    M_sensor.parse(line.c_str(), M_version, M_now);
    M_world.updateAfterSeeGlobal(M_sensor, M_now);
    if (M_on_view) {
      M_on_view();
    }
  } else if (std::sscanf(line.c_str(), "(hear %ld referee %63[^)]", &cycle, word) == 2) {
    // The message is timed under the mode in force before it, and the clock rule changes only
    // afterwards. This branch must stand before the plain hear branch, whose pattern matches
    // referee lines too.
    advance(cycle, false);
    if (M_mode.update(word, M_now)) {
      M_clock_stopped = M_mode.isServerCycleStoppedMode();
      if (M_mode.isGameEndMode()) {
        return false;
      }
      M_world.updateGameMode(M_mode, M_now);
    }
  } else if (std::sscanf(line.c_str(), "(hear %ld ", &cycle) == 1) {
    advance(cycle, false);
  } else if (std::sscanf(line.c_str(), "(change_player_type %d %d)", &unum, &type) == 2) {
    // Two numbers name a player of the coach's own side and the new type. The notice for an
    // opponent has only the number, so the branch below sets the type to -1.
    M_world.setPlayerType(M_world.ourSide(), unum, type);
  } else if (std::sscanf(line.c_str(), "(change_player_type %d)", &unum) == 1) {
    if (M_on_opponent_change) {
      M_on_opponent_change(unum);
    }
    M_world.setPlayerType(lumo::oppositeSide(M_world.ourSide()), unum, -1);
  } else if (line == "(think)") {
    M_world.updateJustBeforeDecision(M_now);
  }
  return true;
}

}  // namespace type_report
