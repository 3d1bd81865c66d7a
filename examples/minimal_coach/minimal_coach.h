// The smallest useful coach on top of lumo's CoachAgent: it registers with the server (the
// agent does that), then prints every change of the play mode and every change of its own
// players' types. It sends no command of its own. Single-threaded.
#ifndef MINIMAL_COACH_H
#define MINIMAL_COACH_H

#include <array>

#include "lumo/coach/coach_agent.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/side_id.h"

class MinimalCoach : public lumo::CoachAgent {
 public:
  MinimalCoach();

 protected:
  // Called by the agent at most once per distinct time, after the view and the referee's
  // calls of that time were taken in.
  void actionImpl() override;

 private:
  void printPlayModeChange();
  void printOurTypeChanges();

  bool M_mode_printed = false;
  lumo::GameMode::Type M_mode = lumo::GameMode::MaxMode;
  lumo::SideID M_mode_side = lumo::NEUTRAL;
  // Our players' type ids (uniform number 1..11) as printed last; -2 before the first print.
  std::array<int, 11> M_our_types;
};

#endif
