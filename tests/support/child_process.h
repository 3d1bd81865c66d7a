// ChildProcess: starts a built program of this project for a test, with its standard output
// and error streams in files, and waits for it or signals it. The destructor kills a child
// that is still running. Header only; single-threaded.
#ifndef LUMO_TESTS_SUPPORT_CHILD_PROCESS_H
#define LUMO_TESTS_SUPPORT_CHILD_PROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace lumo_test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() {
    if (M_pid > 0 && M_status < 0) {
      ::kill(M_pid, SIGKILL);
      int status = 0;
      ::waitpid(M_pid, &status, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `args[0]` with the arguments; the child's output goes to the two files.
  bool start(const std::vector<std::string>& args, const std::string& out_path,
             const std::string& err_path, const std::string& work_dir = "") {
    std::vector<char*> argv;
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      return false;
    }
    if (pid == 0) {
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
        ::_exit(126);
      }
      const int devnull = ::open("/dev/null", O_RDONLY);
      if (devnull >= 0) {
        ::dup2(devnull, 0);
      }
      if (!work_dir.empty() && ::chdir(work_dir.c_str()) != 0) {
        ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    M_pid = pid;
    M_status = -1;
    return true;
  }

  bool running() {
    poll();
    return M_pid > 0 && M_status < 0;
  }

  // Waits up to `timeout_ms` for the child to end; returns its exit status (128 + signal for
  // a child ended by a signal), or -1 when it is still running.
  int wait(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return M_status;
  }

  void signal(int sig) {
    if (running()) {
      ::kill(M_pid, sig);
    }
  }

  pid_t pid() const { return M_pid; }

 private:
  void poll() {
    if (M_pid <= 0 || M_status >= 0) {
      return;
    }
    int status = 0;
    if (::waitpid(M_pid, &status, WNOHANG) == M_pid) {
      M_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }

  pid_t M_pid = -1;
  int M_status = -1;
};

// Waits until the file contains `text`; returns whether it did within the time.
inline bool waitForFileText(const std::string& path, const std::string& text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readWholeFile(path).find(text) != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace lumo_test

#endif
