#include "tools/real_match/fault_relay.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <queue>
#include <random>

#include "tools/common/udp_endpoint.h"

namespace real_match {

namespace {

using Clock = std::chrono::steady_clock;

// The simulator's largest datagram is 8 KiB; a little more is read so that nothing is cut.
constexpr std::size_t BUFFER_BYTES = 1 << 16;
// The longest wait of the thread between two looks at the stop flag.
constexpr int POLL_MSEC = 10;

sockaddr_in loopback(int port) {
  sockaddr_in addr;
  std::memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// A UDP socket bound to 127.0.0.1:port (0: a free one), or null with the reason in *error.
std::unique_ptr<tool_common::UdpEndpoint> openSocket(int port, std::string* error) {
  auto socket = std::make_unique<tool_common::UdpEndpoint>();
  if (!socket->open("127.0.0.1", port, error)) {
    return nullptr;
  }
  return socket;
}

std::string headOf(const std::string& bytes) {
  std::string head = bytes.substr(0, FaultRelay::HEAD_BYTES);
  for (char& c : head) {
    if (c < 0x20 || c > 0x7e) {
      c = '?';
    }
  }
  return head;
}

}  // namespace

struct FaultRelay::Impl {
  // One socket facing the client, paired with one port of the simulator: what the client
  // writes to it goes to that port, what that port answers goes out from it.
  struct Leg {
    std::unique_ptr<tool_common::UdpEndpoint> socket;
    sockaddr_in server;
  };
  // A copy waiting for its time.
  struct Pending {
    Clock::time_point due;
    std::uint64_t order;  // among copies due at the same time, the first made goes first
    const tool_common::UdpEndpoint* socket;
    sockaddr_in to;
    std::string bytes;
    bool operator>(const Pending& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };

  Clock::time_point start_time;
  std::unique_ptr<tool_common::UdpEndpoint> server;  // the relay's own socket towards it
  std::vector<Leg> legs;
  bool client_known = false;
  sockaddr_in client{};
  std::mt19937_64 random[2];
  std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> pending;
  std::uint64_t order = 0;
};

FaultRelay::FaultRelay(int server_port, const FaultRelayOptions& options)
    : M_server_port(server_port), M_options(options) {}

FaultRelay::~FaultRelay() { stop(); }

const char* FaultRelay::directionName(Direction direction) {
  return direction == Direction::TO_SERVER ? "to server" : "to client";
}

bool FaultRelay::start(std::string* error, int listen_port) {
  std::string ignored;
  if (!error) {
    error = &ignored;
  }
  if (M_thread.joinable()) {
    *error = "the relay is running";
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->server = openSocket(0, error);
  if (!impl->server) {
    return false;
  }
  std::unique_ptr<tool_common::UdpEndpoint> client = openSocket(listen_port, error);
  if (!client) {
    return false;
  }
  M_port = client->port();
  impl->legs.push_back(Impl::Leg{std::move(client), loopback(M_server_port)});
  for (int d = 0; d < 2; ++d) {
    impl->random[d].seed(M_options.seed * 2 + static_cast<std::uint64_t>(d));
  }
  impl->start_time = Clock::now();

  M_impl = std::move(impl);
  M_stop = false;
  M_thread = std::thread(&FaultRelay::run, this);
  return true;
}

void FaultRelay::stop() {
  M_stop = true;
  if (M_thread.joinable()) {
    M_thread.join();
  }
  M_impl.reset();
}

std::vector<FaultRelay::Drop> FaultRelay::drops() const {
  const std::lock_guard<std::mutex> lock(M_mutex);
  return M_drops;
}

FaultRelay::Counts FaultRelay::counts(Direction direction) const {
  const std::lock_guard<std::mutex> lock(M_mutex);
  return M_counts[static_cast<int>(direction)];
}

void FaultRelay::run() {
  Impl& impl = *M_impl;
  std::vector<char> buffer(BUFFER_BYTES);
  std::vector<pollfd> fds;

  // Decides the fate of one datagram read from the sender and queues its copies.
  const auto pass = [this, &impl](Direction direction, const tool_common::UdpEndpoint* socket,
                                  const sockaddr_in& to, std::string bytes) {
    const int d = static_cast<int>(direction);
    std::mt19937_64& random = impl.random[d];
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> delay(0, std::max(0, M_options.max_delay_msec));
    const double drop =
        direction == Direction::TO_SERVER ? M_options.drop_to_server : M_options.drop_to_client;
    // Three draws for every datagram, whatever is done with them: the decisions on one
    // datagram do not shift those on the next.
    const bool lost = chance(random) < drop;
    const bool twice = chance(random) < M_options.duplicate;
    const int delays[2] = {delay(random), delay(random)};

    const Clock::time_point now = Clock::now();
    {
      const std::lock_guard<std::mutex> lock(M_mutex);
      Counts& counts = M_counts[d];
      ++counts.received;
      if (lost) {
        ++counts.dropped;
        const double msec =
            std::chrono::duration<double, std::milli>(now - impl.start_time).count();
        M_drops.push_back(Drop{direction, msec, headOf(bytes)});
        return;
      }
      if (twice) {
        ++counts.duplicated;
      }
    }
    for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
      impl.pending.push(Impl::Pending{now + std::chrono::milliseconds(delays[copy]), impl.order++,
                                      socket, to, bytes});
    }
  };

  while (!M_stop) {
    // Deliver what is due.
    const Clock::time_point now = Clock::now();
    while (!impl.pending.empty() && impl.pending.top().due <= now) {
      const Impl::Pending& p = impl.pending.top();
      if (p.socket->sendTo(p.to, p.bytes)) {
        const std::lock_guard<std::mutex> lock(M_mutex);
        const bool to_server = p.socket == impl.server.get();
        ++M_counts[static_cast<int>(to_server ? Direction::TO_SERVER : Direction::TO_CLIENT)]
              .delivered;
      }
      impl.pending.pop();
    }

    int wait = POLL_MSEC;
    if (!impl.pending.empty()) {
      const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(
                             impl.pending.top().due - Clock::now())
                             .count();
      wait = static_cast<int>(std::clamp<long long>(until, 0, POLL_MSEC));
    }

    fds.clear();
    fds.push_back(pollfd{impl.server->fd(), POLLIN, 0});
    for (const Impl::Leg& leg : impl.legs) {
      fds.push_back(pollfd{leg.socket->fd(), POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), wait) <= 0) {
      continue;
    }

    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) {
        continue;
      }
      sockaddr_in from{};
      const tool_common::UdpEndpoint& socket = i == 0 ? *impl.server : *impl.legs[i - 1].socket;
      const long n = socket.receive(buffer.data(), buffer.size(), &from);
      if (n < 0) {
        continue;
      }
      std::string bytes(buffer.data(), static_cast<std::size_t>(n));

      if (i == 0) {
        // From the simulator: out to the client from the leg of the port that answered, a
        // new one for a port not seen yet.
        auto leg = std::find_if(impl.legs.begin(), impl.legs.end(), [&from](const Impl::Leg& l) {
          return tool_common::sameAddress(l.server, from);
        });
        if (leg == impl.legs.end()) {
          std::string error;
          std::unique_ptr<tool_common::UdpEndpoint> socket = openSocket(0, &error);
          if (!socket) {
            continue;
          }
          impl.legs.push_back(Impl::Leg{std::move(socket), from});
          leg = impl.legs.end() - 1;
        }
        if (impl.client_known) {
          pass(Direction::TO_CLIENT, leg->socket.get(), impl.client, std::move(bytes));
        }
      } else {
        // From the client: on to the simulator port of this leg.
        impl.client = from;
        impl.client_known = true;
        pass(Direction::TO_SERVER, impl.server.get(), impl.legs[i - 1].server, std::move(bytes));
      }
    }
  }
}

}  // namespace real_match
