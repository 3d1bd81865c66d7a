/*
 * Checks the latency statistics and the report on a coach, both as readable text and as JSON. The
 * report is filled by hand with one right, one wrong and one missing announcement, so its counts
 * can be read off the setup.
 */
#include "tools/practice_server/scorecard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace practice {
namespace {

TEST(ScorecardTest, SummaryTakesMedianNearestRankPercentileAndMaximum) {
  std::vector<double> samples;
  // Filled from 100 down to 1, so the summary cannot rely on sorted input.
  for (int i = 100; i >= 1; --i) {
    samples.push_back(i);
  }
  LatencySummary s = summarize(samples);
  EXPECT_EQ(s.count, 100u);
  // With an even count the median is the mean of the middle two, (50 + 51) / 2. The 99th
  // percentile by nearest rank is the 99th of 100 samples.
  EXPECT_DOUBLE_EQ(s.median_us, 50.5);
  EXPECT_DOUBLE_EQ(s.p99_us, 99.0);
  EXPECT_DOUBLE_EQ(s.max_us, 100.0);
  s = summarize({7.0});
  EXPECT_DOUBLE_EQ(s.median_us, 7.0);
  EXPECT_DOUBLE_EQ(s.p99_us, 7.0);
  EXPECT_EQ(summarize({}).count, 0u);
}

TEST(ScorecardTest, JudgesAnnouncementsInTextAndJson) {
  Scorecard card;
  card.mode = "sync";
  // The quote in the name must come out escaped in the JSON.
  card.team_left = "A\"B";
  CoachCard c;
  c.team = "A\"B";
  c.side = 'l';
  c.registered = true;
  OpponentChange right;
  right.unum = 4;
  right.type = 11;
  // Revealed at 3 and announced at 10 gives the 7 cycles expected below.
  right.reveal_cycle = 3;
  right.announced_cycle = 10;
  right.announced_type = 11;
  OpponentChange wrong = right;
  wrong.unum = 5;
  wrong.announced_type = 2;
  OpponentChange never = right;
  never.unum = 6;
  // -1 means no announcement, which the JSON shows as null.
  never.announced_cycle = -1;
  c.opponent_changes = {right, wrong, never};
  c.refused.emplace_back("(foo)", "(error unknown_command)");
  c.bye = true;
  card.coaches.push_back(c);

  std::ostringstream text;
  card.printText(text);
  EXPECT_NE(text.str().find("opponent types: 1 right / 2 announced / 3 changed, 1 wrong"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("7 cycles after play could reveal it"), std::string::npos);
  EXPECT_NE(text.str().find("bye: received"), std::string::npos);

  const std::string json = card.toJson();
  EXPECT_NE(json.find("\"changed\": 3, \"announced\": 2, \"right\": 1, \"wrong\": 1"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"team\": \"A\\\"B\""), std::string::npos);
  EXPECT_NE(json.find("\"cycles_to_announce\": 7"), std::string::npos);
  EXPECT_NE(json.find("\"cycles_to_announce\": null"), std::string::npos);
  EXPECT_NE(json.find("\"bye\": true"), std::string::npos);
}

}  // namespace
}  // namespace practice
