// End-to-end fault runs: the built korvel_coach coaches short matches of the built
// practice_server while the server misbehaves on purpose (silence, lost, duplicated, cut and
// garbled datagrams, datagrams from foreign senders, skipped cycles, a decompression bomb).
// The coach must keep running to the end of the match (or, for silence, end with the
// server-down line), report each problem on one clear line, never send a malformed command
// and still decide once per step.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/json_value.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo_test::ChildProcess;
using lumo_test::JsonValue;
using lumo_test::ScratchDir;

// The cycle from which the silent server sends nothing.
constexpr long SILENCE_AT = 30;

struct FaultCase {
  const char* name;
  std::vector<std::string> server_args;
  std::vector<std::string> coach_args;
  const char* fault;         // the scorecard's count of the fault, which must be above 0
  const char* report;        // a line the coach writes once per such fault ("" for none)
  bool report_once = false;  // the report comes once for all faults of the kind
  bool silence = false;      // the run ends with the server-down line instead of the game end
};

// Prints the case name in test names and failure traces.
std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::string::size_type p = text.find(what); p != std::string::npos;
       p = text.find(what, p + what.size())) {
    ++n;
  }
  return n;
}

// The first byte that a terminal could act on (anything but printable ASCII, tab and line
// end), or -1.
long firstUnprintable(const std::string& text) {
  const auto it = std::find_if(text.begin(), text.end(), [](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\n' && c != '\t') || c > 0x7e;
  });
  return it == text.end() ? -1 : it - text.begin();
}

class FaultRunTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  // Plays the match; fills the scorecard and the coach's output.
  void play(const FaultCase& c) {
    std::vector<std::string> server = {std::string(LUMO_BINARY_DIR) + "/practice_server",
                                       "--port",
                                       "0",
                                       "--scorecard",
                                       M_dir.file("card.json"),
                                       "--seed",
                                       "3",
                                       "--half-time",
                                       "3",
                                       "--kick-off-wait",
                                       "20",
                                       "--half-time-wait",
                                       "5",
                                       "--game-over-wait",
                                       "5",
                                       "--think-timeout-ms",
                                       "200"};
    server.insert(server.end(), c.server_args.begin(), c.server_args.end());
    ASSERT_TRUE(M_server.start(server, M_dir.file("server_out.txt"), M_dir.file("server_err.txt")));
    ASSERT_TRUE(tool_common::waitForText(M_dir.file("server_err.txt"), " mode)", 10000));
    std::smatch m;
    const std::string err = lumo_test::readWholeFile(M_dir.file("server_err.txt"));
    ASSERT_TRUE(std::regex_search(err, m, std::regex("listening on [0-9.]+:([0-9]+)"))) << err;

    std::vector<std::string> coach = {std::string(LUMO_BINARY_DIR) + "/korvel_coach",
                                      "--host",
                                      "127.0.0.1",
                                      "--port",
                                      m[1],
                                      "--log_dir",
                                      M_dir.path(),
                                      "--debug_server_logging"};
    coach.insert(coach.end(), c.coach_args.begin(), c.coach_args.end());
    ASSERT_TRUE(M_coach.start(coach, M_dir.file("coach_out.txt"), M_dir.file("coach_err.txt"),
                              M_dir.path()));
    M_coach_status = M_coach.wait(60000);
    M_server_outlived_coach = M_server.running();
    M_server.wait(60000);

    bool ok = false;
    M_card = JsonValue::parse(lumo_test::readWholeFile(M_dir.file("card.json")), &ok);
    ASSERT_TRUE(ok) << report();
    M_out = lumo_test::readWholeFile(M_dir.file("coach_out.txt"));
    M_err = lumo_test::readWholeFile(M_dir.file("coach_err.txt"));
  }

  // How many decisions the coach took at each cycle of running play, from the debug-client
  // file: each decision adds its "Cycle=N" message to that cycle's record.
  std::map<long, int> decisions() const {
    std::map<long, int> count;
    const std::string dcl = lumo_test::readWholeFile(M_dir.file("DRAVIN_base-coach.dcl"));
    const std::regex cycle("Cycle=([0-9]+)/");
    for (auto it = std::sregex_iterator(dcl.begin(), dcl.end(), cycle);
         it != std::sregex_iterator(); ++it) {
      ++count[std::stol((*it)[1])];
    }
    return count;
  }

  std::string report() const {
    return "--- server\n" + lumo_test::readWholeFile(M_dir.file("server_out.txt")) +
           lumo_test::readWholeFile(M_dir.file("server_err.txt")) + "--- coach out (tail)\n" +
           tail(M_out) + "--- coach err (tail)\n" + tail(M_err);
  }

  static std::string tail(const std::string& s) {
    return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
  }

  ScratchDir M_dir;
  ChildProcess M_server;
  ChildProcess M_coach;
  int M_coach_status = -1;
  bool M_server_outlived_coach = false;
  JsonValue M_card;
  std::string M_out;
  std::string M_err;
};

TEST_P(FaultRunTest, CoachKeepsCoachingThroughTheFault) {
  const FaultCase& c = GetParam();
  play(c);
  if (HasFatalFailure()) {
    return;
  }
  const JsonValue& me = M_card["coaches"][0];
  const JsonValue& faults = M_card["faults"];
  const int injected = faults[c.fault].isNull() ? 0 : faults[c.fault].integer();
  ASSERT_TRUE(faults[c.fault].boolean() || injected > 0) << "fault not exercised\n" << report();

  // The run ends as it should, once.
  EXPECT_EQ(M_coach_status, 0) << report();
  EXPECT_EQ(countOf(M_out, "DRAVIN_base coach: finished.\n"), 1) << report();
  if (c.silence) {
    // The coach tells the silence by its own clock, while the server is still up.
    EXPECT_TRUE(M_server_outlived_coach) << report();
    EXPECT_EQ(countOf(M_out, " seconds. server down??\n"), 1) << report();
    EXPECT_EQ(me["byes"].integer(), 0) << report();
  } else {
    EXPECT_TRUE(me["bye"].boolean()) << report();
    EXPECT_EQ(me["byes"].integer(), 1) << report();
    EXPECT_EQ(me["after_bye"].integer(), 0) << report();
    EXPECT_EQ(countOf(M_out, "server down"), 0) << report();
  }

  // Never a malformed command, never one sent elsewhere.
  for (const JsonValue& r : me["refused"].items()) {
    const std::string reply = r["reply"].str();
    EXPECT_EQ(reply.find("illegal_command_form"), std::string::npos) << r["command"].str();
    EXPECT_EQ(reply.find("unknown_command"), std::string::npos) << r["command"].str();
    EXPECT_EQ(reply.find("could_not_parse_say"), std::string::npos) << r["command"].str();
  }
  EXPECT_EQ(me["undecodable"].integer(), 0) << report();
  EXPECT_EQ(me["misdirected"].integer(), 0) << report();

  // Each problem on one clear line: nothing raw reaches the terminal, and the fault's own
  // report comes once per fault (or once in all).
  EXPECT_EQ(firstUnprintable(M_err), -1) << tail(M_err);
  EXPECT_EQ(firstUnprintable(M_out), -1) << tail(M_out);
  if (*c.report != '\0' && c.report_once) {
    EXPECT_EQ(countOf(M_err, c.report), 1) << tail(M_err);
  } else if (*c.report != '\0') {
    // Faults of the last steps may reach a coach that has already said goodbye.
    EXPECT_GE(countOf(M_err, c.report), 1) << tail(M_err);
    EXPECT_LE(countOf(M_err, c.report), injected) << tail(M_err);
  }

  // Once per step: no cycle of the match decided twice, and every cycle decided but those the
  // faults took away (the last cycle stops the clock and is not recorded; before kick-off the
  // clock stands at cycle 0 and every stopped step is a step of its own).
  const std::map<long, int> decided = decisions();
  for (const auto& d : decided) {
    if (d.first > 0) {
      EXPECT_EQ(d.second, 1) << "cycle " << d.first;
    }
  }
  const long cycles = M_card["cycles"].integer();
  const long last = c.silence ? SILENCE_AT - 1 : cycles - 1;
  long missing = 0;
  for (long t = 1; t <= last; ++t) {
    missing += decided.count(t) == 0;
  }
  EXPECT_LE(missing, c.silence ? 0 : injected) << report();

  // One line for the test log: what was done to the coach and what it made of it.
  std::cout << "fault run " << c.name << ": ";
  if (c.silence) {
    std::cout << "silent from cycle " << SILENCE_AT << ", ";
  }
  std::cout << injected << " injected, " << (*c.report ? countOf(M_err, c.report) : 0)
            << " reported, " << countOf(M_err, "\n") << " error lines, "
            << me["refused"].items().size() << " commands refused, " << decided.size()
            << " cycles decided, " << missing << " of cycles 1.." << last << " not decided"
            << std::endl;
}

const FaultCase FAULT_CASES[] = {
    {"LostAndDuplicatedDatagrams",
     {"--fault-drop", "0.05", "--fault-duplicate", "0.1"},
     {},
     "dropped",
     ""},
    {"CutDatagrams",
     {"--fault-truncate", "0.1"},
     {},
     "truncated",
     "without its terminating zero byte. dropped."},
    {"GarbageDatagrams", {"--fault-garbage", "0.2"}, {}, "garbage", ""},
    {"ForeignAddress",
     {"--fault-foreign-address", "0.2"},
     {},
     "foreign_address",
     "BasicSocket: dropped a datagram from 127.0.0.2:",
     true},
    {"ForeignPortOfTheServerHost",
     {"--fault-foreign-port", "0.2"},
     {},
     "foreign_port",
     "BasicSocket: dropped a datagram from 127.0.0.1:",
     true},
    {"SkippedCycles", {"--fault-skip", "0.1"}, {}, "skipped_cycles", ""},
    {"DecompressionBombAfterCompressionIsOn",
     {"--fault-bomb-at", "20"},
     {"--compression", "3"},
     "bombs",
     "inflates beyond 65536 bytes. dropped."},
    {"Silence",
     {"--fault-silence-at", std::to_string(SILENCE_AT), "--fault-silence-ms", "4000"},
     {"--server_wait_seconds", "1"},
     "silenced",
     "",
     false,
     true},
    // Datagrams from strangers must not keep a silent server's coach waiting.
    {"SilenceWhileStrangersKeepTalking",
     {"--fault-silence-at", std::to_string(SILENCE_AT), "--fault-silence-ms", "4000",
      "--fault-foreign-address", "0.2", "--fault-foreign-port", "0.2"},
     {"--server_wait_seconds", "1"},
     "silenced",
     "BasicSocket: dropped a datagram from 127.0.0.",
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultRunTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
