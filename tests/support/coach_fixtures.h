// Helpers shared by the coach tests: the real game transcript, its parameter messages and
// global views built from a few player entries.
#ifndef LUMO_TESTS_SUPPORT_COACH_FIXTURES_H
#define LUMO_TESTS_SUPPORT_COACH_FIXTURES_H

#include <string>
#include <vector>

namespace lumo_test {

// The lines of an offline client log in tests/data (one received message per line).
std::vector<std::string> readDataLines(const std::string& file_name);

// Puts the process-wide parameter sets back to their state at start: the built-in server and
// player parameters, and a type set holding only the default type.
void resetParameters();

// Gives the server and player parameters their defaults, then loads those of the real game
// (game14_left_v14.ocl) and its 18 player types. The type set keeps its entries (pointers into
// it stay valid); its missing types are added.
void loadGame14Params();

// Parses a partial server_param or player_param message (named form) over the loaded values,
// e.g. "(server_param (half_time 300))"; restoreGame14Params (the same as loadGame14Params)
// puts the game's values back.
void overrideServerParam(const std::string& msg);
void overridePlayerParam(const std::string& msg);
void restoreGame14Params();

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

}  // namespace lumo_test

#endif
