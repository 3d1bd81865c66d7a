/*
 * Wraps the system's IPv4 datagram calls for one client. The socket is never connected, so
 * M_server serves both as the target of each send and as the host filter in receive, and the first
 * accepted datagram rewrites its port. resolveHost supplies the address for open, which must
 * succeed before send or receive is used.
 */
#include "tools/practice_team/udp_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace practice_team {

bool resolveHost(const std::string& host, int port, sockaddr_in* out, std::string* error) {
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(static_cast<std::uint16_t>(port));
  // A dotted address is used as it is, without a name lookup.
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
  // Only the address of the first result is copied, so the port set above stays. The copy must
  // come before the list is freed.
  out->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

UdpEndpoint::~UdpEndpoint() {
  if (M_fd >= 0) {
    ::close(M_fd);
  }
}

// Call it at most once per object, as it overwrites M_fd. If a later step fails, the descriptor
// stays in M_fd for the destructor to close.
bool UdpEndpoint::open(const sockaddr_in& server, std::string* error) {
  M_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (M_fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int flags = ::fcntl(M_fd, F_GETFL, 0);
  // The existing flags are kept and O_NONBLOCK is added; a blocking socket would hang the caller's
  // receive loop once the queue was empty.
  if (flags < 0 || ::fcntl(M_fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    *error = std::string("fcntl: ") + std::strerror(errno);
    return false;
  }
  // Full states of 22 players arrive every cycle for each of 11 sockets; a larger receive
  // buffer rides out a slow moment of this process.
  const int size = 1 << 20;
  (void)::setsockopt(M_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  if (::bind(M_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0) {
    *error = std::string("bind: ") + std::strerror(errno);
    return false;
  }
  M_server = server;
  return true;
}

bool UdpEndpoint::send(std::string_view text, std::string* error) const {
  std::string data(text);
  data.push_back('\0');
  const ssize_t n = ::sendto(M_fd, data.data(), data.size(), 0,
                             reinterpret_cast<const sockaddr*>(&M_server), sizeof M_server);
  if (n < 0 || static_cast<std::size_t>(n) != data.size()) {
    *error = std::string("sendto: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool UdpEndpoint::receive(std::string* text) {
  // Allocated at the first call and then reused. The size is above the largest UDP payload over
  // IPv4, 65507 bytes, so no datagram is cut short.
  if (M_buf.size() != MAX_DATAGRAM) {
    M_buf.resize(MAX_DATAGRAM);
  }
  while (true) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n =
        ::recvfrom(M_fd, M_buf.data(), M_buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) {
      return false;  // EAGAIN, or an error the next poll will show again
    }
    // The port is not compared, because the server's answering port is not known beforehand.
    if (from.sin_addr.s_addr != M_server.sin_addr.s_addr) {
      continue;
    }
    if (!M_answered) {
      M_answered = true;
      M_server.sin_port = from.sin_port;
    }
    // The explicit length keeps zero bytes in the text; an empty datagram gives an empty text and
    // still returns true.
    text->assign(M_buf.data(), static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace practice_team
