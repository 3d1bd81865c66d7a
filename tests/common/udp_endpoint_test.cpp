/*
 * Sends real datagrams between loopback sockets to check how a client picks its peer and which
 * senders it ignores. One thread plays all sides: a datagram waits in the receiving socket until
 * the test reads it, so each send must come before its receive. Servers are opened first, because
 * the client needs their port.
 */
#include "tools/common/udp_endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <string>

namespace {

using tool_common::UdpEndpoint;

// Waits up to a second for a datagram, so that a broken test fails instead of hanging.
bool readable(const UdpEndpoint& u) {
  pollfd pfd{u.fd(), POLLIN, 0};
  // poll returns 0 on a time-out and -1 on an error, and both count as not readable.
  return ::poll(&pfd, 1, 1000) == 1;
}

// Returns the datagram with its zero byte kept, or a marker text that shows up in the failure
// message.
std::string receiveFrom(const UdpEndpoint& u, sockaddr_in* from) {
  char buf[256];
  if (!readable(u)) {
    return "<nothing>";
  }
  const long n = u.receive(buf, sizeof(buf), from);
  return n < 0 ? "<error>" : std::string(buf, static_cast<std::size_t>(n));
}

TEST(UdpEndpointTest, AClientFollowsTheServersDedicatedPort) {
  std::string error;
  UdpEndpoint listener, dedicated, client;
  // Port 0 lets the system choose a free port, which port() then reports.
  ASSERT_TRUE(listener.open("127.0.0.1", 0, &error)) << error;
  ASSERT_TRUE(dedicated.open("127.0.0.1", 0, &error)) << error;
  ASSERT_GT(listener.port(), 0);
  ASSERT_NE(listener.port(), dedicated.port());
  sockaddr_in server{};
  ASSERT_TRUE(tool_common::resolveHost("127.0.0.1", listener.port(), &server, &error)) << error;
  ASSERT_TRUE(client.openClient(server, &error)) << error;

  // The client's text reaches the listening port with its zero byte.
  ASSERT_TRUE(client.send("(init X)", &error)) << error;
  sockaddr_in from{};
  EXPECT_EQ(receiveFrom(listener, &from), std::string("(init X)") + '\0');
  EXPECT_EQ(tool_common::addressText(from), "127.0.0.1:" + std::to_string(ntohs(from.sin_port)));

  // The answer comes from another port; the client takes it and writes there from then on.
  ASSERT_TRUE(dedicated.sendTo(from, "(init l 1 before_kick_off)"));
  std::string text;
  ASSERT_TRUE(readable(client));
  ASSERT_TRUE(client.receive(&text));
  EXPECT_EQ(text, "(init l 1 before_kick_off)");
  // Nothing is waiting now, so receive must return false instead of blocking; nobody else would
  // send to wake it.
  EXPECT_FALSE(client.receive(&text));
  ASSERT_TRUE(client.send("(dash 10)", &error)) << error;
  sockaddr_in again{};
  EXPECT_EQ(receiveFrom(dedicated, &again), std::string("(dash 10)") + '\0');
  // The client changes its peer but keeps its own socket, so both server ports see the same sender
  // address.
  EXPECT_TRUE(tool_common::sameAddress(from, again));
}

TEST(UdpEndpointTest, AClientDropsDatagramsFromAnotherHost) {
  std::string error;
  UdpEndpoint server, stranger, client;
  ASSERT_TRUE(server.open("127.0.0.1", 0, &error)) << error;
  if (!stranger.open("127.0.0.2", 0, &error)) {
    GTEST_SKIP() << "no second loopback address: " << error;
  }
  ASSERT_TRUE(client.openClient(server.local(), &error)) << error;
  ASSERT_TRUE(client.send("(init X)", &error)) << error;
  sockaddr_in from{};
  ASSERT_EQ(receiveFrom(server, &from), std::string("(init X)") + '\0');
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The foreign datagram goes first on purpose: a single receive has to pass over it to return
  // "(own)". In the other order the test would pass without any filtering.
  ASSERT_TRUE(stranger.sendTo(from, "(foreign)"));
  ASSERT_TRUE(server.sendTo(from, "(own)"));
  std::string text;
  ASSERT_TRUE(readable(client));
  ASSERT_TRUE(client.receive(&text));
  EXPECT_EQ(text, "(own)");
}

TEST(UdpEndpointTest, OpeningFailsWithTheReason) {
  std::string error;
  UdpEndpoint a, b;
  // open takes numeric addresses only; names go through resolveHost.
  EXPECT_FALSE(a.open("localhost", 0, &error));
  EXPECT_EQ(error, "not an IPv4 address: localhost");
  ASSERT_TRUE(a.open("127.0.0.1", 0, &error)) << error;
  EXPECT_FALSE(b.open("127.0.0.1", a.port(), &error));
  // Only the start of the message is compared, since the system's own reason follows it.
  EXPECT_EQ(error.rfind("bind 127.0.0.1:" + std::to_string(a.port()) + ": ", 0), 0u) << error;
  EXPECT_EQ(b.fd(), -1);
  EXPECT_FALSE(b.sendTo(a.local(), "x"));
  sockaddr_in out{};
  // The .invalid domain is reserved and never resolves.
  EXPECT_FALSE(tool_common::resolveHost("no-such-host.invalid", 1, &out, &error));
  EXPECT_EQ(error.rfind("cannot resolve host no-such-host.invalid: ", 0), 0u) << error;
}

}  // namespace
