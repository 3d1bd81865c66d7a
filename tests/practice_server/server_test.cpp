// The practice server as a coach meets it: the built program is started on a free port and a
// scripted fake coach talks to it over UDP.
#include "tools/practice_server/server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/json_value.h"
#include "tests/support/scratch_dir.h"
#include "tools/practice_server/zlib_codec.h"

namespace practice {
namespace {

using lumo_test::ChildProcess;
using lumo_test::ScratchDir;

// A running practice_server on a port of its choosing.
class ServerRun {
 public:
  // Starts the program with port 0 and learns the real numbers from what it prints to err.txt. The
  // caller's options go behind the fixed ones. If the start fails, or the awaited text does not
  // come within 5 seconds, the ports stay 0, and the tests assert on that before they talk to the
  // server.
  explicit ServerRun(std::vector<std::string> args) {
    args.insert(args.begin(), {std::string(LUMO_BINARY_DIR) + "/practice_server", "--port", "0",
                               "--scorecard", dir.file("card.json")});
    started = child.start(args, dir.file("out.txt"), dir.file("err.txt"));
    // err.txt is read just once, right after the wait, so the awaited text must fit the ports a
    // test needs: with --player-port it is the text that introduces the player port, otherwise it
    // is " mode)". Waiting for the wrong one could read the file before the port is in it.
    const bool players = std::find(args.begin(), args.end(), "--player-port") != args.end();
    if (started &&
        tool_common::waitForText(dir.file("err.txt"), players ? "players at" : " mode)", 5000)) {
      std::smatch m;
      const std::string err = lumo_test::readWholeFile(dir.file("err.txt"));
      if (std::regex_search(err, m, std::regex("listening on [0-9.]+:([0-9]+)"))) {
        port = std::stoi(m[1]);
      }
      if (std::regex_search(err, m, std::regex("players at [0-9.]+:([0-9]+)"))) {
        player_port = std::stoi(m[1]);
      }
    }
  }

  // Reads the file anew at each call. The tests call it after child.wait(), when the program has
  // ended and can write no more to the card.
  std::string scorecard() const { return lumo_test::readWholeFile(dir.file("card.json")); }
  std::string output() const { return lumo_test::readWholeFile(dir.file("out.txt")); }

  // Declared before the child on purpose to keep: members are destroyed in reverse order, so the
  // child object goes first and the directory holding its output files goes after it.
  ScratchDir dir;
  ChildProcess child;
  bool started = false;
  int port = 0;
  int player_port = 0;
};

// A blocking UDP client with one socket of its own, used for coaches and, in the later tests, for
// players as well. It remembers where to send next, who sent last and the last datagram's bytes.
// It owns the descriptor and closes it, so it must not be copied.
class FakeCoach {
 public:
  // The local port is left 0, so bind() picks an unused one and each object looks like a different
  // client to the server. Only the server's port is a parameter; its address is always the
  // loopback one.
  explicit FakeCoach(int server_port, const char* address = "127.0.0.1") {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, address, &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(server_port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  }
  ~FakeCoach() { ::close(fd); }

  // Builds the datagram in the order the server undoes it: the closing zero byte is added first
  // and then compressed together with the text. With zero set to false the text goes out without
  // it, for the tests of the missing terminator.
  void send(const std::string& text, bool zero = true) {
    std::string bytes = text;
    if (zero) {
      bytes.push_back('\0');
    }
    // Any level from 0 up means compressed, a negative one means plain; receive() applies the same
    // rule to what comes in.
    if (compression >= 0) {
      std::string z;
      deflateMessage(bytes, compression, &z);
      bytes = z;
    }
    sendRaw(bytes);
  }
  void sendRaw(const std::string& bytes) {
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&server),
             sizeof(server));
  }

  // One datagram as text (inflated when compression is on); follows the sender's port like a
  // client of the simulator does. False after `timeout_ms` without one.
  bool receive(std::string* text, int timeout_ms = 3000) {
    // A timeout and a poll error both count as nothing received. With a timeout of 0 the call does
    // not block, which the tests with several clients use to empty one socket while they wait on
    // another.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) {
      return false;
    }
    // Larger than the biggest UDP payload over IPv4, so no datagram is cut short.
    char buf[65536];
    socklen_t len = sizeof(last_from);
    const ssize_t n =
        ::recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&last_from), &len);
    if (n < 0) {
      return false;
    }
    // The bytes are kept as they arrived, before inflating and before the cut at the first zero,
    // so a test can look at the zlib header or count the terminator.
    raw.assign(buf, static_cast<std::size_t>(n));
    std::string data = raw;
    // A datagram that does not inflate still returns true, with a marker as its text. Returning
    // false would make it look like silence and end the callers' loops.
    if (compression >= 0 && !inflateMessage(raw, &data)) {
      data = "<undecodable>";
    }
    *text = data.substr(0, data.find('\0'));
    if (last_from.sin_addr.s_addr == server.sin_addr.s_addr) {
      server.sin_port = last_from.sin_port;
    }
    return true;
  }

  // Reads until something other than the match's own traffic arrives (views, thinks, hear
  // and clang lines, opponent notices); thinks are answered with "(done)".
  bool reply(std::string* text, int timeout_ms = 3000) {
    // The timeout holds for each datagram, not for the whole call, so steady views and thinks can
    // make the wait longer than timeout_ms. Thinks are answered here because a server waiting for
    // "(done)" would otherwise be held up while the test looks for its reply.
    while (receive(text, timeout_ms)) {
      if (*text == "(think)") {
        ++thinks;
        send("(done)");
        continue;
      }
      if (text->rfind("(see_global", 0) == 0) {
        last_view = *text;
        continue;
      }
      // The pattern allows one number only. "(change_player_type 3)", the notice about an
      // opponent, is skipped, while "(change_player_type 2 5)", the notice about the coach's own
      // player, has two numbers and is returned as a reply.
      if (text->rfind("(hear", 0) == 0 || text->rfind("(clang", 0) == 0 ||
          std::regex_match(*text, std::regex("\\(change_player_type [0-9]+\\)"))) {
        continue;
      }
      return true;
    }
    return false;
  }

  // Sends the command once and collects up to n replies. If one is missing, the list comes back
  // short after the timeout and the caller's comparison fails. A reply beyond n is left in the
  // socket and turns up as the first reply to the next command.
  std::vector<std::string> replies(const std::string& command, std::size_t n, bool zero = true) {
    send(command, zero);
    std::vector<std::string> out;
    std::string text;
    while (out.size() < n && reply(&text)) {
      out.push_back(text);
    }
    return out;
  }

  // Registers and reads the start-up burst up to the last player type.
  std::vector<std::string> registerAs(const std::string& init, int types = 18) {
    // The burst is the init reply, the server parameters, the player parameters and one line for
    // each type: 3 + 18 = 21. It is read with receive(), so nothing is skipped and the order can
    // be checked. A refused init gives one line and then a timeout.
    send(init);
    std::vector<std::string> burst;
    std::string text;
    while (static_cast<int>(burst.size()) < 3 + types && receive(&text)) {
      burst.push_back(text);
    }
    return burst;
  }

  int fd = -1;
  // The current target. receive() changes its port, and tests set it back to the init port by hand
  // when they want to write there.
  sockaddr_in server{};
  sockaddr_in last_from{};
  std::string raw;
  std::string last_view;
  // Serves both directions, as the level for sending and as the switch for inflating. It does not
  // follow the server by itself: a test changes it once it has read the reply to its compression
  // command.
  int compression = -1;
  int thinks = 0;
};

// The socket lives for this one call, so the server sees a client it does not know. Silence gives
// "<nothing>", which differs from any reply the tests expect and shows up plainly in a failed
// comparison.
std::string initReplyFrom(int port, const std::string& init, const char* address = "127.0.0.1") {
  FakeCoach probe(port, address);
  probe.send(init);
  std::string text;
  return probe.receive(&text, 2000) ? text : "<nothing>";
}

TEST(PracticeServerTest, StartUpAndCommandRepliesAreThoseOfTheRealServer) {
  // The long kick-off wait keeps the clock at 0 for the whole test, so replies that carry the
  // cycle, such as "(ok check_ball 0 in_field)", can be compared word for word.
  ServerRun run({"--kick-off-wait", "100000", "--opponent-subs", ""});
  ASSERT_TRUE(run.started);
  ASSERT_GT(run.port, 0);

  // Refused registrations, each from a fresh socket.
  const std::vector<std::pair<std::string, std::string>> probes = {
      {"(init NOBODY (version 14))", "(error no_such_team)"},
      {"(init DRAVIN_base (version 4))", "(error illegal_client_version)"},
      {"(init DRAVIN_base (version 14)", "(error illegal_client_version)"},
      {"(init)", "(error illegal_command_form)"},
      {"(bye)", "(error illegal_command_form)"}};
  // These run before the real registration, which also shows that a refused init does not use up
  // the coach's place.
  for (const auto& p : probes) {
    EXPECT_EQ(initReplyFrom(run.port, p.first), p.second) << p.first;
  }

  FakeCoach coach(run.port);
  const std::vector<std::string> burst = coach.registerAs("(init DRAVIN_base (version 14))");
  ASSERT_EQ(burst.size(), 21u);
  EXPECT_EQ(burst[0], "(init l ok)");
  EXPECT_NE(ntohs(coach.server.sin_port), run.port);  // a port of its own for this coach
  // rfind(prefix, 0) == 0 tests for a beginning: the search may match at position 0 only. The rest
  // of these long lines is not compared.
  EXPECT_EQ(burst[1].rfind("(server_param (audio_cut_dist 50)(auto_mode 1)", 0), 0u);
  EXPECT_EQ(burst[2].rfind("(player_param (allow_mult_default_type 0)", 0), 0u);
  EXPECT_EQ(burst[3].rfind("(player_type (id 0)(player_speed_max 1.05)", 0), 0u);
  EXPECT_EQ(burst[20].rfind("(player_type (id 17)", 0), 0u);
  EXPECT_EQ(initReplyFrom(run.port, "(init DRAVIN_base (version 14))"),
            "(error already_have_coach)");

  // The end of a team_graphic command from behind the coordinates on, closing brackets included;
  // the cases put "(team_graphic (x y" in front. The header announces 8 by 8 pixels, 2 colours and
  // 1 character per pixel, and the two colour lines and eight rows of eight characters match it.
  const std::string tile =
      " \"8 8 2 1\" \"a c #FF0000\" \"b c None\" \"aaaaaaaa\" \"abbbbbba\" \"abaaaaba\" "
      "\"ababbaba\" \"ababbaba\" \"abaaaaba\" \"abbbbbba\" \"aaaaaaaa\"))";
  // The replies are in the order they must arrive, and their number is also how many the loop
  // waits for.
  struct Case {
    std::string command;
    std::vector<std::string> replies;
  };
  // The cases share one connection and build on each other, so their order matters. Player 2 takes
  // type 5 first, and that is why player 4 is then refused the same type. The types run from 0 to
  // 17, so 18 and -1 are both out of range. A column of -1 is printed as an unsigned 32-bit
  // number, 4294967295.
  const std::vector<Case> cases = {
      {"(eye on)", {"(ok eye on)"}},
      {"(team_names)", {"(ok team_names (team l DRAVIN_base) (team r RIVAL))\n"}},
      {"(check_ball)", {"(ok check_ball 0 in_field)"}},
      {"(change_player_type 2 5)", {"(change_player_type 2 5)", "(ok change_player_type 2 5)"}},
      {"(change_player_type 4 5)", {"(warning max_of_that_type_on_field)"}},
      {"(change_player_type 5 18)", {"(error out_of_range_player_type)"}},
      {"(change_player_type 6 -1)", {"(error out_of_range_player_type)"}},
      {"(change_player_type 12 3)", {"(warning no_such_player)"}},
      {"(change_player_type 2)", {"(error illegal_command_form)"}},
      {"(change_player_type 1 goalie)", {"(error goalie_already_exists)"}},
      {"(change_player_types (6 8)(7 9))", {"(error unknown_command)"}},
      {"(team_graphic (0 0" + tile, {"(ok team_graphic 0 0)"}},
      {"(team_graphic (40 9" + tile, {"(warning invalid_tile_location)", "(ok team_graphic 40 9)"}},
      {"(team_graphic (2 0 \"8 8 1 1\" \"a c #00FF00\" \"aaaaaaaa\" \"aaa\"))",
       {"(error invalid_xpm_data)"}},
      {"(team_graphic 5 5)", {"(error illegal_command_form)"}},
      {"(say (freeform \"hello players\"))", {"(ok say)"}},
      {"(say hello)", {"(error could_not_parse_say)"}},
      {"(say (freeform \"unterminated)", {"(error could_not_parse_say)"}},
      {"(foo bar)", {"(error unknown_command)"}},
      {"look", {"(error illegal_command_form)"}},
      {"(eye sideways)", {"(error illegal_command_form)"}},
      {"(compression 10)", {"(error illegal_command_form)"}},
      // Read as the simulator reads them: the name alone, numbers as scanf reads them.
      {"(team_names)(check_ball)", {"(ok team_names (team l DRAVIN_base) (team r RIVAL))\n"}},
      {"( check_ball", {"(ok check_ball 0 in_field)"}},
      {"(change_player_type 3 6 9)", {"(change_player_type 3 6)", "(ok change_player_type 3 6)"}},
      {"(change_player_type 7 8.5)", {"(change_player_type 7 8)", "(ok change_player_type 7 8)"}},
      {"(init DRAVIN_base (version 14))", {"(error unknown_command)"}},
      {"(team_graphic (-1 0" + tile,
       {"(warning invalid_tile_location)", "(ok team_graphic 4294967295 0)"}},
      {"(say (freeform \"not this!\"))", {"(error could_not_parse_say)"}},
      {"(compression -3)", {"(ok compression -3)"}},  // off, as it was
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coach.replies(c.command, c.replies.size()), c.replies) << c.command;
  }
  // The warning comes first, and the command is carried out all the same.
  EXPECT_EQ(coach.replies("(check_ball)", 2, false),
            (std::vector<std::string>{"(warning message_not_null_terminated)",
                                      "(ok check_ball 0 in_field)"}));
  // Only the last byte counts: a zero inside is the command's end, and no warning.
  EXPECT_EQ(coach.replies(std::string("(check_ball)") + '\0' + "(look)", 1),
            std::vector<std::string>{"(ok check_ball 0 in_field)"});
  // Now the last byte is an x, so the warning comes, yet the command still ends at the zero inside
  // and the x is not read as part of it.
  EXPECT_EQ(coach.replies(std::string("(check_ball)") + '\0' + "x", 2, false),
            (std::vector<std::string>{"(warning message_not_null_terminated)",
                                      "(ok check_ball 0 in_field)"}));
  // A registered coach that writes to the init port is sent back to its own port.
  coach.server.sin_port = htons(static_cast<uint16_t>(run.port));
  EXPECT_EQ(coach.replies("(check_ball)", 1),
            std::vector<std::string>{"(error only_init_allowed_on_init_port)"});
  EXPECT_NE(ntohs(coach.server.sin_port), run.port);  // the reply came from its own port
  const std::vector<std::string> looked = coach.replies("(look)", 1);
  ASSERT_EQ(looked.size(), 1u);
  EXPECT_EQ(looked[0].rfind("(ok look 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
                            "((p \"DRAVIN_base\" 1 goalie) ",
                            0),
            0u);
  // The eye is on: views of the standing clock, each followed by a think.
  std::string text;
  // Thinks answered inside reply() were counted too, so there may already be three and the loop
  // may not run at all. last_view is then the one reply() stored, which is why both places fill
  // it.
  while (coach.thinks < 3 && coach.receive(&text)) {
    if (text.rfind("(see_global", 0) == 0) {
      coach.last_view = text;
    } else if (text == "(think)") {
      ++coach.thinks;
      coach.send("(done)");
    }
  }
  EXPECT_EQ(coach.last_view.rfind("(see_global 0 ((g r) 52.5 0)", 0), 0u);
  EXPECT_GT(coach.thinks, 0);

  coach.send("(bye)");
  // The only coach has left, so the program ends by itself with code 0. The scorecard is read
  // after that.
  EXPECT_EQ(run.child.wait(5000), 0);
  const std::string card = run.scorecard();
  EXPECT_NE(card.find("\"bye\": true"), std::string::npos) << card;
  // Three cases were answered "(ok team_graphic ...)": 0 0, 40 9 and -1 0. The last two count
  // although a warning came with them.
  EXPECT_NE(card.find("\"tiles_acknowledged\": 3"), std::string::npos) << card;
  EXPECT_NE(card.find("{\"command\": \"(change_player_type 4 5)\", "
                      "\"reply\": \"(warning max_of_that_type_on_field)\"}"),
            std::string::npos)
      << card;
  EXPECT_NE(run.output().find("bye: received"), std::string::npos);
}

TEST(PracticeServerTest, ResentInitAfterGoodbyeAndASecondCoach) {
  ServerRun run({"--coaches", "2", "--kick-off-wait", "100000", "--opponent-subs", ""});
  ASSERT_GT(run.port, 0);
  FakeCoach left(run.port);
  FakeCoach right(run.port);
  EXPECT_EQ(left.registerAs("(init DRAVIN_base (version 14))")[0], "(init l ok)");
  // The right side's init has a second word behind the team name and a version with a fraction,
  // and both are accepted.
  EXPECT_EQ(right.registerAs("(init RIVAL Coach_base (version 13.5))")[0], "(init r ok)");
  // Each hears the other's type changes without the type.
  EXPECT_EQ(left.replies("(change_player_type 3 7)", 2),
            (std::vector<std::string>{"(change_player_type 3 7)", "(ok change_player_type 3 7)"}));
  std::string notice;
  // The condition does all the work: it throws away datagrams until the notice comes. receive() is
  // used because reply() would skip this very line. After a timeout the variable still holds the
  // last other datagram, and the comparison below shows it.
  while (right.receive(&notice) && notice.rfind("(change_player_type", 0) != 0) {
  }
  EXPECT_EQ(notice, "(change_player_type 3)");
  // The first goodbye ends the session. The two datagrams after it, "(eye on)" and the second
  // "(bye)", get no answer and are what the scorecard counts as after_bye 2.
  left.send("(bye)");
  left.send("(eye on)");
  left.send("(bye)");
  std::string text;
  // Silence is the expected result, so the wait is kept short.
  EXPECT_FALSE(left.reply(&text, 300)) << text;  // gone: no answer any more
  // The server is still running, because the right coach has not left, but the left coach's place
  // is not given out again. The error differs from the one for a place that is still taken.
  EXPECT_EQ(initReplyFrom(run.port, "(init DRAVIN_base (version 14))"),
            "(error connection_failed)");
  right.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
  EXPECT_NE(run.scorecard().find("\"byes\": 2, \"after_bye\": 2"), std::string::npos)
      << run.scorecard();
}

TEST(PracticeServerTest, OldProtocolGetsPositionalParametersAndTheOldView) {
  ServerRun run({"--kick-off-wait", "100000", "--opponent-subs", ""});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  const std::vector<std::string> burst = coach.registerAs("(init DRAVIN_base (version 7))");
  ASSERT_EQ(burst.size(), 21u);
  // Protocol 7 gets bare values in a fixed order instead of the "(name value)" pairs sent to
  // version 14, so a shifted or missing value changes the meaning of those behind it.
  EXPECT_EQ(burst[1].rfind("(server_param 14.02 5 0.3 0.4 0.1 60 1.05 1 8000 45 1 ", 0), 0u);
  EXPECT_EQ(burst[2],
            "(player_param 18 3 1 0 0 0 -0.1 0.1 25 0 0 -100 -0.1 0.1 1 0 50 -0.004 -0.004)");
  EXPECT_EQ(burst[3], "(player_type 0 1.05 45 0.4 5 0.006 0.3 0.7 0.1 50 1 0.6)");
  EXPECT_EQ(coach.replies("(eye on)", 1), std::vector<std::string>{"(ok eye on)"});
  // No clang lines for protocol 7, and a view of protocol 7.
  std::string text;
  // Reads up to the first view and checks each datagram before it. The view that ends the loop
  // stays in text for the check below.
  while (coach.receive(&text) && text.rfind("(see_global", 0) != 0) {
    EXPECT_EQ(text.rfind("(clang", 0), std::string::npos);
  }
  EXPECT_EQ(text.rfind("(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
                       "((p \"DRAVIN_base\" 1 goalie)",
                       0),
            0u);
  // Protocol 7 is not warned about a missing zero byte, and may still use the init port.
  EXPECT_EQ(coach.replies("(check_ball)", 1, false),
            std::vector<std::string>{"(ok check_ball 0 in_field)"});
  // The same step as in the version 14 test, where it brings "(error
  // only_init_allowed_on_init_port)".
  coach.server.sin_port = htons(static_cast<uint16_t>(run.port));
  EXPECT_EQ(coach.replies("(check_ball)", 1),
            std::vector<std::string>{"(ok check_ball 0 in_field)"});
  coach.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
}

// Coaches of the protocols before 7 hear of no type change, and their say messages are free
// text that is never counted (the simulator's replies to a coach of protocol 6).
TEST(PracticeServerTest, ProtocolSixHearsNoTypeChangeAndSaysUncounted) {
  ServerRun run({"--kick-off-wait", "100000", "--opponent-subs", "before_kick_off:3=4", "--param",
                 "say_coach_cnt_max=1"});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  ASSERT_EQ(coach.registerAs("(init DRAVIN_base (version 6))")[0], "(init l ok)");
  // One reply is expected to the type change: a coach of version 14 would first get
  // "(change_player_type 2 5)" and then the ok. The limit for say messages is set to 1 above, so
  // the second "(say ...)" being accepted shows that they are not counted.
  for (const auto& [command, answer] : std::vector<std::pair<std::string, std::string>>{
           {"(change_player_type 2 5)", "(ok change_player_type 2 5)"},
           {"(say hello players)", "(ok say)"},
           {"(say hello again)", "(ok say)"},
           {"(say)", "(error illegal_command_form)"}}) {
    EXPECT_EQ(coach.replies(command, 1), std::vector<std::string>{answer}) << command;
  }
  coach.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
}

TEST(PracticeServerTest, CompressionSwitchesBothDirectionsAfterItsReply) {
  ServerRun run({"--kick-off-wait", "100000", "--opponent-subs", ""});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  coach.registerAs("(init DRAVIN_base (version 14))");
  // The reply comes plain; everything after it is one zlib stream per datagram.
  EXPECT_EQ(coach.replies("(compression 3)", 1), std::vector<std::string>{"(ok compression 3)"});
  // Set only after the reply has been read. Any earlier, receive() would try to inflate the plain
  // "(ok compression 3)" and report it as undecodable.
  coach.compression = 3;
  EXPECT_EQ(coach.replies("(check_ball)", 1),
            std::vector<std::string>{"(ok check_ball 0 in_field)"});
  // The two bytes are the header zlib writes for levels 2 to 5 with its usual window, so they fit
  // the agreed level 3.
  EXPECT_EQ(coach.raw.substr(0, 2), "\x78\x5e");
  // A plain command is no longer understood and gets no answer.
  coach.compression = -1;
  // The switch is turned off for this one send and back on before anything is read, as the server
  // still sends compressed. If the server did answer "(team_names)", that answer would come first
  // in the next call and fail it.
  coach.send("(team_names)");
  coach.compression = 3;
  EXPECT_EQ(coach.replies("(compression -1)", 1), std::vector<std::string>{"(ok compression -1)"});
  EXPECT_EQ(coach.raw.substr(0, 2), "\x78\x5e");  // still compressed
  coach.compression = -1;
  EXPECT_EQ(coach.replies("(check_ball)", 1),
            std::vector<std::string>{"(ok check_ball 0 in_field)"});
  // The reply has 26 characters; the length of 27 takes in the literal's closing zero, so this
  // checks that the terminator is sent too.
  EXPECT_EQ(coach.raw, std::string("(ok check_ball 0 in_field)", 27));
  coach.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
  EXPECT_NE(run.scorecard().find("\"compression\": [3, -1]"), std::string::npos) << run.scorecard();
  EXPECT_NE(run.scorecard().find("\"undecodable\": 1"), std::string::npos) << run.scorecard();
}

// A short match: views with the clock standing before kick-off, then running; the server's
// own coach changes its types; the fake coach announces one right and one wrong type.
TEST(PracticeServerTest, ShortMatchIsJudgedOnTheScorecard) {
  // With --half-time 2 the match ends at cycle 40. The server's coach gives its player 4 type 11
  // and its player 3 type 12, and the announcement further down is judged against these two pairs.
  ServerRun run({"--half-time", "2", "--kick-off-wait", "12", "--half-time-wait", "3",
                 "--opponent-subs", "before_kick_off:4=11,3=12", "--param",
                 "allow_mult_default_type=1"});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  coach.registerAs("(init DRAVIN_base (version 14))");
  coach.send("(eye on)");
  // One entry for each view, not for each cycle: while the clock stands, "0" is added again and
  // again.
  std::vector<std::string> cycles;
  std::vector<std::string> referee;
  std::string text;
  bool announced = false;
  // While the clock stands at 0 the simulator sleeps 50 ms before each think.
  std::chrono::steady_clock::time_point view_at;
  double least_gap_at_zero_ms = 1e9;
  std::string last;
  // The copy is made after the body, so inside the body last is the datagram before text. The
  // check at the kick-off relies on that.
  for (; coach.receive(&text); last = text) {
    if (text.rfind("(see_global", 0) == 0) {
      // "(see_global " is 12 characters long, so the number starts at index 12 and ends before the
      // next blank: "(see_global 40 ((g r)" gives "40".
      cycles.push_back(text.substr(12, text.find(' ', 12) - 12));
      view_at = std::chrono::steady_clock::now();
    } else if (text == "(think)") {
      // Sent in each think until the first referee call, and before the "(done)", so that
      // whichever step calls the kick-off has a reply just ahead of it.
      if (!cycles.empty() && cycles.back() == "0" && referee.empty()) {
        coach.send("(check_ball)");
      }
      if (!cycles.empty() && cycles.back() == "0") {
        // Keeps the shortest time from a view at cycle 0 to the think that follows it; the large
        // starting value loses to the first one measured.
        least_gap_at_zero_ms = std::min(
            least_gap_at_zero_ms,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - view_at)
                .count());
      }
      // The kick-off wait is 12 steps, so with 15 views the match is already running. The message
      // names all eleven opponents: type 11 for player 4 is right, type 9 for player 3 is wrong.
      if (!announced && cycles.size() > 14) {
        coach.send(
            "(say (freeform \"(player_types (1 0)(2 0)(3 9)(4 11)(5 0)(6 0)(7 0)(8 0)"
            "(9 0)(10 0)(11 0))\"))");
        announced = true;
      }
      // Comes last because it ends the coach's turn; the commands above have to be out before it.
      coach.send("(done)");
    } else if (text.rfind("(hear", 0) == 0 && text.find(" referee ") != std::string::npos) {
      if (referee.empty()) {
        // The kick-off is called at the end of a step: after the replies to what the coach
        // sent in the think before it, as the simulator does.
        EXPECT_EQ(last, "(ok check_ball 0 in_field)") << text;
      }
      referee.push_back(text);
      if (text.find("time_up") != std::string::npos) {
        coach.send("(bye)");
        break;
      }
    }
  }
  ASSERT_GT(cycles.size(), 40u);
  EXPECT_EQ(cycles.front(), "0");
  EXPECT_EQ(cycles[11], "0");  // the clock stands before kick-off
  // Five milliseconds below the 50 of the pause, to allow for scheduling, since the time is taken
  // when the datagrams are read here and not when they are sent.
  EXPECT_GE(least_gap_at_zero_ms, 45.0);
  EXPECT_EQ(referee.front(), "(hear 0 referee kick_off_l)");
  EXPECT_EQ(referee.back(), "(hear 40 referee time_up)");
  EXPECT_EQ(run.child.wait(5000), 0);
  bool ok = false;
  const lumo_test::JsonValue card = lumo_test::JsonValue::parse(run.scorecard(), &ok);
  ASSERT_TRUE(ok) << run.scorecard();
  EXPECT_EQ(card["cycles"].integer(), 40);
  const lumo_test::JsonValue& me = card["coaches"][0];
  EXPECT_EQ(me["team"].str(), "DRAVIN_base");
  EXPECT_EQ(me["side"].str(), "l");
  const lumo_test::JsonValue& types = me["opponent_types"];
  // Only the two players whose type was changed are counted, though eleven were announced: one
  // right and one wrong make the two announced.
  EXPECT_EQ(types["changed"].integer(), 2);
  EXPECT_EQ(types["announced"].integer(), 2);
  EXPECT_EQ(types["right"].integer(), 1);
  EXPECT_EQ(types["wrong"].integer(), 1);
  // The changes are listed in the order given to --opponent-subs, so player 4 is first and player
  // 3 second.
  EXPECT_EQ(types["changes"][0]["unum"].integer(), 4);
  EXPECT_TRUE(types["changes"][0]["right"].boolean());
  EXPECT_EQ(types["changes"][1]["announced_type"].integer(), 9);
  EXPECT_EQ(me["missed_thinks"].integer(), 0);
  EXPECT_GT(me["think_to_done"]["count"].integer(), 40);
  EXPECT_GT(me["think_to_done"]["median_us"].number(), 0.0);
  EXPECT_GT(card["echo"]["count"].integer(), 40);
  EXPECT_TRUE(me["bye"].boolean());
}

TEST(PracticeServerTest, RealTimeStepsRunWithoutThinkOrDone) {
  ServerRun run({"--mode", "realtime", "--step-ms", "20", "--half-time", "1", "--kick-off-wait",
                 "2", "--half-time-wait", "2", "--opponent-subs", ""});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  const std::vector<std::string> burst = coach.registerAs("(init DRAVIN_base (version 14))");
  ASSERT_EQ(burst.size(), 21u);
  EXPECT_NE(burst[1].find("(synch_mode 0)"), std::string::npos);
  coach.send("(eye on)");
  std::string text;
  int views = 0;
  bool think = false;
  while (coach.receive(&text)) {
    // Stays true once a think has been seen, so a single one anywhere in the match fails the test.
    think = think || text == "(think)";
    views += text.rfind("(see_global", 0) == 0;
    if (text == "(hear 20 referee time_up)") {
      break;
    }
  }
  EXPECT_FALSE(think);
  EXPECT_GE(views, 20);
  // If the call never comes, the loop ends by timeout and text holds the last datagram, which this
  // comparison then shows.
  EXPECT_EQ(text, "(hear 20 referee time_up)");
  coach.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
}

TEST(PracticeServerTest, CoachWaitsForItsTeamsPlayers) {
  ServerRun run({"--players-join-ms", "400", "--kick-off-wait", "100000"});
  ASSERT_GT(run.port, 0);
  EXPECT_EQ(initReplyFrom(run.port, "(init DRAVIN_base (version 14))"), "(error no_such_team)");
  // Longer than the 400 ms after which the team's players are there. The first probe has to arrive
  // before that time is over, so nothing slow may be put ahead of it.
  usleep(500 * 1000);
  EXPECT_EQ(initReplyFrom(run.port, "(init DRAVIN_base (version 14))"), "(init l ok)");
}

TEST(PracticeServerTest, MisbehavesOnRequest) {
  // The short kick-off wait gets the clock moving, so that cycle 4, where the silence begins, is
  // reached. The unwanted datagrams start at cycle 0.
  ServerRun run({"--kick-off-wait", "3", "--opponent-subs", "", "--fault-from", "0",
                 "--fault-foreign-address", "1", "--fault-foreign-port", "1",
                 "--fault-foreign-text", "(hear %ld referee time_over)", "--fault-bomb-at", "0",
                 "--fault-silence-at", "4", "--fault-silence-ms", "300"});
  ASSERT_GT(run.port, 0);
  FakeCoach coach(run.port);
  coach.registerAs("(init DRAVIN_base (version 14))");
  coach.send("(eye on)");
  bool foreign_address = false;
  bool foreign_port = false;
  bool bomb = false;
  int views_after_silence_start = 0;
  std::string text;
  // Noted straight after the registration, while the server's own port is still the last one seen.
  // Later datagrams are compared with it.
  std::string dedicated = std::to_string(ntohs(coach.server.sin_port));
  while (coach.receive(&text, 1000)) {
    const std::string from = inet_ntoa(coach.last_from.sin_addr);
    // The foreign datagrams come plain, whatever was agreed with the server.
    if (from == "127.0.0.2") {
      foreign_address = true;
      // Looks at raw and not at text: once compression is on, receive() fails to inflate these
      // plain lines and text is only the marker.
      EXPECT_EQ(coach.raw.rfind("(hear ", 0), 0u) << coach.raw;
      continue;
    }
    if (std::to_string(ntohs(coach.last_from.sin_port)) != dedicated) {
      foreign_port = true;
      EXPECT_EQ(coach.raw.rfind("(hear ", 0), 0u) << coach.raw;
      // The datagram came from the server's address, so receive() has already moved the target to
      // the foreign port. Without this line the next "(done)" would go there.
      coach.server.sin_port = htons(static_cast<uint16_t>(std::stoi(dedicated)));
      continue;
    }
    if (text == "(ok eye on)") {
      coach.compression = -1;
      coach.send("(compression 1)");
    } else if (text == "(ok compression 1)") {
      coach.compression = 1;
    } else if (text == "<undecodable>") {
      // The same bytes are inflated twice: the default limit refuses them, while a limit of 64 MiB
      // (64 << 20 bytes) lets them through. That shows a well-formed stream that is too large, not
      // a damaged one.
      std::string inflated;
      EXPECT_FALSE(inflateMessage(coach.raw, &inflated));
      EXPECT_TRUE(inflateMessage(coach.raw, &inflated, 64u << 20));
      bomb = inflated.size() > MAX_INFLATED_SIZE;
    } else if (text == "(think)") {
      coach.send("(done)");
    } else if (text.rfind("(see_global 4 ", 0) == 0) {
      ++views_after_silence_start;
    }
  }
  EXPECT_TRUE(foreign_address);
  EXPECT_TRUE(foreign_port);
  EXPECT_TRUE(bomb);
  EXPECT_LE(views_after_silence_start, 1);  // silent from cycle 4 on
  EXPECT_EQ(run.child.wait(5000), 0);
  EXPECT_NE(run.scorecard().find("\"silenced\": true"), std::string::npos) << run.scorecard();
}

// A player client's side of the player port: registration and its refusals, the senses of
// each step, body commands in the practice server's physics, notices and the coach's view of
// the player; the step waits for the player's (done).
TEST(PracticeServerTest, PlayerClientsPlayThroughThePlayerPort) {
  // The left team is played by clients and the right one by the server. Both ports are chosen by
  // the program. The connect wait is made short because the left team never fills up.
  ServerRun run({"--player-port", "0", "--player-teams", "1", "--kick-off-wait", "3", "--param",
                 "connect_wait=6", "--opponent-subs", "", "--say-every", "0"});
  ASSERT_GT(run.player_port, 0);
  // No player of the team has registered yet, so its coach is turned away; the same init is
  // accepted further down, after two players have come.
  EXPECT_EQ(initReplyFrom(run.port, "(init TEAMP (version 14))"), "(error no_such_team)");

  FakeCoach goalie(run.player_port);
  const std::vector<std::string> burst = goalie.registerAs("(init TEAMP (version 14) (goalie))");
  ASSERT_EQ(burst.size(), 21u);
  EXPECT_EQ(burst[0], "(init l 1 before_kick_off)");
  EXPECT_NE(ntohs(goalie.server.sin_port), run.player_port);  // a port of its own
  EXPECT_EQ(burst[1].rfind("(server_param (audio_cut_dist 50)", 0), 0u);
  EXPECT_NE(burst[1].find("(fullstate_l 1)(fullstate_r 1)"), std::string::npos);
  EXPECT_NE(burst[1].find("(port " + std::to_string(run.player_port) + ")"), std::string::npos);
  EXPECT_EQ(burst[20].rfind("(player_type (id 17)", 0), 0u);
  // These need the goalie registered first: the team then has its goalie, so a second one is
  // refused, and OTHER finds no side left.
  const std::vector<std::pair<std::string, std::string>> probes = {
      {"(init  (version 14))", "(error illegal_teamname)"},
      {"(init TEAMP_IS_FAR_TOO_LONG (version 14))",
       "(error illegal_teamname_or_too_long_teamname)"},
      {"(init TEAMP (version 9))", "(error no_more_player_or_goalie_or_illegal_client_version)"},
      {"(init TEAMP (version 14) (goalie))",
       "(error no_more_player_or_goalie_or_illegal_client_version)"},
      {"(init OTHER (version 14))", "(error no_more_team)"},  // the right team is the server's
      {"(reconnect TEAMP 1)", "(error unknown_command)"}};
  for (const auto& p : probes) {
    EXPECT_EQ(initReplyFrom(run.player_port, p.first), p.second) << p.first;
  }
  FakeCoach field(run.player_port);
  EXPECT_EQ(field.registerAs("(init TEAMP (version 14))")[0], "(init l 2 before_kick_off)");
  field.server.sin_port = htons(static_cast<uint16_t>(run.player_port));
  field.send("(init TEAMP (version 14))");
  std::string again;
  EXPECT_TRUE(field.receive(&again));
  EXPECT_EQ(again, "(error only_init_allowed_on_init_port)");
  EXPECT_NE(ntohs(field.server.sin_port), run.player_port);

  FakeCoach coach(run.port);
  EXPECT_EQ(coach.registerAs("(init TEAMP (version 14))")[0], "(init l ok)");
  EXPECT_EQ(coach.replies("(change_player_type 2 5)", 2),
            (std::vector<std::string>{"(change_player_type 2 5)", "(ok change_player_type 2 5)"}));
  coach.send("(eye on)");

  // The field player's step: its notice, then sense_body, fullstate, think.
  std::string text;
  std::vector<std::string> seen;
  // The think ends the loop and is not stored, so seen holds just what came before it.
  while (field.receive(&text) && text != "(think)") {
    seen.push_back(text);
  }
  ASSERT_EQ(text, "(think)");
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "(change_player_type 2 5)");
  // Counted from the end because other lines may come in between: the body sense is next to last
  // and the full state is last.
  EXPECT_EQ(seen[seen.size() - 2].rfind("(sense_body 0 (view_mode high normal) (stamina 8000 ", 0),
            0u);
  const std::string& full = seen.back();
  EXPECT_EQ(full.rfind("(fullstate 0 (pmode before_kick_off) (vmode high normal) (count 0 0 0 0 0 "
                       "0 0 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) "
                       "((b) 0 0 0 0) ((p l 1 g 0) -3 -37 0 0 0 0 (stamina 8000 ",
                       0),
            0u)
      << full;
  EXPECT_NE(full.find("((p l 2 5) -6 -37 0 0 0 0 (stamina 8000 "), std::string::npos) << full;
  EXPECT_NE(full.find("((p r 11 0) "), std::string::npos) << full;  // the server's own team

  // Commands: several in one datagram, a say the coach hears, one the server cannot read.
  field.send("(move -10 5)(turn_neck 30)");
  field.send("(say hi)");
  field.send("(foo)");
  std::string reply;
  // The first datagram back is the answer to "(foo)", so the move, the neck turn and the say
  // before it were accepted without a reply.
  EXPECT_TRUE(field.receive(&reply));
  EXPECT_EQ(reply, "(error illegal_command_form)");
  // The step waits for the player's done.
  EXPECT_FALSE(field.receive(&text, 300)) << text;
  field.send("(done)");
  // The coach hears the say and then sees the player where it moved, its neck turned.
  bool heard = false;
  std::string view;
  while (coach.receive(&text, 1000)) {
    // Remembered, because the view is only of use after the say was heard: from then on the
    // player's commands are known to have reached the server.
    heard = heard || text == "(hear 0 (p \"TEAMP\" 2) \"hi\")";
    if (text == "(think)") {
      coach.send("(done)");
    } else if (heard && text.rfind("(see_global 0 ", 0) == 0) {
      view = text;
      break;
    }
  }
  EXPECT_TRUE(heard);
  EXPECT_NE(view.find("((p \"TEAMP\" 2) -10 5 0 0 0 30)"), std::string::npos) << view;
  EXPECT_NE(view.find("((p \"TEAMP\" 1 goalie) -3 -37 "), std::string::npos) << view;
  EXPECT_EQ(view.find("((p \"TEAMP\" 3)"), std::string::npos) << view;  // not connected

  // Kick-off after the connect wait (the team is incomplete): the call reaches the players.
  bool kick_off = false;
  bool done_goalie = false;
  // Waits on the field player only and empties the other two sockets without blocking, so that all
  // three answer their thinks and none holds up the step. The count of 200 ends the loop if the
  // kick-off never comes.
  for (int i = 0; i < 200 && !kick_off; ++i) {
    if (!field.receive(&text, 2000)) {
      break;
    }
    // Decided before the inner loops run, because they read into the same text.
    kick_off = text == "(hear 0 referee kick_off_l)";
    if (text == "(think)") {
      field.send("(done)");
    }
    while (goalie.receive(&text, 0)) {
      if (text == "(think)") {
        goalie.send("(done)");
        done_goalie = true;
      }
    }
    while (coach.receive(&text, 0)) {
      if (text == "(think)") {
        coach.send("(done)");
      }
    }
  }
  EXPECT_TRUE(kick_off);
  EXPECT_TRUE(done_goalie);
  // A goodbye takes the player off the field.
  field.send("(bye)");
  coach.send("(bye)");
  // The goalie has sent no goodbye, and the program ends all the same.
  EXPECT_EQ(run.child.wait(5000), 0);
  EXPECT_NE(lumo_test::readWholeFile(run.dir.file("err.txt")).find("said goodbye"),
            std::string::npos);
}

// Two teams of player clients are expected; only one comes. Its opponents' side stays empty
// until the kick-off, then the server's own team plays it.
TEST(PracticeServerTest, AMissingTeamOfPlayerClientsIsPlayedByTheServersOwn) {
  // --player-teams is not given here, so the server expects clients for both sides. With a connect
  // wait of 3 the missing ones hold up the kick-off for a short time only.
  ServerRun run({"--player-port", "0", "--kick-off-wait", "2", "--param", "connect_wait=3",
                 "--opponent-subs", "", "--say-every", "0", "--half-time", "1"});
  ASSERT_GT(run.player_port, 0);
  FakeCoach player(run.player_port);
  EXPECT_EQ(player.registerAs("(init TEAMP (version 14))")[0], "(init l 1 before_kick_off)");
  EXPECT_EQ(initReplyFrom(run.port, "(init RIVAL (version 14))"), "(error no_such_team)");
  FakeCoach coach(run.port);
  EXPECT_EQ(coach.registerAs("(init TEAMP (version 14))")[0], "(init l ok)");
  // One player, no goalie: the others never came, and the one may become the goalie, once.
  for (const auto& [command, answer] : std::vector<std::pair<std::string, std::string>>{
           {"(change_player_type 2 5)", "(warning no_such_player)"},
           {"(change_player_type 2 goalie)", "(warning no_such_player)"},
           {"(change_player_type 1 goalie)", "(ok change_player_type 1 goalie)"},
           {"(change_player_type 1 goalie)", "(error goalie_already_exists)"}}) {
    EXPECT_EQ(coach.replies(command, 1), std::vector<std::string>{answer}) << command;
  }
  coach.send("(eye on)");
  std::string text;
  std::vector<std::string> views;
  bool kicked_off = false;
  while (coach.receive(&text)) {
    if (text.rfind("(see_global", 0) == 0) {
      // The view is stored before the check, so the loop ends with the first view after the
      // kick-off as the last element.
      views.push_back(text);
      if (kicked_off) {
        break;
      }
    } else if (text == "(think)") {
      coach.send("(done)");
    } else if (text == "(hear 0 referee kick_off_l)") {
      kicked_off = true;
    }
    // The player's thinks are answered here without blocking. The coach's datagram has been dealt
    // with by now, so text may be overwritten.
    while (player.receive(&text, 0)) {
      if (text == "(think)") {
        player.send("(done)");
      }
    }
  }
  ASSERT_TRUE(kicked_off);
  ASSERT_GE(views.size(), 2u);
  EXPECT_EQ(views.front().find("\"RIVAL\""), std::string::npos) << views.front();
  EXPECT_NE(views.back().find("((p \"RIVAL\" 11) "), std::string::npos) << views.back();
  EXPECT_NE(views.back().find("((p \"TEAMP\" 1 goalie) "), std::string::npos) << views.back();
  // Only the side that stayed empty is filled by the server. The player's own team is left with
  // its one member.
  EXPECT_EQ(views.back().find("((p \"TEAMP\" 2) "), std::string::npos) << views.back();
  coach.send("(bye)");
  EXPECT_EQ(run.child.wait(5000), 0);
}

}  // namespace
}  // namespace practice
