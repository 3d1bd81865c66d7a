// Non-blocking UDP socket, the only concrete socket kind of the client.
#ifndef LUMO_NETWORK_UDP_SOCKET_H
#define LUMO_NETWORK_UDP_SOCKET_H

#include "lumo/network/basic_socket.h"

namespace lumo {

// A non-blocking, close-on-exec IPv4 datagram socket. When construction fails the object
// stays usable with descriptor -1; the creator tests isOpen(). Not copyable.
// Single-threaded.
class UDPSocket : public BasicSocket {
 public:
  // Client socket bound to a system-chosen port, sending to hostname:port. Every received
  // datagram re-targets the destination to the datagram's source port.
  UDPSocket(const char* hostname, int port);
  // Listening socket bound to port on every local address.
  explicit UDPSocket(int port);
  ~UDPSocket() override;

  int send(const char* data, std::size_t len) override;
  int receive(char* buf, std::size_t len) override;
};

}  // namespace lumo

#endif
