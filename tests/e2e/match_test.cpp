// End-to-end: the built korvel_coach coaches short matches of the built practice_server, and
// the server's scorecard says how it did.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/json_value.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo_test::ChildProcess;
using lumo_test::JsonValue;
using lumo_test::ScratchDir;

class Match {
 public:
  // Starts the server on a free port; the match waits for the coach.
  bool startServer(std::vector<std::string> args) {
    args.insert(args.begin(), {std::string(LUMO_BINARY_DIR) + "/practice_server", "--port", "0",
                               "--scorecard", dir.file("card.json")});
    if (!server.start(args, dir.file("server_out.txt"), dir.file("server_err.txt")) ||
        !tool_common::waitForText(dir.file("server_err.txt"), " mode)", 10000)) {
      return false;
    }
    std::smatch m;
    const std::string err = serverErr();
    if (!std::regex_search(err, m, std::regex("listening on [0-9.]+:([0-9]+)"))) {
      return false;
    }
    port = m[1];
    return true;
  }

  bool startCoach(std::vector<std::string> args) {
    args.insert(args.begin(), {std::string(LUMO_BINARY_DIR) + "/korvel_coach", "--host",
                               "127.0.0.1", "--port", port, "--log_dir", dir.path()});
    return coach.start(args, dir.file("coach_out.txt"), dir.file("coach_err.txt"), dir.path());
  }

  // Waits for both programs; returns the coach's exit status.
  int finish(int timeout_ms) {
    const int status = coach.wait(timeout_ms);
    server_status = server.wait(timeout_ms);
    bool ok = false;
    card = JsonValue::parse(lumo_test::readWholeFile(dir.file("card.json")), &ok);
    card_ok = ok;
    return status;
  }

  JsonValue me() const { return card["coaches"][0]; }
  std::string coachOut() const { return lumo_test::readWholeFile(dir.file("coach_out.txt")); }
  std::string coachErr() const { return lumo_test::readWholeFile(dir.file("coach_err.txt")); }
  std::string serverOut() const { return lumo_test::readWholeFile(dir.file("server_out.txt")); }
  std::string serverErr() const { return lumo_test::readWholeFile(dir.file("server_err.txt")); }
  std::string report() const {
    return "--- server scorecard\n" + serverOut() + "--- server errors\n" + serverErr() +
           "--- coach output (tail)\n" + tail(coachOut()) + "--- coach errors (tail)\n" +
           tail(coachErr());
  }

  ScratchDir dir;
  ChildProcess server;
  ChildProcess coach;
  std::string port;
  JsonValue card;
  bool card_ok = false;
  int server_status = -1;

 private:
  static std::string tail(const std::string& s) {
    return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
  }
};

// The first substitution: field players 2 to 11 got ten distinct non-default types, the
// fastest there are, faster ones to higher numbers; none of the requests was refused.
void expectFirstSubstitution(const JsonValue& me) {
  const JsonValue& first = me["first_substitution"];
  ASSERT_TRUE(first["kicked_off"].boolean());
  std::set<int> types;
  for (int u = 2; u <= 11; ++u) {
    const int t = first["types"][static_cast<std::size_t>(u - 1)].integer();
    EXPECT_NE(t, 0) << "player " << u;
    types.insert(t);
  }
  EXPECT_EQ(types.size(), 10u);
  EXPECT_EQ(first["types"][0].integer(), 0);
  EXPECT_TRUE(first["fastest_types"].boolean());
  EXPECT_EQ(first["refused"].size(), 0u);
}

// The end: a goodbye, no wrong type announced.
void expectCleanEnd(const Match& m) {
  const JsonValue& me = m.me();
  EXPECT_TRUE(me["bye"].boolean());
  EXPECT_EQ(me["byes"].integer(), 1);
  EXPECT_EQ(me["after_bye"].integer(), 0);
  EXPECT_EQ(me["opponent_types"]["wrong"].integer(), 0);
  EXPECT_EQ(me["freeform"]["unchanged_wrong"].integer(), 0);
  EXPECT_NE(m.coachOut().find("DRAVIN_base coach: finished."), std::string::npos);
}

TEST(EndToEndTest, SynchronousMatchAtProtocol14) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "30", "--kick-off-wait", "30", "--seed", "3"}));
  ASSERT_TRUE(m.startCoach({"--use_team_graphic", "on"}));
  EXPECT_EQ(m.finish(60000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  const JsonValue& me = m.me();
  EXPECT_TRUE(me["registered"].boolean());
  EXPECT_EQ(me["version"].number(), 14.0);
  EXPECT_EQ(m.card["cycles"].integer(), 600) << m.report();
  expectFirstSubstitution(me);
  // Protocol 14: the goalie is set to the default type explicitly.
  bool goalie = false;
  for (const JsonValue& r : me["first_substitution"]["requests"].items()) {
    goalie = goalie || (r[0].integer() == 1 && r[1].integer() == 0);
  }
  EXPECT_TRUE(goalie);
  EXPECT_EQ(me["logo"]["tiles_acknowledged"].integer(), 64) << m.report();
  EXPECT_EQ(me["logo"]["tiles_refused"].integer(), 0);
  EXPECT_EQ(me["missed_thinks"].integer(), 0);
  // Every think is answered but the one after the goodbye at the end.
  EXPECT_GE(me["dones"].integer(), me["thinks"].integer() - 1);
  EXPECT_GT(me["opponent_types"]["announced"].integer(), 0) << m.report();
  EXPECT_EQ(me["refused"].size(), 0u) << m.report();
  expectCleanEnd(m);
}

TEST(EndToEndTest, RealTimeWithSlowDownFactor2) {
  Match m;
  ASSERT_TRUE(m.startServer({"--mode", "realtime", "--slow-down-factor", "2", "--half-time", "2",
                             "--kick-off-wait", "15", "--half-time-wait", "3", "--goal-wait", "3",
                             "--foul-wait", "3"}));
  ASSERT_TRUE(m.startCoach({}));
  EXPECT_EQ(m.finish(60000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  EXPECT_EQ(m.card["mode"].str(), "realtime");
  expectFirstSubstitution(m.me());
  EXPECT_EQ(m.me()["thinks"].integer(), 0);
  EXPECT_EQ(m.me()["refused"].size(), 0u) << m.report();
  expectCleanEnd(m);
}

TEST(EndToEndTest, Protocol7GetsPositionalParameters) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "10", "--kick-off-wait", "15"}));
  ASSERT_TRUE(m.startCoach({"--version", "7"}));
  EXPECT_EQ(m.finish(60000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  EXPECT_EQ(m.me()["version"].number(), 7.0);
  // The coach's table of the player types shows values read from the positional messages:
  // type 11 reaches 0.921 in 7 dashes and recovers 44.8 a cycle.
  EXPECT_NE(m.coachErr().find(" 11 0.921   7  44.8"), std::string::npos) << m.report();
  EXPECT_TRUE(m.me()["first_substitution"]["kicked_off"].boolean());
  EXPECT_EQ(m.me()["refused"].size(), 0u) << m.report();
  expectCleanEnd(m);
}

TEST(EndToEndTest, Compression3) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "10", "--kick-off-wait", "15"}));
  ASSERT_TRUE(m.startCoach({"--compression", "3"}));
  EXPECT_EQ(m.finish(60000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  ASSERT_EQ(m.me()["compression"].size(), 1u) << m.report();
  EXPECT_EQ(m.me()["compression"][0].integer(), 3);
  EXPECT_EQ(m.me()["undecodable"].integer(), 0);
  EXPECT_EQ(m.me()["missed_thinks"].integer(), 0);
  expectFirstSubstitution(m.me());
  EXPECT_EQ(m.me()["refused"].size(), 0u) << m.report();
  expectCleanEnd(m);
}

TEST(EndToEndTest, ServerGoingSilentEndsTheCoach) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "30", "--kick-off-wait", "15", "--fault-silence-at",
                             "40", "--fault-silence-ms", "8000"}));
  ASSERT_TRUE(m.startCoach({"--server_wait_seconds", "1"}));
  EXPECT_EQ(m.coach.wait(20000), 0) << m.report();
  EXPECT_NE(m.coachOut().find(" seconds. server down??"), std::string::npos) << m.report();
  m.server.signal(SIGTERM);
  m.finish(10000);
  ASSERT_TRUE(m.card_ok) << m.report();
  EXPECT_TRUE(m.card["faults"]["silenced"].boolean());
  EXPECT_FALSE(m.me()["bye"].boolean());  // the server is gone for the coach: no goodbye
}

TEST(EndToEndTest, SigtermDuringTheMatchSaysGoodbyeOnce) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "300", "--kick-off-wait", "15"}));
  ASSERT_TRUE(m.startCoach({}));
  ASSERT_TRUE(tool_common::waitForText(m.dir.file("coach_out.txt"), "change player", 20000))
      << m.report();
  m.coach.signal(SIGTERM);
  EXPECT_EQ(m.finish(20000), 1) << m.report();
  EXPECT_NE(m.coachErr().find("Killed. Exiting..."), std::string::npos) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  EXPECT_TRUE(m.me()["bye"].boolean());
  EXPECT_EQ(m.me()["byes"].integer(), 1);
  EXPECT_EQ(m.me()["after_bye"].integer(), 0);
  EXPECT_LT(m.card["cycles"].integer(), 6000);
}

// The server's own coach changes four players before kick-off, two at a stoppage and one
// more at a later one. With less movement noise than the real server's (player_rand 0.01
// instead of 0.1) these types can be read from the motion, and with short free-form windows
// (every 30 cycles of play on) they can be told soon; each must be announced right. Seed 2
// gives a match with stoppages after cycles 100 and 250 (seed 1's, under the simulator's
// motion law, has none between its kick-off and half time).
TEST(EndToEndTest, OpponentSubstitutionsAreAnnouncedRight) {
  Match m;
  ASSERT_TRUE(m.startServer({"--half-time", "30", "--kick-off-wait", "15", "--seed", "2", "--param",
                             "player_rand=0.01", "--param", "allow_mult_default_type=1", "--param",
                             "freeform_wait_period=30", "--param", "freeform_send_period=10",
                             "--opponent-subs",
                             "before_kick_off:4=11,3=12,11=14,9=5;stoppage@100:7=16,2=10;"
                             "stoppage@250:6=3"}));
  ASSERT_TRUE(m.startCoach({}));
  EXPECT_EQ(m.finish(60000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  const JsonValue& types = m.me()["opponent_types"];
  EXPECT_EQ(types["changed"].integer(), 7) << m.report();
  EXPECT_EQ(types["right"].integer(), 7) << m.report();
  EXPECT_EQ(types["announced"].integer(), 7) << m.report();
  std::set<long> change_cycles;
  for (const JsonValue& c : types["changes"].items()) {
    change_cycles.insert(static_cast<long>(c["cycle"].number()));
  }
  EXPECT_EQ(change_cycles.size(), 3u) << m.report();  // before kick-off and two stoppages
  expectCleanEnd(m);
}

// Two players run themselves out from cycle 50; their say messages report the falling
// recovery (sent before each think, so that the coach hears them before it decides). The coach
// may replace tired players only in the last 2000 cycles of normal time, here from cycle 100
// (two halves of 105 seconds), and only while play is stopped.
TEST(EndToEndTest, TiredPlayersAreReplacedLateInTheGame) {
  Match m;
  ASSERT_TRUE(
      m.startServer({"--half-time", "105", "--kick-off-wait", "15", "--seed", "2", "--tire",
                     "l7,9@50", "--hear-before-think", "--say-every", "5", "--opponent-subs", ""}));
  ASSERT_TRUE(m.startCoach({}));
  EXPECT_EQ(m.finish(90000), 0) << m.report();
  ASSERT_TRUE(m.card_ok) << m.report();
  // Others may tire by themselves later; every replaced player was tired, none was replaced
  // before the last 2000 cycles, and the two runners were among them.
  const JsonValue& subs = m.me()["substitutions"];
  ASSERT_GE(subs.size(), 2u) << m.report();
  EXPECT_LE(subs.size(), 3u) << m.report();
  std::set<int> replaced;
  for (const JsonValue& s : subs.items()) {
    EXPECT_TRUE(s["tired"].boolean()) << m.report();
    EXPECT_GE(s["cycle"].integer(), 100) << m.report();
    EXPECT_LT(s["heard_recovery"].number(), 0.998) << m.report();
    replaced.insert(s["unum"].integer());
  }
  EXPECT_EQ(replaced.count(7), 1u) << m.report();
  EXPECT_EQ(replaced.count(9), 1u) << m.report();
  expectCleanEnd(m);
}

}  // namespace
