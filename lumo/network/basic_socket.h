// Thin wrapper over one POSIX IPv4 socket descriptor and its destination address.
#ifndef LUMO_NETWORK_BASIC_SOCKET_H
#define LUMO_NETWORK_BASIC_SOCKET_H

#include <cstddef>
#include <memory>

namespace lumo {

// Owns one socket descriptor (closed by the destructor) and one destination address.
//
// A socket whose destination was resolved by setAddr() is a client socket: it accepts
// datagrams only from the destination's IPv4 address and follows the source port of the
// first accepted datagram (the server answers from a port dedicated to each client and keeps
// to it). Datagrams from any other address, or from another port once the port was followed,
// are dropped; the first one is reported on the standard error stream and all are counted.
// A socket without a resolved destination accepts anyone.
//
// Not copyable. Single-threaded.
class BasicSocket {
 public:
  enum SocketType {
    UDP = 0,
    TCP = 1,
  };

  BasicSocket();
  BasicSocket(const BasicSocket&) = delete;
  BasicSocket& operator=(const BasicSocket&) = delete;
  virtual ~BasicSocket();

  // Sends len bytes; returns the count sent or -1.
  virtual int send(const char* data, std::size_t len) = 0;
  // Receives at most len bytes; returns the count, 0 when nothing is waiting, or -1.
  virtual int receive(char* buf, std::size_t len) = 0;

  int fd() const { return M_fd; }
  bool isOpen() const { return M_fd != -1; }

  // Datagrams dropped so far because they came from an address (or, once the server's port was
  // followed, a port) other than the destination's.
  long foreignDatagramCount() const { return M_foreign_count; }
  // Port of the current destination in host byte order (0 when none is set).
  int destPort() const;

 protected:
  bool open(SocketType type);
  bool bind(int port);
  bool setAddr(const char* hostname, int port);
  int setNonBlocking();
  int connectToPresetAddr();
  int close();

  // Returns len when the whole datagram went out, -1 otherwise.
  int sendDatagramPacket(const char* data, std::size_t len);
  // Reads the next acceptable datagram into buf. Returns its length, 0 when nothing is
  // waiting, or -1 on a receive error. A datagram longer than len or from a foreign sender
  // is dropped and the next one is read. With retarget, the destination port follows the
  // first accepted sender's port and is kept from then on.
  int receiveDatagramPacket(char* buf, std::size_t len, bool retarget);

  int readFromStream(char* buf, std::size_t len);
  int writeToStream(const char* data, std::size_t len);

 private:
  struct AddrImpl;

  int M_fd;
  std::unique_ptr<AddrImpl> M_dest;
  long M_foreign_count;
  bool M_port_followed;  // the destination port was taken from the server's first datagram
};

}  // namespace lumo

#endif
