// End-to-end on the real simulator: korvel_coach coaches the left practice team through whole
// matches of rcssserver against a practice team whose coach changes its types, and the
// simulator's own logs judge it. Each match prints its summary line. Without a simulator
// (RCSSSERVER, the cache of scripts/rcssserver, or rcssserver on PATH) every test skips with
// one line, unless LUMO_REQUIRE_RCSSSERVER is set (CI), where a missing simulator fails.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator.h"
#include "tools/real_match/match_judge.h"
#include "tools/real_match/match_runner.h"

namespace {

using real_match::MatchSetup;

class RealMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMO_SIMULATOR_OR_SKIP(simulator);
    simulator_ = simulator;
  }

  MatchSetup setup() const {
    MatchSetup s;
    s.rcssserver = simulator_;
    s.coach = std::string(LUMO_BINARY_DIR) + "/korvel_coach";
    s.team = std::string(LUMO_BINARY_DIR) + "/practice_team";
    s.out_dir = dir_.path();
    return s;
  }

  // Plays the match, prints its summary line and checks the judgement.
  real_match::Summary play(const std::string& name, const MatchSetup& s) {
    const real_match::MatchRun run = real_match::runMatch(s);
    EXPECT_TRUE(run.started) << run.failure;
    const real_match::Summary summary = real_match::judge(s, run, real_match::readRecords(run));
    const std::string line = real_match::summaryLine(name, s, summary);
    std::cout << line << std::endl;
    std::vector<std::string> why, reported;
    if (!run.failure.empty()) {
      why.push_back(run.failure);
    }
    const bool ok = real_match::passed(s, summary, &why, &reported);
    for (const std::string& r : reported) {
      std::cout << "  under loss: " << r << '\n';
    }
    const std::vector<std::string> lost = real_match::lostLines(summary);
    for (std::size_t i = 0; i < lost.size(); ++i) {
      std::cout << "  " << lost[i] << '\n';
    }
    std::string reasons;
    for (const std::string& w : why) {
      reasons += w + "\n";
    }
    // A failed match keeps its programs' logs beside the build for a look afterwards.
    std::string kept;
    if (!(ok && why.empty())) {
      kept = keep(name, s.out_dir);
    }
    EXPECT_TRUE(ok && why.empty())
        << line << "\n"
        << reasons << "--- logs kept in " << kept << "\n--- coach errors (tail)\n"
        << tail(lumo_test::readWholeFile(run.coach_err)) << "--- simulator errors (tail)\n"
        << tail(lumo_test::readWholeFile(run.server_err));
    return summary;
  }

  // Copies the match's folder to failed_matches/<name> in the build folder; its path, or why not.
  static std::string keep(const std::string& name, const std::string& from) {
    std::string folder;
    for (char c : name) {
      folder += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    const std::filesystem::path to =
        std::filesystem::path(LUMO_BINARY_DIR) / "failed_matches" / folder;
    std::error_code ec;
    std::filesystem::remove_all(to, ec);
    std::filesystem::create_directories(to, ec);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    return ec ? "nowhere (" + ec.message() + ")" : to.string();
  }

  static std::string tail(const std::string& s) {
    return s.size() > 2000 ? s.substr(s.size() - 2000) : s;
  }

  std::string simulator_;
  lumo_test::ScratchDir dir_;
};

TEST_F(RealMatchTest, Protocol14WithTheUsualTypes) {
  for (int seed : {1, 2, 3}) {
    lumo_test::ScratchDir dir;
    MatchSetup s = setup();
    s.out_dir = dir.path();
    s.seed = seed;
    play("protocol 14", s);
  }
}

TEST_F(RealMatchTest, PtMax2WithMultipleDefaultTypes) {
  MatchSetup s = setup();
  s.pt_max = 2;
  s.allow_mult_default_type = true;
  s.seed = 4;
  s.their_plan = "before_kick_off:4=11,3=11,9=5;stoppage@100:7=16,2=10;half_time:6=3";
  play("pt_max 2, multiple default types", s);
}

TEST_F(RealMatchTest, Protocol13) {
  MatchSetup s = setup();
  s.protocol = 13;
  s.seed = 5;
  play("protocol 13", s);
}

// At protocol 8 the player parameters do not say whether several players may keep the default
// type; the coach must not take that for granted.
TEST_F(RealMatchTest, Protocol8) {
  MatchSetup s = setup();
  s.protocol = 8;
  s.seed = 6;
  play("protocol 8", s);
}

TEST_F(RealMatchTest, Compression3) {
  MatchSetup s = setup();
  s.compression = 3;
  s.seed = 7;
  play("compression 3", s);
}

TEST_F(RealMatchTest, RealTimeWithShortHalves) {
  MatchSetup s = setup();
  s.synch = false;
  s.half_time = 6;
  s.seed = 8;
  s.their_plan = "before_kick_off:4=11,3=12,9=13;stoppage@30:7=16,2=10;half_time:6=14";
  play("real time", s);
}

// The coach on the right, the practice coach's team on the left (it connects first).
TEST_F(RealMatchTest, CoachOnTheRight) {
  MatchSetup s = setup();
  s.side = 'r';
  s.seed = 11;
  play("right side", s);
}

// The tournament's step: real time at 100 ms a cycle, the coach on the right.
TEST_F(RealMatchTest, CoachOnTheRightInRealTimeAt100ms) {
  MatchSetup s = setup();
  s.side = 'r';
  s.synch = false;
  s.half_time = 6;
  s.seed = 12;
  s.server_args = {"server::simulator_step=100"};
  s.their_plan = "before_kick_off:4=11,3=12,9=13;stoppage@30:7=16,2=10;half_time:6=14";
  play("right side, real time 100 ms", s);
}

// A knock-out at full length: two halves of 3000 cycles, two extra halves of 1000, then the
// shoot-out, the coach on the right. Nobody shoots at goal, so the game is drawn into its
// shoot-out; the players tire over the long halves and say so, and from cycle 4000 on the
// rule for tired players replaces them at stoppages.
TEST_F(RealMatchTest, KnockOutWithFullHalvesExtraTimeAndAShootOut) {
  MatchSetup s = setup();
  s.half_time = 300;
  s.extra_halfs = 2;
  s.extra_half_time = 100;
  s.penalty_shoot_outs = true;
  s.side = 'r';
  s.seed = 13;
  s.team_args = {"--no-shooting"};
  s.their_plan = "before_kick_off:4=11,3=12,9=13;stoppage@1000:7=16,2=10;half_time:6=14";
  const real_match::Summary summary = play("knock-out", s);
  EXPECT_TRUE(summary.reached_shoot_out);
  EXPECT_GE(summary.tired_replaced, 1);
}

// Tired players in short halves (2 x 300 cycles, the rule's first cycle 600 - 2000 lies before
// the kick-off): our field players sprint (--tiring) and say their stamina and recovery.
TEST_F(RealMatchTest, TiredPlayersInShortHalves) {
  MatchSetup s = setup();
  s.seed = 21;
  s.our_team_args = {"--tiring"};
  const real_match::Summary summary = play("tired players", s);
  EXPECT_GE(summary.tired_replaced, 1);
}

// A loaded network between the coach and the simulator: 5 % of the datagrams lost each way,
// 5 % of the others sent twice, every copy delayed by up to 30 ms so that they overtake each
// other. What a lost datagram spoils is reported; a refused substitution asked again fails.
// Each lost (done) costs a step the simulator waits out: one match per side, side by side.
class LossyMatchTest : public RealMatchTest, public ::testing::WithParamInterface<char> {};

TEST_P(LossyMatchTest, FivePercentLossEachWayWithDuplicatesAndDelay) {
  MatchSetup s = setup();
  s.side = GetParam();
  s.seed = s.side == 'l' ? 14 : 15;
  s.drop_to_server = 0.05;
  s.drop_to_coach = 0.05;
  s.duplicate = 0.05;
  s.max_delay_msec = 30;
  const real_match::Summary summary = play(std::string("5 % loss, side ") + s.side, s);
  EXPECT_EQ(summary.refused_repeated, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSides, LossyMatchTest, ::testing::Values('l', 'r'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(info.param == 'l' ? "Left" : "Right");
                         });

TEST_F(RealMatchTest, CoachStartsAfterThePlayersWithKickOffSoonAfter) {
  MatchSetup s = setup();
  s.late_coach = true;
  s.seed = 9;
  play("late coach", s);
}

TEST_F(RealMatchTest, SimulatorKilledInTheMiddle) {
  MatchSetup s = setup();
  s.kill_at_cycle = 250;
  s.server_wait_seconds = 2;
  s.seed = 10;
  play("simulator killed", s);
}

}  // namespace
