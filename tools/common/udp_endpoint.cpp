/*
 * Opens and uses one non-blocking IPv4 datagram socket, as a server or as a client, and converts
 * between host names, addresses and text. Both ways of opening go through bindTo, which replaces
 * an earlier socket and records the local address. A server then passes the peer's address with
 * each call, while a client's send and receive share M_server: the first datagram accepted from
 * the server's host changes its port, so later sends go there. The client must have been opened
 * with openClient, which sets that host.
 */
#include "tools/common/udp_endpoint.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tool_common {

bool resolveHost(const std::string& host, int port, sockaddr_in* out, std::string* error) {
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(static_cast<std::uint16_t>(port));
  // A dotted address is converted here, without a resolver query; only other text goes on to
  // getaddrinfo, which may block.
  if (::inet_pton(AF_INET, host.c_str(), &out->sin_addr) == 1) {
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr) {
    *error = "cannot resolve host " + host + ": " + ::gai_strerror(rc);
    return false;
  }
  // Only the address of the first result is taken, because the port was already set above. It is
  // copied before the list is freed, so nothing in `out` points into that list.
  out->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

std::string addressText(const sockaddr_in& a) {
  char buf[INET_ADDRSTRLEN] = "?";
  ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof(buf));
  return std::string(buf) + ":" + std::to_string(ntohs(a.sin_port));
}

UdpEndpoint::~UdpEndpoint() { close(); }

void UdpEndpoint::close() {
  if (M_fd >= 0) {
    ::close(M_fd);
    M_fd = -1;
  }
}

bool UdpEndpoint::open(const std::string& address, int port, std::string* error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    *error = "not an IPv4 address: " + address;
    return false;
  }
  return bindTo(addr, address, port, error);
}

bool UdpEndpoint::openClient(const sockaddr_in& server, std::string* error) {
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  any.sin_port = 0;
  if (!bindTo(any, "0.0.0.0", 0, error)) {
    return false;
  }
  M_server = server;
  M_answered = false;
  return true;
}

bool UdpEndpoint::bindTo(const sockaddr_in& addr, const std::string& address, int port,
                         std::string* error) {
  // Closing first lets an endpoint be opened again without leaking its earlier descriptor.
  close();
  M_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (M_fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Room for bursts: a coach's start-up burst is about 30 datagrams of up to 5 KB, and a
  // client with full state gets all 22 players every cycle; a slow moment of the process is
  // ridden out.
  const int buffer = 1 << 20;
  (void)::setsockopt(M_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  (void)::setsockopt(M_fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  if (::bind(M_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    *error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    // The reason is built before this call because closing may overwrite errno.
    close();
    return false;
  }
  // The bound address is read back because port 0 lets the system choose; M_port then holds the
  // real port.
  socklen_t len = sizeof(M_local);
  ::getsockname(M_fd, reinterpret_cast<sockaddr*>(&M_local), &len);
  M_port = ntohs(M_local.sin_port);
  return true;
}

bool UdpEndpoint::sendTo(const sockaddr_in& to, std::string_view data) const {
  if (M_fd < 0) {
    return false;
  }
  const ssize_t n = ::sendto(M_fd, data.data(), data.size(), 0,
                             reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  // A full send buffer also ends up as false here: the socket never waits, so the datagram is not
  // queued and the caller decides whether to repeat it.
  return n == static_cast<ssize_t>(data.size());
}

long UdpEndpoint::receive(char* buf, std::size_t size, sockaddr_in* from) const {
  if (M_fd < 0) {
    return -1;
  }
  socklen_t len = sizeof(*from);
  const ssize_t n = ::recvfrom(M_fd, buf, size, 0, reinterpret_cast<sockaddr*>(from), &len);
  // Zero is a valid result, an empty datagram, and not an end of stream.
  return n < 0 ? -1 : static_cast<long>(n);
}

bool UdpEndpoint::send(std::string_view text, std::string* error) const {
  std::string data(text);
  data.push_back('\0');
  const ssize_t n = M_fd < 0
                        ? -1
                        : ::sendto(M_fd, data.data(), data.size(), 0,
                                   reinterpret_cast<const sockaddr*>(&M_server), sizeof M_server);
  // With no open socket sendto is not called and errno would be stale, so EBADF is reported
  // instead.
  if (n < 0 || static_cast<std::size_t>(n) != data.size()) {
    *error = std::string("sendto: ") + std::strerror(M_fd < 0 ? EBADF : errno);
    return false;
  }
  return true;
}

bool UdpEndpoint::receive(std::string* text) {
  if (M_buf.size() != MAX_DATAGRAM) {
    M_buf.resize(MAX_DATAGRAM);
  }
  // The loop ends because the socket is non-blocking: once foreign datagrams are drained, recvfrom
  // fails and the method returns false.
  while (true) {
    sockaddr_in from{};
    const long n = receive(M_buf.data(), M_buf.size(), &from);
    if (n < 0) {
      return false;  // EAGAIN, or an error the next poll will show again
    }
    // Only the host is compared, since the first answer may come from a port other than the one
    // written to.
    if (from.sin_addr.s_addr != M_server.sin_addr.s_addr) {
      continue;
    }
    if (!M_answered) {
      M_answered = true;
      // Both ports are in network byte order, so no conversion is needed. Later datagrams leave
      // the port alone.
      M_server.sin_port = from.sin_port;
    }
    text->assign(M_buf.data(), static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace tool_common
