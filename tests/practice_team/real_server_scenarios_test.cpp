// The practice team's tiring players and its knock-out mode on the real simulator, judged from
// the simulator's own logs: the game log's show lines carry every player's stamina, effort and
// recovery each step, the text log every command a client sent and the referee's calls, the
// coach's offline log every message the coach received. Skipped when no simulator is found.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/practice_team/practice_match.h"
#include "tests/support/child_process.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator.h"
#include "tools/game_log/rcl_reader.h"
#include "tools/real_match/match_runner.h"

namespace {

constexpr int HALF_CYCLES = 100;
const std::string SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";

struct PlayerState {
  unsigned state = 0;  // the simulator's flags: 0x2 kick, 0x4 kick fault
  double stamina = 0.0;
  double recovery = 0.0;
};

// Every show line of a version 5 game log: by cycle, one entry per step, "l7" -> state.
using Shows = std::map<long, std::vector<std::map<std::string, PlayerState>>>;

Shows readShows(const std::string& rcg) {
  Shows shows;
  std::ifstream in(rcg);
  // ((l 7) TYPE 0xSTATE x y vx vy body neck [pointing] (v h 90) (s STAMINA EFFORT RECOVERY CAP)
  const std::regex player(
      R"(\(\((l|r) (\d+)\) -?\d+ (0x[0-9a-f]+) [^(]*\(v [^)]*\) \(s ([-\d.e+]+) [-\d.e+]+ ([-\d.e+]+))");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("(show ", 0) != 0) {
      continue;
    }
    auto& step = shows[std::strtol(line.c_str() + 6, nullptr, 10)].emplace_back();
    for (std::sregex_iterator it(line.begin(), line.end(), player), end; it != end; ++it) {
      const std::smatch& m = *it;
      PlayerState& p = step[m[1].str() + m[2].str()];
      p.state = static_cast<unsigned>(std::stoul(m[3].str(), nullptr, 16));
      p.stamina = std::stod(m[4].str());
      p.recovery = std::stod(m[5].str());
    }
  }
  return shows;
}

std::string readFile(const std::string& path) { return lumo_test::readWholeFile(path); }

// A match of two practice teams, and optionally this project's coach for the left one.
struct Match {
  lumo_test::ScratchDir dir;
  lumo_test::ProgramResult left;
  lumo_test::ProgramResult right;
  int server_status = -1;
  int coach_status = -1;
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
};

void play(const std::string& simulator, const std::vector<std::string>& server_extra,
          const std::vector<std::string>& left_args, const std::vector<std::string>& right_args,
          bool coach, Match* match) {
  const real_match::SimulatorPorts ports = real_match::freeSimulatorPorts();
  ASSERT_GT(ports.player, 0);
  const std::string d = match->dir.path();
  const std::vector<std::string> server_args =
      practice_match::simulatorCommand(simulator, d, ports, HALF_CYCLES, 11, server_extra);
  lumo_test::ChildProcess server;
  ASSERT_TRUE(server.start(server_args, d + "/server.out", d + "/server.err", d));

  const std::string program = std::string(LUMO_BINARY_DIR) + "/practice_team";
  const std::string port = std::to_string(ports.player);
  lumo_test::ScratchDir left_dir;
  lumo_test::ScratchDir right_dir;
  std::vector<std::string> l_args = {"--team", "LEFT_T", "--port", port};
  l_args.insert(l_args.end(), left_args.begin(), left_args.end());
  lumo_test::ProgramRun left(program, l_args, left_dir.path());
  ASSERT_TRUE(tool_common::waitForText(left_dir.file("stdout.txt"),
                                       "11 players connected on side l", 20000))
      << lumo_test::readWholeFile(left_dir.file("stderr.txt"));
  lumo_test::ChildProcess coach_run;
  if (coach) {
    const std::vector<std::string> coach_args = {std::string(LUMO_BINARY_DIR) + "/korvel_coach",
                                                 "--host",
                                                 "127.0.0.1",
                                                 "--port",
                                                 std::to_string(ports.online_coach),
                                                 "--team_name",
                                                 "LEFT_T",
                                                 "--offline_logging",
                                                 "on",
                                                 "--server_wait_seconds",
                                                 "5",
                                                 "--log_dir",
                                                 d};
    ASSERT_TRUE(coach_run.start(coach_args, d + "/coach.out", d + "/coach.err", d));
  }
  std::vector<std::string> r_args = {"--team", "RIGHT_T", "--port", port, "--seed", "4"};
  r_args.insert(r_args.end(), right_args.begin(), right_args.end());
  lumo_test::ProgramRun right(program, r_args, right_dir.path());
  match->left = left.wait();
  match->right = right.wait();
  if (coach) {
    match->coach_status = coach_run.wait(30000);
  }
  match->server_status = server.wait(30000);
}

TEST(RealServerScenarioTest, TiredPlayersSayTheirStaminaAndRecoveryAndTheCoachHearsThem) {
  LUMO_SIMULATOR_OR_SKIP(simulator);
  // A quarter of the default stamina_max (8000), so that players tire within 2 x 100 cycles.
  constexpr double STAMINA_MAX = 2000.0;
  constexpr double RECOVER_INIT = 1.0;  // the simulator's defaults
  constexpr double RECOVER_MIN = 0.5;
  Match m;
  play(simulator, {"server::stamina_max=2000"}, {"--tiring"}, {"--missed-kick-chance", "1"}, true,
       &m);
  ASSERT_EQ(m.left.exit_status, 0) << m.left.err;
  ASSERT_EQ(m.right.exit_status, 0) << m.right.err;
  EXPECT_EQ(m.server_status, 0);
  EXPECT_EQ(m.coach_status, 0) << readFile(m.path("coach.err"));

  const Shows shows = readShows(m.path("match.rcg"));
  ASSERT_GE(shows.size(), static_cast<std::size_t>(2 * HALF_CYCLES - 10));
  // (a) Players tire: some left player's recovery drops below its initial value.
  double least_recovery = RECOVER_INIT;
  int missed_kicks = 0;
  for (const auto& [cycle, steps] : shows) {
    for (const auto& step : steps) {
      for (const auto& [who, p] : step) {
        if (who[0] == 'l') {
          least_recovery = std::min(least_recovery, p.recovery);
        }
        missed_kicks += (p.state & 0x6u) == 0x6u;
      }
    }
  }
  EXPECT_LT(least_recovery, RECOVER_INIT - 0.002);
  // (b) The right team's chaser kicks at every ball just out of reach: missed kicks, marked
  // as kicks by the simulator.
  EXPECT_GT(missed_kicks, 0);

  // (c) What each left player said is what the game log shows of it at that cycle, to half a
  // character's step (the rate is one of 74 characters); not every cycle.
  std::vector<game_log::TextLogRecord> records;
  std::string error;
  ASSERT_TRUE(game_log::readTextLogFile(m.path("match.rcl"), &records, &error)) << error;
  const std::regex say(R"re(\(say "s(.)r(.)"\))re");
  std::map<std::string, int> says;
  std::set<std::string> heard_expected;  // "cycle unum text"
  int compared = 0;
  for (const game_log::TextLogRecord& t : records) {
    std::smatch sm;
    if (t.kind != game_log::ClientKind::PLAYER || t.team != "LEFT_T" ||
        !std::regex_match(t.text, sm, say)) {
      continue;
    }
    const std::string who = "l" + std::to_string(t.unum);
    ++says[who];
    if (t.cycle > 0) {  // before the kick-off the coach may not be in yet
      heard_expected.insert(std::to_string(t.cycle) + " " + std::to_string(t.unum) + " " +
                            sm[1].str() + sm[2].str());
    }
    const std::size_t s = SAY_ALPHABET.find(sm[1].str()[0]);
    const std::size_t r = SAY_ALPHABET.find(sm[2].str()[0]);
    ASSERT_NE(s, std::string::npos);
    ASSERT_NE(r, std::string::npos);
    const double said_stamina = STAMINA_MAX * s / 73.0;
    const double said_recovery = RECOVER_MIN + (RECOVER_INIT - RECOVER_MIN) * r / 73.0;
    const auto at = shows.find(t.cycle);
    if (at == shows.end()) {
      continue;  // the game log starts at the kick-off
    }
    // A stopped clock has several steps in one cycle: the said values match one of them.
    double stamina_off = 1e9;
    double recovery_off = 1e9;
    for (const auto& step : at->second) {
      const auto p = step.find(who);
      if (p != step.end()) {
        stamina_off = std::min(stamina_off, std::fabs(p->second.stamina - said_stamina));
        recovery_off = std::min(recovery_off, std::fabs(p->second.recovery - said_recovery));
      }
    }
    EXPECT_LE(stamina_off, 0.5 * STAMINA_MAX / 73.0 + 1e-6) << t.cycle << " " << who;
    EXPECT_LE(recovery_off, 0.5 * (RECOVER_INIT - RECOVER_MIN) / 73.0 + 1e-6)
        << t.cycle << " " << who;
    ++compared;
  }
  ASSERT_EQ(says.size(), 11u);
  for (const auto& [who, n] : says) {
    // About one say in ten commands: at least one every 12 cycles of the match, far from one
    // every cycle.
    EXPECT_GE(n, 2 * HALF_CYCLES / 12) << who;
    EXPECT_LE(n, 2 * HALF_CYCLES / 5) << who;
  }

  // (d) The coach heard every one of them from the kick-off on, as its own team's players (the
  // goalie's name carries "goalie").
  const std::string ocl = readFile(m.path("LEFT_T-coach.ocl"));
  const std::regex hear(R"re(\(hear (\d+) \(p "LEFT_T" (\d+)(?: goalie)?\) "(s.r.)"\))re");
  std::set<std::string> heard;
  for (std::sregex_iterator it(ocl.begin(), ocl.end(), hear), end; it != end; ++it) {
    heard.insert((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str().substr(1, 1) +
                 (*it)[3].str().substr(3, 1));
  }
  std::size_t missing = 0;
  for (const std::string& e : heard_expected) {
    if (heard.count(e) == 0) {
      ADD_FAILURE() << "not heard: " << e;
      ++missing;
    }
  }
  EXPECT_EQ(missing, 0u);
  std::printf(
      "practice_team tiring match: least left recovery %.3f, %d missed-kick flags, %d says "
      "compared with the game log, %zu heard by the coach\n",
      least_recovery, missed_kicks, compared, heard.size());
}

TEST(RealServerScenarioTest, AKnockOutWithoutShotsGoesToThePenaltyShootOutAndEnds) {
  LUMO_SIMULATOR_OR_SKIP(simulator);
  // Two extra halves of 50 cycles; a shorter setup of each shoot-out kick than the default 70
  // steps, and a coin toss should the shoot-out itself end level.
  Match m;
  play(simulator,
       {"server::nr_extra_halfs=2", "server::extra_half_time=5", "server::penalty_shoot_outs=true",
        "server::pen_setup_wait=25", "server::pen_random_winner=true"},
       {"--no-shooting"}, {"--no-shooting"}, false, &m);
  ASSERT_EQ(m.left.exit_status, 0) << m.left.err;
  ASSERT_EQ(m.right.exit_status, 0) << m.right.err;
  EXPECT_EQ(m.server_status, 0);

  std::vector<game_log::TextLogRecord> records;
  std::string error;
  ASSERT_TRUE(game_log::readTextLogFile(m.path("match.rcl"), &records, &error)) << error;
  std::vector<std::pair<long, std::string>> calls;
  for (const game_log::TextLogRecord& t : records) {
    if (t.kind == game_log::ClientKind::REFEREE) {
      calls.emplace_back(t.cycle, t.text);
    }
  }
  long shoot_out_at = -1;
  long over_at = -1;
  int goals = 0;
  int readies = 0;
  int taken = 0;
  int scored = 0;
  int missed = 0;
  std::string winner;
  for (const auto& [cycle, call] : calls) {
    goals += call.rfind("goal_l", 0) == 0 || call.rfind("goal_r", 0) == 0;
    if (call.rfind("penalty_onfield_", 0) == 0) {
      shoot_out_at = cycle;
    }
    readies += call.rfind("penalty_ready_", 0) == 0;
    taken += call.rfind("penalty_taken_", 0) == 0;
    scored += call.rfind("penalty_score_", 0) == 0;
    missed += call.rfind("penalty_miss_", 0) == 0 || call.rfind("penalty_foul_", 0) == 0;
    if (call.rfind("penalty_winner_", 0) == 0) {
      winner = call;
    }
    if (call == "time_over") {
      over_at = cycle;
    }
  }
  // Goalless through normal and extra time, the shoot-out right after extra time.
  EXPECT_EQ(goals, 0);
  EXPECT_EQ(shoot_out_at, 2 * HALF_CYCLES + 2 * 50);
  // Every kick made ready ended, scored or missed; the takers took most of them (one too slow
  // for pen_taken_wait is called a miss straight from the ready), and some went in.
  EXPECT_GE(readies, 6);
  EXPECT_EQ(scored + missed, readies);
  EXPECT_GE(2 * taken, readies);
  EXPECT_GT(scored, 0);
  EXPECT_FALSE(winner.empty());
  EXPECT_GT(over_at, shoot_out_at);
  EXPECT_NE(m.left.out.find("(time over)"), std::string::npos) << m.left.out;
  std::printf("practice_team knock-out: shoot-out from cycle %ld to %ld, %d kicks, %d scored, %s\n",
              shoot_out_at, over_at, taken, scored, winner.c_str());
}

}  // namespace
