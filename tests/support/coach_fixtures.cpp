/*
 * Writes see_global messages as text from plain numbers, and builds a world model after loading
 * the parameter sets it needs.
 */
#include "tests/support/coach_fixtures.h"

#include <iomanip>
#include <sstream>

namespace lumo_test {

std::string makeView(long cycle, double bx, double by, double bvx, double bvy,
                     const std::vector<ViewPlayer>& players) {
  std::ostringstream os;
  // Twelve significant digits instead of the stream's default six, so a coordinate such as
  // -12.3456789 reaches the parser unrounded.
  os << std::setprecision(12);
  os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " << bx << ' ' << by << ' '
     << bvx << ' ' << bvy << ')';
  for (const ViewPlayer& p : players) {
    os << " ((p \"" << (p.side == 'l' ? "LEFT_T" : "RIGHT_T") << "\" " << p.unum
       << (p.goalie ? " goalie" : "") << ") " << p.x << ' ' << p.y << ' ' << p.vx << ' ' << p.vy
       << ' ' << p.body << ' ' << p.neck << (p.tokens.empty() ? "" : " ") << p.tokens << ')';
  }
  os << ')';
  return os.str();
}

std::unique_ptr<lumo::GlobalWorldModel> makeGame14World() {
  // The setters below take no arguments, so the process-wide sets must be filled before they run.
  loadGame14Params();
  auto world = std::make_unique<lumo::GlobalWorldModel>();
  world->init(lumo::LEFT, 14);
  world->setServerParam();
  world->setPlayerParam();
  return world;
}

}  // namespace lumo_test
