#include "lumo/client/basic_client.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lumo/client/exit_signal.h"
#include "lumo/client/soccer_agent.h"
#include "lumo/compress/gzcompressor.h"
#include "tests/support/loopback_udp.h"
#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo::BasicClient;
using lumo_test::FakeServer;
using lumo_test::LoopbackPeer;

// Messages travel with a closing zero byte that counts towards their size: "(init)" has 6
// characters and goes out as 7 bytes.
std::string withZero(const std::string& text) { return text + std::string(1, '\0'); }

using lumo_test::readWholeFile;
using lumo_test::stderrOf;

// An agent whose hooks record what the loop did and run the test's script.
class ScriptedAgent : public lumo::SoccerAgent {
 public:
  explicit ScriptedAgent(BasicClient& client) : M_client(client) {}

  // An empty on_start makes the start fail, which ends the run at once; the other two hooks may
  // stay empty and are then skipped.
  std::function<bool()> on_start;
  std::function<void(int, int)> on_timeout;
  std::function<void()> on_message;

  // Pairs of the count of empty waits in a row and the milliseconds waited so far.
  std::vector<std::pair<int, int>> timeouts;
  std::vector<std::string> messages;
  int start_count = 0;
  int exit_count = 0;

 protected:
  bool initImpl(lumo::CmdLineParser&) override { return true; }

  bool handleStart() override {
    ++start_count;
    return on_start ? on_start() : false;
  }

  bool handleStartOffline() override {
    ++start_count;
    return on_start ? on_start() : false;
  }

  void handleMessageText(const std::string& text) override { messages.push_back(text); }

  void handleMessagesEnd() override {
    if (on_message) {
      on_message();
    }
  }

  void handleMessageOffline(const std::string& text) override {
    messages.push_back(text);
    if (on_message) {
      on_message();
    }
  }

  void handleTimeout(int timeout_count, int waited_msec) override {
    timeouts.emplace_back(timeout_count, waited_msec);
    if (on_timeout) {
      on_timeout(timeout_count, waited_msec);
    }
  }

  void handleExit() override { ++exit_count; }

 private:
  // Not owned: the client has to outlive the agent, so tests declare it first.
  BasicClient& M_client;
};

// A client talking to a fake server on loopback, with the server's init reply received.
class ConnectedClientTest : public ::testing::Test {
 protected:
  // The order matters: the server learns the client's address from the init message and can reply
  // only after that. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(client.connectTo("127.0.0.1", server.port(), 50));
    ASSERT_EQ(client.sendMessage("(init)"), 7);
    ASSERT_EQ(server.acceptClient(), withZero("(init)"));
    ASSERT_TRUE(server.sendText("(init l ok)"));
    ASSERT_EQ(client.recvMessage(), 12);  // from now on the client sends to the reply port
  }

  // The socket address holds the port in network byte order. It is known only once acceptClient
  // has seen a message.
  int clientPort() const { return ntohs(server.client().sin_port); }

  FakeServer server;
  BasicClient client;
};

TEST(BasicClientTest, TimeoutsCountEmptyWaitsAndRestartAfterAMessage) {
  FakeServer server;
  BasicClient client;
  ScriptedAgent agent(client);
  // Accepting the client inside the start hook gives the server an address to reply to before the
  // first wait begins.
  agent.on_start = [&] {
    if (!client.connectTo("127.0.0.1", server.port(), 50)) {
      return false;
    }
    client.sendMessage("(init DRAVIN_base (version 14))");
    return server.acceptClient().has_value();
  };
  bool replied = false;
  // Waits 1 to 3 stay empty and the third sends the reply. The message resets the count, so the
  // next empty waits are 1 and 2 again, and the second of them ends the run.
  agent.on_timeout = [&](int count, int) {
    if (!replied && count == 3) {
      replied = server.sendText("(init l ok)");
    } else if (replied && count == 2) {
      client.setServerAlive(false);
    }
  };

  client.run(&agent);

  // The waited time restarts together with the count: after 150 it is 50 again, not 200.
  const std::vector<std::pair<int, int>> expected = {
      {1, 50}, {2, 100}, {3, 150}, {1, 50}, {2, 100}};
  EXPECT_EQ(agent.timeouts, expected);
  EXPECT_EQ(agent.messages, std::vector<std::string>{"(init l ok)"});
  EXPECT_EQ(agent.exit_count, 1);
}

TEST(BasicClientTest, ExitHookRunsOnceWhenStartFails) {
  struct Case {
    const char* name;
    BasicClient::ClientMode mode;
    bool start_result;
  };
  // The second case returns true without connecting, so no server is marked alive and the run has
  // to leave before its first wait. In each case the exit hook still runs once.
  const Case cases[] = {{"online start refused", BasicClient::ONLINE, false},
                        {"online start without a live server", BasicClient::ONLINE, true},
                        {"offline start refused", BasicClient::OFFLINE, false}};
  for (const Case& c : cases) {
    BasicClient client;
    client.setClientMode(c.mode);
    ScriptedAgent agent(client);
    agent.on_start = [&] { return c.start_result; };
    client.run(&agent);
    EXPECT_EQ(agent.start_count, 1) << c.name;
    EXPECT_EQ(agent.exit_count, 1) << c.name;
    EXPECT_TRUE(agent.timeouts.empty()) << c.name;
  }
}

TEST_F(ConnectedClientTest, FollowsTheReplyPortAndIgnoresOtherAddresses) {
  EXPECT_EQ(client.message(), "(init l ok)");
  // A second loopback address stands for a foreign sender. Its datagram is queued before the
  // server's, so a single recvMessage has to pass over it to return the 8 bytes of "(think)".
  LoopbackPeer intruder("127.0.0.2");
  ASSERT_TRUE(intruder.sendTo(withZero("(hear 1 referee time_over)"), clientPort()));
  ASSERT_TRUE(server.sendText("(think)"));

  lumo_test::OutputCapture foreign;
  ASSERT_EQ(client.recvMessage(), 8);
  foreign.stop();
  EXPECT_NE(foreign.err().find("127.0.0.2"), std::string::npos);
  EXPECT_EQ(client.message(), "(think)");
  // Zero means nothing is left: the foreign datagram was used up, not kept for a later call.
  EXPECT_EQ(client.recvMessage(), 0);

  EXPECT_EQ(client.sendMessage("(eye on)"), 9);
  EXPECT_EQ(server.receive(), withZero("(eye on)"));
  // The listener got nothing, so the message went to the port the reply came from and not to the
  // one given to connectTo.
  EXPECT_FALSE(server.listener().hasPending());
}

TEST_F(ConnectedClientTest, SendMessageCountsTheZeroByte) {
  EXPECT_EQ(client.sendMessage("(look)"), 7);
  EXPECT_EQ(server.receive(), withZero("(look)"));

  // Without a connection the result is 0 bytes.
  BasicClient unconnected;
  EXPECT_EQ(unconnected.sendMessage("(look)"), 0);

  BasicClient offline;
  offline.setClientMode(BasicClient::OFFLINE);
  EXPECT_TRUE(offline.connectTo("127.0.0.1", server.port(), 50));
  // Offline the result is a plain 1, not the 7 bytes that the same text counts online.
  EXPECT_EQ(offline.sendMessage("(look)"), 1);
}

TEST_F(ConnectedClientTest, DatagramsFillingTheReceiveAreaAreKeptWithinIt) {
  // Three sizes around the limit of 8192: full fills it with no zero byte, full_with_zero is 8191
  // characters plus the zero and just fits, too_long is one byte over.
  const std::string full(BasicClient::BUFFER_SIZE, 'a');
  const std::string full_with_zero = withZero(std::string(BasicClient::BUFFER_SIZE - 1, 'b'));
  const std::string too_long(BasicClient::BUFFER_SIZE + 1, 'c');

  // Without room for its zero byte the message may have been cut: it is dropped.
  ASSERT_TRUE(server.send(full));
  ASSERT_TRUE(server.sendText("(think)"));
  lumo_test::OutputCapture unterminated;
  // The same call drops the bad message and goes on to the next one, so the caller sees 8 and not
  // an error.
  ASSERT_EQ(client.recvMessage(), 8);
  unterminated.stop();
  EXPECT_EQ(unterminated.err(),
            "***ERROR*** BasicClient::recvMessage() a message of 8192 bytes without its "
            "terminating zero byte. dropped.\n");
  EXPECT_EQ(client.message(), "(think)");

  ASSERT_TRUE(server.send(full_with_zero));
  ASSERT_EQ(client.recvMessage(), BasicClient::BUFFER_SIZE);
  EXPECT_EQ(client.message(), std::string(BasicClient::BUFFER_SIZE - 1, 'b'));

  ASSERT_TRUE(server.send(too_long));
  ASSERT_TRUE(server.sendText("(think)"));
  EXPECT_NE(stderrOf([&] { EXPECT_EQ(client.recvMessage(), 8); }).find("***ERROR***"),
            std::string::npos);
  EXPECT_EQ(client.message(), "(think)");
}

TEST_F(ConnectedClientTest, CompressesBothWaysOnceALevelIsSet) {
  // The setter returns the level that was in force before the call: 0 here, 3 when compression is
  // switched off below.
  EXPECT_EQ(client.setCompressionLevel(3), 0);
  EXPECT_EQ(client.compressionLevel(), 3);

  const int sent = client.sendMessage("(done)");
  const std::optional<std::string> wire = server.receive();
  ASSERT_TRUE(wire.has_value());
  // The result is the compressed size on the wire, not the 7 bytes before packing. The zero byte
  // is packed along with the text.
  EXPECT_EQ(sent, static_cast<int>(wire->size()));
  EXPECT_EQ(lumo_test::zlibInflate(*wire), withZero("(done)"));

  const std::string view = "(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))";
  const std::string packed = lumo_test::zlibDeflate(withZero(view), 3);
  ASSERT_TRUE(server.send(packed));
  // Receiving also counts the packed bytes, while message() gives the unpacked text without its
  // zero.
  EXPECT_EQ(client.recvMessage(), static_cast<int>(packed.size()));
  EXPECT_EQ(client.message(), view);

  EXPECT_EQ(client.setCompressionLevel(0), 3);
  EXPECT_EQ(client.sendMessage("(done)"), 7);
  EXPECT_EQ(server.receive(), withZero("(done)"));
}

TEST_F(ConnectedClientTest, DropsADecompressionBombAndReadsTheNextMessage) {
  client.setCompressionLevel(9);
  const std::string bomb = lumo_test::zlibDeflate(std::string(4 << 20, ' '), 9);
  // The 4194304 spaces must pack into one datagram that fits the receive area; otherwise the
  // message would be dropped for its length and the unpacking would not be tested.
  ASSERT_LE(bomb.size(), static_cast<std::size_t>(BasicClient::BUFFER_SIZE));
  ASSERT_TRUE(server.send(bomb));
  ASSERT_TRUE(server.send(lumo_test::zlibDeflate(withZero("(think)"), 9)));

  const std::string report = stderrOf([&] { EXPECT_GT(client.recvMessage(), 0); });
  EXPECT_EQ(client.message(), "(think)");
  EXPECT_NE(report.find("***ERROR***"), std::string::npos);
  EXPECT_NE(report.find("65536"), std::string::npos);
  // One line end means the drop is reported once.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

// A message cut short on the way ends in the middle of a value ("-0.4" of "-0.41"); read as
// whole it would hand the world model a wrong position. It is dropped, plain or compressed.
TEST_F(ConnectedClientTest, DropsAMessageCutShortAndReadsTheNext) {
  const std::string view = "(see_global 12 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 0.5 -0.41))";
  // Takes off the last four characters, "41))", so the text stops at "-0." and carries no zero
  // byte.
  const std::string cut = view.substr(0, view.size() - 4);
  // Level 0 sends the text plain and 3 sends it packed. The report gives the size on the wire, so
  // the expected number differs between the two.
  for (const int level : {0, 3}) {
    SCOPED_TRACE(level);
    client.setCompressionLevel(level);
    const std::string wire = level > 0 ? lumo_test::zlibDeflate(cut, level) : cut;
    ASSERT_TRUE(server.send(wire));
    ASSERT_TRUE(
        server.send(level > 0 ? lumo_test::zlibDeflate(withZero(view), level) : withZero(view)));
    EXPECT_EQ(stderrOf([&] { EXPECT_GT(client.recvMessage(), 0); }),
              "***ERROR*** BasicClient::recvMessage() a message of " + std::to_string(wire.size()) +
                  " bytes without its terminating zero byte. dropped.\n");
    EXPECT_EQ(client.message(), view);
  }
}

TEST(BasicClientTest, ConnectToAnUnknownHostLeavesTheServerNotAlive) {
  BasicClient client;
  // Set to true first, so the false checked below can only come from the failed connect.
  client.setServerAlive(true);
  const std::string report =
      stderrOf([&] { EXPECT_FALSE(client.connectTo("no-such-host.invalid", 6002, 50)); });
  // Reported once, by the socket that knows the cause; the client only passes it on.
  EXPECT_EQ(report.rfind("***ERROR*** BasicSocket::setAddr() failed to find host ", 0), 0u)
      << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  EXPECT_FALSE(client.isServerAlive());
  // The 50 passed to connectTo was not taken over.
  EXPECT_EQ(client.intervalMSec(), 10);
  EXPECT_EQ(client.sendMessage("(init)"), 0);
  EXPECT_EQ(client.recvMessage(), 0);
}

TEST(BasicClientTest, RefusesIntervalsBelowTenMilliseconds) {
  struct Case {
    long value;
    const char* report;
  };
  // Zero and negative values share one report, and 1 to 9 have another.
  const Case cases[] = {
      {0, "***ERROR*** interval msec must be positive value. [0]\n"},
      {-5, "***ERROR*** interval msec must be positive value. [-5]\n"},
      {9, "***ERROR*** interval msec should be more than or equal 10. [9]\n"},
  };
  for (const Case& c : cases) {
    BasicClient client;
    // A preset value other than the limit shows that a refused call leaves the interval as it was.
    client.setIntervalMSec(100);
    EXPECT_EQ(stderrOf([&] { client.setIntervalMSec(c.value); }), c.report) << c.value;
    EXPECT_EQ(client.intervalMSec(), 100) << c.value;
  }

  BasicClient client;
  // The smallest accepted value.
  client.setIntervalMSec(10);
  EXPECT_EQ(client.intervalMSec(), 10);
}

TEST(BasicClientTest, RefusesCompressionLevelsOutsideZeroToNine) {
  BasicClient client;
  EXPECT_EQ(client.setCompressionLevel(9), 0);
  for (int level : {10, -1}) {
    // A refused level returns the one still in force, 9, and leaves it unchanged.
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(client.setCompressionLevel(level), 9) << level; }),
              "***ERROR*** unsupported compression level " + std::to_string(level) + "\n");
    EXPECT_EQ(client.compressionLevel(), 9) << level;
  }
  EXPECT_EQ(client.setCompressionLevel(0), 9);
}

TEST(BasicClientTest, OfflineClientLogStartsWithTheLastMessageAndMarksThinks) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.file("recorded.ocl");
  {
    FakeServer server;
    BasicClient client;
    ASSERT_TRUE(client.connectTo("127.0.0.1", server.port(), 50));
    ASSERT_GT(client.sendMessage("(init)"), 0);
    ASSERT_TRUE(server.acceptClient());
    ASSERT_TRUE(server.sendText("(init l ok)"));
    ASSERT_GT(client.recvMessage(), 0);

    // Opened after the init reply was read, yet that reply becomes the first line of the log.
    ASSERT_TRUE(client.openOfflineLog(path));
    // This text brings its own line end and the log adds another, hence the blank line in the
    // expected file.
    ASSERT_TRUE(server.sendText("(ok team_names (team l DRAVIN_base) (team r RIVAL))\n"));
    ASSERT_GT(client.recvMessage(), 0);
    client.printOfflineThink();
    client.setCompressionLevel(3);
    // Logged unpacked, so a replay needs no compression level.
    ASSERT_TRUE(server.send(lumo_test::zlibDeflate(withZero("(see_global 0)"), 3)));
    ASSERT_GT(client.recvMessage(), 0);
  }  // the client's destruction flushes the log

  EXPECT_EQ(readWholeFile(path),
            "(init l ok)\n"
            "(ok team_names (team l DRAVIN_base) (team r RIVAL))\n\n"
            "(think)\n"
            "(see_global 0)\n");
}

TEST(BasicClientTest, OfflineReplaySkipsBlankLinesAndEndsAfterTheLastLine) {
  const std::vector<std::string> lines = {"(init l ok)", "(see_global 0)", "(think)",
                                          "(hear 0 referee kick_off_l)"};
  std::string plain;
  // Holds the same messages with a blank line in front and more between them; both files must
  // replay to the same list.
  std::string spaced = "\n";
  for (const std::string& line : lines) {
    plain += line + "\n";
    spaced += line + "\n\n\n";
  }
  const lumo_test::ScratchDir scratch;
  const std::string plain_path = scratch.write("plain.ocl", plain);
  const std::string spaced_path =
      scratch.write("spaced.ocl", spaced.substr(0, spaced.size() - 1));  // no final line end

  for (const std::string& path : {plain_path, spaced_path}) {
    BasicClient client;
    client.setClientMode(BasicClient::OFFLINE);
    ScriptedAgent agent(client);
    agent.on_start = [&] {
      if (!client.openOfflineLog(path)) {
        return false;
      }
      // The hook sets the mark itself, so finding it false after the run shows that reaching the
      // end of the log cleared it.
      client.setServerAlive(true);
      return true;
    };
    client.run(&agent);
    EXPECT_EQ(agent.messages, lines) << path;
    EXPECT_EQ(agent.exit_count, 1) << path;
    EXPECT_FALSE(client.isServerAlive()) << path;
  }
}

// Installs recordExitSignal for SIGUSR1 (no flags, as the program does) for one test.
class ExitSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorded signal outlives a single test, and one left over would stop the next run before
    // its start hook.
    lumo::clearExitSignal();
    struct sigaction action {};
    action.sa_handler = &lumo::recordExitSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART an interrupted blocking call fails with EINTR instead of being resumed.
    action.sa_flags = 0;
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &M_previous), 0);
  }
  void TearDown() override {
    ::sigaction(SIGUSR1, &M_previous, nullptr);
    lumo::clearExitSignal();
  }

  struct sigaction M_previous {};
};

TEST_F(ExitSignalTest, SignalDuringTheWaitEndsTheRunWithoutASelectReport) {
  FakeServer server;
  BasicClient client;
  ScriptedAgent agent(client);
  agent.on_start = [&] { return client.connectTo("127.0.0.1", server.port(), 50); };

  std::atomic<bool> done(false);
  std::thread sender;
  // Signals are aimed at the thread in the loop; one sent to the whole process could be delivered
  // to the sender thread and leave select undisturbed.
  const pthread_t loop_thread = ::pthread_self();
  agent.on_timeout = [&](int count, int) {
    // Only the first time-out starts the thread, since assigning to a std::thread that is still
    // joinable terminates the program.
    if (count == 1) {
      // Signals keep arriving until the loop notices one, most likely inside select.
      sender = std::thread([&] {
        while (!done) {
          ::pthread_kill(loop_thread, SIGUSR1);
          ::usleep(1000);
        }
      });
    }
  };

  lumo_test::OutputCapture capture;
  client.run(&agent);
  // Must come before the join, or the sender would never leave its loop. The join in turn must
  // come before TearDown, as a late SIGUSR1 would meet the restored action.
  done = true;
  if (sender.joinable()) {
    sender.join();
  }
  capture.stop();
  const std::string report = capture.err();

  EXPECT_EQ(report, "Killed. Exiting...\n");
  EXPECT_EQ(lumo::exitSignal(), SIGUSR1);
  EXPECT_EQ(agent.exit_count, 1);
  EXPECT_TRUE(client.isServerAlive());  // the exit hook still sees a live server: it says bye
}

TEST_F(ExitSignalTest, SignalStopsTheLoopBeforeItsNextStep) {
  struct Case {
    const char* name;
    BasicClient::ClientMode mode;
    bool before_run;
    int starts;
    std::size_t hooks_run;
  };
  // hooks_run adds up time-outs and messages: the signal comes in the first hook, so a second one
  // would make it 2. With a signal already pending even the start hook is skipped, but the exit
  // hook still runs.
  const Case cases[] = {{"online, in the time-out hook", BasicClient::ONLINE, false, 1, 1},
                        {"offline, in the replay hook", BasicClient::OFFLINE, false, 1, 1},
                        {"pending before the run", BasicClient::ONLINE, true, 0, 0}};
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("signal.ocl", "(think)\n(think)\n(think)\n");

  for (const Case& c : cases) {
    // The case before this one left its signal recorded.
    lumo::clearExitSignal();
    FakeServer server;
    BasicClient client;
    client.setClientMode(c.mode);
    ScriptedAgent agent(client);
    agent.on_start = [&] {
      if (c.mode == BasicClient::OFFLINE) {
        client.setServerAlive(client.openOfflineLog(path));
        return client.isServerAlive();
      }
      return client.connectTo("127.0.0.1", server.port(), 10);
    };
    // raise returns only after the handler has run in this thread, so the signal is recorded by
    // the time the hook returns to the loop.
    agent.on_timeout = [](int, int) { ::raise(SIGUSR1); };
    agent.on_message = [] { ::raise(SIGUSR1); };
    if (c.before_run) {
      ::raise(SIGUSR1);
    }

    EXPECT_EQ(stderrOf([&] { client.run(&agent); }), "Killed. Exiting...\n") << c.name;
    EXPECT_EQ(agent.start_count, c.starts) << c.name;
    EXPECT_EQ(agent.timeouts.size() + agent.messages.size(), c.hooks_run) << c.name;
    EXPECT_EQ(agent.exit_count, 1) << c.name;
  }
}

}  // namespace

namespace {

// One wake-up: the client hands every waiting text over in order, then ends the wake-up once;
// a run the agent ended meanwhile reads nothing more.
TEST_F(ConnectedClientTest, DeliverPendingHandsEveryWaitingTextOverThenEndsTheWakeUp) {
  ScriptedAgent agent(client);
  int ends = 0;
  agent.on_message = [&] { ++ends; };
  client.setServerAlive(true);
  for (const char* text : {"(see_global 1)", "(think)", "(hear 1 referee play_on)"}) {
    ASSERT_TRUE(server.sendText(text));
  }
  EXPECT_EQ(client.deliverPending(&agent), 3);
  EXPECT_EQ(agent.messages,
            (std::vector<std::string>{"(see_global 1)", "(think)", "(hear 1 referee play_on)"}));
  EXPECT_EQ(ends, 1);

  EXPECT_EQ(client.deliverPending(&agent), 0);  // nothing waiting: the wake-up still ends
  EXPECT_EQ(ends, 2);

  ASSERT_TRUE(server.sendText("(think)"));
  client.setServerAlive(false);
  EXPECT_EQ(client.deliverPending(&agent), 0);
  EXPECT_EQ(agent.messages.size(), 3u);
}

}  // namespace
