#include "tools/common/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "tools/common/whole_file.h"

namespace tool_common {

Process::~Process() {
  if (M_pid > 0 && M_status < 0) {
    ::kill(M_pid, SIGKILL);
    int status = 0;
    ::waitpid(M_pid, &status, 0);
  }
}

bool Process::start(const std::vector<std::string>& args, const std::string& out_path,
                    const std::string& err_path, const std::string& work_dir,
                    const std::vector<std::string>& env) {
  if (args.empty() || M_pid > 0) {
    return false;
  }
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
    for (const std::string& e : env) {
      ::putenv(const_cast<char*>(e.c_str()));
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  M_pid = pid;
  M_status = -1;
  return true;
}

void Process::poll() {
  if (M_pid <= 0 || M_status >= 0) {
    return;
  }
  int status = 0;
  if (::wait4(M_pid, &status, WNOHANG, &M_usage) == M_pid) {
    ended(status);
  }
}

void Process::ended(int status) {
  M_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Process::running() {
  poll();
  return M_pid > 0 && M_status < 0;
}

int Process::wait(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return M_status;
}

int Process::waitForEnd() {
  if (M_pid <= 0 || M_status >= 0) {
    return M_status;
  }
  int status = 0;
  while (::wait4(M_pid, &status, 0, &M_usage) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  ended(status);
  return M_status;
}

void Process::signal(int sig) {
  if (running()) {
    ::kill(M_pid, sig);
  }
}

namespace {

// Whether a UDP socket can bind this loopback port now.
bool udpPortFree(int port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  ::close(fd);
  return ok;
}

// The lowest port of the kernel's ephemeral range (the ports it gives to sockets bound to
// port 0), 32768 when it cannot be read.
int ephemeralLow() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int low = 0;
  int high = 0;
  if (in >> low >> high && low > 1024) {
    return low;
  }
  return 32768;
}

}  // namespace

int freeUdpPort() {
  // A port from the kernel's ephemeral range, free now, may be handed to any client socket
  // (a player, a coach, another simulator's per-client socket) before the program it was
  // picked for binds it. Ports below that range are never handed out so: pick one of those at
  // random, so that matches picking side by side rarely meet, and check that it is free.
  const int low = ephemeralLow();
  const int first = low > 12000 ? 10000 : 1024;
  if (low - first > 100) {
    static std::mt19937 random(static_cast<std::uint32_t>(
        ::getpid() * 2654435761u ^
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::uniform_int_distribution<int> pick(first, low - 1);
    for (int attempt = 0; attempt < 200; ++attempt) {
      const int port = pick(random);
      if (udpPortFree(port)) {
        return port;
      }
    }
  }
  // No such port: let the kernel choose one.
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    return -1;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

std::vector<int> freeUdpPorts(int count) {
  std::vector<int> ports;
  for (int i = 0; i < count; ++i) {
    // The kernel may hand out a port again once its socket is closed: ask again.
    int got = -1;
    for (int attempt = 0; attempt < 20 && got <= 0; ++attempt) {
      const int p = freeUdpPort();
      if (p <= 0) {
        return {};
      }
      bool taken = false;
      for (int q : ports) {
        taken = taken || q == p;
      }
      if (!taken) {
        got = p;
      }
    }
    if (got <= 0) {
      return {};
    }
    ports.push_back(got);
  }
  return ports;
}

bool waitForText(const std::string& path, const std::string& text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readWholeFile(path).find(text) != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace tool_common
