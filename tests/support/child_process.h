// ChildProcess: starts a built program of this project for a test, with its standard output
// and error streams in files, and waits for it or signals it; the destructor kills a child that
// is still running. It is the match runner's process (tools/real_match/process.h), so the tests
// and the runner start programs one way. Single-threaded.
#ifndef LUMO_TESTS_SUPPORT_CHILD_PROCESS_H
#define LUMO_TESTS_SUPPORT_CHILD_PROCESS_H

#include <string>

#include "tests/support/scratch_dir.h"
#include "tools/real_match/process.h"

namespace lumo_test {

using ChildProcess = real_match::Process;

// Waits until the file contains `text`; returns whether it did within the time.
inline bool waitForFileText(const std::string& path, const std::string& text, int timeout_ms) {
  return real_match::waitForText(path, text, timeout_ms);
}

}  // namespace lumo_test

#endif
