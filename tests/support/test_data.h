// The data files of the tests, in tests/data.
#ifndef LUMO_TESTS_SUPPORT_TEST_DATA_H
#define LUMO_TESTS_SUPPORT_TEST_DATA_H

#include <string>
#include <vector>

namespace lumo_test {

// The path of a file in tests/data.
std::string dataPath(const std::string& name);

// The lines of a file in tests/data, without their line ends (an offline client log: one
// received message per line).
std::vector<std::string> readDataLines(const std::string& name);

// The first line of a file in tests/data; a missing or empty file fails the running test.
std::string readDataLine(const std::string& name);

}  // namespace lumo_test

#endif
