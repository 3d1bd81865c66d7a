/*
 * Feeds raw server text to readServerMessage and checks the fields of the ServerMessage that comes
 * back. Two captured full states come from a data file through a small helper, while the other
 * messages are written out in the tests. The kind is checked first, because it decides which of
 * the other fields carry anything. Text that is broken or of no interest is expected to come back
 * as OTHER, so a caller can skip it by kind alone. The tests share no state and can run in any
 * order.
 */
#include "tools/practice_team/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_data.h"

namespace practice_team {
namespace {

// The captured full states: left player 4's view, then right player 4's, of the same cycle.
std::vector<std::string> capturedFullStates() {
  std::vector<std::string> lines;
  for (const std::string& line : lumo_test::readDataLines("practice_team/fullstate_v14.txt")) {
    // Blank lines and lines starting with # are notes in the data file, so they must not count
    // towards the two messages the test expects.
    if (!line.empty() && line[0] != '#') {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(MessagesTest, ReadsCapturedFullStateInGlobalCoordinates) {
  const std::vector<std::string> lines = capturedFullStates();
  // Without this check an empty data file would pass, since the loop below would run zero times.
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    const ServerMessage m = readServerMessage(line);
    ASSERT_EQ(m.kind, ServerMessage::FULLSTATE) << line.substr(0, 40);
    EXPECT_EQ(m.time, 15);
    EXPECT_EQ(m.full.pmode, "kick_off_l");
    ASSERT_EQ(m.full.players.size(), 22u);
    // The indexes rely on the order in the message, with the eleven left players first: left
    // player 1 is at 0 and right player 4 at 11 + 3 = 14.
    const FullStatePlayer& goalie = m.full.players[0];
    EXPECT_EQ(goalie.side, 'l');
    EXPECT_EQ(goalie.unum, 1);
    EXPECT_TRUE(goalie.goalie);
    EXPECT_EQ(goalie.type, 0);
    // Right player 4 moved to (-14, -15) in its own coordinates; the message is not mirrored
    // for either receiver, so it is at (14, 15) in both.
    const FullStatePlayer& r4 = m.full.players[14];
    EXPECT_EQ(r4.side, 'r');
    EXPECT_EQ(r4.unum, 4);
    EXPECT_FALSE(r4.goalie);
    EXPECT_EQ(r4.type, 3);
    // Loose bounds are enough to tell the two readings apart: a mirrored position would be near
    // (-14, -15) and fail both checks.
    EXPECT_GT(r4.pos.x, 10.0);
    EXPECT_GT(r4.pos.y, 10.0);
    EXPECT_GT(r4.stamina, 0.0);
  }
}

TEST(MessagesTest, ReadsFlagsGoalieWithoutTypeAndRefusesBrokenFullState) {
  // Each player covers another shape of the entry. The first has the goalie mark but no type, the
  // second has two more numbers before its stamina and a k after it, and the third has a t. The
  // body angle is the fifth number after the name, so reading -177 shows that the optional numbers
  // do not shift it. The focus_point group at the end must not spoil the message.
  const ServerMessage m = readServerMessage(
      "(fullstate 7 (pmode play_on) (vmode high normal) (score 1 2) ((b) 1 -2 0.5 -0.25) "
      "((p l 1 g) -50 0 0 0 90 0 (stamina 8000 1 1)) "
      "((p r 9 4) 3 4 -0 -0 -177 21 12.5 30 (stamina 7000 1 1 130000) k y) "
      "((p r 10 2) 5 6 0 0 0 0 (stamina 7000 1 1 130000) t) (focus_point 1 2))");
  ASSERT_EQ(m.kind, ServerMessage::FULLSTATE);
  EXPECT_EQ(m.full.score_own, 1);
  EXPECT_EQ(m.full.score_opp, 2);
  EXPECT_DOUBLE_EQ(m.full.ball.x, 1.0);
  EXPECT_DOUBLE_EQ(m.full.ball_vel.y, -0.25);
  ASSERT_EQ(m.full.players.size(), 3u);
  EXPECT_TRUE(m.full.players[0].goalie);
  // -1 stands for a type that was not given; 0 would not do, as it is a real type, the one the
  // captured goalie has.
  EXPECT_EQ(m.full.players[0].type, -1);
  EXPECT_TRUE(m.full.players[1].kicked);
  EXPECT_DOUBLE_EQ(m.full.players[1].body, -177.0);
  EXPECT_TRUE(m.full.players[2].tackling);
  // One broken part refuses the whole message, so a half-read state is never reported as
  // FULLSTATE. In the short case the player has five numbers where the accepted entries have at
  // least six.
  for (const char* bad : {
           "(fullstate 7 (pmode play_on) ((p l 1 g 0) 0 0 0 0 0 0))",               // no ball
           "(fullstate 7 ((b) 0 0 0 0))",                                           // no mode
           "(fullstate 7 (pmode play_on) ((b) 0 0 0 0) ((p l 12 0) 0 0 0 0 0 0))",  // unum
           "(fullstate 7 (pmode play_on) ((b) 0 0 0 0) ((p l 2 0) 0 0 0 0 0))",     // short
           "(fullstate 7 (pmode play_on) ((b) 0 0 0 0)",                            // unclosed
       }) {
    EXPECT_EQ(readServerMessage(bad).kind, ServerMessage::OTHER) << bad;
  }
}

TEST(MessagesTest, ReadsTheOtherMessagesAPlayerAndACoachGet) {
  struct Case {
    const char* text;
    ServerMessage::Kind kind;
    long time;
    char side;
    int unum;
    int type;
    const char* word;
  };
  // A field the message does not fill keeps its default: -1 for time and type, 0 for side and
  // unum, an empty word. OTHER does not always mean untouched, as the see message still gives its
  // time 20, while a hear from a player leaves time at -1. A type notice with one number is valid
  // and leaves the type unknown, but player 12 is out of range and makes it OTHER.
  const Case cases[] = {
      {"(init l 3 before_kick_off)", ServerMessage::INIT, -1, 'l', 3, -1, "before_kick_off"},
      {"(init r ok)", ServerMessage::INIT, -1, 'r', 0, -1, "ok"},
      {"(think)", ServerMessage::THINK, -1, 0, 0, -1, ""},
      {"(sense_body 42 (view_mode high normal) (stamina 8000 1 130600))", ServerMessage::SENSE_BODY,
       42, 0, 0, -1, ""},
      {"(see_global 300 ((g r) 52.5 0) ((b) 0 0 0 0))", ServerMessage::SEE_GLOBAL, 300, 0, 0, -1,
       ""},
      {"(hear 300 referee half_time)", ServerMessage::REFEREE, 300, 0, 0, -1, "half_time"},
      {"(hear 35 (p \"RIVAL\" 9) \"r9 <>?\")", ServerMessage::OTHER, -1, 0, 0, -1, ""},
      {"(hear 12 -30 our 4 \"hi\")", ServerMessage::OTHER, -1, 0, 0, -1, ""},
      {"(change_player_type 2 5)", ServerMessage::TYPE_NOTICE, -1, 0, 2, 5, ""},
      {"(change_player_type 2)", ServerMessage::TYPE_NOTICE, -1, 0, 2, -1, ""},
      {"(change_player_type 12 5)", ServerMessage::OTHER, -1, 0, 0, -1, ""},
      {"(warning cannot_sub_while_playon)", ServerMessage::WARNING, -1, 0, 0, -1,
       "cannot_sub_while_playon"},
      {"(error no_more_team_or_player_or_goalie)", ServerMessage::ERROR, -1, 0, 0, -1,
       "no_more_team_or_player_or_goalie"},
      {"(ok change_player_type 7 16)", ServerMessage::OK, -1, 0, 0, -1, ""},
      {"(see 20 ((f c) 10 0))", ServerMessage::OTHER, 20, 0, 0, -1, ""},
      {"(server_param (audio_cut_dist 50))", ServerMessage::OTHER, -1, 0, 0, -1, ""},
      {"(something_new 1 2 3)", ServerMessage::OTHER, -1, 0, 0, -1, ""},
      {"garbage", ServerMessage::OTHER, -1, 0, 0, -1, ""},
  };
  for (const Case& c : cases) {
    // Adding '\0' to a std::string appends a real character, so each text ends in a NUL that must
    // not end up in the word compared below.
    const ServerMessage m = readServerMessage(std::string(c.text) + '\0');
    EXPECT_EQ(m.kind, c.kind) << c.text;
    EXPECT_EQ(m.time, c.time) << c.text;
    EXPECT_EQ(m.side, c.side) << c.text;
    EXPECT_EQ(m.unum, c.unum) << c.text;
    EXPECT_EQ(m.type, c.type) << c.text;
    EXPECT_EQ(m.word, c.word) << c.text;
  }
  EXPECT_EQ(readServerMessage("(warning no_subs_left)\0").text, "(warning no_subs_left)");
}

TEST(MessagesTest, ReadsThePlayerTypeValuesTheBehaviourUses) {
  const ServerMessage m = readServerMessage(
      "(player_type (id 1)(player_speed_max 1.05)(player_decay 0.306823)(inertia_moment "
      "2.67057)(kickable_margin 0.649227)(catchable_area_l_stretch 1.0786))");
  ASSERT_EQ(m.kind, ServerMessage::PLAYER_TYPE);
  EXPECT_EQ(m.player_type.id, 1);
  EXPECT_DOUBLE_EQ(m.player_type.kickable_margin, 0.649227);
  EXPECT_DOUBLE_EQ(m.player_type.inertia_moment, 2.67057);
  EXPECT_DOUBLE_EQ(m.player_type.catchable_area_l_stretch, 1.0786);
  // Without an id nothing says which type the values belong to, so the message is not taken as a
  // PLAYER_TYPE.
  EXPECT_EQ(readServerMessage("(player_type (kickable_margin 0.7))").kind, ServerMessage::OTHER);
}

}  // namespace
}  // namespace practice_team
