// The fault relay between a client and a stand-in simulator on loopback: the simulator's
// change of port, the losses in each direction and their record, repeats and overtaking, and
// the same faults for the same seed.
#include "tools/real_match/fault_relay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_udp.h"

namespace {

using lumo_test::Datagram;
using lumo_test::LoopbackPeer;
using real_match::FaultRelay;
using real_match::FaultRelayOptions;

// Reads a peer on a thread of its own from construction on, so that a burst does not fill the
// peer's socket buffer while the test is still sending.
class Collector {
 public:
  explicit Collector(LoopbackPeer& peer)
      : M_thread([this, &peer] {
          while (!M_stop) {
            if (const std::optional<Datagram> d = peer.receive(10)) {
              const std::lock_guard<std::mutex> lock(M_mutex);
              M_got.push_back(d->bytes);
            }
          }
        }) {}
  ~Collector() { finish(0); }

  // Everything received, once quiet_msec passed without a new datagram.
  std::vector<std::string> finish(int quiet_msec = 300) {
    std::size_t seen = count();
    for (int quiet = 0; quiet < quiet_msec; quiet += 20) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (count() != seen) {
        seen = count();
        quiet = 0;
      }
    }
    M_stop = true;
    if (M_thread.joinable()) {
      M_thread.join();
    }
    return M_got;
  }

 private:
  std::size_t count() {
    const std::lock_guard<std::mutex> lock(M_mutex);
    return M_got.size();
  }

  std::atomic<bool> M_stop{false};
  std::mutex M_mutex;
  std::vector<std::string> M_got;
  std::thread M_thread;
};

std::string numbered(int i) { return "(msg " + std::to_string(i) + ")"; }

TEST(FaultRelayTest, TheClientSeesTheRelaysReplySocketWhenTheServerAnswersFromAnotherPort) {
  LoopbackPeer init_port;   // the simulator's well-known port: takes only the first word
  LoopbackPeer reply_port;  // the port the simulator answers from, as it does for a client
  LoopbackPeer client;
  ASSERT_TRUE(init_port.ok() && reply_port.ok() && client.ok());
  FaultRelay relay(init_port.port(), FaultRelayOptions{});
  std::string error;
  ASSERT_TRUE(relay.start(&error)) << error;
  ASSERT_NE(relay.port(), 0);

  ASSERT_TRUE(client.sendTo("(init T (version 14))", relay.port()));
  const std::optional<Datagram> init = init_port.receive();
  ASSERT_TRUE(init);
  EXPECT_EQ(init->bytes, "(init T (version 14))");
  ASSERT_TRUE(reply_port.sendTo("(init l ok)", init->from));

  const std::optional<Datagram> reply = client.receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, "(init l ok)");
  EXPECT_NE(reply->fromPort(), relay.port()) << "a direct client sees another port answer";
  EXPECT_NE(reply->fromPort(), reply_port.port()) << "the client talks to the relay only";

  // The client writes on to whoever answered: that reaches the simulator's reply port, from
  // the relay's one socket towards the simulator.
  ASSERT_TRUE(client.sendTo("(eye on)", reply->from));
  const std::optional<Datagram> eye = reply_port.receive();
  ASSERT_TRUE(eye);
  EXPECT_EQ(eye->bytes, "(eye on)");
  EXPECT_EQ(eye->fromPort(), init->fromPort());
  ASSERT_TRUE(reply_port.sendTo("(ok eye on)", eye->from));
  const std::optional<Datagram> ok = client.receive();
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->bytes, "(ok eye on)");
  EXPECT_EQ(ok->fromPort(), reply->fromPort());

  EXPECT_FALSE(init_port.receive(50)) << "nothing more goes to the init port";
  EXPECT_TRUE(relay.drops().empty());
  EXPECT_EQ(relay.counts(FaultRelay::Direction::TO_SERVER).delivered, 2);
  EXPECT_EQ(relay.counts(FaultRelay::Direction::TO_CLIENT).delivered, 2);
}

TEST(FaultRelayTest, LosesTheFractionOfEachDirectionAndRecordsEveryLoss) {
  const int n = 1000;
  const double fraction = 0.3;
  for (const FaultRelay::Direction direction :
       {FaultRelay::Direction::TO_SERVER, FaultRelay::Direction::TO_CLIENT}) {
    SCOPED_TRACE(FaultRelay::directionName(direction));
    FaultRelayOptions options;
    options.seed = 7;
    (direction == FaultRelay::Direction::TO_SERVER ? options.drop_to_server
                                                   : options.drop_to_client) = fraction;
    LoopbackPeer server;
    LoopbackPeer client;
    ASSERT_TRUE(server.ok() && client.ok());
    FaultRelay relay(server.port(), options);
    std::string error;
    ASSERT_TRUE(relay.start(&error)) << error;
    std::optional<Datagram> hello;
    while (!hello) {
      // The greeting may be lost towards the server: it is sent until one arrives.
      ASSERT_TRUE(client.sendTo("(hello)", relay.port()));
      hello = server.receive(100);
    }
    const long greetings = relay.counts(FaultRelay::Direction::TO_SERVER).received;
    const std::size_t drops_before = relay.drops().size();
    LoopbackPeer& receiver = direction == FaultRelay::Direction::TO_SERVER ? server : client;
    Collector collector(receiver);

    for (int i = 0; i < n; ++i) {
      if (direction == FaultRelay::Direction::TO_SERVER) {
        ASSERT_TRUE(client.sendTo(numbered(i), relay.port()));
      } else {
        ASSERT_TRUE(server.sendTo(numbered(i), hello->from));
      }
      if (i % 50 == 49) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    const std::vector<std::string> got = collector.finish();
    relay.stop();

    // Binomial: 300 expected, a standard deviation of sqrt(1000 * 0.3 * 0.7) = 14.5.
    const long lost = n - static_cast<long>(got.size());
    EXPECT_NEAR(static_cast<double>(lost), n * fraction, 5 * 14.5);

    // Every datagram that did not arrive is recorded with its direction and its text, and
    // nothing else is.
    std::set<std::string> arrived(got.begin(), got.end());
    std::vector<std::string> recorded;
    const std::vector<FaultRelay::Drop> drops = relay.drops();
    for (std::size_t i = drops_before; i < drops.size(); ++i) {
      EXPECT_EQ(drops[i].direction, direction);
      EXPECT_GE(drops[i].msec, 0.0);
      recorded.push_back(drops[i].head);
    }
    std::vector<std::string> missing;
    for (int i = 0; i < n; ++i) {
      if (arrived.count(numbered(i)) == 0) {
        missing.push_back(numbered(i));
      }
    }
    EXPECT_EQ(recorded, missing);
    const FaultRelay::Counts counts = relay.counts(direction);
    const long received = direction == FaultRelay::Direction::TO_SERVER
                              ? counts.received - greetings
                              : counts.received;
    EXPECT_EQ(received, n);
    EXPECT_EQ(counts.duplicated, 0);
  }
}

TEST(FaultRelayTest, RepeatsAndDelaysSoThatDatagramsOvertakeEachOther) {
  const int n = 200;
  LoopbackPeer server;
  FaultRelayOptions options;
  options.seed = 3;
  options.duplicate = 0.5;
  options.max_delay_msec = 40;
  FaultRelay relay(server.port(), options);
  LoopbackPeer client;
  std::string error;
  ASSERT_TRUE(relay.start(&error)) << error;
  const auto started = std::chrono::steady_clock::now();
  Collector collector(server);
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(client.sendTo(numbered(i), relay.port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::vector<std::string> got = collector.finish();
  relay.stop();

  const FaultRelay::Counts counts = relay.counts(FaultRelay::Direction::TO_SERVER);
  EXPECT_EQ(counts.received, n);
  EXPECT_EQ(counts.dropped, 0);
  // Binomial: 100 expected, a standard deviation of sqrt(200 * 0.5 * 0.5) = 7.1.
  EXPECT_NEAR(static_cast<double>(counts.duplicated), 100.0, 5 * 7.1);
  EXPECT_EQ(static_cast<long>(got.size()), n + counts.duplicated);
  EXPECT_EQ(counts.delivered, static_cast<long>(got.size()));

  std::set<std::string> distinct(got.begin(), got.end());
  EXPECT_EQ(static_cast<int>(distinct.size()), n) << "every datagram arrives at least once";
  int overtaken = 0;
  int last = -1;
  for (const std::string& bytes : got) {
    const int i = std::stoi(bytes.substr(5));
    if (i < last) {
      ++overtaken;
    }
    last = std::max(last, i);
  }
  // With up to 40 ms of delay and a datagram every millisecond or so, most of the order is
  // shuffled; in order would mean no delay at all.
  EXPECT_GT(overtaken, n / 10);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(FaultRelayTest, TheSameSeedLosesTheSameDatagrams) {
  std::vector<std::string> lost[3];
  const std::uint64_t seeds[3] = {11, 11, 12};
  for (int run = 0; run < 3; ++run) {
    LoopbackPeer server;
    LoopbackPeer client;
    ASSERT_TRUE(server.ok() && client.ok());
    FaultRelayOptions options;
    options.seed = seeds[run];
    options.drop_to_server = 0.2;
    options.duplicate = 0.1;
    options.max_delay_msec = 5;
    FaultRelay relay(server.port(), options);
    std::string error;
    ASSERT_TRUE(relay.start(&error)) << error;
    Collector collector(server);
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(client.sendTo(numbered(i), relay.port()));
      if (i % 50 == 49) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    collector.finish();
    relay.stop();
    for (const FaultRelay::Drop& d : relay.drops()) {
      lost[run].push_back(d.head);
    }
  }
  EXPECT_FALSE(lost[0].empty());
  EXPECT_EQ(lost[0], lost[1]);
  EXPECT_NE(lost[0], lost[2]);
}

TEST(FaultRelayTest, StopsPromptlyAndPassesNothingAfterwards) {
  LoopbackPeer server;
  LoopbackPeer client;
  FaultRelay relay(server.port(), FaultRelayOptions{});
  std::string error;
  ASSERT_TRUE(relay.start(&error)) << error;
  const int port = relay.port();
  ASSERT_TRUE(client.sendTo("(one)", port));
  ASSERT_TRUE(server.receive());

  const auto before = std::chrono::steady_clock::now();
  relay.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  client.sendTo("(two)", port);
  EXPECT_FALSE(server.receive(100));

  // A port in use is refused with its reason.
  LoopbackPeer taken;
  FaultRelay other(server.port(), FaultRelayOptions{});
  EXPECT_FALSE(other.start(&error, taken.port()));
  EXPECT_NE(error.find("bind 127.0.0.1:" + std::to_string(taken.port())), std::string::npos)
      << error;
}

}  // namespace
