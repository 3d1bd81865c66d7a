/*
 * Runs the command-line parser on short argument lists and checks the resulting options, the
 * refusals and the opponent's substitution plan. A small helper supplies the program name, so the
 * tests list just the arguments after it. A refusal has two parts, a false result and a filled
 * error text, and both are checked.
 */
#include "tools/practice_server/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice {
namespace {

// args is taken by value because the program name is put in front: the parser expects argv form,
// with the first real option at index 1.
bool parse(std::vector<const char*> args, Options* o, std::string* error) {
  args.insert(args.begin(), "practice_server");
  return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(OptionsTest, ReadsValuesInBothFormsAndKeepsDefaults) {
  Options o;
  std::string error;
  ASSERT_TRUE(
      parse({"--port", "6100", "--mode=realtime", "--half-time", "3", "--param", "subs_max=5",
             "--tire", "r7,9@120", "--fault-drop", "0.25", "--hear-before-think"},
            &o, &error))
      << error;
  EXPECT_EQ(o.port, 6100);
  EXPECT_FALSE(o.sync);
  EXPECT_TRUE(o.hear_before_think);
  // The dedicated --half-time option and the general --param end up in one list, in command-line
  // order.
  const std::vector<std::pair<std::string, std::string>> params = {{"half_time", "3"},
                                                                   {"subs_max", "5"}};
  EXPECT_EQ(o.params, params);
  // "r7,9@120" reads as side r, stored as 1, then players 7 and 9, then cycle 120.
  EXPECT_EQ(o.tire_side, 1);
  EXPECT_EQ(o.tire_unums, (std::vector<int>{7, 9}));
  EXPECT_EQ(o.tire_cycle, 120);
  EXPECT_DOUBLE_EQ(o.faults.drop, 0.25);
  EXPECT_EQ(o.team_l, "DRAVIN_base");
  EXPECT_EQ(o.opponent_plan.size(), 3u);  // the default plan
}

TEST(OptionsTest, RefusesBadOptions) {
  // Among the refusals are a port above 65535, a drop rate above 1, an empty parameter name, a
  // tire without a side, player numbers 12 and 0 outside 1 to 11, and an option whose value is
  // missing.
  const std::vector<std::vector<const char*>> bad = {{"--port", "70000"},
                                                     {"--mode", "fast"},
                                                     {"--no-such"},
                                                     {"--port"},
                                                     {"--fault-drop", "1.5"},
                                                     {"--param", "=3"},
                                                     {"--tire", "7"},
                                                     {"--tire", "l12@3"},
                                                     {"--opponent-subs", "later:1=2"},
                                                     {"--opponent-subs", "half_time:0=2"},
                                                     {"positional"}};
  for (const auto& args : bad) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(args, &o, &error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(OptionsTest, OpponentPlanEvents) {
  std::vector<OpponentEvent> plan;
  std::string error;
  // The spaces around the semicolons are deliberate: events must be recognised with or without
  // them.
  ASSERT_TRUE(parseOpponentPlan("before_kick_off:4=11,3=12; stoppage@100:2=10 ;half_time:7=15",
                                &plan, &error))
      << error;
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].when, OpponentEvent::BEFORE_KICK_OFF);
  EXPECT_EQ(plan[0].changes, (std::vector<std::pair<int, int>>{{4, 11}, {3, 12}}));
  EXPECT_EQ(plan[1].when, OpponentEvent::STOPPAGE);
  EXPECT_EQ(plan[1].cycle, 100);
  EXPECT_EQ(plan[2].when, OpponentEvent::HALF_TIME);
  // The plan still holds three events from the call above, so this also shows that parsing
  // replaces the old content.
  ASSERT_TRUE(parseOpponentPlan("", &plan, &error));
  EXPECT_TRUE(plan.empty());
}

}  // namespace
}  // namespace practice
