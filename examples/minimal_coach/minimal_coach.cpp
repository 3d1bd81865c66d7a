/*
 * Prints the play mode and our players' types at each decision, but only where they differ from
 * what was printed last. Both checks read the world model and keep the last printed values in
 * members.
 */
#include "minimal_coach.h"

#include <iostream>
#include <sstream>

MinimalCoach::MinimalCoach() { M_our_types.fill(-2); }

void MinimalCoach::actionImpl() {
  printPlayModeChange();
  printOurTypeChanges();
}

void MinimalCoach::printPlayModeChange() {
  const lumo::GameMode& mode = world().gameMode();
  // The flag forces the first print even if the mode equals the members' initial values.
  if (M_mode_printed && mode.type() == M_mode && mode.side() == M_mode_side) {
    return;
  }
  M_mode_printed = true;
  M_mode = mode.type();
  M_mode_side = mode.side();
  std::cout << config().teamName() << " minimal_coach: play mode ";
  mode.print(std::cout);  // "[cycle, stopped] mode side" and a line end
}

void MinimalCoach::printOurTypeChanges() {
  if (world().ourSide() == lumo::NEUTRAL) {
    return;  // not registered yet
  }
  // Changes are gathered first so that one call prints at most one line, such as " (3 5) (7 2)"
  // for two players.
  std::ostringstream changes;
  for (int unum = 1; unum <= 11; ++unum) {
    const int type = world().playerTypeId(world().ourSide(), unum);
    if (type != M_our_types[unum - 1]) {
      M_our_types[unum - 1] = type;
      changes << " (" << unum << ' ' << type << ')';
    }
  }
  if (!changes.str().empty()) {
    std::cout << config().teamName() << " minimal_coach: " << world().time() << " our player types"
              << changes.str() << std::endl;
  }
}
