// Udp: one non-blocking IPv4 datagram socket of the practice server, bound to an address and
// port (0: any free port). Owns its descriptor; not copyable; single-threaded.
#ifndef PRACTICE_SERVER_UDP_H
#define PRACTICE_SERVER_UDP_H

#include <netinet/in.h>

#include <string>
#include <string_view>

namespace practice {

class Udp {
 public:
  Udp() = default;
  ~Udp();
  Udp(const Udp&) = delete;
  Udp& operator=(const Udp&) = delete;

  // Binds to `address`:`port`. Returns false with the system's reason.
  bool open(const std::string& address, int port, std::string* error);
  void close();

  int fd() const { return M_fd; }
  int port() const { return M_port; }
  const sockaddr_in& local() const { return M_local; }

  bool sendTo(const sockaddr_in& to, std::string_view data) const;
  // Receives one datagram; returns its length, or -1 when nothing is waiting.
  long receive(char* buf, std::size_t size, sockaddr_in* from) const;

 private:
  int M_fd = -1;
  int M_port = 0;
  sockaddr_in M_local{};
};

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b);
std::string addressText(const sockaddr_in& a);

}  // namespace practice

#endif
