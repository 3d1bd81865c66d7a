// Two practice teams play a short match on the real simulator, the right one with a coach
// plan; judged from the simulator's own logs: the game log (.rcg) has every player's type and
// position each cycle, the text log (.rcl) every command each client sent and the referee's
// calls. Skipped when no simulator is found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/practice_team/practice_match.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_udp.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator.h"
#include "tools/game_log/rcg_reader.h"
#include "tools/game_log/rcl_reader.h"
#include "tools/real_match/match_runner.h"

namespace {

constexpr int HALF_CYCLES = 100;
constexpr long PLANNED_STOPPAGE = 30;

// Per show line (the last of a cycle): "r7" -> type, and position.
struct Show {
  std::map<std::string, int> type;
  std::map<std::string, std::pair<double, double>> pos;
};

std::map<long, Show> readShows(const std::string& rcg) {
  game_log::GameLog log;
  std::string error;
  EXPECT_TRUE(game_log::readGameLogFile(rcg, &log, &error)) << error;
  std::map<long, Show> shows;
  for (const game_log::ShowFrame& frame : log.shows) {
    Show& show = shows[frame.cycle];
    for (const game_log::ShowPlayer& p : frame.players) {
      const std::string who = std::string(1, game_log::sideChar(p.side)) + std::to_string(p.unum);
      show.type[who] = p.type;
      show.pos[who] = {p.x, p.y};
    }
  }
  return shows;
}

bool isStoppage(const std::string& mode) {
  for (const char* prefix :
       {"kick_in_", "free_kick_", "corner_kick_", "goal_kick_", "indirect_free_kick_", "offside_",
        "foul_", "back_pass_", "catch_fault_", "goalie_catch_ball_", "illegal_defense_"}) {
    if (mode.rfind(prefix, 0) == 0) {
      return true;
    }
  }
  return false;
}

// The first show from `from` on where player `who` has `type`; -1 when none.
long firstShowWithType(const std::map<long, Show>& shows, long from, const std::string& who,
                       int type) {
  for (auto it = shows.lower_bound(from); it != shows.end(); ++it) {
    const auto t = it->second.type.find(who);
    if (t != it->second.type.end() && t->second == type) {
      return it->first;
    }
  }
  return -1;
}

TEST(RealServerTest, TwoPracticeTeamsPlayAShortMatchAndTheCoachPlanTakesEffect) {
  LUMO_SIMULATOR_OR_SKIP(simulator);
  lumo_test::ScratchDir dir;
  const real_match::SimulatorPorts ports = real_match::freeSimulatorPorts();
  ASSERT_GT(ports.player, 0);
  const std::string d = dir.path();
  const std::vector<std::string> server_args =
      practice_match::simulatorCommand(simulator, d, ports, HALF_CYCLES, 7);
  const auto started = std::chrono::steady_clock::now();
  lumo_test::ChildProcess server;
  ASSERT_TRUE(server.start(server_args, d + "/server.out", d + "/server.err", d));

  const std::string program = std::string(LUMO_BINARY_DIR) + "/practice_team";
  const std::string port = std::to_string(ports.player);
  lumo_test::ScratchDir left_dir;
  lumo_test::ScratchDir right_dir;
  lumo_test::ProgramRun left(program, {"--team", "LEFT_T", "--port", port, "--seed", "3"},
                             left_dir.path());
  // The first team to connect plays left.
  ASSERT_TRUE(tool_common::waitForText(left_dir.file("stdout.txt"),
                                       "11 players connected on side l", 20000))
      << lumo_test::readWholeFile(left_dir.file("stderr.txt"));
  const std::string plan = "before_kick_off:4=11,3=12;stoppage@" +
                           std::to_string(PLANNED_STOPPAGE) + ":7=16,2=10;half_time:6=13";
  lumo_test::ProgramRun right(
      program,
      {"--team", "RIGHT_T", "--port", port, "--coach-port", std::to_string(ports.online_coach),
       "--seed", "4", "--coach-plan", plan},
      right_dir.path());
  const lumo_test::ProgramResult l = left.wait();
  const lumo_test::ProgramResult r = right.wait();
  EXPECT_EQ(server.wait(30000), 0) << lumo_test::readWholeFile(d + "/server.err");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(l.exit_status, 0) << l.err;
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(l.out.find("(l) ends at cycle " + std::to_string(2 * HALF_CYCLES) + " (time over)"),
            std::string::npos)
      << l.out;
  EXPECT_NE(r.out.find("(r) ends at cycle " + std::to_string(2 * HALF_CYCLES) + " (time over)"),
            std::string::npos)
      << r.out;

  // What every client sent, and what the referee called, by cycle (server time).
  std::map<std::string, std::set<long>> moving;  // "LEFT_T_3" -> cycles with a dash or turn
  std::map<std::string, int> byes;               // "RIGHT_T_Coach" -> "(bye)" commands
  std::vector<std::pair<long, std::string>> calls;
  std::vector<game_log::TextLogRecord> records;
  std::string error;
  ASSERT_TRUE(game_log::readTextLogFile(d + "/match.rcl", &records, &error)) << error;
  for (const game_log::TextLogRecord& t : records) {
    if (t.kind == game_log::ClientKind::REFEREE) {
      calls.emplace_back(t.cycle, t.text);
      continue;
    }
    if (t.kind != game_log::ClientKind::PLAYER && t.kind != game_log::ClientKind::ONLINE_COACH) {
      continue;
    }
    const std::string who =
        t.team + (t.kind == game_log::ClientKind::PLAYER ? "_" + std::to_string(t.unum) : "_Coach");
    if (t.text == "(bye)") {
      ++byes[who];
    }
    if (t.text.rfind("(dash ", 0) == 0 || t.text.rfind("(turn ", 0) == 0) {
      moving[who].insert(t.cycle);
    }
  }
  // Every client said goodbye once, and the server read it.
  EXPECT_EQ(byes.size(), 23u);
  for (const auto& [who, n] : byes) {
    EXPECT_EQ(n, 1) << who;
  }
  // (a) All 22 connected and moved on most cycles of play.
  const long play_cycles = 2 * HALF_CYCLES - 1;
  ASSERT_EQ(moving.size(), 22u);
  std::size_t least = play_cycles;
  for (const auto& [who, cycles] : moving) {
    const auto in_play = static_cast<std::size_t>(
        std::distance(cycles.lower_bound(1), cycles.lower_bound(2 * HALF_CYCLES)));
    EXPECT_GE(in_play, 0.8 * play_cycles) << who;
    least = std::min(least, in_play);
  }
  const std::map<long, Show> shows = readShows(d + "/match.rcg");
  ASSERT_FALSE(shows.empty());
  std::map<std::string, int> moved;
  for (auto it = shows.begin(); std::next(it) != shows.end(); ++it) {
    for (const auto& [who, p] : std::next(it)->second.pos) {
      const auto before = it->second.pos.find(who);
      moved[who] += before != it->second.pos.end() && before->second != p;
    }
  }
  ASSERT_EQ(moved.size(), 22u);
  for (const auto& [who, n] : moved) {
    EXPECT_GE(n, 0.8 * play_cycles) << who;
  }

  // (b) The plan's changes took effect at the right moments.
  EXPECT_EQ(firstShowWithType(shows, 0, "r4", 11), shows.begin()->first);
  EXPECT_EQ(firstShowWithType(shows, 0, "r3", 12), shows.begin()->first);
  // The planned stoppage: the one under way at that cycle (the calls of a cycle come before
  // its think), else the first one called after it.
  long stoppage = -1;
  long half_time = -1;
  std::string mode_then;
  for (const auto& [cycle, call] : calls) {
    if (cycle <= PLANNED_STOPPAGE) {
      mode_then = call;
    } else if (stoppage < 0 && isStoppage(call)) {
      stoppage = cycle;
    }
    if (call == "half_time") {
      half_time = cycle;
    }
  }
  if (isStoppage(mode_then)) {
    stoppage = PLANNED_STOPPAGE;
  }
  ASSERT_EQ(half_time, HALF_CYCLES);
  const long at_half = firstShowWithType(shows, half_time, "r6", 13);
  EXPECT_GE(at_half, half_time);
  EXPECT_LE(at_half, half_time + 3);
  const long r7 = firstShowWithType(shows, 2, "r7", 16);
  const long r2 = firstShowWithType(shows, 2, "r2", 10);
  if (stoppage >= 0) {
    EXPECT_GE(r7, stoppage);
    EXPECT_LE(r7, stoppage + 3);
    EXPECT_EQ(r2, r7);
    EXPECT_NE(r.out.find("gets (ok change_player_type 7 16)"), std::string::npos) << r.out;
  } else {
    EXPECT_EQ(r7, -1);
    EXPECT_EQ(r.out.find("asks (change_player_type 7 16)"), std::string::npos) << r.out;
  }
  std::printf(
      "practice_team real match: 2 x %d cycles in %.1f s; fewest cycles of play with a "
      "dash or turn: %zu of %ld; planned stoppage at %ld, types changed at show %ld; "
      "half-time change at show %ld\n",
      HALF_CYCLES, seconds, least, play_cycles, stoppage, r7, at_half);
}

}  // namespace
