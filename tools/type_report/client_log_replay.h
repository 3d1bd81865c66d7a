// ClientLogReplay: a coach's offline client log replayed through the coach library's agent
// (lumo::CoachLogReplay) with no coaching policy: its dispatch, clock and parameter loading set
// the world model up from the init reply and the parameter messages, each view moves the clock
// on and updates the model, the referee's calls change the play mode, the type change notices
// reach the model and each (think) is a decision point. The caller watches through two hooks and
// the model. Parameter messages go into the process-wide parameter sets. Single-threaded.
#ifndef LUMO_TOOLS_TYPE_REPORT_CLIENT_LOG_REPLAY_H
#define LUMO_TOOLS_TYPE_REPORT_CLIENT_LOG_REPLAY_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/world/global_world_model.h"

namespace lumo {
class CoachLogReplay;
}  // namespace lumo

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
  ~ClientLogReplay();

  // Called after each view has gone through the model.
  void onView(std::function<void()> hook);
  // Called at each type change notice of an opponent (any number the notice gives), before the
  // model forgets the player's type.
  void onOpponentChange(std::function<void(int unum)> hook);

  // Feeds the next line of the log. False once the referee ended the game: the rest of the log
  // is not for the model.
  bool feed(const std::string& line);

  const lumo::GlobalWorldModel& world() const;
  const lumo::GameMode& mode() const;
  // The coach's clock: it stands still while the play mode stops the server clock, and each
  // view at the same cycle is one more stopped step.
  const lumo::GameTime& now() const;
  // 'l' or 'r' once the init reply has come, '?' before.
  char ourSide() const;
  // The 1-based number of the line fed last.
  std::size_t lineNumber() const;

 private:
  std::unique_ptr<lumo::CoachLogReplay> M_replay;
};

}  // namespace type_report

#endif
