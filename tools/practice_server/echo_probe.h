// EchoProbe: the baseline beside the coach's think-to-done time. A helper process sends every
// datagram straight back; one probe measures the round trip of a bare datagram between two
// processes on this machine. Owns the helper process (ended by `stop` or the destructor) and
// its socket; not copyable; single-threaded.
#ifndef PRACTICE_SERVER_ECHO_PROBE_H
#define PRACTICE_SERVER_ECHO_PROBE_H

#include <netinet/in.h>
#include <sys/types.h>

#include <vector>

#include "tools/common/udp_endpoint.h"

namespace practice {

using tool_common::UdpEndpoint;

class EchoProbe {
 public:
  EchoProbe() = default;
  ~EchoProbe() { stop(); }
  EchoProbe(const EchoProbe&) = delete;
  EchoProbe& operator=(const EchoProbe&) = delete;

  // Starts the helper process; false when that is not possible (then `measure` does nothing).
  bool start();
  void stop();
  // One round trip; its time in microseconds is appended to `samples_us`.
  void measure(std::vector<double>* samples_us);

 private:
  pid_t M_pid = -1;
  UdpEndpoint M_client;
  sockaddr_in M_address{};
  unsigned M_count = 0;
};

}  // namespace practice

#endif
