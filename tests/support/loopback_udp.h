// Loopback UDP peers for tests: a stand-in for the simulator server and foreign senders.
// Written on the raw POSIX and zlib interfaces, independent of the library's socket and
// codec code, so a fault there is not mirrored here. Header only.
#ifndef LUMO_TESTS_SUPPORT_LOOPBACK_UDP_H
#define LUMO_TESTS_SUPPORT_LOOPBACK_UDP_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace lumo_test {

// One received datagram and its sender.
struct Datagram {
  std::string bytes;
  sockaddr_in from;

  int fromPort() const { return ntohs(from.sin_port); }
};

// One UDP socket bound to address:0. Receives wait at most guard_msec, so that a broken
// test fails instead of hanging; on loopback a datagram sent is already waiting.
class LoopbackPeer {
 public:
  explicit LoopbackPeer(const char* address = "127.0.0.1")
      : M_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in addr = makeAddr(address, 0);
    if (M_fd != -1 && ::bind(M_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
      socklen_t size = sizeof(M_addr);
      ::getsockname(M_fd, reinterpret_cast<sockaddr*>(&M_addr), &size);
    }
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;
  ~LoopbackPeer() {
    if (M_fd != -1) {
      ::close(M_fd);
    }
  }

  static sockaddr_in makeAddr(const char* address, int port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &addr.sin_addr);
    return addr;
  }

  bool ok() const { return M_fd != -1 && M_addr.sin_port != 0; }
  int port() const { return ntohs(M_addr.sin_port); }

  bool sendTo(const std::string& bytes, const sockaddr_in& to) {
    return ::sendto(M_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof(to)) == static_cast<ssize_t>(bytes.size());
  }
  bool sendTo(const std::string& bytes, int port, const char* address = "127.0.0.1") {
    return sendTo(bytes, makeAddr(address, port));
  }

  std::optional<Datagram> receive(int guard_msec = 3000) {
    pollfd pfd{M_fd, POLLIN, 0};
    if (::poll(&pfd, 1, guard_msec) != 1) {
      return std::nullopt;
    }
    std::vector<char> buf(1 << 16);
    Datagram d;
    std::memset(&d.from, 0, sizeof(d.from));
    socklen_t size = sizeof(d.from);
    const ssize_t n =
        ::recvfrom(M_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&d.from), &size);
    if (n < 0) {
      return std::nullopt;
    }
    d.bytes.assign(buf.data(), static_cast<std::size_t>(n));
    return d;
  }

  // True when a datagram is waiting now (loopback delivery is immediate).
  bool hasPending() {
    pollfd pfd{M_fd, POLLIN, 0};
    return ::poll(&pfd, 1, 0) == 1;
  }

 private:
  int M_fd;
  sockaddr_in M_addr{};
};

// Stand-in for the simulator server on 127.0.0.1: learns the client from its first
// datagram on the listening port and answers from a second socket dedicated to that client,
// as the real server does.
class FakeServer {
 public:
  FakeServer() : M_listener("127.0.0.1"), M_dedicated("127.0.0.1") {
    std::memset(&M_client, 0, sizeof(M_client));
  }

  bool ok() const { return M_listener.ok() && M_dedicated.ok(); }
  int port() const { return M_listener.port(); }
  int dedicatedPort() const { return M_dedicated.port(); }
  const sockaddr_in& client() const { return M_client; }
  LoopbackPeer& listener() { return M_listener; }
  LoopbackPeer& dedicated() { return M_dedicated; }

  // Waits for the client's first datagram on the listening port and remembers the client.
  std::optional<std::string> acceptClient() {
    std::optional<Datagram> d = M_listener.receive();
    if (!d) {
      return std::nullopt;
    }
    M_client = d->from;
    return d->bytes;
  }

  // Sends raw bytes to the client from the dedicated port.
  bool send(const std::string& bytes) { return M_dedicated.sendTo(bytes, M_client); }
  // Sends a text with its terminating zero byte, as the server does.
  bool sendText(const std::string& text) { return send(text + std::string(1, '\0')); }

  // Waits for the next datagram from the client on the dedicated port.
  std::optional<std::string> receive() {
    std::optional<Datagram> d = M_dedicated.receive();
    if (!d) {
      return std::nullopt;
    }
    return d->bytes;
  }

 private:
  LoopbackPeer M_listener;
  LoopbackPeer M_dedicated;
  sockaddr_in M_client;
};

// One zlib stream (two-byte header) ended by a synchronising flush, as the server sends.
inline std::string zlibDeflate(const std::string& bytes, int level) {
  z_stream s;
  std::memset(&s, 0, sizeof(s));
  if (deflateInit(&s, level) != Z_OK) {
    return std::string();
  }
  std::string out(deflateBound(&s, bytes.size()) + 64, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_SYNC_FLUSH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Inflates one stream ended by a synchronising flush; empty on a corrupt stream.
inline std::string zlibInflate(const std::string& bytes) {
  z_stream s;
  std::memset(&s, 0, sizeof(s));
  if (inflateInit(&s) != Z_OK) {
    return std::string();
  }
  std::string out;
  std::vector<char> chunk(4096);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  do {
    s.next_out = reinterpret_cast<Bytef*>(chunk.data());
    s.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&s, Z_SYNC_FLUSH);
    out.append(chunk.data(), chunk.size() - s.avail_out);
  } while (result == Z_OK);
  inflateEnd(&s);
  return (result == Z_BUF_ERROR || result == Z_STREAM_END) ? out : std::string();
}

}  // namespace lumo_test

#endif
