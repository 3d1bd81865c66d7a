/*
 * Checks how the text log reader turns stamped lines into records with a time, a kind of sender, a
 * team, a number and the text. A recorded log supplies real examples of the kinds of sender, while
 * short logs written in place cover messages that span lines, unknown senders and a bad first
 * line. Record order follows line order, which lets the tests pick records by index.
 */
#include "tools/game_log/rcl_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game_log::ClientKind;
using game_log::TextLogRecord;

const std::string SAMPLE = std::string(LUMO_TEST_DATA_DIR) + "/game_log/short_match.rcl";

TEST(RclReaderTest, ClassifiesEveryKindOfLineOfARealLog) {
  std::vector<TextLogRecord> records;
  std::string error;
  ASSERT_TRUE(game_log::readTextLogFile(SAMPLE, &records, &error)) << error;
  // The table below uses indexes up to 104, so a wrong count must end the test here.
  ASSERT_EQ(records.size(), 105u);  // one record per line

  // Both the sender's name and its number decide the kind. Coaches have a team but number 0, while
  // the trainer and the referee have neither team nor number. The same init text can come from a
  // player or a coach, so the text alone cannot tell them apart.
  const struct {
    std::size_t index;
    int cycle;
    int stopped;
    ClientKind kind;
    const char* team;
    int unum;
    const char* text;
  } cases[] = {
      {0, 0, 35, ClientKind::PLAYER, "DRAVIN_base", 1, "(init DRAVIN_base (version 14) (goalie))"},
      {21, 0, 36, ClientKind::PLAYER, "RIVAL", 11, "(init RIVAL (version 14))"},
      {22, 0, 36, ClientKind::ONLINE_COACH, "RIVAL", 0, "(init RIVAL (version 14))"},
      {23, 0, 36, ClientKind::TRAINER, "", 0, "(init (version 14))"},
      {26, 0, 37, ClientKind::ONLINE_COACH, "RIVAL", 0, "(change_player_type 3 7)"},
      {28, 0, 43, ClientKind::PLAYER, "RIVAL", 4, "(say \"hi\")"},
      {30, 0, 60, ClientKind::ONLINE_COACH, "DRAVIN_base", 0, "(init DRAVIN_base (version 14))"},
      {45, 0, 136, ClientKind::REFEREE, "", 0, "kick_off_l"},
      {70, 20, 0, ClientKind::TRAINER, "", 0, "(move (ball) 50 0 0 3 0)"},
      {72, 21, 0, ClientKind::REFEREE, "", 0, "goal_l_1"},
      {73, 21, 0, ClientKind::ONLINE_COACH, "RIVAL", 0, "(change_player_type 7 16)"},
      {75, 21, 1, ClientKind::PLAYER, "RIVAL", 3, "(turn 10)"},
      {98, 21, 51, ClientKind::REFEREE, "", 0, "kick_off_r"},
      {104, 100, 0, ClientKind::REFEREE, "", 0, "time_over"},
  };
  for (const auto& c : cases) {
    const TextLogRecord& r = records[c.index];
    EXPECT_EQ(r.cycle, c.cycle) << c.index;
    EXPECT_EQ(r.stopped, c.stopped) << c.index;
    EXPECT_EQ(r.kind, c.kind) << c.index << ' ' << game_log::clientKindName(r.kind);
    EXPECT_EQ(r.team, c.team) << c.index;
    EXPECT_EQ(r.unum, c.unum) << c.index;
    EXPECT_EQ(r.text, c.text) << c.index;
  }
  const auto referee = std::count_if(records.begin(), records.end(), [](const TextLogRecord& r) {
    return r.kind == ClientKind::REFEREE;
  });
  EXPECT_EQ(referee, 9);
}

TEST(RclReaderTest, KeepsOtherTextsAndJoinsAMessageThatHeldANewline) {
  // These four lines give three records. The second line has no time stamp, so it is joined to the
  // record before it, with the newline put back between them.
  std::istringstream in(
      "3,0\tRecv A_B_10: (say \"one\n"
      "two\")\n"
      "3,0\tCYCLE_TIMES: 100.25\n"
      "4,2\tRecv A_B_x: (dash 10)\n");
  std::vector<TextLogRecord> records;
  std::string error;
  ASSERT_TRUE(game_log::readTextLog(in, &records, &error)) << error;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, ClientKind::PLAYER);
  // The name is split at its last underscore, so A_B_10 is number 10 of team A_B and not something
  // of team A.
  EXPECT_EQ(records[0].team, "A_B");
  EXPECT_EQ(records[0].unum, 10);
  EXPECT_EQ(records[0].text, "(say \"one\ntwo\")");
  EXPECT_EQ(records[1].kind, ClientKind::OTHER);
  EXPECT_EQ(records[1].text, "CYCLE_TIMES: 100.25");
  // A name without a number after its last underscore is nobody the reader knows.
  EXPECT_EQ(records[2].kind, ClientKind::OTHER);
  EXPECT_EQ(records[2].text, "Recv A_B_x: (dash 10)");
}

TEST(RclReaderTest, RejectsALogThatDoesNotStartWithATimeStamp) {
  // An unstamped first line has no earlier record to join, so it is an error. The other two texts
  // break the stamp itself: one has a semicolon for the comma, the other a space where the tab
  // belongs.
  for (const char* text : {"Recv A_1: (dash 10)\n", "3;0\tRecv A_1: (dash 10)\n", "3,0 (x)\n"}) {
    std::istringstream in(text);
    std::vector<TextLogRecord> records;
    std::string error;
    EXPECT_FALSE(game_log::readTextLog(in, &records, &error)) << text;
    EXPECT_EQ(error, "line 1: no time stamp") << text;
  }
}

}  // namespace
