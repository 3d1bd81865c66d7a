/*
 * Checks how command-line arguments and coach plans are turned into Options and a list of
 * PlanEvent. A plan has two text forms, one line for the command line and one event per line for a
 * file. Both are tested directly and then through parseOptions, which has to pick the parser that
 * fits the option. A refusal is a false return, with the reason left in the error string.
 */
#include "tools/practice_team/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tools/practice_team/coach_plan.h"

namespace practice_team {
namespace {

// Takes the list by value so that the program name can go in front, where argv has it, without
// changing the caller's list. Unlike a real argv there is no null pointer after the last argument,
// so the count is the only bound; that matters when the last option lacks its value.
bool parse(std::vector<const char*> args, Options* o, std::string* error) {
  args.insert(args.begin(), "practice_team");
  return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CoachPlanTest, ReadsTheOneLineForm) {
  std::vector<PlanEvent> plan;
  std::string error;
  // Spaces around commas and semicolons are allowed, and the changes keep the order they were
  // written in. The player number is on the left, the type on the right, so 3=12 is valid although
  // there is no player 12.
  ASSERT_TRUE(parseCoachPlan("before_kick_off:4=11,3=12; stoppage@100:7=16 ,2=10 ;half_time:6=3",
                             &plan, &error))
      << error;
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].when, PlanEvent::BEFORE_KICK_OFF);
  EXPECT_EQ(plan[0].changes, (std::vector<std::pair<int, int>>{{4, 11}, {3, 12}}));
  EXPECT_EQ(plan[1].when, PlanEvent::STOPPAGE);
  EXPECT_EQ(plan[1].cycle, 100);
  EXPECT_EQ(eventName(plan[1]), "stoppage@100");
  EXPECT_EQ(plan[1].changes, (std::vector<std::pair<int, int>>{{7, 16}, {2, 10}}));
  EXPECT_EQ(plan[2].when, PlanEvent::HALF_TIME);
  // An empty plan is valid and means no changes. The vector still holds the three events from
  // above, so this also shows that parsing replaces the old content and does not append to it.
  ASSERT_TRUE(parseCoachPlan("", &plan, &error));
  EXPECT_TRUE(plan.empty());
}

TEST(CoachPlanTest, RefusesBadPlans) {
  for (const char* bad : {"later:1=2", "half_time:0=2", "half_time:12=2", "half_time:2=-1",
                          "half_time:2", "half_time:", "stoppage@:1=2", "stoppage@-5:1=2",
                          "stoppage@1x:1=2", "before_kick_off 4=11", "half_time:2=3=4"}) {
    std::vector<PlanEvent> plan;
    // A new string for each text, so that a message left by the one before cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(parseCoachPlan(bad, &plan, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(CoachPlanTest, ReadsTheFileFormAndNamesTheBadLine) {
  std::vector<PlanEvent> plan;
  std::string error;
  // In the file form a space follows the event name in place of the colon, and spaces separate the
  // changes. Blank lines and everything after a # are skipped, also behind an event.
  ASSERT_TRUE(parseCoachPlanLines(
      "# changes of the right team\nbefore_kick_off 4=11 3=12\n\nstoppage@100 2=10 7=16  # two\n"
      "half_time 6=3\n",
      &plan, &error))
      << error;
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[1].cycle, 100);
  EXPECT_EQ(plan[1].changes, (std::vector<std::pair<int, int>>{{2, 10}, {7, 16}}));
  EXPECT_FALSE(parseCoachPlanLines("half_time 6=3\nstoppage@x 2=10\n", &plan, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(parseCoachPlanLines("half_time\n", &plan, &error));
}

TEST(OptionsTest, ReadsValuesInBothFormsAndKeepsDefaults) {
  Options o;
  std::string error;
  // The seed is 2^32 - 1, the largest 32-bit unsigned value, which would not fit if it were read
  // as a signed 32-bit number.
  ASSERT_TRUE(parse({"--team", "RIVAL", "--port=6100", "--seed", "4294967295", "--coach-plan",
                     "half_time:6=3", "--wait-seconds", "2.5"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.team, "RIVAL");
  EXPECT_EQ(o.port, 6100);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.coach);
  ASSERT_EQ(o.plan.size(), 1u);
  EXPECT_DOUBLE_EQ(o.wait_seconds, 2.5);
  // None of the options from here on were given, so these are the defaults.
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_EQ(o.coach_port, 6002);
  EXPECT_EQ(o.version, 14);
  EXPECT_FALSE(o.tiring);
  EXPECT_FALSE(o.no_shooting);
  EXPECT_EQ(o.say_period, 10);

  Options behaviour;
  ASSERT_TRUE(parse(
      {"--team", "T", "--tiring", "--no-shooting", "--say-period", "0", "--missed-kick-chance=0.5"},
      &behaviour, &error))
      << error;
  EXPECT_TRUE(behaviour.tiring);
  EXPECT_TRUE(behaviour.no_shooting);
  // 0 is the lowest period accepted; -1 is among the refused arguments below.
  EXPECT_EQ(behaviour.say_period, 0);
  EXPECT_DOUBLE_EQ(behaviour.missed_kick_chance, 0.5);

  Options help;
  EXPECT_TRUE(parse({"--help"}, &help, &error));  // --team is not needed for --help
  EXPECT_TRUE(help.help);
}

TEST(OptionsTest, ReadsThePlanFile) {
  lumo_test::ScratchDir dir;
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before parseOptions reads it.
  std::ofstream(dir.file("plan.txt")) << "stoppage@50 2=10\n";
  Options o;
  std::string error;
  const std::string path = dir.file("plan.txt");
  ASSERT_TRUE(parse({"--team", "T", "--coach-plan-file", path.c_str()}, &o, &error)) << error;
  ASSERT_EQ(o.plan.size(), 1u);
  EXPECT_EQ(o.plan[0].cycle, 50);
  // A plan file that cannot be opened is an error, not an empty plan.
  EXPECT_FALSE(parse({"--team", "T", "--coach-plan-file", "/nonexistent/plan"}, &o, &error));
}

TEST(OptionsTest, RefusesBadArguments) {
  // Apart from the cases about the team itself, each list has a valid team, so the refusal must
  // come from the argument under test. The repeated --coach-plan is refused although each plan
  // would be valid alone.
  const std::vector<std::vector<const char*>> bad = {
      {},                                           // no team
      {"--team", "T", "--no-such"},                 // unknown option
      {"--team", "T", "--port"},                    // missing value
      {"--team", "T", "--port", "70000"},           // out of range
      {"--team", "T", "--seed", "-1"},              // bad number
      {"--team", "T", "--seed", "12abc"},           // bad number
      {"--team", "T", "--version", "7"},            // no full state before 8
      {"--team", "T", "--wait-seconds", "0"},       // not positive
      {"--team", "T", "--coach-plan", "soon:1=2"},  // bad plan text
      {"--team", "T", "--coach-plan", "half_time:1=2", "--coach-plan", "half_time:3=4"},
      {"--team", "has space"},         // not a team name
      {"--team", "SIXTEEN_CHARS_XX"},  // too long for the server
      {"--team", "T", "--help=yes"},   // no value taken
      {"--team", "T", "--tiring=1"},   // no value taken
      {"--team", "T", "--say-period", "-1"},
      {"--team", "T", "--missed-kick-chance", "1.5"},
      {"--team", "T", "positional"},
  };
  for (const auto& args : bad) {
    Options o;
    std::string error;
    // back() on an empty vector is undefined, so the case without arguments gets a label of its
    // own.
    EXPECT_FALSE(parse(args, &o, &error)) << (args.empty() ? "(none)" : args.back());
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace practice_team
