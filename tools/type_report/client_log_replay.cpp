/*
 * Wraps the coach library's log replay: the constructor passes its settings as command-line
 * options, and after that hooks, lines and queries go straight to the one replay object it owns.
 * Hooks fire from within feed, so set them before feeding the lines they should see.
 */
#include "tools/type_report/client_log_replay.h"

#include <cstdio>
#include <utility>

#include "lumo/coach/coach_log_replay.h"

namespace type_report {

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

ClientLogReplay::ClientLogReplay(double version, bool motion_on) {
  // 17 significant digits carry any double through text unchanged, and a whole version stays
  // short: 14.0 becomes "14".
  char version_text[32];
  std::snprintf(version_text, sizeof(version_text), "%.17g", version);
  M_replay = std::make_unique<lumo::CoachLogReplay>(std::vector<std::string>{
      "--version", version_text, "--motion_type_analysis", motion_on ? "on" : "off"});
}

// Defined here, where CoachLogReplay is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
ClientLogReplay::~ClientLogReplay() = default;

void ClientLogReplay::onView(std::function<void()> hook) { M_replay->onView(std::move(hook)); }

void ClientLogReplay::onOpponentChange(std::function<void(int unum)> hook) {
  M_replay->onOpponentChange(std::move(hook));
}

bool ClientLogReplay::feed(const std::string& line) { return M_replay->feed(line); }

const lumo::GlobalWorldModel& ClientLogReplay::world() const { return M_replay->world(); }

const lumo::GameMode& ClientLogReplay::mode() const { return M_replay->mode(); }

const lumo::GameTime& ClientLogReplay::now() const { return M_replay->now(); }

char ClientLogReplay::ourSide() const {
  switch (world().ourSide()) {
    case lumo::LEFT:
      return 'l';
    case lumo::RIGHT:
      return 'r';
    default:
      return '?';
  }
}

std::size_t ClientLogReplay::lineNumber() const { return M_replay->lineNumber(); }

}  // namespace type_report
