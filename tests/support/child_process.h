// Running a built program as a child process from a test, with its output streams captured in
// files. Header only.
#ifndef LUMO_TESTS_SUPPORT_CHILD_PROCESS_H
#define LUMO_TESTS_SUPPORT_CHILD_PROCESS_H

#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumo_test {

// A fresh directory under /tmp; empty on failure.
inline std::string makeTempDir(const char* prefix = "lumo_test") {
  std::string templ = std::string("/tmp/") + prefix + "_XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  const char* dir = ::mkdtemp(buf.data());
  return dir ? dir : "";
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

// What a finished child left: its exit status (-1 when it did not exit normally) and output.
struct ChildResult {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Starts program with args; stdin is /dev/null, stdout and stderr go to files in dir.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& dir)
      : M_out_path(dir + "/stdout.txt"), M_err_path(dir + "/stderr.txt") {
    std::vector<std::string> all = args;
    all.insert(all.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : all) {
      argv.push_back(&a[0]);
    }
    argv.push_back(nullptr);

    M_pid = ::fork();
    if (M_pid == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(M_out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(M_err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
          ::dup2(err, 2) < 0) {
        ::_exit(127);
      }
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (M_pid > 0) {
      ::kill(M_pid, SIGKILL);
      ::waitpid(M_pid, nullptr, 0);
    }
  }

  bool started() const { return M_pid > 0; }
  bool signal(int sig) const { return M_pid > 0 && ::kill(M_pid, sig) == 0; }

  // Waits for the child to end.
  ChildResult wait() {
    ChildResult r;
    int status = 0;
    if (M_pid > 0 && ::waitpid(M_pid, &status, 0) == M_pid && WIFEXITED(status)) {
      r.exit_status = WEXITSTATUS(status);
    }
    M_pid = -1;
    r.out = readFile(M_out_path);
    r.err = readFile(M_err_path);
    return r;
  }

 private:
  std::string M_out_path;
  std::string M_err_path;
  pid_t M_pid = -1;
};

}  // namespace lumo_test

#endif
