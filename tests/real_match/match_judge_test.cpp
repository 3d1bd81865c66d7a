// The judge of a real match on small hand-made records: which announcements and determinations
// are right, raced or wrong against the simulator's records, the latencies, the first
// substitution, the goodbye, and the checks a passing match needs.
#include "tools/real_match/match_judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using real_match::MatchRecords;
using real_match::MatchRun;
using real_match::MatchSetup;
using real_match::Moment;
using real_match::Summary;

// Every player of both teams with the same type, then the given ones changed.
std::array<int, 22> types(std::vector<std::pair<int, int>> changed = {}) {
  std::array<int, 22> t{};
  for (int i = 0; i < 22; ++i) {
    t[i] = 0;
  }
  for (const auto& [index, type] : changed) {
    t[index] = type;
  }
  return t;
}

constexpr int R = 11;  // index of the right team's number 1

class MatchJudgeTest : public ::testing::Test {
 protected:
  MatchJudgeTest() {
    setup.our_team = "KORVEL";
    setup.their_team = "RIVAL";
    run.coach_status = 0;
    records.coach_ocl = "(init l ok)\n(see_global 0 ...)\n";
    // The coach registers and gives its field players types 1..10 before kick-off.
    coach({0, 5}, "(init KORVEL (version 14))");
    std::vector<std::pair<int, int>> ours;
    for (int u = 2; u <= 11; ++u) {
      coach({0, 20},
            "(change_player_type " + std::to_string(u) + " " + std::to_string(u - 1) + ")");
      ours.emplace_back(u - 1, u - 1);
    }
    // The right coach changes its number 4 to type 11 before kick-off, and its number 7 to
    // type 12 during a kick-in at cycle 100.
    rival({0, 30}, "(change_player_type 4 11)");
    records.referee.push_back({{0, 60}, "kick_off_l"});
    records.referee.push_back({{100, 0}, "kick_in_r"});
    rival({100, 0}, "(change_player_type 7 12)");
    std::vector<std::pair<int, int>> first = ours;
    first.emplace_back(R + 3, 11);
    for (long c = 1; c <= 100; ++c) {
      records.shown_types[c] = types(first);
    }
    std::vector<std::pair<int, int>> later = first;
    later.emplace_back(R + 6, 12);
    for (long c = 101; c <= 200; ++c) {
      records.shown_types[c] = types(later);
    }
    records.left_logo_tiles = 64;
  }

  void coach(Moment at, const std::string& text) {
    records.commands.push_back({at, "KORVEL_Coach", text});
  }
  void rival(Moment at, const std::string& text) {
    records.commands.push_back({at, "RIVAL_Coach", text});
  }
  void determined(long cycle, long stopped, int unum, int type) {
    records.coach_out += "[" + std::to_string(cycle) + ", " + std::to_string(stopped) +
                         "] KORVEL Coach: determined opponent " + std::to_string(unum) +
                         " type = " + std::to_string(type) + "\n";
  }

  Summary judge() { return real_match::judge(setup, run, records); }

  MatchSetup setup;
  MatchRun run;
  MatchRecords records;
};

TEST_F(MatchJudgeTest, PinsEachOpponentChangeToItsRequest) {
  const std::vector<real_match::TypeChange> changes = real_match::opponentChanges(setup, records);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].unum, 4);
  EXPECT_EQ(changes[0].type, 11);
  EXPECT_TRUE(changes[0].at == (Moment{0, 30}));
  EXPECT_FALSE(changes[0].automatic);
  EXPECT_EQ(changes[1].unum, 7);
  EXPECT_TRUE(changes[1].at == (Moment{100, 0}));
}

TEST_F(MatchJudgeTest, TypesTheSimulatorGaveAtKickOffArePinnedToTheKickOff) {
  records.shown_types[1][R + 1] = 13;  // nobody asked for it
  for (long c = 2; c <= 200; ++c) {
    records.shown_types[c][R + 1] = 13;
  }
  const std::vector<real_match::TypeChange> changes = real_match::opponentChanges(setup, records);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].unum, 2);
  EXPECT_TRUE(changes[1].automatic);
  EXPECT_TRUE(changes[1].at == (Moment{0, 60}));
}

TEST_F(MatchJudgeTest, AnnouncementsAreRightRacedOrWrongAgainstTheTruthOfTheirStep) {
  const std::string all_default = "(1 0)(2 0)(3 0)(5 0)(6 0)(8 0)(9 0)(10 0)(11 0)";
  // Right: 4 is 11; 7 still 0 at cycle 50.
  coach({50, 0}, "(say (freeform \"(player_types " + all_default + "(4 11)(7 0))\"))");
  // Raced: at [100, 0] the rival changed 7 in the same step; -1 is no claim.
  coach({100, 0}, "(say (freeform \"(player_types (4 11)(7 0)(8 -1))\"))");
  // Wrong: 7 has been 12 since cycle 100.
  coach({150, 0}, "(say (freeform \"(player_types (7 0))\"))");
  const Summary s = judge();
  EXPECT_EQ(s.announced_right, 11 + 1);
  EXPECT_EQ(s.announced_raced, 1);
  EXPECT_EQ(s.announced_wrong, 1);
  ASSERT_EQ(s.faults.size(), 1u);
  EXPECT_NE(s.faults[0].find("announced opponent 7 as 0 at [150, 0], truth 12"), std::string::npos);
}

TEST_F(MatchJudgeTest, DeterminationsAreJudgedOnTheViewTheyCameFrom) {
  determined(3, 0, 4, 11);    // right: 4 = 11 since before kick-off, 2 cycles after play resumed
  determined(100, 0, 7, 0);   // right: the view of [100, 0] came before the rival's change
  determined(110, 0, 7, 13);  // wrong
  determined(120, 0, 7, 12);  // right, 19 cycles after play resumed at 101
  const Summary s = judge();
  EXPECT_EQ(s.determined_right, 3);
  EXPECT_EQ(s.determined_wrong, 1);
  EXPECT_EQ(s.changes, 2);
  EXPECT_EQ(s.never, 0);
  EXPECT_EQ(s.latencies, (std::vector<int>{2, 19}));
}

TEST_F(MatchJudgeTest, AChangeWithoutARightDeterminationBeforeTheNextChangeIsNever) {
  determined(3, 0, 4, 11);
  const Summary s = judge();
  EXPECT_EQ(s.never, 1);
  EXPECT_EQ(s.latencies, (std::vector<int>{2}));
}

TEST_F(MatchJudgeTest, AWorkingMatchPassesAndEachFaultIsNamed) {
  coach({200, 0}, "(bye)");
  Summary s = judge();
  std::vector<std::string> why;
  EXPECT_TRUE(real_match::passed(setup, s, &why));
  EXPECT_TRUE(why.empty());
  EXPECT_EQ(s.first_sub_requested, 10);
  EXPECT_EQ(s.first_sub_in_effect, 10);
  EXPECT_TRUE(s.within_pt_max);

  struct Case {
    const char* what;
    void (*spoil)(MatchRecords*);
    const char* reason;
  } cases[] = {
      {"second bye",
       [](MatchRecords* r) {
         r->commands.push_back({{200, 1}, "KORVEL_Coach", "(bye)"});
       },
       "byes: 2"},
      {"command after bye",
       [](MatchRecords* r) {
         r->commands.push_back({{200, 1}, "KORVEL_Coach", "(done)"});
       },
       "commands after the bye"},
      {"missed step", [](MatchRecords* r) { r->server_err = "Someone missed a cycle at 12\n"; },
       "steps the simulator waited out: 1"},
      {"type twice at kick-off", [](MatchRecords* r) { r->shown_types[1][2] = 1; },
       "more players of one type than pt_max at kick-off"},
      {"logo short", [](MatchRecords* r) { r->left_logo_tiles = 63; },
       "logo tiles in the game log: 63"},
  };
  for (const Case& c : cases) {
    MatchRecords spoilt = records;
    c.spoil(&spoilt);
    why.clear();
    EXPECT_FALSE(real_match::passed(setup, real_match::judge(setup, run, spoilt), &why)) << c.what;
    bool named = false;
    for (const std::string& w : why) {
      named = named || w == c.reason;
    }
    EXPECT_TRUE(named) << c.what;
  }
}

TEST_F(MatchJudgeTest, AKilledSimulatorIsJudgedByTheCoachsOwnLog) {
  setup.kill_at_cycle = 150;
  setup.server_wait_seconds = 2;
  run.killed_at_cycle = 150;
  run.coach_end_after_kill = 2.1;
  records.coach_out += "KORVEL coach: waited 2 seconds. server down??\n";
  records.coach_ocl += "(see_global 151 ...)\n";
  std::vector<std::string> why;
  EXPECT_TRUE(real_match::passed(setup, judge(), &why)) << (why.empty() ? "" : why[0]);

  run.coach_end_after_kill = 4.0;
  why.clear();
  EXPECT_FALSE(real_match::passed(setup, judge(), &why));
}

}  // namespace
