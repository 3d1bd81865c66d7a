/*
 * Sends and receives IPv4 datagrams through one socket without waiting. After a successful open()
 * the descriptor, the bound address and the port stay ready for use, while sendTo() and receive()
 * fail at once as long as the descriptor is -1. Two helpers compare and print peer addresses.
 */
#include "tools/practice_server/udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace practice {

Udp::~Udp() { close(); }

void Udp::close() {
  if (M_fd >= 0) {
    ::close(M_fd);
    M_fd = -1;
  }
}

bool Udp::open(const std::string& address, int port, std::string* error) {
  // Releases the descriptor of an earlier open(), which the assignment to M_fd below would
  // otherwise leak.
  close();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    *error = "not an IPv4 address: " + address;
    return false;
  }
  M_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (M_fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Room for bursts: a coach's start-up burst is about 30 datagrams of up to 5 KB.
  const int buffer = 1 << 20;
  ::setsockopt(M_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  ::setsockopt(M_fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  if (::bind(M_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    *error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    // The message is built first, since closing may overwrite errno.
    close();
    return false;
  }
  // With port 0 the system picks a port at bind, so the real one is read back from the socket.
  socklen_t len = sizeof(M_local);
  ::getsockname(M_fd, reinterpret_cast<sockaddr*>(&M_local), &len);
  M_port = ntohs(M_local.sin_port);
  return true;
}

bool Udp::sendTo(const sockaddr_in& to, std::string_view data) const {
  if (M_fd < 0) {
    return false;
  }
  const ssize_t n = ::sendto(M_fd, data.data(), data.size(), 0,
                             reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  return n == static_cast<ssize_t>(data.size());
}

long Udp::receive(char* buf, std::size_t size, sockaddr_in* from) const {
  if (M_fd < 0) {
    return -1;
  }
  socklen_t len = sizeof(*from);
  const ssize_t n = ::recvfrom(M_fd, buf, size, 0, reinterpret_cast<sockaddr*>(from), &len);
  // An empty datagram gives 0, which differs from the -1 of an error or an empty queue; one longer
  // than `size` loses its tail.
  return n < 0 ? -1 : static_cast<long>(n);
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

std::string addressText(const sockaddr_in& a) {
  char buf[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &a.sin_addr, buf, sizeof(buf));
  return std::string(buf) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace practice
