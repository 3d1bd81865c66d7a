// The judge of a real match on small hand-made records: which announcements and determinations
// are right, raced or wrong against the simulator's records, the latencies, the first
// substitution, the goodbye, and the checks a passing match needs.
#include "tools/real_match/match_judge.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    said("determined", cycle, stopped, unum, type);
  }
  void withdrawn(long cycle, long stopped, int unum, int type) {
    said("withdrawn", cycle, stopped, unum, type);
  }
  void said(const std::string& what, long cycle, long stopped, int unum, int type) {
    records.coach_out += "[" + std::to_string(cycle) + ", " + std::to_string(stopped) +
                         "] KORVEL Coach: " + what + " opponent " + std::to_string(unum) +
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

// Number 7 is 0 until the rival's change at [100, 0], 12 after it.
TEST_F(MatchJudgeTest, AWrongDeterminationWithdrawnLaterIsCountedApartFromOnesLeftStanding) {
  determined(3, 0, 4, 11);    // right
  determined(110, 0, 7, 13);  // wrong, withdrawn at 112: right withdrawal
  withdrawn(112, 0, 7, 13);
  determined(115, 0, 7, 12);  // right, withdrawn at 118: needless
  withdrawn(118, 0, 7, 12);
  determined(120, 0, 7, 9);  // wrong; the withdrawal at 125 names another type
  withdrawn(125, 0, 7, 5);   // of another type than the standing one: right, withdraws nothing
  determined(130, 0, 4, 2);  // wrong and left standing to the end
  withdrawn(100, 0, 7, 0);   // the view of [100, 0] came before the change: needless
  const Summary s = judge();
  EXPECT_EQ(s.determined_right, 2);
  EXPECT_EQ(s.determined_wrong, 3);
  EXPECT_EQ(s.determined_wrong_withdrawn, 1);
  EXPECT_EQ(s.withdrawn_right, 2);
  EXPECT_EQ(s.withdrawn_needless, 2);
  EXPECT_EQ(s.latencies, (std::vector<int>{2, 14}));
  std::vector<std::string> why;
  EXPECT_FALSE(real_match::passed(setup, s, &why));
  EXPECT_NE(std::find(why.begin(), why.end(), "wrong determinations left standing"), why.end());
  EXPECT_NE(std::find(why.begin(), why.end(), "wrong determinations withdrawn later"), why.end());
  EXPECT_NE(std::find(why.begin(), why.end(),
                      "determined opponent 7 as 13 at [110, 0], withdrawn at [112, 0]"),
            why.end());
  EXPECT_NE(std::find(why.begin(), why.end(), "determined opponent 7 as 9 at [120, 0], truth 12"),
            why.end());
  EXPECT_NE(std::find(why.begin(), why.end(), "determined opponent 4 as 2 at [130, 0], truth 11"),
            why.end());
  const std::string line = real_match::summaryLine("m", setup, s);
  EXPECT_NE(line.find("determined 2 right, 3 wrong (2 left standing, 1 withdrawn); withdrawn 2 "
                      "right, 2 needless;"),
            std::string::npos)
      << line;
}

// A wrong type withdrawn in time: the match still fails, named apart.
TEST_F(MatchJudgeTest, OnlyWithdrawnWrongDeterminationsAreNamedAsSuch) {
  coach({200, 0}, "(bye)");
  determined(110, 0, 7, 13);
  withdrawn(111, 0, 7, 13);
  determined(112, 0, 7, 12);
  std::vector<std::string> why;
  EXPECT_FALSE(real_match::passed(setup, judge(), &why));
  EXPECT_EQ(why, (std::vector<std::string>{
                     "wrong determinations withdrawn later",
                     "determined opponent 7 as 13 at [110, 0], withdrawn at [111, 0]"}));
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

// The same match with our team on the right: every row of types mirrored, the init reply and
// the logo of the right side.
TEST_F(MatchJudgeTest, OnTheRightEveryCheckIsMirrored) {
  coach({200, 0}, "(bye)");
  determined(3, 0, 4, 11);
  const Summary left = judge();
  setup.side = 'r';
  for (auto& [cycle, row] : records.shown_types) {
    std::array<int, 22> mirrored{};
    for (int i = 0; i < 11; ++i) {
      mirrored[i] = row[11 + i];
      mirrored[11 + i] = row[i];
    }
    row = mirrored;
  }
  records.coach_ocl = "(init r ok)\n(see_global 0 ...)\n";
  records.right_logo_tiles = 64;
  records.left_logo_tiles = 0;
  const Summary right = judge();
  std::vector<std::string> why;
  EXPECT_TRUE(real_match::passed(setup, right, &why)) << (why.empty() ? "" : why[0]);
  EXPECT_TRUE(right.registered);
  EXPECT_EQ(right.first_sub_in_effect, 10);
  EXPECT_EQ(right.logo_tiles, 64);
  EXPECT_EQ(right.changes, left.changes);
  EXPECT_EQ(right.determined_right, 1);
  EXPECT_EQ(right.latencies, left.latencies);

  // The left team's init reply is not ours.
  records.coach_ocl = "(init l ok)\n";
  EXPECT_FALSE(judge().registered);
}

// The rule's pick among the types left: the fastest, moving down within 0.01 to a type that
// reaches its top speed sooner, the lower stamina cost between equal reach times.
TEST(RuleTypePickTest, PicksAsTheRuleForTiredPlayersDoes) {
  using real_match::TypeSpeed;
  const std::vector<TypeSpeed> near = {{0, 1.200, 8, 50.0}, {1, 1.196, 6, 50.0}};
  EXPECT_EQ(real_match::ruleTypePick(near, {0, 1}), 1);  // about equal: the sooner first
  const std::vector<TypeSpeed> apart = {{0, 1.200, 8, 50.0}, {1, 1.189, 6, 50.0}};
  EXPECT_EQ(real_match::ruleTypePick(apart, {0, 1}), 0);  // the scan stops at the second
  const std::vector<TypeSpeed> costs = {{0, 1.200, 6, 55.0}, {1, 1.195, 6, 51.0}};
  EXPECT_EQ(real_match::ruleTypePick(costs, {0, 1}), 1);  // equal reach: the lower cost
  // A real game's types left after the first substitution (seed 1): 2 is the fastest, 11
  // within 0.01 reaches its top speed sooner, 1 is more than 0.01 below 11.
  const std::vector<TypeSpeed> game = {
      {0, 1.0, 6, 55.0},   {1, 0.876, 5, 54.1}, {2, 0.897, 7, 53.3},  {3, 1.031, 6, 57.4},
      {4, 1.015, 6, 55.9}, {5, 0.942, 5, 57.2}, {6, 0.908, 6, 51.4},  {7, 0.804, 5, 49.0},
      {8, 0.913, 4, 58.8}, {9, 0.974, 6, 55.2}, {10, 1.007, 6, 59.2}, {11, 0.890, 6, 53.2},
      {12, 0.846, 6, 52.1}};
  EXPECT_EQ(real_match::ruleTypePick(game, {1, 2, 7, 11, 12}), 11);
  EXPECT_EQ(real_match::ruleTypePick(game, {1, 2, 7, 12}), 2);
  EXPECT_EQ(real_match::ruleTypePick(game, {1, 7, 12}), 1);
  EXPECT_EQ(real_match::ruleTypePick(game, {}), -1);
}

TEST(SayItemTest, RecoveryItemsAreFoundAmongTheOtherItemsAndDecoded) {
  EXPECT_EQ(real_match::recoveryCodes("s5rZw"), (std::vector<char>{'Z'}));
  EXPECT_EQ(real_match::recoveryCodes("b12345rArB"), (std::vector<char>{'A', 'B'}));
  EXPECT_EQ(real_match::recoveryCodes("rZ#rA"), (std::vector<char>{'Z'}));  // unknown header
  EXPECT_EQ(real_match::recoveryCodes("sr"), (std::vector<char>{}));        // cut short
  // rate = index / 73 of "0123456789abc...XYZ ().+-*/?<>_", recovery = 0.5 + 0.5 x rate.
  EXPECT_DOUBLE_EQ(real_match::heardRecovery('0', 1.0, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(real_match::heardRecovery('_', 1.0, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(real_match::heardRecovery('a', 1.0, 0.5), 0.5 + 0.5 * 10 / 73.0);
  EXPECT_DOUBLE_EQ(real_match::heardRecovery('>', 1.0, 0.5), 0.5 + 0.5 * 72 / 73.0);
  EXPECT_LT(real_match::heardRecovery(',', 1.0, 0.5), 0.0);
}

// Tired players: our number 5 (index 4) runs out of recovery from cycle 50 on; play stops for a
// kick-in at 100 (play on at 103) and a free kick at 150 (play on at 152). Of the types left
// after the first substitution (0 and 11..17), 14 is the fastest.
class TiredPlayerJudgeTest : public MatchJudgeTest {
 protected:
  TiredPlayerJudgeTest() {
    records.referee.push_back({{103, 0}, "play_on"});
    records.referee.push_back({{150, 0}, "free_kick_l"});
    records.referee.push_back({{152, 0}, "play_on"});
    records.referee.push_back({{200, 0}, "time_over"});
    std::sort(records.referee.begin(), records.referee.end());
    for (long c = 1; c <= 200; ++c) {
      real_match::ShownRecovery row;
      row.cycle = c;
      row.recovery.fill(1.0);
      row.recovery[4] = c >= 50 ? 0.996 : 1.0;
      records.shown_recovery.push_back(row);
    }
    for (int id = 0; id < 18; ++id) {
      records.types.push_back({id, id == 14 ? 1.2 : 1.0, 6, 50.0});
    }
    coach({200, 0}, "(bye)");
  }

  // Our player `unum` takes `type` at `at` (the request, and the show lines from then on, with
  // the player's recovery restored).
  void replace(Moment at, int unum, int type) {
    coach(at, "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
    sortCommands();
    for (auto& [cycle, row] : records.shown_types) {
      if (cycle > at.cycle) {
        row[unum - 1] = type;
      }
    }
    for (real_match::ShownRecovery& row : records.shown_recovery) {
      if (row.cycle > at.cycle) {
        row.recovery[unum - 1] = 1.0;
      }
    }
  }

  void says(Moment at, int unum, const std::string& text) {
    records.commands.push_back({at, "KORVEL_" + std::to_string(unum), "(say \"" + text + "\")"});
    sortCommands();
  }

  // The text log is in the simulator's order.
  void sortCommands() {
    std::stable_sort(records.commands.begin(), records.commands.end(),
                     [](const real_match::SentCommand& a, const real_match::SentCommand& b) {
                       return a.at < b.at;
                     });
  }
};

TEST_F(TiredPlayerJudgeTest, ATiredPlayerReplacedByTheFastestTypeLeftAtTheFirstStoppage) {
  replace({100, 0}, 5, 14);
  const Summary s = judge();
  EXPECT_EQ(s.tired_replaced, 1);
  EXPECT_EQ(s.tired_wrong, 0);
  EXPECT_EQ(s.missed_heard + s.missed_unheard, 0);
  std::vector<std::string> why;
  EXPECT_TRUE(real_match::passed(setup, s, &why)) << (why.empty() ? "" : why[0]);
}

// A copy of the accepted request that reached the simulator a step later (a duplicate on the
// way) changes nothing: the replacement is judged at the first request, of the tired player.
TEST_F(TiredPlayerJudgeTest, ACopyOfTheRequestReadAStepLaterIsNotTheReplacement) {
  replace({100, 0}, 5, 14);
  coach({101, 0}, "(change_player_type 5 14)");
  sortCommands();
  const Summary s = judge();
  EXPECT_EQ(s.tired_replaced, 1);
  EXPECT_EQ(s.tired_wrong, 0) << (s.faults.empty() ? "" : s.faults.back());
}

TEST_F(TiredPlayerJudgeTest, ATiredPlayerLeftOnIsAMissHeardOnceHeHasSaidSo) {
  // "rZ": recovery 0.5 + 0.5 x 61/73 = 0.918, below 0.998; "r_" says 1.0.
  says({60, 0}, 5, "r_");
  says({120, 0}, 5, "s5rZ");
  const Summary s = judge();
  EXPECT_EQ(s.tired_replaced, 0);
  EXPECT_EQ(s.missed_unheard, 1);  // the kick-in at 100
  EXPECT_EQ(s.missed_heard, 1);    // the free kick at 150
  std::vector<std::string> why;
  EXPECT_FALSE(real_match::passed(setup, s, &why));
}

TEST_F(TiredPlayerJudgeTest, TheHalfTimeBreakIsNoMissEveryPlayerIsFreshAfterIt) {
  for (auto& [at, call] : records.referee) {
    if (at == (Moment{150, 0})) {
      call = "half_time";
    }
  }
  records.referee.push_back({{150, 1}, "before_kick_off"});
  records.referee.push_back({{150, 40}, "kick_off_r"});
  std::sort(records.referee.begin(), records.referee.end());
  says({60, 0}, 5, "rZ");
  const Summary s = judge();
  EXPECT_EQ(s.missed_heard, 1);  // the kick-in at 100 only
  EXPECT_EQ(s.missed_unheard, 0);
}

TEST_F(TiredPlayerJudgeTest, ARequestThePlayOnOvertookIsNoMiss) {
  says({60, 0}, 5, "rZ");
  coach({103, 0}, "(change_player_type 5 14)");  // read in the step of the play_on: refused
  sortCommands();
  const Summary s = judge();
  EXPECT_EQ(s.missed_heard, 1);  // the free kick at 150 only
}

TEST_F(TiredPlayerJudgeTest, AChangeReadInTheStepOfThePlayOnIsNotDuringPlay) {
  // The simulator refuses every change during play_on: one it took at the moment the text log
  // stamps the play_on was read before the call in that step.
  replace({103, 0}, 5, 14);
  const Summary s = judge();
  EXPECT_EQ(s.tired_wrong, 0) << (s.faults.empty() ? "" : s.faults.back());
  EXPECT_EQ(s.tired_replaced, 1);
}

TEST_F(TiredPlayerJudgeTest, AShowLineWrittenAfterTheChangeOfItsStepDoesNotMakeHimFresh) {
  // In a stopped step the simulator may write the step's show line after it read the change:
  // the line already shows the refilled player; the one before shows what the coach heard.
  replace({100, 0}, 5, 14);
  for (real_match::ShownRecovery& row : records.shown_recovery) {
    if (row.cycle == 100) {
      row.recovery[4] = 1.0;
    }
  }
  const Summary s = judge();
  EXPECT_EQ(s.tired_wrong, 0) << (s.faults.empty() ? "" : s.faults.back());
  EXPECT_EQ(s.tired_replaced, 1);
}

TEST_F(TiredPlayerJudgeTest, NoMissOnceTheSubstitutionsOrTheTypesAreUsedUp) {
  setup.subs_max = 1;
  replace({100, 0}, 6, 14);  // a fresh player, against the rule, uses the only substitution
  says({90, 0}, 5, "rZ");
  Summary s = judge();
  EXPECT_EQ(s.tired_wrong, 1);
  EXPECT_EQ(s.missed_heard + s.missed_unheard, 0);
}

TEST_F(TiredPlayerJudgeTest, EachReplacementAgainstTheRuleIsNamed) {
  struct Case {
    const char* what;
    Moment at;
    int unum, type;
    int half_time;
    const char* reason;
  } cases[] = {
      {"during play", {120, 0}, 5, 14, 30, "in play_on"},
      {"a fresh player", {100, 0}, 6, 14, 30, "of a player with recovery 1.0"},
      {"a type in use", {100, 0}, 5, 3, 30, "to a type not left"},
      {"before the rule's cycle", {100, 0}, 5, 14, 300, "before cycle 4000"},
  };
  const MatchRecords base = records;
  const MatchSetup base_setup = setup;
  // A slower type than the rule's: reported apart (what the coach knows of the types left
  // comes from notices a faulty network may lose).
  replace({100, 0}, 5, 11);
  Summary slow = judge();
  EXPECT_EQ(slow.tired_wrong, 0);
  EXPECT_EQ(slow.tired_other_pick, 1);
  ASSERT_FALSE(slow.faults.empty());
  EXPECT_EQ(slow.faults.back(), "picked type 11 for player 5 at [100, 0], the rule's pick 14");
  std::vector<std::string> why, reported;
  EXPECT_FALSE(real_match::passed(setup, slow, &why));
  setup.drop_to_server = 0.05;
  why.clear();
  EXPECT_TRUE(real_match::passed(setup, judge(), &why, &reported)) << why[0];
  EXPECT_EQ(reported.size(), 2u);
  for (const Case& c : cases) {
    records = base;
    setup = base_setup;
    setup.half_time = c.half_time;
    replace(c.at, c.unum, c.type);
    const Summary s = judge();
    EXPECT_EQ(s.tired_wrong, 1) << c.what;
    ASSERT_FALSE(s.faults.empty()) << c.what;
    EXPECT_NE(s.faults.back().find(c.reason), std::string::npos)
        << c.what << ": " << s.faults.back();
  }
  // Four tired players and subs_max 3: the fourth replacement is one too many.
  records = base;
  setup = base_setup;
  for (real_match::ShownRecovery& row : records.shown_recovery) {
    for (int i = 5; i < 8; ++i) {
      row.recovery[i] = 0.99;
    }
  }
  replace({100, 0}, 5, 14);
  replace({100, 0}, 6, 0);
  replace({100, 0}, 7, 11);
  replace({150, 0}, 8, 12);
  const Summary s = judge();
  EXPECT_EQ(s.tired_replaced, 4);
  EXPECT_NE(s.faults.back().find("beyond subs_max"), std::string::npos) << s.faults.back();
}

TEST_F(TiredPlayerJudgeTest, RefusalsAreKnowableUnlessTheyRacedAPlayOnNotYetHeard) {
  coach({100, 0}, "(change_player_type 5 14)");
  coach({103, 0}, "(change_player_type 5 14)");
  coach({104, 0}, "(change_player_type 5 14)");
  sortCommands();
  records.coach_ocl +=
      "(see_global 100 ...)\n(hear 100 referee kick_in_r)\n(think)\n(warning no_subs_left)\n"
      // decided before the play_on came in: a race
      "(see_global 103 ...)\n(think)\n(hear 103 referee play_on)\n"
      "(warning cannot_sub_while_playon)\n"
      // decided after it: knowable
      "(see_global 104 ...)\n(think)\n(warning cannot_sub_while_playon)\n"
      // a free-form message the same way
      "(see_global 150 ...)\n(hear 150 referee free_kick_l)\n(think)\n"
      "(see_global 152 ...)\n(think)\n(hear 152 referee play_on)\n"
      "(error cannot_say_freeform_while_playon)\n";
  const Summary s = judge();
  EXPECT_EQ(s.refused_knowable, 2);
  EXPECT_EQ(s.refused_raced, 2);
  // The play_on at 103 came between the refusal at 100 and the next request.
  EXPECT_EQ(s.refused_repeated, 0);
}

TEST_F(TiredPlayerJudgeTest, ARefusedSubstitutionAskedAgainWithNothingChangedIsRepeated) {
  coach({100, 0}, "(change_player_type 5 14)");
  coach({101, 0}, "(change_player_type 5 14)");
  sortCommands();
  records.coach_ocl +=
      "(see_global 100 ...)\n(think)\n(warning no_left_of_that_type)\n"
      "(see_global 101 ...)\n(think)\n(warning no_left_of_that_type)\n";
  const Summary s = judge();
  EXPECT_EQ(s.refused_knowable, 2);
  EXPECT_EQ(s.refused_repeated, 1);

  // Through a relay that duplicates, a request the coach sent once (its output shows one) and
  // the simulator read twice in a row was copied on the way: no repeat. Sent twice, it is one.
  setup.duplicate = 0.05;
  records.coach_out += "KORVEL coach: change player 5 to type 14\n";
  EXPECT_EQ(judge().refused_repeated, 0);
  records.coach_out += "KORVEL coach: change player 5 to type 14\n";
  EXPECT_EQ(judge().refused_repeated, 1);
}

// Between a faulty relay and the simulator what a lost datagram can spoil is reported; a
// repeated refusal still fails the match.
TEST_F(TiredPlayerJudgeTest, UnderLossWhatALostDatagramSpoilsIsReportedNotFailed) {
  setup.drop_to_coach = 0.05;
  records.left_logo_tiles = 63;
  coach({100, 0}, "(change_player_type 5 14)");
  sortCommands();
  records.coach_ocl += "(see_global 100 ...)\n(think)\n(warning no_left_of_that_type)\n";
  std::vector<std::string> why, reported;
  EXPECT_TRUE(real_match::passed(setup, judge(), &why, &reported)) << why[0];
  EXPECT_EQ(reported.size(), 3u);  // the logo, the refusal, and its line

  coach({101, 0}, "(change_player_type 5 14)");
  sortCommands();
  records.coach_ocl += "(see_global 101 ...)\n(think)\n(warning no_left_of_that_type)\n";
  why.clear();
  EXPECT_FALSE(real_match::passed(setup, judge(), &why, &reported));
  ASSERT_FALSE(why.empty());
  EXPECT_NE(why[0].find("asked again (change_player_type 5 14) at [101, 0]"), std::string::npos)
      << why[0];

  // Without faults the same refusal fails.
  setup.drop_to_coach = 0.0;
  why.clear();
  records.coach_ocl =
      "(init l ok)\n(see_global 100 ...)\n(think)\n(warning no_left_of_that_type)\n";
  records.commands.erase(std::remove_if(records.commands.begin(), records.commands.end(),
                                        [](const real_match::SentCommand& c) {
                                          return c.at == (Moment{101, 0});
                                        }),
                         records.commands.end());
  records.left_logo_tiles = 64;
  EXPECT_FALSE(real_match::passed(setup, judge(), &why));
  EXPECT_EQ(why, (std::vector<std::string>{"refused (warning no_left_of_that_type) at cycle 100",
                                           "refusals the coach could have known"}));
}
