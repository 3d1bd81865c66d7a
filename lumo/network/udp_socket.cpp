#include "lumo/network/udp_socket.h"

namespace lumo {

UDPSocket::UDPSocket(const char* hostname, int port) {
  if (!open(UDP) || !bind(0) || !setAddr(hostname, port) || setNonBlocking() == -1) {
    close();
  }
}

UDPSocket::UDPSocket(int port) {
  if (!open(UDP) || !bind(port) || setNonBlocking() == -1) {
    close();
  }
}

UDPSocket::~UDPSocket() = default;

int UDPSocket::send(const char* data, std::size_t len) { return sendDatagramPacket(data, len); }

int UDPSocket::receive(char* buf, std::size_t len) { return receiveDatagramPacket(buf, len, true); }

}  // namespace lumo
