// The real simulator for the end-to-end tests: where it is (scripts/rcssserver find: RCSSSERVER,
// the build cache, or rcssserver on PATH) and what a test does without one: skip with one
// line, or fail when LUMO_REQUIRE_RCSSSERVER is set (CI, where the simulator is built from its
// source archive). Header only.
#ifndef LUMO_TESTS_SUPPORT_SIMULATOR_H
#define LUMO_TESTS_SUPPORT_SIMULATOR_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumo_test {

// The simulator's path, or empty.
inline std::string findSimulator() {
  const std::string command = std::string(LUMO_SOURCE_DIR) + "/scripts/rcssserver find 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return "";
  }
  char buf[4096] = {0};
  std::string path = std::fgets(buf, sizeof buf, pipe) ? buf : "";
  ::pclose(pipe);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
    path.pop_back();
  }
  return path;
}

inline bool simulatorRequired() { return std::getenv("LUMO_REQUIRE_RCSSSERVER") != nullptr; }

}  // namespace lumo_test

// Declares `var` with the simulator's path; without a simulator the test skips with one line
// (or fails where one is required).
#define LUMO_SIMULATOR_OR_SKIP(var)                                                           \
  const std::string var = lumo_test::findSimulator();                                         \
  if (var.empty()) {                                                                          \
    if (lumo_test::simulatorRequired()) {                                                     \
      FAIL() << "no simulator found, and LUMO_REQUIRE_RCSSSERVER asks for one";               \
    }                                                                                         \
    GTEST_SKIP() << "no simulator found (RCSSSERVER, RCSSSERVER_TARBALL with scripts/setup, " \
                    "or rcssserver on PATH): real-simulator test skipped";                    \
  }

#endif
