/*
 * Measures how long a bare UDP round trip takes by forking a helper that echoes datagrams on a
 * loopback socket. `start` binds the socket, forks and opens the client; `measure` then sends one
 * ping and times the matching echo. `stop` asks the helper to quit and kills it if it does not.
 * M_pid ties the three together: above zero, there is a helper to talk to and to reap.
 */
#include "tools/practice_server/echo_probe.h"

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace practice {

bool EchoProbe::start() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // Port 0 lets the kernel pick a free port, which getsockname reads into M_address. Binding
  // before the fork means a ping sent before the helper runs waits in the socket's queue.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&M_address), &len) != 0) {
    ::close(fd);
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The helper: send back whatever comes, until told to quit or the server is gone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char buf[64];
    while (true) {
      sockaddr_in from{};
      socklen_t flen = sizeof(from);
      const ssize_t n =
          ::recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &flen);
      if (n == 4 && std::memcmp(buf, "quit", 4) == 0) {
        ::_exit(0);
      }
      if (n > 0) {
        ::sendto(fd, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), flen);
      }
    }
  }
  ::close(fd);
  if (pid < 0) {
    return false;
  }
  // Set before the client is opened, so that `stop` can end the helper if opening fails.
  M_pid = pid;
  std::string error;
  if (!M_client.open("127.0.0.1", 0, &error)) {
    stop();
    return false;
  }
  return true;
}

void EchoProbe::stop() {
  if (M_pid <= 0) {
    return;
  }
  M_client.sendTo(M_address, "quit");
  int status = 0;
  // Waits about 200 ms (100 x 2 ms) at most, then kills, because the quit datagram may be lost.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(M_pid, &status, WNOHANG) == M_pid) {
      M_pid = -1;
      return;
    }
    ::usleep(2000);
  }
  ::kill(M_pid, SIGKILL);
  ::waitpid(M_pid, &status, 0);
  M_pid = -1;
}

void EchoProbe::measure(std::vector<double>* samples_us) {
  if (M_pid <= 0 || M_client.fd() < 0 || samples_us->size() >= 100000) {
    return;
  }
  // The number tells this ping's echo from a late one of an earlier ping, which the loop below
  // drops.
  const std::string ping = "ping" + std::to_string(++M_count % 1000);
  const auto sent = std::chrono::steady_clock::now();
  if (!M_client.sendTo(M_address, ping)) {
    return;
  }
  pollfd p{M_client.fd(), POLLIN, 0};
  char buf[64];
  sockaddr_in from{};
  while (::poll(&p, 1, 100) > 0) {
    const long n = M_client.receive(buf, sizeof(buf), &from);
    if (n == static_cast<long>(ping.size()) && std::memcmp(buf, ping.data(), ping.size()) == 0) {
      samples_us->push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent)
              .count());
      return;
    }
  }
}

}  // namespace practice
