// FaultRelay: a UDP relay on loopback between one client (the coach) and the simulator, that
// loses, repeats and delays datagrams as a loaded tournament network does.
#ifndef TOOLS_REAL_MATCH_FAULT_RELAY_H
#define TOOLS_REAL_MATCH_FAULT_RELAY_H

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace real_match {

// The faults, each drawn from a generator seeded with `seed` (one per direction, so that
// each direction's decisions depend only on its own datagrams).
struct FaultRelayOptions {
  std::uint64_t seed = 1;
  double drop_to_server = 0.0;  // the fraction of the client's datagrams lost
  double drop_to_client = 0.0;  // the fraction of the simulator's datagrams lost
  double duplicate = 0.0;       // the fraction of the datagrams passed on that go twice
  int max_delay_msec = 0;       // each copy waits 0 .. this many ms: later ones may overtake
};

// Runs on its own thread from start until stop (or the destructor). The client writes to
// port(); the relay passes that on to the simulator's port from a socket of its own. The
// simulator answers a client from another port of its own than the one first written to
// (the player and coach ports only take the init command); the relay then answers the
// client from a reply socket of its own paired with that simulator port, so the client,
// which writes on to whoever answered it, sees the relay's reply socket as a direct client
// sees the simulator's, and what it writes there goes on to that port. Every lost datagram
// is recorded (direction, time, the first bytes) for the judgement. Loopback only. The
// public members may be called from any thread.
class FaultRelay {
 public:
  enum class Direction { TO_SERVER, TO_CLIENT };

  struct Drop {
    Direction direction;
    double msec;       // since start
    std::string head;  // the first HEAD_BYTES bytes, anything unprintable as '?'
  };

  struct Counts {
    long received = 0;    // datagrams read from the sender
    long dropped = 0;     // of those, lost
    long duplicated = 0;  // of the others, sent twice
    long delivered = 0;   // copies written to the receiver
  };

  static constexpr std::size_t HEAD_BYTES = 48;

  // server_port: the simulator's port on 127.0.0.1 the client would write to.
  FaultRelay(int server_port, const FaultRelayOptions& options);
  ~FaultRelay();
  FaultRelay(const FaultRelay&) = delete;
  FaultRelay& operator=(const FaultRelay&) = delete;

  // Opens the client's port (listen_port, or a free one for 0) and starts the thread; false
  // with the reason in *error when a socket cannot be opened.
  bool start(std::string* error, int listen_port = 0);
  // Stops the thread and closes the sockets; datagrams still waiting are not delivered.
  void stop();

  // The port the client writes to (0 before start).
  int port() const { return M_port; }
  std::vector<Drop> drops() const;
  Counts counts(Direction direction) const;

  static const char* directionName(Direction direction);

 private:
  struct Impl;

  void run();

  const int M_server_port;
  const FaultRelayOptions M_options;
  int M_port = 0;
  std::unique_ptr<Impl> M_impl;
  std::atomic<bool> M_stop{false};
  std::thread M_thread;

  mutable std::mutex M_mutex;  // guards the record below
  std::vector<Drop> M_drops;
  Counts M_counts[2];
};

}  // namespace real_match

#endif
