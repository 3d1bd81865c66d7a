/*
 * Wraps one IPv4 socket descriptor and the destination address that sending and receiving share. A
 * derived class calls open() first, because it stores the socket kind that setAddr() hands to the
 * resolver, and then binds, resolves and switches to non-blocking as needed. Datagrams go out to
 * the stored destination, while incoming ones are checked against it and may rewrite its port.
 * close() resets descriptor and destination together, but the count of foreign datagrams runs on.
 */
#include "lumo/network/basic_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "lumo/geometry/byte_order.h"

namespace lumo {

struct BasicSocket::AddrImpl {
  // The family stays 0 until setAddr() succeeds, and receiveDatagramPacket() reads that as "no
  // destination, accept anyone".
  sockaddr_in M_addr;
  int M_socket_type;

  AddrImpl() : M_addr(), M_socket_type(-1) { std::memset(&M_addr, 0, sizeof(M_addr)); }
};

namespace {

// perror() with a saved error number, so that earlier output cannot change the text.
void reportSystemError(const char* prefix, int err) {
  errno = err;
  std::perror(prefix);
}

std::string addressText(const sockaddr_in& addr) {
  char text[INET_ADDRSTRLEN] = "";
  if (!inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text))) {
    return "?";
  }
  return text;
}

}  // namespace

BasicSocket::BasicSocket()
    : M_fd(-1), M_dest(new AddrImpl), M_foreign_count(0), M_port_followed(false) {}

BasicSocket::~BasicSocket() { close(); }

int BasicSocket::destPort() const { return fromNet16(M_dest->M_addr.sin_port); }

bool BasicSocket::open(SocketType type) {
  switch (type) {
    case UDP:
      M_dest->M_socket_type = SOCK_DGRAM;
      break;
    case TCP:
      M_dest->M_socket_type = SOCK_STREAM;
      break;
    default:
      std::cerr << "***ERROR*** BasicSocket::open() unknown socket type." << std::endl;
      return false;
  }

  M_fd = ::socket(AF_INET, M_dest->M_socket_type, 0);
  if (M_fd == -1) {
    // Saved before the stream output below, which may itself change errno.
    const int err = errno;
    std::cerr << "***ERROR*** BasicSocket::open() failed to open a socket." << std::endl;
    reportSystemError("socket", err);
    std::cerr << err << std::endl;
    return false;
  }
  ::fcntl(M_fd, F_SETFD, FD_CLOEXEC);
  return true;
}

bool BasicSocket::bind(int port) {
  if (M_fd == -1) {
    return false;
  }
  sockaddr_in my_addr;
  std::memset(&my_addr, 0, sizeof(my_addr));
  my_addr.sin_family = AF_INET;
  my_addr.sin_addr.s_addr = toNet32(INADDR_ANY);
  // Port 0 lets the system choose a free port, which is what a client socket asks for.
  my_addr.sin_port = toNet16(static_cast<std::uint16_t>(port));
  if (::bind(M_fd, reinterpret_cast<const sockaddr*>(&my_addr), sizeof(my_addr)) == -1) {
    std::cerr << "***ERROR*** BasicSocket::bind() failed to bind." << std::endl;
    close();
    return false;
  }
  return true;
}

bool BasicSocket::setAddr(const char* hostname, int port) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = M_dest->M_socket_type;

  addrinfo* res = nullptr;
  const int err = ::getaddrinfo(hostname, nullptr, &hints, &res);
  if (err != 0 || !res) {
    // The one report of an unresolvable host: the callers only pass the failure on.
    std::cerr << "***ERROR*** BasicSocket::setAddr() failed to find host ["
              << (hostname ? hostname : "") << "]. BasicSocket. error " << err << ' '
              << gai_strerror(err) << std::endl;
    if (res) {
      ::freeaddrinfo(res);
    }
    close();
    return false;
  }

  // Only the first result is used. The lookup was given no service name, so the port is filled in
  // from the argument.
  const sockaddr_in* found = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
  M_dest->M_addr.sin_family = AF_INET;
  M_dest->M_addr.sin_port = toNet16(static_cast<std::uint16_t>(port));
  M_dest->M_addr.sin_addr.s_addr = found->sin_addr.s_addr;
  // A new destination has not answered yet, so its first accepted datagram may set the port again.
  M_port_followed = false;
  ::freeaddrinfo(res);
  return true;
}

int BasicSocket::setNonBlocking() {
  // F_SETFL replaces the whole set of status flags, so the present ones are read first and kept.
  const int flags = ::fcntl(M_fd, F_GETFL, 0);
  if (flags == -1) {
    return -1;
  }
  return ::fcntl(M_fd, F_SETFL, flags | O_NONBLOCK);
}

int BasicSocket::connectToPresetAddr() {
  const int result =
      ::connect(M_fd, reinterpret_cast<const sockaddr*>(&M_dest->M_addr), sizeof(M_dest->M_addr));
  if (result == -1) {
    std::perror("connect");
  }
  return result;
}

int BasicSocket::close() {
  if (M_fd == -1) {
    return 0;
  }
  const int result = ::close(M_fd);
  // Reset even when ::close fails, so a later call, such as the destructor's, returns 0 without
  // closing a descriptor number that may by then belong to something else.
  M_fd = -1;
  std::memset(&M_dest->M_addr, 0, sizeof(M_dest->M_addr));
  M_port_followed = false;
  return result;
}

int BasicSocket::sendDatagramPacket(const char* data, std::size_t len) {
  const ssize_t n = ::sendto(M_fd, data, len, 0, reinterpret_cast<const sockaddr*>(&M_dest->M_addr),
                             sizeof(M_dest->M_addr));
  if (n < 0 || static_cast<std::size_t>(n) != len) {
    std::perror("sendto");
    return -1;
  }
  return static_cast<int>(len);
}

int BasicSocket::receiveDatagramPacket(char* buf, std::size_t len, bool retarget) {
  // Evaluated once per call: the loop may change the port of the destination, but never its
  // family.
  const bool check_sender = (M_dest->M_addr.sin_family == AF_INET);
  for (;;) {
    sockaddr_in from;
    std::memset(&from, 0, sizeof(from));
    socklen_t from_size = sizeof(from);
    // MSG_TRUNC makes the result the datagram's real length, so a cut datagram is noticed.
    const ssize_t n =
        ::recvfrom(M_fd, buf, len, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n == -1) {
      // An empty queue on a non-blocking socket is no error. This is also how the loop ends after
      // it has dropped everything that was waiting.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return 0;
      }
      std::perror("recvfrom");
      return -1;
    }

    // Only the server may talk to this socket or steer its destination port; once it has
    // answered from its dedicated port, another local process cannot take that port's place.
    if (check_sender && (from.sin_addr.s_addr != M_dest->M_addr.sin_addr.s_addr ||
                         (M_port_followed && from.sin_port != M_dest->M_addr.sin_port))) {
      // The count is never reset, so the warning appears once in the object's lifetime, even if
      // the socket is closed and opened again.
      if (M_foreign_count == 0) {
        std::cerr << "***WARNING*** BasicSocket: dropped a datagram from " << addressText(from)
                  << ":" << fromNet16(from.sin_port) << ", not from the server "
                  << addressText(M_dest->M_addr);
        if (M_port_followed) {
          std::cerr << ":" << fromNet16(M_dest->M_addr.sin_port);
        }
        std::cerr << ". Further ones are dropped silently." << std::endl;
      }
      ++M_foreign_count;
      continue;
    }

    // With len 100 and a datagram of 150 bytes, n is 150 although only 100 bytes reached buf. The
    // cut content is discarded and the next datagram overwrites it.
    if (static_cast<std::size_t>(n) > len) {
      std::cerr << "***ERROR*** BasicSocket: dropped a datagram of " << n
                << " bytes, longer than the receive area of " << len << " bytes." << std::endl;
      continue;
    }

    // If the destination was set to port 6000 and the first answer comes from 41000, later sends
    // go to 41000 and datagrams from other ports are dropped. This runs after the length check, so
    // an oversized datagram does not fix the port.
    if (retarget && !M_port_followed && from.sin_port != 0) {
      M_dest->M_addr.sin_port = from.sin_port;
      M_port_followed = true;
    }
    return static_cast<int>(n);
  }
}

int BasicSocket::readFromStream(char* buf, std::size_t len) {
  const ssize_t n = ::recv(M_fd, buf, len, 0);
  if (n == -1) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return 0;
    }
    std::perror("recv");
    return -1;
  }
  return static_cast<int>(n);
}

// May return less than len, since a stream can take part of the data; sendDatagramPacket() treats
// a short count as failure.
int BasicSocket::writeToStream(const char* data, std::size_t len) {
  const ssize_t n = ::send(M_fd, data, len, 0);
  if (n == -1) {
    std::perror("send");
    return -1;
  }
  return static_cast<int>(n);
}

}  // namespace lumo
