#include "lumo/network/udp_socket.h"

#include <cstdio>

namespace lumo {

// open, bind and setAddr report their own failures; the non-blocking switch is reported here.
namespace {

bool reportNonBlocking(int result) {
  if (result == -1) {
    std::perror("fcntl");
    return false;
  }
  return true;
}

}  // namespace

UDPSocket::UDPSocket(const char* hostname, int port) {
  if (!open(UDP) || !bind(0) || !setAddr(hostname, port) || !reportNonBlocking(setNonBlocking())) {
    close();
  }
}

UDPSocket::UDPSocket(int port) {
  if (!open(UDP) || !bind(port) || !reportNonBlocking(setNonBlocking())) {
    close();
  }
}

UDPSocket::~UDPSocket() = default;

int UDPSocket::send(const char* data, std::size_t len) { return sendDatagramPacket(data, len); }

int UDPSocket::receive(char* buf, std::size_t len) { return receiveDatagramPacket(buf, len, true); }

}  // namespace lumo
