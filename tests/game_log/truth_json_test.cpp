/*
 * Exercises the readers for two JSON sources of player types: recorded truth files and practice
 * scorecards. Both end in type timelines that are queried by side, player and cycle, and a truth
 * file adds a list of single changes and a second timeline as the game log sees them. Successful
 * reads use data files or inline text, while the failing ones compare the exact error string.
 * Telling the two kinds of file apart by their content is tested last.
 */
#include "tools/game_log/truth_json.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/common/whole_file.h"

namespace {

using game_log::Side;
using game_log::TruthFile;
using game_log::TypeTimeline;

// Returns the content, for the functions that take JSON text. The truth file reader below takes a
// path and opens the file itself.
std::string dataFile(const std::string& name) {
  return tool_common::readWholeFile(std::string(LUMO_TEST_DATA_DIR) + "/" + name);
}

TEST(TruthJsonTest, ReadsTheTimelinesAndChangesOfARecordedGame) {
  TruthFile truth;
  std::string error;
  ASSERT_TRUE(game_log::readTruthJsonFile(std::string(LUMO_TEST_DATA_DIR) + "/game14_truth.json",
                                          &truth, &error))
      << error;
  EXPECT_EQ(truth.team_left, "DRAVIN_base");
  EXPECT_EQ(truth.team_right, "RIVAL");

  // Right player 7: [[0, 0], [0, 4], [104, 16], [300, 15]]; the last entry of a cycle counts.
  const TypeTimeline& types = truth.types;
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 0), 4);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 103), 4);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 104), 16);
  // Cycle 600 lies past the last entry at 300, whose type stays in force.
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 600), 15);
  EXPECT_EQ(types.typeAt(Side::LEFT, 8, 299), 4);
  EXPECT_EQ(types.typeAt(Side::LEFT, 8, 300), 13);
  EXPECT_EQ(types.firstCycle(), 0);

  // The game log's view: the same changes one show line later, nothing before cycle 1.
  const TypeTimeline& rcg = truth.rcg_types;
  EXPECT_EQ(rcg.typeAt(Side::RIGHT, 7, 0), -1);
  EXPECT_EQ(rcg.typeAt(Side::RIGHT, 7, 104), 4);
  EXPECT_EQ(rcg.typeAt(Side::RIGHT, 7, 105), 16);
  EXPECT_EQ(rcg.typeAt(Side::RIGHT, 7, 301), 15);
  // Three entries against four in the truth: the pair at cycle 0 shrinks to a single type 4 at the
  // start, followed by 16 at 105 and 15 at 301.
  EXPECT_EQ(rcg.entries(Side::RIGHT, 7).size(), 3u);
  // The one-line delay only matters around a change. Long after the last one both views must agree
  // for all 22 players.
  for (const Side side : {Side::LEFT, Side::RIGHT}) {
    for (int unum = 1; unum <= 11; ++unum) {
      EXPECT_EQ(rcg.typeAt(side, unum, 600), types.typeAt(side, unum, 600)) << unum;
    }
  }

  ASSERT_EQ(truth.changes.size(), 28u);
  const game_log::TruthChange& first = truth.changes.front();
  EXPECT_EQ(first.change.side, Side::RIGHT);
  EXPECT_EQ(first.change.unum, 4);
  EXPECT_EQ(first.change.type, 11);
  EXPECT_EQ(first.change.cycle, 0);
  EXPECT_EQ(first.play_mode, "before_kick_off");
  EXPECT_EQ(first.by, "coach");
  EXPECT_EQ(truth.changes.back().change.cycle, 300);
}

// A null time becomes -1 so that it cannot be confused with a change at cycle 0, and a null play
// mode becomes the empty string. Leaving out the game log's timeline is allowed and gives an empty
// one.
TEST(TruthJsonTest, AChangeWithoutATimeGetsCycleMinusOne) {
  TruthFile truth;
  std::string error;
  ASSERT_TRUE(game_log::readTruthJson(
      R"({"type_timeline": {"r": {"2": [[0, 0], [0, 1]]}},
          "changes": [{"side": "r", "unum": 2, "type": 1, "time": null, "playmode": null,
                       "by": "before_this_coach_registered"}]})",
      &truth, &error))
      << error;
  ASSERT_EQ(truth.changes.size(), 1u);
  EXPECT_EQ(truth.changes[0].change.cycle, -1);
  EXPECT_EQ(truth.changes[0].play_mode, "");
  EXPECT_TRUE(truth.rcg_types.empty());
}

TEST(TruthJsonTest, RejectsMalformedTruth) {
  // Errors name the section and the player as side letter plus number, so l12 is a shirt number
  // beyond 11. Cycles may repeat but not go back: [5, 1] then [4, 2] is refused, while two entries
  // at cycle 0 were accepted above. Numbers given as strings are refused too.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"changes": []})", "no type_timeline"},
      {R"({"type_timeline": {"x": {}}})", "type_timeline: bad side x"},
      {R"({"type_timeline": {"l": {"12": []}}})", "type_timeline: bad player l12"},
      {R"({"type_timeline": {"l": {"3": [[0, "a"]]}}})", "type_timeline: bad entry for l3"},
      {R"({"type_timeline": {"l": {"3": [[5, 1], [4, 2]]}}})", "type_timeline: bad entry for l3"},
      {R"({"type_timeline": {}, "rcg_type_timeline": [{"time": 1, "types": {"q1": 0}}]})",
       "rcg_type_timeline: bad player q1"},
      {R"({"type_timeline": {}, "changes": [{"side": "l", "unum": "2", "type": 1}]})",
       "changes: bad entry"},
  };
  for (const auto& c : cases) {
    TruthFile truth;
    std::string error;
    EXPECT_FALSE(game_log::readTruthJson(c.text, &truth, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(TruthJsonTest, ReadsTheOpponentsTypesFromAPracticeScorecard) {
  const std::string text = dataFile("game_log/practice_scorecard.json");
  EXPECT_EQ(game_log::truthKindOf(text), "scorecard");
  TypeTimeline types;
  // Starts on the wrong side, so finding RIGHT afterwards proves that the reader set it.
  Side opponents = Side::LEFT;
  std::string error;
  // The name passed in is our own team's; the reader looks for that coach and reports the side
  // opposite to it.
  ASSERT_TRUE(game_log::readScorecardTruth(text, "DRAVIN_base", &types, &opponents, &error))
      << error;
  EXPECT_EQ(opponents, Side::RIGHT);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 1, 0), 0);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 4, 0), 11);  // asked for before the kick-off
  EXPECT_EQ(types.typeAt(Side::RIGHT, 8, 0), 6);   // given by the server at the kick-off
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 70), 4);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 7, 71), 16);
  EXPECT_EQ(types.typeAt(Side::RIGHT, 2, 71), 10);
  EXPECT_EQ(types.typeAt(Side::LEFT, 2, 71), -1);  // our own side is not in it
  EXPECT_EQ(types.lastCycle(), 200);

  // A valid scorecard without the named coach gets a different error from text that is no
  // scorecard at all.
  EXPECT_FALSE(game_log::readScorecardTruth(text, "NOBODY", &types, &opponents, &error));
  EXPECT_EQ(error, "scorecard has no coach of NOBODY");
  EXPECT_FALSE(game_log::readScorecardTruth("{}", "", &types, &opponents, &error));
  EXPECT_EQ(error, "not a scorecard");
}

TEST(TruthJsonTest, TellsTruthFilesFromScorecards) {
  EXPECT_EQ(game_log::truthKindOf(dataFile("game14_truth.json")), "truth");
  // The key alone decides: an empty coaches list still counts as a scorecard. Text that is not
  // JSON, like the log header below, gives an empty kind, not a failure.
  EXPECT_EQ(game_log::truthKindOf("{\"coaches\": []}"), "scorecard");
  EXPECT_EQ(game_log::truthKindOf("{\"other\": 1}"), "");
  EXPECT_EQ(game_log::truthKindOf("ULG5\n"), "");
}

}  // namespace
