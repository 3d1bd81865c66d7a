/*
 * Checks UDPSocket against real loopback sockets: how it picks the port it sends to, which
 * datagrams it refuses and how it reports them. The fake server listens on one port and answers
 * from a second, dedicated one. The client first writes to the listener, then takes over the port
 * of the server's first reply and from then on accepts just that sender. A single receive() call
 * skips refused datagrams and returns the next good one, so the tests queue bad datagrams ahead of
 * a good one and then read once.
 */
#include "lumo/network/udp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/loopback_udp.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::UDPSocket;
using lumo_test::FakeServer;
using lumo_test::LoopbackPeer;

// The search moves on by one character after a hit, so overlapping matches count: "aa" occurs
// twice in "aaa". The tests use it to count report lines by their newlines.
int countOf(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t pos = text.find(word); pos != std::string::npos;
       pos = text.find(word, pos + 1)) {
    ++count;
  }
  return count;
}

// Building the string with the length n keeps the zero byte that ends the messages. Both "nothing
// waiting" and an error come back as an empty string, so a caller cannot tell them apart.
std::string receiveText(UDPSocket& socket) {
  std::vector<char> buf(8192);
  const int n = socket.receive(buf.data(), buf.size());
  return n > 0 ? std::string(buf.data(), n) : std::string();
}

// A client socket that has sent its first datagram to a fake server.
class ConnectedSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(socket.isOpen());
    // The length 7 is the six visible characters plus the terminating zero, which is sent as part
    // of the datagram. The other explicit string lengths in these tests count it in the same way.
    const std::string init("(init)", 7);
    ASSERT_EQ(socket.send(init.data(), init.size()), 7);
    ASSERT_EQ(server.acceptClient(), init);
  }

  // sin_port is in network byte order and needs converting. The address is that of the accepted
  // client, so this is meaningful after acceptClient() in SetUp().
  int clientPort() const { return ntohs(server.client().sin_port); }

  // The server must be declared before the socket: members are built in this order, and the
  // socket's constructor asks for the server's port.
  FakeServer server;
  UDPSocket socket{"127.0.0.1", server.port()};
};

// Sending alone does not move the destination; receiving the reply does. The last two checks show
// that the next command really arrives at the dedicated port and that the listener gets nothing
// more.
TEST_F(ConnectedSocketTest, FollowsTheServersReplyPort) {
  EXPECT_EQ(socket.destPort(), server.port());
  ASSERT_TRUE(server.sendText("(init l ok)"));

  EXPECT_EQ(receiveText(socket), std::string("(init l ok)", 12));
  EXPECT_EQ(socket.destPort(), server.dedicatedPort());

  const std::string eye("(eye on)", 9);
  ASSERT_EQ(socket.send(eye.data(), eye.size()), 9);
  EXPECT_EQ(server.receive(), eye);
  EXPECT_FALSE(server.listener().hasPending());
}

// No reply has been followed yet, so these two are refused by their address. They are queued
// first, and one receive() has to pass over both to reach the server's answer.
TEST_F(ConnectedSocketTest, DropsDatagramsFromOtherAddresses) {
  LoopbackPeer intruder("127.0.0.2");
  LoopbackPeer other_intruder("127.0.0.3");
  ASSERT_TRUE(intruder.ok());
  ASSERT_TRUE(other_intruder.ok());

  ASSERT_TRUE(intruder.sendTo(std::string("(hear 0 referee time_over)", 27), clientPort()));
  ASSERT_TRUE(other_intruder.sendTo(std::string("(think)", 8), clientPort()));
  ASSERT_TRUE(server.sendText("(init l ok)"));

  const std::string report =
      lumo_test::stderrOf([&] { EXPECT_EQ(receiveText(socket), std::string("(init l ok)", 12)); });
  // Two datagrams were refused but one line is printed: the warning names the first sender, and
  // later ones just raise the count.
  EXPECT_EQ(countOf(report, "\n"), 1) << report;
  EXPECT_NE(report.find("***WARNING***"), std::string::npos) << report;
  EXPECT_NE(report.find("127.0.0.2:" + std::to_string(intruder.port())), std::string::npos)
      << report;
  EXPECT_EQ(socket.foreignDatagramCount(), 2);
  EXPECT_EQ(socket.destPort(), server.dedicatedPort());

  // Later intruders are dropped silently and never steer the destination.
  ASSERT_TRUE(intruder.sendTo(std::string("x", 1), clientPort()));
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_EQ(receiveText(socket), ""); }), "");
  EXPECT_EQ(socket.foreignDatagramCount(), 3);
  EXPECT_EQ(socket.destPort(), server.dedicatedPort());
}

// Once the server has answered from its dedicated port, another process on the server's host
// (here the listener port and a fresh port) can neither talk to the coach nor steer its
// commands elsewhere.
TEST_F(ConnectedSocketTest, KeepsTheServersPortOnceFollowed) {
  ASSERT_TRUE(server.sendText("(init l ok)"));
  EXPECT_EQ(receiveText(socket), std::string("(init l ok)", 12));
  ASSERT_EQ(socket.destPort(), server.dedicatedPort());

  // This peer shares the server's address, so the port is the only thing that gives it away.
  LoopbackPeer local_intruder("127.0.0.1");
  ASSERT_TRUE(local_intruder.ok());
  ASSERT_TRUE(local_intruder.sendTo(std::string("(ok compression 9)", 19), clientPort()));
  // Even the listener, to which the client sent its first datagram, counts as foreign once the
  // dedicated port has been taken over.
  ASSERT_TRUE(server.listener().sendTo(std::string("(think)", 8), clientPort()));
  ASSERT_TRUE(server.sendText("(think)"));

  const std::string report =
      lumo_test::stderrOf([&] { EXPECT_EQ(receiveText(socket), std::string("(think)", 8)); });
  EXPECT_EQ(countOf(report, "\n"), 1) << report;
  EXPECT_NE(
      report.find("127.0.0.1:" + std::to_string(local_intruder.port()) +
                  ", not from the server 127.0.0.1:" + std::to_string(server.dedicatedPort())),
      std::string::npos)
      << report;
  EXPECT_EQ(socket.foreignDatagramCount(), 2);
  EXPECT_EQ(socket.destPort(), server.dedicatedPort());
}

// The limit is inclusive: with an area of 8 bytes, 8 are accepted and 9 are refused whole instead
// of being cut. The report gives the true length, 9, and the same call goes on to the datagram
// behind it.
TEST_F(ConnectedSocketTest, AcceptsADatagramFillingTheAreaAndDropsALongerOne) {
  std::vector<char> buf(8, '\0');
  ASSERT_TRUE(server.send(std::string(9, 'a')));
  ASSERT_TRUE(server.send(std::string(8, 'b')));

  int n = 0;
  const std::string report =
      lumo_test::stderrOf([&] { n = socket.receive(buf.data(), buf.size()); });

  ASSERT_EQ(n, 8);
  EXPECT_EQ(std::string(buf.data(), 8), std::string(8, 'b'));
  EXPECT_NE(report.find("***ERROR***"), std::string::npos);
  EXPECT_NE(report.find("9 bytes"), std::string::npos) << report;
}

// An empty queue is the normal case for a non-blocking socket, so it gives 0 and no message rather
// than an error.
TEST_F(ConnectedSocketTest, ReceiveWithNothingWaitingReturnsZeroSilently) {
  std::vector<char> buf(64);
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_EQ(socket.receive(buf.data(), buf.size()), 0); }), "");
}

// The two properties live in different places: O_NONBLOCK is a file status flag read with F_GETFL,
// FD_CLOEXEC a descriptor flag read with F_GETFD. No server is needed, since UDP has no connection
// to set up.
TEST(UDPSocketTest, IsNonBlockingAndCloseOnExec) {
  UDPSocket socket("127.0.0.1", 6002);
  ASSERT_TRUE(socket.isOpen());
  EXPECT_TRUE(::fcntl(socket.fd(), F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(::fcntl(socket.fd(), F_GETFD) & FD_CLOEXEC);
}

TEST(UDPSocketTest, UnresolvableHostLeavesTheSocketClosed) {
  lumo_test::OutputCapture capture;
  // The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
  // correctly behaving resolver.
  UDPSocket socket("no-such-host.invalid", 6002);
  capture.stop();
  const std::string report = capture.err();

  EXPECT_FALSE(socket.isOpen());
  EXPECT_EQ(socket.fd(), -1);
  // One line, from the place that knows the cause.
  EXPECT_EQ(report.rfind("***ERROR*** BasicSocket::setAddr() failed to find host "
                         "[no-such-host.invalid]. BasicSocket. error ",
                         0),
            0u)
      << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

// Makes close() callable from the test by redeclaring it as public, and inherits the constructors
// unchanged.
class ClosableSocket : public UDPSocket {
 public:
  using UDPSocket::close;
  using UDPSocket::UDPSocket;
};

// After closing, the destination port reads 0, and a second close() is a successful no-op that
// returns 0 again.
TEST(UDPSocketTest, CloseForgetsTheDestinationAndIsHarmlessTwice) {
  ClosableSocket socket("127.0.0.1", 6002);
  ASSERT_TRUE(socket.isOpen());
  EXPECT_EQ(socket.close(), 0);
  EXPECT_FALSE(socket.isOpen());
  EXPECT_EQ(socket.destPort(), 0);
  EXPECT_EQ(socket.close(), 0);
}

}  // namespace
