// Global views built from a few player entries, for the tests of the coach and its world
// model. Also brings in the real game's parameters (parameters.h) and the data files
// (test_data.h), which those tests use with it.
#ifndef LUMO_TESTS_SUPPORT_COACH_FIXTURES_H
#define LUMO_TESTS_SUPPORT_COACH_FIXTURES_H

#include <memory>
#include <string>
#include <vector>

#include "lumo/world/global_world_model.h"
#include "tests/support/parameters.h"
#include "tests/support/test_data.h"

namespace lumo_test {

// One player entry of a global view.
struct ViewPlayer {
  char side;  // 'l' or 'r'
  int unum;
  double x, y, vx, vy, body, neck;
  std::string tokens;  // optional tokens after the neck angle, e.g. "k" or "45 t"
  bool goalie = false;
};

// A protocol 7+ see_global message with the teams named "LEFT_T" and "RIGHT_T", listing
// the players in the order given.
std::string makeView(long cycle, double bx, double by, double bvx, double bvy,
                     const std::vector<ViewPlayer>& players);

// A world model on the left at protocol 14 with the real game's parameters loaded (the
// process-wide sets: a test restores them with restoreGame14Params).
std::unique_ptr<lumo::GlobalWorldModel> makeGame14World();

}  // namespace lumo_test

#endif
