// ClientLogReplay: a coach's offline client log (one received message per line) fed through the
// global visual sensor and the world model as the coach hands the messages over: the init reply
// and the parameter messages set the model up, each view moves the coach's clock on and updates
// the model, the referee's calls change the play mode, the type change notices reach the model
// and each (think) is a decision point. The caller watches through two hooks and the model.
// Parameter messages go into the process-wide parameter sets. Single-threaded.
#ifndef LUMO_TOOLS_TYPE_REPORT_CLIENT_LOG_REPLAY_H
#define LUMO_TOOLS_TYPE_REPORT_CLIENT_LOG_REPLAY_H

#include <cstddef>
#include <functional>
#include <string>

#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/world/global_visual_sensor.h"
#include "lumo/world/global_world_model.h"

namespace type_report {

// Whether the mode is play that the analyses of opponent types read: open play or a set play
// other than a kick-off.
bool isPlay(const lumo::GameMode& mode);

class ClientLogReplay {
 public:
  // version: the protocol version of the log (it is not in the log); motion_on: whether the
  // model runs the motion analysis of opponent types.
  ClientLogReplay(double version, bool motion_on);
  ClientLogReplay(const ClientLogReplay&) = delete;
  ClientLogReplay& operator=(const ClientLogReplay&) = delete;

  // Called after each view has gone through the model.
  void onView(std::function<void()> hook) { M_on_view = std::move(hook); }
  // Called at each type change notice of an opponent (any number the notice gives), before the
  // model forgets the player's type.
  void onOpponentChange(std::function<void(int unum)> hook) {
    M_on_opponent_change = std::move(hook);
  }

  // Feeds the next line of the log. False once the referee ended the game: the rest of the log
  // is not for the model.
  bool feed(const std::string& line);

  lumo::GlobalWorldModel& world() { return M_world; }
  const lumo::GameMode& mode() const { return M_mode; }
  // The coach's clock: it stands still while the play mode stops the server clock, and each
  // view at the same cycle is one more stopped step.
  const lumo::GameTime& now() const { return M_now; }
  // 'l' or 'r' once the init reply has come, '?' before.
  char ourSide() const { return M_our_side; }
  // The 1-based number of the line fed last.
  std::size_t lineNumber() const { return M_line_number; }

 private:
  void advance(long cycle, bool by_view);

  double M_version;
  lumo::GlobalWorldModel M_world;
  lumo::GlobalVisualSensor M_sensor;
  lumo::GameMode M_mode;
  lumo::GameTime M_now{0, 0};
  bool M_clock_stopped = true;
  char M_our_side = '?';
  std::size_t M_line_number = 0;
  std::function<void()> M_on_view;
  std::function<void(int)> M_on_opponent_change;
};

}  // namespace type_report

#endif
