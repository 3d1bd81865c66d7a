// Helpers shared by the parameter-set tests: fixture files and registry snapshots.
#ifndef LUMO_TESTS_PARAMS_PARAM_TEST_UTIL_H
#define LUMO_TESTS_PARAMS_PARAM_TEST_UTIL_H

#include <map>
#include <string>
#include <vector>

#include "lumo/param/param_map.h"

namespace lumo_test {

// The first line of a file in tests/data, without its line end.
std::string readDataLine(const std::string& name);

// Long names of every option, in registration order.
std::vector<std::string> optionNames(const lumo::ParamMap& map);

// Current value text of every option by long name; numbers at full precision.
std::map<std::string, std::string> snapshot(const lumo::ParamMap& map);

// Gives every number and flag of the map a value that differs from its current one and from
// every other option's (flags are inverted); text options are left alone.
void setDistinctValues(lumo::ParamMap& map);

// True when the two value texts are equal, numbers allowing one half of the 1/65536 step.
bool sameWithinFixedStep(const std::string& a, const std::string& b);

}  // namespace lumo_test

#endif
