// ChildProcess: starts a built program of this project for a test, with its standard output
// and error streams in files, and waits for it or signals it; the destructor kills a child that
// is still running. It is the tools' process (tools/common/process.h), so the tests and the
// tools start programs one way. Single-threaded.
#ifndef LUMO_TESTS_SUPPORT_CHILD_PROCESS_H
#define LUMO_TESTS_SUPPORT_CHILD_PROCESS_H

#include "tests/support/scratch_dir.h"
#include "tools/common/process.h"

namespace lumo_test {

using ChildProcess = tool_common::Process;

}  // namespace lumo_test

#endif
