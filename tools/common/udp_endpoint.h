// UdpEndpoint: one non-blocking IPv4 datagram socket of a tool. A server binds it to an address
// and port (0: any free port) and answers whoever wrote; a client opens it on any local port
// aimed at a server, sends there until the first datagram comes back, then to the port that
// datagram came from (the simulator answers an init from a new port, dedicated to that client),
// and drops datagrams from any other host. Owns its descriptor; not copyable; single-threaded.
#ifndef TOOLS_COMMON_UDP_ENDPOINT_H
#define TOOLS_COMMON_UDP_ENDPOINT_H

#include <netinet/in.h>

#include <string>
#include <string_view>
#include <vector>

namespace tool_common {

// Resolves a host name or dotted address to an IPv4 address with `port`. Returns false with a
// one-line reason.
[[nodiscard]] bool resolveHost(const std::string& host, int port, sockaddr_in* out,
                               std::string* error);

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b);
// "ADDRESS:PORT".
std::string addressText(const sockaddr_in& a);

class UdpEndpoint {
 public:
  static constexpr std::size_t MAX_DATAGRAM = 65536;

  UdpEndpoint() = default;
  ~UdpEndpoint();
  UdpEndpoint(const UdpEndpoint&) = delete;
  UdpEndpoint& operator=(const UdpEndpoint&) = delete;

  // Binds to `address`:`port`. Returns false with the system's reason.
  [[nodiscard]] bool open(const std::string& address, int port, std::string* error);
  // Binds to any local port, aimed at `server`. Returns false with the system's reason.
  [[nodiscard]] bool openClient(const sockaddr_in& server, std::string* error);
  void close();

  int fd() const { return M_fd; }
  int port() const { return M_port; }
  const sockaddr_in& local() const { return M_local; }

  bool sendTo(const sockaddr_in& to, std::string_view data) const;
  // Receives one datagram; returns its length, or -1 when nothing is waiting.
  long receive(char* buf, std::size_t size, sockaddr_in* from) const;

  // A client's: sends `text` and the zero byte the protocol ends a text with to the server.
  // Returns false with the system's reason.
  bool send(std::string_view text, std::string* error) const;
  // A client's: receives one datagram from the server's host into `text`; false when nothing
  // is waiting (datagrams from elsewhere are dropped on the way).
  bool receive(std::string* text);

 private:
  bool bindTo(const sockaddr_in& addr, const std::string& address, int port, std::string* error);

  int M_fd = -1;
  int M_port = 0;
  sockaddr_in M_local{};
  sockaddr_in M_server{};
  bool M_answered = false;
  std::vector<char> M_buf;
};

}  // namespace tool_common

#endif
