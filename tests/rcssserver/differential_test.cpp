// The practice server against the real simulator, command by command: a small scripted online
// coach (raw UDP, the test's own) coaches the left team of the simulator (with two practice
// teams) and of the practice server (with its own players) through the same table of
// commands, each sent at a moment both servers reach (before the kick-off, play on, half time,
// the end), with pt_max 1 and 2, protocols 8 and 14 and compression. Every reply and unasked
// notice is compared, and the own team's types in effect after the kick-off. Differences are
// listed side by side; the test prints "N of M replies alike" and fails on a difference the
// practice server's README does not name as an own choice.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_udp.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator.h"
#include "tools/common/process.h"
#include "tools/real_match/match_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const LEFT = "KORVEL";
const char* const RIGHT = "RIVAL";
constexpr int HALF_SECONDS = 10;  // 100 cycles a half
constexpr int HALF_CYCLES = HALF_SECONDS * 10;
constexpr int KICK_OFF_WAIT = 120;  // also the half-time break on the simulator
constexpr int GAME_OVER_WAIT = 20;
constexpr int SILENT_STEPS = 3;  // steps a case without a reply waits

// The moments, in the order a match reaches them.
enum Moment { BEFORE_KICK_OFF, PLAY_ON, HALF_TIME, END, NEVER };
const char* momentName(Moment m) {
  static const char* const NAMES[] = {"before_kick_off", "play_on", "half_time", "end", "-"};
  return NAMES[m];
}

struct Case {
  Moment moment;
  std::string bytes;  // sent as it is: a command and its zero byte, or anything else
};

struct Scenario {
  std::string name;
  int version = 14;
  int pt_max = 1;
  std::vector<Case> cases;
  std::vector<std::string> server_params = {};  // NAME=VALUE of server_param
};

// What one server answered.
struct Outcome {
  std::string failure;
  std::vector<std::vector<std::string>> replies;            // per case
  std::map<std::string, std::vector<std::string>> unasked;  // per moment, outside the cases
  std::string types_after_kick_off;
};

std::string z(const std::string& command) { return command + std::string(1, '\0'); }

std::string tile(int x, int y) {
  return "(team_graphic (" + std::to_string(x) + " " + std::to_string(y) +
         " \"8 8 2 1\" \"a c #FF0000\" \"b c None\" \"aaaaaaaa\" \"abbbbbba\" \"abaaaaba\" "
         "\"ababbaba\" \"ababbaba\" \"abaaaaba\" \"abbbbbba\" \"aaaaaaaa\"))";
}
std::string tileText(const std::string& where, const std::string& image) {
  return "(team_graphic (" + where + " " + image + "))";
}

std::vector<Case> table(bool compression) {
  const std::string small = "\"4 4 1 1\" \"a c #00FF00\" \"aaaa\" \"aaaa\" \"aaaa\" \"aaaa\"";
  const std::string short_row = "\"8 8 1 1\" \"a c #00FF00\" \"aaaaaaaa\" \"aaa\"";
  std::string two_chars = "\"8 8 1 2\" \"ab c #FF0000\"";
  for (int r = 0; r < 8; ++r) {
    two_chars += " \"abababababababab\"";
  }
  const std::string long_say = "(say (freeform \"" + std::string(129, 'a') + "\"))";
  std::vector<Case> t;
  const auto add = [&t](Moment m, const std::string& command) { t.push_back({m, z(command)}); };
  if (compression) {
    add(BEFORE_KICK_OFF, "(compression 10)");
    add(BEFORE_KICK_OFF, "(compression -3)");
    add(BEFORE_KICK_OFF, "(compression 6)");
  }
  // Substitutions before the kick-off.
  for (const char* c :
       {"(change_player_type 2 5)", "(change_player_type 3 5)", "(change_player_type 4 0)",
        "(change_player_type 6 0)", "(change_player_type 4 0)", "(change_player_type 5 18)",
        "(change_player_type 12 3)", "(change_player_type 12 18)", "(change_player_type 0 -1)",
        "(change_player_type 7 6 9)", "(change_player_type 8 7.5)", "(change_player_type 9 goalie)",
        "(change_player_type 9)", "(change_player_type x 3)", "(change_player_types (2 3))"}) {
    add(BEFORE_KICK_OFF, c);
  }
  // Command reading.
  for (const char* c : {"(team_names", "( team_names )", "(team_names)(check_ball)",
                        "(check_ball extra)", "(look)", "(eye maybe)", "(eye)", "(eye on)",
                        "(init KORVEL (version 14))", "(foo)", "foo", "()", "(done)"}) {
    add(BEFORE_KICK_OFF, c);
  }
  t.push_back({BEFORE_KICK_OFF, "(check_ball)"});                // no zero byte at all
  t.push_back({BEFORE_KICK_OFF, "(check_ball)" + z("x")});       // a zero inside, none at the end
  t.push_back({BEFORE_KICK_OFF, "(team_names)" + z("(look)")});  // ends in a zero
  // Say.
  add(BEFORE_KICK_OFF, "(say (freeform \"hello coach\"))");
  add(BEFORE_KICK_OFF, "(say (freeform \"hi!\"))");
  add(BEFORE_KICK_OFF, long_say);
  add(BEFORE_KICK_OFF, "(say hello)");
  add(BEFORE_KICK_OFF, "(say (freeform \"two\"))");
  add(BEFORE_KICK_OFF, "(say (freeform \"three\"))");
  add(BEFORE_KICK_OFF, "(say (freeform \"four\"))");
  add(BEFORE_KICK_OFF, "(say (meta (ver 8)))");
  // Team graphic.
  add(BEFORE_KICK_OFF, tile(0, 0));
  add(BEFORE_KICK_OFF, tile(40, 9));
  add(BEFORE_KICK_OFF, tileText("-1 0", tile(0, 0).substr(19, tile(0, 0).size() - 21)));
  add(BEFORE_KICK_OFF, tileText("3 0", small));
  add(BEFORE_KICK_OFF, tileText("4 0", short_row));
  add(BEFORE_KICK_OFF, tileText("5 0", two_chars));
  add(BEFORE_KICK_OFF, tileText("6 0", two_chars + " \"junk\""));
  add(BEFORE_KICK_OFF, "(team_graphic 0 0 \"8 8 1 1\")");

  // Play on.
  for (const char* c :
       {"(change_player_type 2 11)", "(change_player_type 12 40)", "(change_player_type 2 goalie)",
        "(say (freeform \"hello\"))", "(say (freeform \"hi!\"))", "(team_graphic junk)"}) {
    add(PLAY_ON, c);
  }
  add(PLAY_ON, tile(1, 1));

  // Half time: before_kick_off again, the clock past 0.
  add(HALF_TIME, tile(2, 2));
  for (const char* c :
       {"(change_player_type 2 11)", "(change_player_type 2 11)", "(change_player_type 7 6)",
        "(change_player_type 9 5)", "(change_player_type 1 12)", "(change_player_type 12 40)",
        "(change_player_type 12 13)", "(change_player_type 5 14)", "(change_player_type 6 15)",
        "(change_player_type 10 16)", "(change_player_type 11 17)", "(change_player_type 12 40)",
        "(say (freeform \"half time\"))"}) {
    add(HALF_TIME, c);
  }

  // The end.
  for (const char* c : {"(change_player_type 8 17)", "(change_player_type 12 40)",
                        "(say (freeform \"the end\"))", "(change_player_type 3 goalie)"}) {
    add(END, c);
  }
  add(END, tile(3, 3));
  if (compression) {
    add(END, "(compression -1)");
    add(END, "(look)");
  }
  return t;
}

// No change before the kick-off: the kick-off leaves the goalie at the default type without
// substituting him, and a change of him after it is acknowledged without counting.
std::vector<Case> untouchedTable() {
  std::vector<Case> t;
  const auto add = [&t](Moment m, const std::string& command) { t.push_back({m, z(command)}); };
  add(BEFORE_KICK_OFF, "(team_names)");
  for (const char* c :
       {"(change_player_type 1 12)", "(change_player_type 1 13)", "(change_player_type 1 12)",
        "(change_player_type 2 14)", "(change_player_type 3 15)", "(change_player_type 4 16)",
        "(change_player_type 5 17)", "(change_player_type 1 11)"}) {
    add(HALF_TIME, c);
  }
  return t;
}

// The protocols before 7: say is free text, no terminator warning.
std::vector<Case> oldProtocolTable() {
  std::vector<Case> t;
  const auto add = [&t](Moment m, const std::string& command) { t.push_back({m, z(command)}); };
  for (const char* c : {"(say hello coach)", "(say (freeform \"x\"))", "(say)", "(say !!)",
                        "(change_player_type 2 5)", "(team_names)"}) {
    add(BEFORE_KICK_OFF, c);
  }
  t.push_back({BEFORE_KICK_OFF, "(check_ball)"});  // no zero byte
  for (const char* c : {"(say hello)", "(change_player_type 2 6)"}) {
    add(PLAY_ON, c);
  }
  for (const char* c : {"(say half time)", "(change_player_type 3 11)"}) {
    add(HALF_TIME, c);
  }
  add(END, "(say the end)");
  return t;
}

// Replies whose content is the match's own (positions, cycles) are compared by their form.
std::string normalized(std::string m) {
  while (!m.empty() && m.back() == '\0') {
    m.pop_back();
  }
  if (m.rfind("(ok look ", 0) == 0) {
    return "(ok look ...)";
  }
  if (m.rfind("(ok check_ball ", 0) == 0) {
    return "(ok check_ball ...)";
  }
  return m;
}

// The scripted coach: registers, turns the eye on, and sends the table's commands, one a step,
// each once its moment has come; answers every (think) with (done).
void coach(int port, const Scenario& sc, Outcome* out) {
  lumo_test::LoopbackPeer peer;
  out->replies.assign(sc.cases.size(), {});
  const std::string init =
      z("(init " + std::string(LEFT) + " (version " + std::to_string(sc.version) + "))");
  int server_port = -1;
  for (int attempt = 0; attempt < 40 && server_port < 0; ++attempt) {
    peer.sendTo(init, port);
    const std::optional<lumo_test::Datagram> d = peer.receive(500);
    if (d && d->bytes.rfind("(init l ok)", 0) == 0) {
      server_port = d->fromPort();
    }
  }
  if (server_port < 0) {
    out->failure = "no init reply";
    return;
  }
  peer.sendTo(z("(eye on)"), server_port);
  bool compressed = false;
  std::string mode = "before_kick_off";
  long cycle = 0;
  bool half_called = false;
  bool over = false;
  bool types_taken = false;
  std::array<int, 11> types{};
  std::size_t next = 0;
  long open = -1;  // the case whose replies come now
  int views_since_sent = 0;
  Moment phase = BEFORE_KICK_OFF;
  const auto deadline = Clock::now() + std::chrono::seconds(150);
  while (Clock::now() < deadline) {
    const std::optional<lumo_test::Datagram> d = peer.receive(over ? 2000 : 5000);
    if (!d) {
      if (!over) {
        out->failure = "the server fell silent at cycle " + std::to_string(cycle);
      }
      break;
    }
    std::string text = d->bytes;
    if (!text.empty() && text[0] != '(') {
      const std::string plain = lumo_test::zlibInflate(text);
      if (!plain.empty()) {
        text = plain;
      }
    }
    text = normalized(text);
    if (std::getenv("LUMO_DIFFERENTIAL_TRACE") != nullptr) {
      std::cerr << sc.name << " " << port << " @" << cycle << " <- " << text.substr(0, 40) << "\n";
    }
    if (text.rfind("(see_global ", 0) == 0 || text.rfind("(see ", 0) == 0) {
      cycle = std::strtol(text.c_str() + text.find(' ') + 1, nullptr, 10);
      ++views_since_sent;
      // A case is answered once something came for it, or after a few silent steps; a reply
      // may come a step late (a (done) that reached the server after its wait had ended).
      if (open >= 0 && (!out->replies[static_cast<std::size_t>(open)].empty() ||
                        views_since_sent >= SILENT_STEPS)) {
        open = -1;
      }
      if (mode == "play_on" && cycle > 0 && cycle < HALF_CYCLES) {
        phase = PLAY_ON;
      } else if (half_called && cycle == HALF_CYCLES && mode != "play_on") {
        phase = HALF_TIME;
      } else if (over) {
        phase = END;
      } else if (cycle == 0 && mode == "before_kick_off") {
        phase = BEFORE_KICK_OFF;
      } else {
        phase = NEVER;  // between the moments
      }
      if (!types_taken && cycle > 0) {
        types_taken = true;
        for (int u = 1; u <= 11; ++u) {
          out->types_after_kick_off += (u > 1 ? " " : "") + std::to_string(types[u - 1]);
        }
      }
      // Cases whose moment has passed are never sent.
      while (next < sc.cases.size() && phase != NEVER && sc.cases[next].moment < phase) {
        out->replies[next] = {"(not reached)"};
        ++next;
      }
      if (open < 0 && next < sc.cases.size() && sc.cases[next].moment == phase) {
        std::string bytes = sc.cases[next].bytes;
        if (compressed) {
          bytes = lumo_test::zlibDeflate(bytes, 6);
        }
        peer.sendTo(bytes, server_port);
        // The server switches as it reads the request: what follows it goes out at the new level.
        int level = 0;
        if (std::sscanf(sc.cases[next].bytes.c_str(), "(compression %d)", &level) == 1 &&
            level <= 9) {
          compressed = level >= 0;
        }
        open = static_cast<long>(next);
        views_since_sent = 0;
        ++next;
      }
      continue;
    }
    if (text == "(think)") {
      std::string done = z("(done)");
      peer.sendTo(compressed ? lumo_test::zlibDeflate(done, 6) : done, server_port);
      continue;
    }
    std::smatch m;
    static const std::regex REFEREE(R"(^\(hear \d+ referee (\w+)\))");
    if (std::regex_search(text, m, REFEREE)) {
      mode = m[1];
      half_called = half_called || mode == "half_time";
      over = over || mode == "time_over";
      continue;
    }
    if (text.rfind("(hear ", 0) == 0 || text.rfind("(clang ", 0) == 0) {
      continue;  // the players' say messages and clang versions
    }
    if (text.rfind("(server_param ", 0) == 0 || text.rfind("(player_param ", 0) == 0 ||
        text.rfind("(player_type ", 0) == 0) {
      continue;  // the start-up parameters: ports, folders and the types' seed differ
    }
    static const std::regex OWN_CHANGE(R"(^\(change_player_type (\d+) (\d+)\))");
    if (std::regex_search(text, m, OWN_CHANGE)) {
      const int u = std::stoi(m[1]);
      if (u >= 1 && u <= 11) {
        types[u - 1] = std::stoi(m[2]);
      }
    }
    if (open >= 0) {
      out->replies[static_cast<std::size_t>(open)].push_back(text);
    } else {
      out->unasked[momentName(phase)].push_back(text);
    }
  }
  for (; next < sc.cases.size(); ++next) {
    out->replies[next] = {"(not reached)"};
  }
}

// The simulator with two practice teams; the coach registers once both are in.
Outcome onSimulator(const std::string& simulator, const Scenario& sc) {
  Outcome out;
  lumo_test::ScratchDir dir;
  real_match::MatchSetup s;
  s.rcssserver = simulator;
  s.out_dir = dir.path();
  s.half_time = HALF_SECONDS;
  s.kick_off_wait = KICK_OFF_WAIT;
  s.pt_max = sc.pt_max;
  const real_match::SimulatorPorts ports = real_match::freeSimulatorPorts();
  if (ports.player <= 0) {
    out.failure = "no free ports";
    return out;
  }
  const std::string team = std::string(LUMO_BINARY_DIR) + "/practice_team";
  tool_common::Process server, left, right;
  std::vector<std::string> args = real_match::simulatorArgs(s, ports);
  for (const std::string& p : sc.server_params) {
    args.push_back("server::" + p);
  }
  if (!server.start(args, dir.path() + "/server_out.txt", dir.path() + "/server_err.txt",
                    dir.path(), {"HOME=" + dir.path()})) {
    out.failure = "the simulator did not start";
    return out;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string port = std::to_string(ports.player);
  left.start({team, "--port", port, "--team", LEFT, "--seed", "3"}, dir.path() + "/left_out.txt",
             dir.path() + "/left_err.txt", dir.path());
  if (!tool_common::waitForText(dir.path() + "/left_out.txt", "players connected", 30000)) {
    out.failure = "the left practice team did not connect";
    return out;
  }
  right.start({team, "--port", port, "--team", RIGHT, "--seed", "4"}, dir.path() + "/right_out.txt",
              dir.path() + "/right_err.txt", dir.path());
  if (!tool_common::waitForText(dir.path() + "/right_out.txt", "players connected", 30000)) {
    out.failure = "the right practice team did not connect";
    return out;
  }
  coach(ports.online_coach, sc, &out);
  server.wait(10000);
  left.wait(5000);
  right.wait(5000);
  return out;
}

// The practice server with its own players and no changes of its own coach.
Outcome onPracticeServer(const Scenario& sc) {
  Outcome out;
  lumo_test::ScratchDir dir;
  tool_common::Process server;
  // LUMO_DIFFERENTIAL_PRACTICE_SERVER: another build of the practice server to compare.
  const char* other = std::getenv("LUMO_DIFFERENTIAL_PRACTICE_SERVER");
  std::vector<std::string> args = {
      other != nullptr ? std::string(other) : std::string(LUMO_BINARY_DIR) + "/practice_server",
      "--port",
      "0",
      "--team-l",
      LEFT,
      "--team-r",
      RIGHT,
      "--half-time",
      std::to_string(HALF_SECONDS),
      "--kick-off-wait",
      std::to_string(KICK_OFF_WAIT),
      "--half-time-wait",
      std::to_string(KICK_OFF_WAIT),
      "--game-over-wait",
      std::to_string(GAME_OVER_WAIT),
      "--opponent-subs",
      "",
      "--say-every",
      "0",
      "--param",
      "pt_max=" + std::to_string(sc.pt_max)};
  for (const std::string& p : sc.server_params) {
    args.insert(args.end(), {"--param", p});
  }
  if (!server.start(args, dir.path() + "/out.txt", dir.path() + "/err.txt", dir.path())) {
    out.failure = "the practice server did not start";
    return out;
  }
  // Port 0: the server takes a free port and names it, so that servers side by side never
  // meet on one.
  const std::string err = dir.path() + "/err.txt";
  const std::string key = "listening on 127.0.0.1:";
  if (!tool_common::waitForText(err, key, 10000)) {
    out.failure = "the practice server did not listen";
    return out;
  }
  const std::string said = lumo_test::readWholeFile(err);
  const int port = std::atoi(said.c_str() + said.find(key) + key.size());
  coach(port, sc, &out);
  if (server.wait(10000) < 0) {
    server.signal(SIGKILL);
  }
  return out;
}

// The commands the practice server's README names as its own choices, with the reason: a
// table row "| `COMMAND` | MOMENT | reason |" in its section on the differential test.
std::set<std::string> ownChoices() {
  const std::string readme =
      lumo_test::readWholeFile(std::string(LUMO_SOURCE_DIR) + "/tools/practice_server/README.md");
  std::set<std::string> keys;
  const std::size_t at = readme.find("## Against the simulator");
  if (at == std::string::npos) {
    return keys;
  }
  std::istringstream in(readme.substr(at));
  std::string line;
  static const std::regex ROW(R"(^\| `([^`]+)` \| (\w+) \| .*\w.* \|$)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, ROW)) {
      keys.insert(std::string(m[1]) + " @" + std::string(m[2]));
    }
  }
  return keys;
}

std::string shown(const std::string& bytes) {
  std::string s;
  for (const char c : bytes) {
    s += c == '\0' ? std::string("\\0") : c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return s;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) {
    s += (s.empty() ? "" : " ") + shown(x);
  }
  return s.empty() ? "(nothing)" : s;
}

TEST(DifferentialTest, ThePracticeServerAnswersTheCoachAsTheSimulatorDoes) {
  LUMO_SIMULATOR_OR_SKIP(simulator);
  const std::vector<Scenario> scenarios = {
      {"protocol 14, pt_max 1", 14, 1, table(false)},
      {"protocol 14, pt_max 2, 3 free-form messages", 14, 2, table(false), {"say_coach_cnt_max=3"}},
      {"protocol 8, pt_max 1, compression", 8, 1, table(true)},
      {"protocol 14, pt_max 1, no change before kick-off", 14, 1, untouchedTable()},
      {"protocol 6, pt_max 1, 2 messages", 6, 1, oldProtocolTable(), {"say_coach_cnt_max=2"}},
  };
  std::vector<Outcome> real(scenarios.size());
  std::vector<Outcome> practice(scenarios.size());
  {
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
      runs.emplace_back([&, i]() {
        // A practice team that could not connect in time (a loaded machine) gets one more try.
        real[i] = onSimulator(simulator, scenarios[i]);
        if (real[i].failure.find("did not connect") != std::string::npos) {
          real[i] = onSimulator(simulator, scenarios[i]);
        }
      });
      runs.emplace_back([&, i]() { practice[i] = onPracticeServer(scenarios[i]); });
    }
    for (std::thread& t : runs) {
      t.join();
    }
  }
  const std::set<std::string> allowed = ownChoices();
  int alike = 0;
  int total = 0;
  std::ostringstream listing;
  std::ostringstream all;  // every comparison, for LUMO_DIFFERENTIAL_ALL
  std::vector<std::string> unexplained;
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& sc = scenarios[i];
    ASSERT_TRUE(real[i].failure.empty()) << sc.name << ", simulator: " << real[i].failure;
    ASSERT_TRUE(practice[i].failure.empty()) << sc.name << ", practice: " << practice[i].failure;
    const auto compare = [&](const std::string& what, const std::string& moment,
                             const std::string& a, const std::string& b) {
      ++total;
      all << "  [" << sc.name << "] " << moment << " " << what << "\n      simulator: " << a
          << "\n      practice:  " << b << "\n";
      if (a == b) {
        ++alike;
        return;
      }
      const bool own = allowed.count(what + " @" + moment) > 0;
      listing << "  [" << sc.name << "] " << moment << " " << what << (own ? "  (own choice)" : "")
              << "\n      simulator: " << a << "\n      practice:  " << b << "\n";
      if (!own) {
        unexplained.push_back(sc.name + ": " + what);
      }
    };
    for (std::size_t k = 0; k < sc.cases.size(); ++k) {
      const std::string command = shown(sc.cases[k].bytes);
      const std::string what = command.size() > 60 ? command.substr(0, 57) + "..." : command;
      compare(what, momentName(sc.cases[k].moment), joined(real[i].replies[k]),
              joined(practice[i].replies[k]));
    }
    for (const char* moment : {"before_kick_off", "play_on", "half_time", "end", "-"}) {
      const auto ra = real[i].unasked.find(moment);
      const auto pa = practice[i].unasked.find(moment);
      compare("unasked", moment, ra == real[i].unasked.end() ? "(nothing)" : joined(ra->second),
              pa == practice[i].unasked.end() ? "(nothing)" : joined(pa->second));
    }
    compare("types after kick-off", "-", real[i].types_after_kick_off,
            practice[i].types_after_kick_off);
  }
  std::cout << alike << " of " << total << " replies alike" << std::endl;
  if (std::getenv("LUMO_DIFFERENTIAL_ALL") != nullptr) {
    std::cout << all.str();
  }
  if (alike < total) {
    std::cout << "differences:\n" << listing.str();
  }
  std::string why;
  for (const std::string& u : unexplained) {
    why += "  " + u + "\n";
  }
  EXPECT_TRUE(unexplained.empty()) << "differences not named as own choices in the README:\n"
                                   << why;
}

}  // namespace
