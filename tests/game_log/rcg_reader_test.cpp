/*
 * Checks the text game-log reader in two ways: against one recorded match and against short texts
 * written inline. The recorded match is read afresh in each test that needs it, so no state passes
 * between tests. From the resulting log the tests look at the plain fields first, then at what is
 * computed from the show lines: repeat counts, player types, type changes and the timeline. The
 * inline texts cover single-line parsing, the error wording and the input that is tolerated.
 */
#include "tools/game_log/rcg_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using game_log::GameLog;
using game_log::ShowFrame;
using game_log::Side;

const std::string SAMPLE = std::string(LUMO_TEST_DATA_DIR) + "/game_log/short_match.rcg";

// EXPECT is used here because gtest's ASSERT macros contain a bare return, which does not compile
// in a function returning a value. A failed read therefore does not stop the caller, which is why
// callers assert container sizes before indexing.
GameLog readSample() {
  GameLog log;
  std::string error;
  EXPECT_TRUE(game_log::readGameLogFile(SAMPLE, &log, &error)) << error;
  return log;
}

TEST(RcgReaderTest, ReadsTeamsScoresAndPlayModesOfARealLog) {
  const GameLog log = readSample();
  EXPECT_EQ(log.version, 5);
  EXPECT_EQ(log.team_left, "DRAVIN_base");
  EXPECT_EQ(log.team_right, "RIVAL");
  ASSERT_EQ(log.play_modes.size(), 4u);
  // A goal at cycle 21 is followed by the kick-off at 22, so a reader that merged or dropped
  // neighbouring play modes would be noticed here.
  const std::pair<int, const char*> modes[] = {
      {1, "kick_off_l"}, {21, "goal_l"}, {22, "kick_off_r"}, {100, "time_over"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(log.play_modes[i].cycle, modes[i].first) << i;
    EXPECT_EQ(log.play_modes[i].mode, modes[i].second) << i;
  }
  ASSERT_EQ(log.scores.size(), 3u);
  EXPECT_EQ(log.scores[0].score_left, 0);
  EXPECT_EQ(log.scores[1].cycle, 21);
  EXPECT_EQ(log.scores[1].score_left, 1);
  EXPECT_EQ(log.scores[1].score_right, 0);
}

TEST(RcgReaderTest, KeepsTheParameterLinesOfARealLog) {
  const GameLog log = readSample();
  // The last argument is the answer for a missing name. It is -1 because none of the real values
  // is -1, so a lost parameter cannot pass as a match.
  EXPECT_EQ(game_log::paramNumber(log.server_param, "half_time", -1), 5);
  EXPECT_EQ(game_log::paramNumber(log.server_param, "recover_min", -1), 0.5);
  EXPECT_EQ(game_log::paramNumber(log.server_param, "no_such_parameter", -1), -1);
  ASSERT_FALSE(log.player_types.empty());
  EXPECT_EQ(game_log::paramNumber(log.player_types[1], "id", -1), 1);
  EXPECT_EQ(game_log::paramNumber(log.player_types[1], "player_decay", -1), 0.441032);
  EXPECT_FALSE(log.player_param.empty());
}

TEST(RcgReaderTest, ReadsTheLogoTilesAndTheResultFromTheMessages) {
  const GameLog log = readSample();
  ASSERT_EQ(log.messages.size(), 3u);
  EXPECT_EQ(log.messages[0].cycle, 0);
  EXPECT_EQ(log.messages[0].board, 1);
  // The message text itself contains quote marks, and they must survive: the 35 characters
  // compared run past the inner "8 8 1 1" into the next quoted piece.
  EXPECT_EQ(log.messages[0].text.substr(0, 35), "(team_graphic_l (7 7 \"8 8 1 1\" \". c");
  EXPECT_EQ(log.messages[2].text, "(result 202612151733 DRAVIN_base_1-vs-RIVAL_0)");
  // A tile is the number pair that opens the graphic, so message 0 with its (7 7 ...) gives {7,
  // 7}. The right side has no such message and yields an empty list, not an error.
  const std::vector<std::pair<int, int>> tiles = {{7, 7}, {7, 6}};
  EXPECT_EQ(game_log::teamGraphicTiles(log, Side::LEFT), tiles);
  EXPECT_TRUE(game_log::teamGraphicTiles(log, Side::RIGHT).empty());
}

TEST(RcgReaderTest, CountsShowLinesOfAStandingClockAsRepeats) {
  const GameLog log = readSample();
  std::vector<std::pair<int, int>> stamps;
  for (const ShowFrame& f : log.shows) {
    stamps.emplace_back(f.cycle, f.repeat);
  }
  // The pair is the cycle and how many show lines of that cycle came before. Cycle 21 has four
  // lines, numbered 0 to 3, and the count is back at 0 for 22. Gaps such as 2 to 20 do not affect
  // it.
  const std::vector<std::pair<int, int>> expected = {{1, 0},  {2, 0},  {20, 0}, {21, 0}, {21, 1},
                                                     {21, 2}, {21, 3}, {22, 0}, {23, 0}, {48, 0},
                                                     {49, 0}, {51, 0}, {52, 0}, {99, 0}, {100, 0}};
  EXPECT_EQ(stamps, expected);
}

TEST(RcgReaderTest, ReadsEveryPlayersTypeAndState) {
  const GameLog log = readSample();
  ASSERT_FALSE(log.shows.empty());
  const ShowFrame& first = log.shows.front();
  ASSERT_EQ(first.players.size(), 22u);
  // The types at the kick-off: the left coach asked for all of them, the right coach for 3 and
  // 9; the server gave the rest the lowest types still unused.
  const std::vector<int> expected = {0, 17, 10, 15, 16, 12, 13, 9, 11, 3, 4,
                                     0, 1,  7,  2,  3,  4,  5,  6, 11, 8, 9};
  // The types come out as left 1 to 11, then right 1 to 11, the same order as the players.
  EXPECT_EQ(game_log::frameTypes(first), expected);
  EXPECT_EQ(first.players[0].state, 0x9u);  // goalie
  EXPECT_EQ(first.players[1].state, 0x1u);
  // Right player 9 sits at index 11 + 9 - 1 = 19.
  const game_log::ShowPlayer& r9 = first.players[19];
  EXPECT_EQ(r9.side, Side::RIGHT);
  EXPECT_EQ(r9.unum, 9);
  EXPECT_DOUBLE_EQ(r9.x, 39.0);
  EXPECT_DOUBLE_EQ(r9.y, 12.8);
  EXPECT_DOUBLE_EQ(r9.body, -26.763);
}

TEST(RcgReaderTest, TypeChangesCarryTheShowLineThatFirstShowsThem) {
  const GameLog log = readSample();
  const std::vector<game_log::TypeChange> changes = game_log::typeChangesOf(log);
  ASSERT_EQ(changes.size(), 2u);
  // Right after the goal, while the clock stands at 21: the second show line of that cycle.
  EXPECT_EQ(changes[0].cycle, 21);
  EXPECT_EQ(changes[0].repeat, 1);
  EXPECT_EQ(changes[0].side, Side::RIGHT);
  EXPECT_EQ(changes[0].unum, 7);
  EXPECT_EQ(changes[0].type, 16);
  // At half time: the server wrote no show line for cycle 50.
  EXPECT_EQ(changes[1].cycle, 51);
  EXPECT_EQ(changes[1].unum, 5);
  EXPECT_EQ(changes[1].type, 14);

  const game_log::TypeTimeline timeline = game_log::typeTimelineOf(log);
  EXPECT_EQ(timeline.typeAt(Side::RIGHT, 7, 0), -1);  // no show line before the kick-off
  // Type 5 is what the first show line gives right player 7. At 21 the answer is already 16
  // although that cycle's first line still shows 5: the last line of a cycle decides.
  EXPECT_EQ(timeline.typeAt(Side::RIGHT, 7, 20), 5);
  EXPECT_EQ(timeline.typeAt(Side::RIGHT, 7, 21), 16);
  EXPECT_EQ(timeline.typeAt(Side::RIGHT, 5, 50), 3);
  EXPECT_EQ(timeline.typeAt(Side::RIGHT, 5, 51), 14);
  EXPECT_EQ(timeline.typeAt(Side::LEFT, 2, 100), 17);
  EXPECT_EQ(timeline.lastCycle(), 100);
}

TEST(RcgReaderTest, ReadsTheOptionalPartsOfAPlayer) {
  // A player not connected (a real line of a match without players), and one pointing with a
  // focus target (the server's format: pointing target after the neck, focus after stamina).
  const std::string line =
      "(show 7 ((b) -0 0 9.96747e-05 -0) ((l 1) 0 0 -3 -37 0 0 0 0 (v h 90) (s 8000 1 1 130600) "
      "(c 0 0 0 0 0 0 0 0 0 0 0)) ((r 4) 6 0x3 11.7848 -0.6005 0.012 -0.0002 -177 21 5.5 -12.25 "
      "(v l 60) (s 7000.5 0.9 0.996 120000) (f l 10) (fp 0 0) (c 1 2 3 0 1 0 0 0 1 2 0 0)))";
  ShowFrame frame;
  ASSERT_TRUE(game_log::parseShowLine(line, &frame));
  EXPECT_EQ(frame.cycle, 7);
  EXPECT_DOUBLE_EQ(frame.ball_vx, 9.96747e-05);
  ASSERT_EQ(frame.players.size(), 2u);
  EXPECT_EQ(frame.players[0].state, 0u);
  EXPECT_DOUBLE_EQ(frame.players[0].x, -3.0);
  EXPECT_EQ(frame.players[1].type, 6);
  EXPECT_EQ(frame.players[1].state, 0x3u);
  // The two pointing numbers 5.5 and -12.25 follow the neck directly, without a group of their
  // own. Reading 21 here and the stamina below shows that they neither shift the fields before
  // them nor hide the groups after them.
  EXPECT_DOUBLE_EQ(frame.players[1].neck, 21.0);
  EXPECT_TRUE(frame.players[1].has_stamina);
  EXPECT_DOUBLE_EQ(frame.players[1].stamina, 7000.5);
  EXPECT_DOUBLE_EQ(frame.players[1].effort, 0.9);
  EXPECT_DOUBLE_EQ(frame.players[1].recovery, 0.996);
  EXPECT_DOUBLE_EQ(frame.players[0].recovery, 1.0);
}

TEST(RcgReaderTest, RejectsWhatIsNotATextGameLog) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: empty game log"},
      {"ULG3\n", "line 1: not a text game log of version 4 or 5"},
      {"ULG5\n(playmode 1 kick_off_l)\n(show 1 ((b) 0 0 0 0) ((l 1) 0 0x9 -50 0\n",
       "line 3: malformed show line"},
      {"ULG5\n(show 1 ((b) 0 0 0 0) ((x 1) 0 0x9 -50 0 0 0 0 0 (v h 90)))\n",
       "line 2: malformed show line"},
      {"ULG5\n(playmode x kick_off_l)\n", "line 2: malformed playmode line"},
      {"ULG4\n(team 1 A B one 0)\n", "line 2: malformed team line"},
      {"ULG5\n(msg 0 1 \"(result x)\n", "line 2: malformed msg line"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    GameLog log;
    std::string error;
    EXPECT_FALSE(game_log::readGameLog(in, &log, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Quote marks nested inside a message's quoted text must not stop the reading: the team and show
// lines after it still arrive.
TEST(RcgReaderTest, SkipsMessageLinesWithUnbalancedQuotes) {
  std::istringstream in(
      "ULG4\n(msg 0 1 \"(team_graphic_l (7 7 \"8 8 1 1\" \". c None\")\")\n"
      "(team 1 null RIVAL 0 0)\n(show 1 ((b) 0 0 0 0))\n");
  GameLog log;
  std::string error;
  ASSERT_TRUE(game_log::readGameLog(in, &log, &error)) << error;
  EXPECT_EQ(log.version, 4);
  // The word null in place of a team name is read as no name, hence the empty string.
  EXPECT_EQ(log.team_left, "");
  EXPECT_EQ(log.team_right, "RIVAL");
  EXPECT_EQ(log.shows.size(), 1u);
}

}  // namespace
