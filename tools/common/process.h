// Process: one program started by a tool, a test or a benchmark, with its standard output and
// error streams in files, an optional working directory and extra environment; it can be
// polled, waited for with or without a time limit and signalled. The destructor kills a child
// that is still running. Single-threaded. Also the free UDP ports a started simulator can take.
#ifndef TOOLS_COMMON_PROCESS_H
#define TOOLS_COMMON_PROCESS_H

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace tool_common {

class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts args[0] (a path, or a name looked up in PATH) with the arguments. `env` entries
  // (NAME=VALUE) are added to the environment. Returns false when the process could not be created;
  // a program that cannot be executed ends with status 127.
  bool start(const std::vector<std::string>& args, const std::string& out_path,
             const std::string& err_path, const std::string& work_dir = "",
             const std::vector<std::string>& env = {});

  bool running();
  // Waits up to timeout_ms for the end; returns the exit status (128 + signal number for a
  // process ended by a signal), or -1 while it still runs.
  int wait(int timeout_ms);
  // Waits for the end however long it takes; returns the exit status as wait does (-1 when
  // the process was never started or could not be waited for).
  int waitForEnd();
  void signal(int sig);
  int status() const { return M_status; }
  // The resources the process used (its CPU times, its peak resident memory), once it ended.
  const rusage& usage() const { return M_usage; }

 private:
  void poll();
  void ended(int status);

  pid_t M_pid = -1;
  int M_status = -1;
  rusage M_usage{};
};

// A UDP port of 127.0.0.1 that was free a moment ago, or -1: one below the kernel's ephemeral
// range where there is room, so that no client socket is given it before its program binds it.
int freeUdpPort();

// `count` distinct UDP ports of 127.0.0.1 that were free a moment ago; empty when the system
// has not that many to give.
std::vector<int> freeUdpPorts(int count);

// Waits until the file holds `text`; returns whether it did within timeout_ms.
bool waitForText(const std::string& path, const std::string& text, int timeout_ms);

}  // namespace tool_common

#endif
