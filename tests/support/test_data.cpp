/*
 * Reads test data files from LUMO_TEST_DATA_DIR; an unreadable file yields no lines.
 */
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace lumo_test {

std::string dataPath(const std::string& name) {
  return std::string(LUMO_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::string> readDataLines(const std::string& name) {
  return splitLines(readWholeFile(dataPath(name)));
}

std::string readDataLine(const std::string& name) {
  const std::vector<std::string> lines = readDataLines(name);
  const std::string line = lines.empty() ? std::string() : lines.front();
  // EXPECT does not end the test, so the caller still receives the empty string.
  EXPECT_FALSE(line.empty()) << "missing test data " << name;
  return line;
}

}  // namespace lumo_test
