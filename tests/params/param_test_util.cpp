/*
 * Turns the contents of a ParamMap into text that tests can compare, and reads one-line fixtures.
 * snapshot() splits the map's own printed output into names and values, and setDistinctValues()
 * tells an option's kind from that text before it writes a new value. Number comparison allows for
 * the rounding of fixed-point record fields.
 */
#include "param_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace lumo_test {

std::string readDataLine(const std::string& name) {
  std::ifstream in(std::string(LUMO_TEST_DATA_DIR) + "/" + name);
  std::string line;
  std::getline(in, line);
  EXPECT_FALSE(line.empty()) << "missing test data " << name;
  return line;
}

std::vector<std::string> optionNames(const lumo::ParamMap& map) {
  std::vector<std::string> names;
  for (const lumo::ParamPtr& param : map.parameters()) {
    names.push_back(param->longName());
  }
  return names;
}

std::map<std::string, std::string> snapshot(const lumo::ParamMap& map) {
  std::ostringstream os;
  os << std::setprecision(17);
  map.printValues(os);
  std::map<std::string, std::string> values;
  std::istringstream in(os.str());
  std::string line;
  while (std::getline(in, line)) {
    // In a line without a tab find() gives npos, and npos + 1 wraps to 0, so the whole line
    // becomes both key and value.
    const std::string::size_type tab = line.find('\t');
    values[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return values;
}

void setDistinctValues(lumo::ParamMap& map) {
  const std::map<std::string, std::string> before = snapshot(map);
  int k = 1;
  testing::internal::CaptureStderr();  // integer options refuse the fractional text
  for (const std::string& name : optionNames(map)) {
    const lumo::ParamPtr param = map.findLongName(name);
    const std::string& value = before.at(name);
    if (value == "true" || value == "on") {
      param->analyze("false");
    } else if (value == "false" || value == "off") {
      param->analyze("true");
    } else if (value.empty() || value.front() != '"') {
      // An option in first place gets 1001.3, or 1001 if it refuses a fraction; k also advances
      // past flags and text options.
      if (!param->analyze(std::to_string(1000 + k) + ".3")) {
        param->analyze(std::to_string(1000 + k));
      }
    }
    ++k;
  }
  testing::internal::GetCapturedStderr();
}

bool sameWithinFixedStep(const std::string& a, const std::string& b) {
  if (a == b) {
    return true;
  }
  char* end_a = nullptr;
  char* end_b = nullptr;
  const double x = std::strtod(a.c_str(), &end_a);
  const double y = std::strtod(b.c_str(), &end_b);
  if (a.empty() || b.empty() || *end_a != '\0' || *end_b != '\0') {
    return false;
  }
  // Half a step is about 7.6e-6; the added 1e-12 absorbs floating-point error in the difference
  // itself.
  return std::fabs(x - y) <= 0.5 / 65536.0 + 1.0e-12;
}

}  // namespace lumo_test
