/*
 * Keeps one cached copy of the recorded game's parameter messages and replays it into the
 * process-wide singletons whenever a test needs known values. Overrides parse over whatever is
 * loaded, so they last until the next full load. The registry helpers work on text: values are
 * printed, split into a map by name, changed through each option's own parser, and compared with a
 * tolerance for rounded numbers.
 */
#include "tests/support/parameters.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "tests/support/output_capture.h"
#include "tests/support/test_data.h"

namespace lumo_test {

namespace {

// The parameter messages of the real game, read once.
struct Game14Messages {
  std::string server_param;
  std::string player_param;
  std::vector<std::string> player_types;
};

// The function-local static is filled on the first call, and the returned reference stays valid
// afterwards. A later server_param or player_param line replaces an earlier one, while player_type
// lines accumulate in file order.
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

void loadGame14Params() {
  const Game14Messages& m = game14Messages();
  lumo::ServerParam& sp = lumo::ServerParam::instance();
  lumo::PlayerParam& pp = lumo::PlayerParam::instance();
  // Defaults go in first so that an earlier override of an option the messages do not name cannot
  // survive the reload.
  sp.setDefaultParam();
  pp.setDefaultParam();
  lumo::loadServerParamMessage(m.server_param.c_str(), 14.0);
  lumo::loadPlayerParamMessage(m.player_param.c_str(), 14.0);
  // The type set is filled, not emptied: tests walk it while they load the parameters again.
  // Its entries stay valid; resetParameters() empties it.
  lumo::PlayerTypeSet& types = lumo::PlayerTypeSet::instance();
  // The expected count comes from the player_param just loaded, so this test must follow it. With
  // 18 types expected, a set holding only the default type is filled; one already holding 18 is
  // left untouched.
  if (static_cast<int>(types.playerTypeMap().size()) < pp.playerTypes()) {
    for (const std::string& msg : m.player_types) {
      lumo::loadPlayerTypeMessage(msg.c_str(), 14.0);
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

std::vector<std::string> optionNames(const lumo::ParamMap& map) {
  std::vector<std::string> names;
  for (const lumo::ParamPtr& param : map.parameters()) {
    names.push_back(param->longName());
  }
  return names;
}

std::map<std::string, std::string> snapshot(const lumo::ParamMap& map) {
  std::ostringstream os;
  // 17 significant digits let a double survive the trip through text unchanged.
  os << std::setprecision(17);
  map.printValues(os);
  std::map<std::string, std::string> values;
  std::istringstream in(os.str());
  std::string line;
  while (std::getline(in, line)) {
    // Only the first tab separates, so a value may contain more. Without a tab, npos + 1 wraps to
    // 0 and the whole line becomes both name and value.
    const std::string::size_type tab = line.find('\t');
    values[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return values;
}

void setDistinctValues(lumo::ParamMap& map) {
  const std::map<std::string, std::string> before = snapshot(map);
  int k = 1;
  const OutputCapture quiet;  // integer options refuse the fractional text
  for (const std::string& name : optionNames(map)) {
    const lumo::ParamPtr param = map.findLongName(name);
    const std::string& value = before.at(name);
    if (value == "true" || value == "on") {
      param->analyze("false");
    } else if (value == "false" || value == "off") {
      param->analyze("true");
    } else if (value.empty() || value.front() != '"') {
      // The first option gets 1001.3, or 1001 if it refuses the fraction. k also advances past
      // flags and text, so a number depends only on the option's position.
      if (!param->analyze(std::to_string(1000 + k) + ".3")) {
        param->analyze(std::to_string(1000 + k));
      }
    }
    ++k;
  }
}

bool sameWithinFixedStep(const std::string& a, const std::string& b) {
  if (a == b) {
    return true;
  }
  char* end_a = nullptr;
  char* end_b = nullptr;
  // Both texts must be consumed to their end to count as numbers; "12x" stops at the x and
  // compares unequal.
  const double x = std::strtod(a.c_str(), &end_a);
  const double y = std::strtod(b.c_str(), &end_b);
  if (a.empty() || b.empty() || *end_a != '\0' || *end_b != '\0') {
    return false;
  }
  // Half a step is about 7.63e-6: 1001.3 rounded to the nearest 1/65536 is off by about 3.05e-6
  // and passes. The 1e-12 absorbs floating-point error at exactly half a step.
  return std::fabs(x - y) <= 0.5 / 65536.0 + 1.0e-12;
}

}  // namespace lumo_test
