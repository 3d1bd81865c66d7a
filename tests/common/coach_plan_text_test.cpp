/*
 * Checks how text plans of player type changes become PlanEvent lists, and the exact error text
 * when they do not. The same event grammar is read in two layouts: parsePlan takes events split by
 * semicolons, parsePlanLines one event per line. Each call is given a PlanRules value, so the
 * tests can show which inputs depend on the rules.
 */
#include "tools/common/coach_plan_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/command_line.h"

namespace {

using tool_common::PlanEvent;
using tool_common::PlanRules;

// The rules hold the number reader, the highest cycle accepted, and whether an event without
// changes is refused.
const PlanRules STRICT = {tool_common::readLong, 1000000000L, true};
const PlanRules LENIENT = {tool_common::readNumber, 2000000000L, false};

TEST(CoachPlanTextTest, EveryFaultIsWordedOnce) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several rows sit just past a limit: cycle 1000000001 against 1000000000, and player 12 against
  // 11. In the last row a lone comma yields no change, and the quoted event has lost its trailing
  // blank.
  const Case cases[] = {
      {"half_time 4=11", "bad plan event \"half_time 4=11\" (expected WHEN:UNUM=TYPE,...)"},
      {"later:4=11", "bad event time \"later\" (before_kick_off, half_time or stoppage@CYCLE)"},
      {"stoppage@1000000001:4=11",
       "bad event time \"stoppage@1000000001\" (before_kick_off, half_time or stoppage@CYCLE)"},
      {"half_time:12=1", "bad change \"12=1\" (expected UNUM=TYPE, UNUM 1..11)"},
      {"half_time:4=1001", "bad change \"4=1001\" (expected UNUM=TYPE, UNUM 1..11)"},
      {"half_time: , ", "plan event \"half_time: ,\" changes nobody"},
  };
  for (const Case& c : cases) {
    std::vector<PlanEvent> plan;
    std::string error;
    EXPECT_FALSE(tool_common::parsePlan(c.text, STRICT, &plan, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::vector<PlanEvent> plan;
  std::string error;
  EXPECT_FALSE(
      tool_common::parsePlanLines("half_time 4=11\n\n# x\nhalf_time 4=x\n", STRICT, &plan, &error));
  EXPECT_EQ(error, "line 4: bad change \"4=x\" (expected UNUM=TYPE, UNUM 1..11)");
  EXPECT_FALSE(tool_common::parsePlanLines("stoppage@5\n", STRICT, &plan, &error));
  EXPECT_EQ(error, "line 1: the event changes nobody");
}

TEST(CoachPlanTextTest, EachToolsRulesReadTheNumbersAndEmptyEvents) {
  std::vector<PlanEvent> plan;
  std::string error;
  // The C library's reading takes a sign and leading blanks; an event may change nobody.
  ASSERT_TRUE(tool_common::parsePlan("stoppage@+20: 4=+11;half_time:", LENIENT, &plan, &error))
      << error;
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].when, PlanEvent::STOPPAGE);
  EXPECT_EQ(plan[0].cycle, 20);
  EXPECT_EQ(plan[0].changes, (std::vector<std::pair<int, int>>{{4, 11}}));
  EXPECT_TRUE(plan[1].changes.empty());
  ASSERT_TRUE(
      tool_common::parsePlanLines("half_time\nstoppage@2000000000 3=2\n", LENIENT, &plan, &error))
      << error;
  // The plan still held two events from the parse above, so a size of 2 shows that parsing
  // replaces old contents.
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[1].cycle, 2000000000L);
  EXPECT_FALSE(tool_common::parsePlan("stoppage@+20:4=11", STRICT, &plan, &error));
  EXPECT_FALSE(tool_common::parsePlan("half_time:4=+11", STRICT, &plan, &error));
}

}  // namespace
