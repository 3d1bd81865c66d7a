#include "tests/support/coach_fixtures.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo_test {

namespace {

struct Game14Messages {
  std::string server_param;
  std::string player_param;
  std::vector<std::string> player_types;
};

const Game14Messages& game14Messages() {
  static const Game14Messages messages = [] {
    Game14Messages m;
    for (const std::string& line : readDataLines("game14_left_v14.ocl")) {
      if (line.rfind("(server_param ", 0) == 0) {
        m.server_param = line;
      } else if (line.rfind("(player_param ", 0) == 0) {
        m.player_param = line;
      } else if (line.rfind("(player_type ", 0) == 0) {
        m.player_types.push_back(line);
      }
    }
    return m;
  }();
  return messages;
}

}  // namespace

std::vector<std::string> readDataLines(const std::string& file_name) {
  std::ifstream in(std::string(LUMO_TEST_DATA_DIR) + "/" + file_name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

void resetParameters() {
  lumo::ServerParam::instance().setDefaultParam();
  lumo::PlayerParam::instance().setDefaultParam();
  lumo::PlayerTypeSet::instance().reset();
}

void loadGame14Params() {
  const Game14Messages& m = game14Messages();
  lumo::ServerParam& sp = lumo::ServerParam::instance();
  lumo::PlayerParam& pp = lumo::PlayerParam::instance();
  sp.setDefaultParam();
  pp.setDefaultParam();
  sp.parse(m.server_param.c_str(), 14.0);
  lumo::PlayerTypeSet::instance().resetDefaultType();
  pp.parse(m.player_param.c_str(), 14.0);
  // The type set is filled, not emptied: tests walk it while they load the parameters again.
  // Its entries stay valid; resetParameters() empties it.
  lumo::PlayerTypeSet& types = lumo::PlayerTypeSet::instance();
  if (static_cast<int>(types.playerTypeMap().size()) < pp.playerTypes()) {
    for (const std::string& msg : m.player_types) {
      types.insert(lumo::PlayerType(msg.c_str(), 14.0));
    }
  }
}

void overrideServerParam(const std::string& msg) {
  lumo::ServerParam::instance().parse(msg.c_str(), 14.0);
}

void overridePlayerParam(const std::string& msg) {
  lumo::PlayerParam::instance().parse(msg.c_str(), 14.0);
}

void restoreGame14Params() { loadGame14Params(); }

std::string makeView(long cycle, double bx, double by, double bvx, double bvy,
                     const std::vector<ViewPlayer>& players) {
  std::ostringstream os;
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

}  // namespace lumo_test
