// UdpEndpoint: one client's UDP socket to the simulator. It sends to the port it was opened
// for until the first datagram comes back, then to the port that datagram came from (the
// server answers an init from a new port, dedicated to that client). Datagrams from any other
// host are dropped. Every text sent ends with the zero byte the protocol asks for.
// Owns its descriptor; not copyable; single-threaded.
#ifndef PRACTICE_TEAM_UDP_ENDPOINT_H
#define PRACTICE_TEAM_UDP_ENDPOINT_H

#include <netinet/in.h>

#include <string>
#include <string_view>
#include <vector>

namespace practice_team {

// Resolves a host name or dotted address to an IPv4 address with `port`. Returns false with a
// one-line reason.
[[nodiscard]] bool resolveHost(const std::string& host, int port, sockaddr_in* out,
                               std::string* error);

class UdpEndpoint {
 public:
  static constexpr std::size_t MAX_DATAGRAM = 65536;

  UdpEndpoint() = default;
  ~UdpEndpoint();
  UdpEndpoint(const UdpEndpoint&) = delete;
  UdpEndpoint& operator=(const UdpEndpoint&) = delete;

  // Opens a non-blocking socket on any local port, aimed at `server`.
  [[nodiscard]] bool open(const sockaddr_in& server, std::string* error);
  int fd() const { return M_fd; }

  // Sends `text` and a zero byte. Returns false with the system's reason.
  bool send(std::string_view text, std::string* error) const;
  // Receives one datagram from the server's host into `text`; returns false when nothing is
  // waiting (datagrams from elsewhere are dropped on the way).
  bool receive(std::string* text);

 private:
  int M_fd = -1;
  sockaddr_in M_server{};
  bool M_answered = false;
  std::vector<char> M_buf;
};

}  // namespace practice_team

#endif
