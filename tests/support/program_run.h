// A built program of this project run to its end from a test. Header only; built on
// ChildProcess.
#ifndef LUMO_TESTS_SUPPORT_PROGRAM_RUN_H
#define LUMO_TESTS_SUPPORT_PROGRAM_RUN_H

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace lumo_test {

// What a finished program left: its exit status (128 + signal when a signal ended it, -1 when
// it had to be killed) and its output.
struct ProgramResult {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Starts program with args in dir, its output streams in dir/stdout.txt and dir/stderr.txt.
class ProgramRun {
 public:
  // Longest wait for the end of a run before the program is killed, so that a broken program
  // fails its test instead of hanging it. Never reached by a working run.
  static constexpr int GUARD_MSEC = 60000;

  ProgramRun(const std::string& program, const std::vector<std::string>& args,
             const std::string& dir)
      : M_out_path(dir + "/stdout.txt"), M_err_path(dir + "/stderr.txt") {
    std::vector<std::string> all = args;
    all.insert(all.begin(), program);
    M_started = M_child.start(all, M_out_path, M_err_path, dir);
  }

  bool started() const { return M_started; }
  void signal(int sig) { M_child.signal(sig); }

  // Waits for the end of the run.
  ProgramResult wait() {
    ProgramResult r;
    r.exit_status = M_child.wait(GUARD_MSEC);
    r.out = readWholeFile(M_out_path);
    r.err = readWholeFile(M_err_path);
    return r;
  }

 private:
  std::string M_out_path;
  std::string M_err_path;
  ChildProcess M_child;
  bool M_started = false;
};

}  // namespace lumo_test

#endif
