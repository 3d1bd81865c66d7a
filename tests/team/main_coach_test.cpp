// The korvel_coach program as a process: options, help, versions, signals, the end of a game
// and the offline replay of a real game.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/loopback_udp.h"
#include "tests/support/offline_replay.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace {

using lumo_test::OfflineReplay;
using lumo_test::ProgramResult;
using lumo_test::ProgramRun;
using lumo_test::ReplayResult;
using lumo_test::ScratchDir;
using lumo_test::TypeRequest;

// The path is fixed at compile time through LUMO_BINARY_DIR, so the tests run the program from
// that directory whatever the current directory is.
const std::string PROGRAM = std::string(LUMO_BINARY_DIR) + "/korvel_coach";
const char* const TRANSCRIPT = "game14_left_v14.ocl";

// Counts matches that do not overlap, because each search resumes after the whole previous match:
// "aa" occurs twice in "aaaa". The text looked for must not be empty, since the position advances
// by its length.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, pos + what.size())) {
    ++n;
  }
  return n;
}

// A failed start is reported with EXPECT because ASSERT cannot be used in a function that returns
// a value; wait() is therefore called in either case.
ProgramResult runToEnd(const std::vector<std::string>& args, const std::string& dir) {
  ProgramRun child(PROGRAM, args, dir);
  EXPECT_TRUE(child.started());
  return child.wait();
}

// Replays an offline client log holding lines, as team name T, in a fresh log directory.
ReplayResult replay(const std::vector<std::string>& lines,
                    const std::vector<std::string>& options) {
  return OfflineReplay(lines, "T").runProgram(options);
}

TEST(MainCoachTest, HelpPrintsBothGroupsAndStopsWithoutNetwork) {
  lumo_test::LoopbackPeer server;
  ASSERT_TRUE(server.ok());
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  // The port of a live listener is passed on purpose, so that any datagram the program sent would
  // arrive where the last check can see it.
  const ProgramResult r =
      runToEnd({"--help", "--host", "127.0.0.1", "--port", std::to_string(server.port())}, dir);

  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(count(r.out, "lumo client framework 4.1.0"), 2u) << r.out;
  EXPECT_NE(r.out.find("\n System options:\n  --help"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--coach-config <Value>"), std::string::npos);
  EXPECT_NE(r.out.find("\n Coach options:\n  --team_name [ -t ] <Value> (=\"DRAVIN_base\")"),
            std::string::npos)
      << r.out;
  // A missing heading would give npos, the largest value, and could satisfy this comparison by
  // itself; the finds above rule that out for both headings.
  EXPECT_LT(r.out.find("System options:"), r.out.find("Coach options:"));
  EXPECT_EQ(r.out.find("korvel_coach: the online coach"), std::string::npos);  // no start banner
  // This comes after runToEnd has waited for the program, so it covers the whole run and not just
  // its start.
  EXPECT_FALSE(server.hasPending());
}

TEST(MainCoachTest, UnsupportedVersionsAreRefused) {
  // The values lie on both sides of the accepted range: 14.99 still runs although 15 is refused,
  // so the upper limit is not a comparison of whole numbers with 14.
  const struct {
    std::string version;
    int exit_status;
  } cases[] = {{"15", 1}, {"0.5", 1}, {"14.99", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const ReplayResult r = replay({"(init l ok)"}, {"--version", c.version});
    EXPECT_EQ(r.exit_status, c.exit_status);
    // Two booleans are compared, so the message must be there when the status is 1 and must be
    // absent when it is 0.
    EXPECT_EQ(r.err.find("Unsupported client version: " + c.version + "\n") != std::string::npos,
              c.exit_status == 1)
        << r.err;
  }
}

TEST(MainCoachTest, UnknownOptionsAreWarnedAbout) {
  const ReplayResult r = replay({"(init l ok)"}, {"--foo", "bar", "-x"});
  EXPECT_EQ(r.exit_status, 0);
  // The value bar is listed along with its unknown option, and each word is followed by a space,
  // including the last one before the newline.
  EXPECT_NE(r.err.find("coach: ***WARNING*** detected unsupported options: --foo bar -x \n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("T coach: finished.\n"), std::string::npos);
}

TEST(MainCoachTest, ConfigurationFileAndCommandLineCombine) {
  // The file names the team and a port; the command line, when it names a port, wins.
  lumo_test::FakeServer file_port;
  lumo_test::FakeServer command_line_port;
  ASSERT_TRUE(file_port.ok() && command_line_port.ok());
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  std::ofstream conf(dir + "/coach.conf");
  // The lines mix "name: value" and "name = value" and start with a comment, so all three forms
  // have to be read for the expected team, host and port to come out.
  conf << "# a comment\nteam_name: FROM_FILE\nport = " << file_port.port()
       << "\nhost: 127.0.0.1\nversion: 13\n";
  // Closing flushes the text to disk before the program is started and reads it.
  conf.close();

  const struct { bool port_on_command_line; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port_on_command_line);
    // The version is on the command line in both cases, which is why 14 is expected below although
    // the file says 13.
    std::vector<std::string> args = {"--coach-config", dir + "/coach.conf", "-v", "14"};
    if (c.port_on_command_line) {
      args.insert(args.end(), {"--port", std::to_string(command_line_port.port())});
    }
    ProgramRun child(PROGRAM, args, dir);
    lumo_test::FakeServer& expected = c.port_on_command_line ? command_line_port : file_port;
    // Waiting for the init message before sending the signal makes sure the program is already up
    // and talking to the chosen server.
    std::optional<std::string> init = expected.acceptClient();
    ASSERT_TRUE(init);
    // The datagram carries a terminating zero byte. It is appended as a character because a string
    // built from a literal would stop at that byte.
    EXPECT_EQ(*init, std::string("(init FROM_FILE (version 14))") + '\0');
    child.signal(SIGTERM);
    const ProgramResult r = child.wait();
    EXPECT_EQ(r.exit_status, 1);
    std::optional<lumo_test::Datagram> bye = expected.listener().receive();  // no reply: same port
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->bytes, std::string("(bye)") + '\0');
    // The init and bye messages have been taken out by now, so an empty queue on both servers
    // shows that nothing was sent twice or to the other port.
    EXPECT_FALSE(file_port.listener().hasPending());
    EXPECT_FALSE(command_line_port.listener().hasPending());
  }
}

// The program started against a fake server, registered and past its "(eye on)".
class RegisteredProgramTest : public testing::Test {
 protected:
  // The order follows the handshake: the init message is received, then answered, and then "(eye
  // on)" is consumed. Taking it out here means that the next message a test receives is one sent
  // after registration. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    child = std::make_unique<ProgramRun>(
        PROGRAM,
        std::vector<std::string>{"--host", "127.0.0.1", "--port", std::to_string(server.port())},
        scratch.path());
    ASSERT_TRUE(server.acceptClient());
    ASSERT_TRUE(server.sendText("(init l ok)"));
    std::optional<std::string> eye = server.receive();
    ASSERT_TRUE(eye);
    EXPECT_EQ(*eye, std::string("(eye on)") + '\0');
  }

  // Members are destroyed in reverse order, so the child goes first, while its server and its
  // working directory still exist.
  lumo_test::FakeServer server;
  const ScratchDir scratch;
  std::unique_ptr<ProgramRun> child;
};

TEST_F(RegisteredProgramTest, SignalDuringTheLoopSaysGoodbyeOnceAndExitsOne) {
  child->signal(SIGTERM);
  const ProgramResult r = child->wait();
  EXPECT_EQ(r.exit_status, 1);
  // The whole error output is compared, so any additional warning during start or shutdown fails
  // the test.
  EXPECT_EQ(r.err, "Killed. Exiting...\n");
  EXPECT_NE(r.out.find("DRAVIN_base coach: finished.\n"), std::string::npos) << r.out;
  std::optional<std::string> bye = server.receive();
  ASSERT_TRUE(bye);
  EXPECT_EQ(*bye, std::string("(bye)") + '\0');
  // The first goodbye was received above; a second one would still be pending here, as the program
  // has already ended.
  EXPECT_FALSE(server.dedicated().hasPending());
}

TEST_F(RegisteredProgramTest, GameOverSaysGoodbyeOnceAndExitsZero) {
  ASSERT_TRUE(server.sendText("(hear 0 referee time_over)"));

  const ProgramResult r = child->wait();
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find("DRAVIN_base coach: finished.\n"), std::string::npos) << r.out;
  std::optional<std::string> bye = server.receive();
  ASSERT_TRUE(bye);
  EXPECT_EQ(*bye, std::string("(bye)") + '\0');
  EXPECT_FALSE(server.dedicated().hasPending());
}

TEST(MainCoachTest, ReplayOfTheRealGameRunsToTheEndWithTheFirstSubstitution) {
  // No team name is given here, so the program's output carries DRAVIN_base, unlike the replays
  // that pass T.
  const ReplayResult r =
      OfflineReplay::ofDataFile(TRANSCRIPT)
          .runProgram({"--debug", "--debug_team", "--debug_system", "--debug_server_logging"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find("DRAVIN_base coach: finished.\n"), std::string::npos);

  // Every change request of the first substitution, in order: the goalie first, then 11 to 2.
  // Types the recorded coach had already taken (0, 5, 7 and 9) are refused here.
  std::map<int, int> type_of;
  const std::set<int> taken = {0, 5, 7, 9};
  for (const TypeRequest& request : r.typeRequests()) {
    // A later request for the same player overwrites the earlier one, and refused requests are
    // stored too. That is why the expected map can hold 0 for player 1 and 9 for player 8, both of
    // which are in the taken set.
    type_of[request.unum] = request.type;
    if (request.refused) {
      // The check goes one way: a refusal must concern a taken type, but a request for a taken
      // type is not required to be refused.
      EXPECT_EQ(taken.count(request.type), 1u) << "refused type " << request.type;
    }
  }

  // The types the rule gives one after the other over the game's 18 types (pt_max 1), less the
  // goalie's 0, worked out by hand as in korvel_coach_test.cpp.
  const std::map<int, int> expected = {{1, 0},  {11, 4}, {10, 3}, {9, 11}, {8, 9}, {7, 13},
                                       {6, 12}, {5, 16}, {4, 15}, {3, 10}, {2, 17}};
  // Map equality also fails on a player who is missing or unexpected, so exactly the players 1 to
  // 11 must have been asked for.
  EXPECT_EQ(type_of, expected);

  // The debug log holds the cycle separators and the agent's trace; the debug-client file one
  // entry per running cycle, in order.
  const std::string& log = r.debug_log;
  EXPECT_NE(log.find(" -1 M CYCLE 1-0  ----"), std::string::npos);
  EXPECT_NE(log.find("0 -1 M CYCLE 0-1 -------------------- stopped time was updated by "
                     "see_global\n"),
            std::string::npos);
  EXPECT_NE(log.find(" 1 M coach_agent: Got think message: decide action\n"), std::string::npos);
  const std::string& dcl = r.debug_client;
  EXPECT_NE(dcl.find("%% step 1\n%% debug [((debug (format-version 3)) (time 1) (s l c) "
                     "(message \"Cycle=1/\"))]\n"),
            std::string::npos)
      << dcl.substr(0, 300);
  const std::vector<std::string> entries = lumo_test::splitLines(dcl);
  // An entry is a step line followed by a debug line. An even count is what makes reading
  // entries[i + 1] in the loop valid.
  ASSERT_EQ(entries.size() % 2, 0u);
  // Starting below zero lets a first step of 0 pass the strict comparison.
  long last_step = -1;
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    // The number begins right after the prefix, so "%% step 12" gives 12.
    const long step = std::stol(entries[i].substr(std::string("%% step ").size()));
    // Steps may skip cycles but may not repeat or go back.
    EXPECT_GT(step, last_step);
    last_step = step;
    // The step number must return in both places of the debug line: step 7 needs (time 7) and
    // "Cycle=7/".
    EXPECT_EQ(entries[i + 1], "%% debug [((debug (format-version 3)) (time " +
                                  std::to_string(step) +
                                  ") (s l c) (message \"Cycle=" + std::to_string(step) + "/\"))]");
  }
  // This also catches an empty file, for which the loop does not run and last_step stays -1.
  EXPECT_EQ(last_step, 599);  // the game ends with time_up at 600
}

TEST(MainCoachTest, ReplayWithoutFreeformAnnouncesNothing) {
  // Both runs use the same recorded game and differ in the one option, so a difference in
  // announcements comes from that option.
  const OfflineReplay game = OfflineReplay::ofDataFile(TRANSCRIPT, "T");
  const ReplayResult with = game.runProgram();
  const ReplayResult without = game.runProgram({"--use_freeform", "off"});
  EXPECT_EQ(with.exit_status, 0);
  EXPECT_EQ(without.exit_status, 0);
  const std::vector<std::string> told = with.announcements();
  // The default run must announce something, or the zero count for the other run would prove
  // nothing; it also makes front() valid.
  ASSERT_FALSE(told.empty());
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(told.front().rfind("(player_types ", 0), 0u) << told.front();
  EXPECT_EQ(count(without.out, " sent freeform "), 0u);
}

}  // namespace
