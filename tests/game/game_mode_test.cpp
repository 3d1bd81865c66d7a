/*
 * Checks GameMode, which turns a referee's word into a mode type, a side and sometimes a score,
 * and then answers questions about that state. The central test walks a table of words and
 * compares parse, update and the query methods row by row; goal words get a test of their own
 * because they also carry a score. Other tests cover input that must leave the state alone, the
 * one case where a known word keeps the current mode, type and side values outside the tables, and
 * the exact printed text. A new GameMode is built for each case, since what update does can depend
 * on the mode, time and scores already stored.
 */
#include "lumo/game/game_mode.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <string>

namespace {

using lumo::GameMode;
using lumo::GameTime;
using lumo::LEFT;
using lumo::NEUTRAL;
using lumo::RIGHT;
using lumo::SideID;

// One referee word and the answers expected after it. The type and side are checked twice, as the
// result of parse and as the state left by update. Goal words have no row here because their
// result also depends on the scores stored before.
struct RefereeCase {
  const char* word;
  GameMode::Type type;
  SideID side;
  // Not reversible to a type: 50 is shared by several modes, such as PenaltyOnfield, GoalieCatch
  // and TimeExtended. Most sided modes have a pair of codes, left then right, as with 6 and 7 for
  // the kick-ins.
  int server_code;
  bool clock_stops;
  bool penalty;
  // Which team gets the restart, which need not be the stored side. After kick_in_l the side is
  // LEFT and left has the set play; after offside_l the side is still LEFT, the team at fault, and
  // right has it. The word foul_l differs again: it is stored directly as a FreeKick for RIGHT.
  bool set_play_left;
  bool set_play_right;
};

// Every word of the referee table with what the mode answers after it.
const RefereeCase REFEREE_CASES[] = {
    {"before_kick_off", GameMode::BeforeKickOff, NEUTRAL, 1, true, false, false, false},
    {"time_over", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"time_up", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"time_up_without_a_team", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"penalty_winner_l", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"penalty_winner_r", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"penalty_draw", GameMode::TimeOver, NEUTRAL, 2, false, false, false, false},
    {"play_on", GameMode::PlayOn, NEUTRAL, 3, false, false, false, false},
    {"drop_ball", GameMode::PlayOn, NEUTRAL, 3, false, false, false, false},
    {"kick_off_l", GameMode::KickOff, LEFT, 4, false, false, true, false},
    {"kick_off_r", GameMode::KickOff, RIGHT, 5, false, false, false, true},
    {"kick_in_l", GameMode::KickIn, LEFT, 6, false, false, true, false},
    {"kick_in_r", GameMode::KickIn, RIGHT, 7, false, false, false, true},
    {"free_kick_l", GameMode::FreeKick, LEFT, 8, false, false, true, false},
    {"free_kick_r", GameMode::FreeKick, RIGHT, 9, false, false, false, true},
    {"foul_l", GameMode::FreeKick, RIGHT, 9, false, false, false, true},
    {"foul_r", GameMode::FreeKick, LEFT, 8, false, false, true, false},
    {"corner_kick_l", GameMode::CornerKick, LEFT, 10, false, false, true, false},
    {"corner_kick_r", GameMode::CornerKick, RIGHT, 11, false, false, false, true},
    {"goal_kick_l", GameMode::GoalKick, LEFT, 12, false, false, true, false},
    {"goal_kick_r", GameMode::GoalKick, RIGHT, 13, false, false, false, true},
    {"offside_l", GameMode::OffSide, LEFT, 17, true, false, false, true},
    {"offside_r", GameMode::OffSide, RIGHT, 18, true, false, true, false},
    {"penalty_kick_l", GameMode::PenaltyKick, LEFT, 19, false, false, false, false},
    {"penalty_kick_r", GameMode::PenaltyKick, RIGHT, 20, false, false, false, false},
    {"first_half_over", GameMode::HalfTime, NEUTRAL, 21, false, false, false, false},
    {"half_time", GameMode::HalfTime, NEUTRAL, 21, false, false, false, false},
    {"pause", GameMode::Pause, NEUTRAL, 22, false, false, false, false},
    {"human_judge", GameMode::HumanJudge, NEUTRAL, 23, false, false, false, false},
    {"foul_charge_l", GameMode::FoulCharge, LEFT, 24, true, false, false, true},
    {"foul_charge_r", GameMode::FoulCharge, RIGHT, 25, true, false, true, false},
    {"foul_push_l", GameMode::FoulPush, LEFT, 26, true, false, false, true},
    {"foul_push_r", GameMode::FoulPush, RIGHT, 27, true, false, true, false},
    {"foul_multiple_attack_l", GameMode::FoulMultipleAttack, LEFT, 28, false, false, false, false},
    {"foul_multiple_attack_r", GameMode::FoulMultipleAttack, RIGHT, 29, false, false, false, false},
    {"foul_ballout_l", GameMode::FoulBallOut, LEFT, 30, false, false, false, false},
    {"foul_ballout_r", GameMode::FoulBallOut, RIGHT, 31, false, false, false, false},
    {"back_pass_l", GameMode::BackPass, LEFT, 32, true, false, false, true},
    {"back_pass_r", GameMode::BackPass, RIGHT, 33, true, false, true, false},
    {"free_kick_fault_l", GameMode::FreeKickFault, LEFT, 34, true, false, false, true},
    {"free_kick_fault_r", GameMode::FreeKickFault, RIGHT, 35, true, false, true, false},
    {"catch_fault_l", GameMode::CatchFault, LEFT, 36, true, false, false, true},
    {"catch_fault_r", GameMode::CatchFault, RIGHT, 37, true, false, true, false},
    {"indirect_free_kick_l", GameMode::IndirectFreeKick, LEFT, 38, false, false, true, false},
    {"indirect_free_kick_r", GameMode::IndirectFreeKick, RIGHT, 39, false, false, false, true},
    {"penalty_setup_l", GameMode::PenaltySetup, LEFT, 40, false, true, false, false},
    {"penalty_setup_r", GameMode::PenaltySetup, RIGHT, 41, false, true, false, false},
    {"penalty_ready_l", GameMode::PenaltyReady, LEFT, 42, false, true, false, false},
    {"penalty_ready_r", GameMode::PenaltyReady, RIGHT, 43, false, true, false, false},
    {"penalty_taken_l", GameMode::PenaltyTaken, LEFT, 44, false, true, false, false},
    {"penalty_taken_r", GameMode::PenaltyTaken, RIGHT, 45, false, true, false, false},
    {"penalty_miss_l", GameMode::PenaltyMiss, LEFT, 46, false, true, false, false},
    {"penalty_miss_r", GameMode::PenaltyMiss, RIGHT, 47, false, true, false, false},
    {"penalty_score_l", GameMode::PenaltyScore, LEFT, 48, false, true, false, false},
    {"penalty_score_r", GameMode::PenaltyScore, RIGHT, 49, false, true, false, false},
    {"penalty_onfield_l", GameMode::PenaltyOnfield, LEFT, 50, false, true, false, false},
    {"penalty_onfield_r", GameMode::PenaltyOnfield, RIGHT, 50, false, true, false, false},
    {"penalty_foul_l", GameMode::PenaltyFoul, LEFT, 50, false, true, false, false},
    {"penalty_foul_r", GameMode::PenaltyFoul, RIGHT, 50, false, true, false, false},
    {"goalie_catch_ball_l", GameMode::GoalieCatch, LEFT, 50, false, false, true, false},
    {"goalie_catch_ball_r", GameMode::GoalieCatch, RIGHT, 50, false, false, false, true},
    {"time_extended", GameMode::TimeExtended, NEUTRAL, 50, false, false, false, false},
};

// The two counts catch different slips. A row copied over another leaves 62 rows but 61 words; a
// duplicate added as an extra row leaves 62 words but 63 rows.
TEST(GameModeTest, RefereeTableHasSixtyTwoDistinctWords) {
  std::set<std::string> words;
  for (const RefereeCase& c : REFEREE_CASES) {
    words.insert(c.word);
  }
  EXPECT_EQ(words.size(), 62u);
  EXPECT_EQ(sizeof(REFEREE_CASES) / sizeof(REFEREE_CASES[0]), 62u);
}

TEST(GameModeTest, EveryRefereeWordGivesItsModeAndAnswers) {
  for (const RefereeCase& c : REFEREE_CASES) {
    // A new mode for each row keeps the row order irrelevant. All rows use the same time, so with
    // a shared mode a free_kick_l row following goalie_catch_ball_l would stay GoalieCatch.
    GameMode mode;
    const auto parsed = mode.parse(c.word);
    EXPECT_EQ(parsed.first, c.type) << c.word;
    EXPECT_EQ(parsed.second, c.side) << c.word;

    // An unknown word makes update return false, and the assertion then leaves the whole test, so
    // later rows go unchecked until the named word is mended.
    ASSERT_TRUE(mode.update(c.word, GameTime(10, 0))) << c.word;
    EXPECT_EQ(mode.type(), c.type) << c.word;
    EXPECT_EQ(mode.side(), c.side) << c.word;
    EXPECT_EQ(mode.time(), GameTime(10, 0)) << c.word;
    EXPECT_EQ(mode.getServerPlayMode(), c.server_code) << c.word;
    EXPECT_EQ(mode.isServerCycleStoppedMode(), c.clock_stops) << c.word;
    EXPECT_EQ(mode.isPenaltyKickMode(), c.penalty) << c.word;
    // Needs no column, as TimeOver is the only type that ends the game; six different words lead
    // to it.
    EXPECT_EQ(mode.isGameEndMode(), c.type == GameMode::TimeOver) << c.word;
    EXPECT_EQ(mode.isTeamsSetPlay(LEFT), c.set_play_left) << c.word;
    EXPECT_EQ(mode.isTeamsSetPlay(RIGHT), c.set_play_right) << c.word;
    // No word in the table may touch the goals, not even penalty_score_l, which belongs to the
    // shoot-out modes and leaves both scores at 0.
    EXPECT_EQ(mode.scoreLeft(), 0) << c.word;
    EXPECT_EQ(mode.scoreRight(), 0) << c.word;
  }
}

// The starting time is cycle -1, before any cycle 0, so a mode that was never updated can be told
// from one set at the first cycle.
TEST(GameModeTest, InitialModeIsBeforeKickOffAndPrintsSo) {
  const GameMode mode;
  EXPECT_EQ(mode.type(), GameMode::BeforeKickOff);
  EXPECT_EQ(mode.side(), NEUTRAL);
  EXPECT_EQ(mode.time(), GameTime(-1, 0));
  EXPECT_EQ(mode.scoreLeft(), 0);
  EXPECT_EQ(mode.scoreRight(), 0);
  std::ostringstream os;
  mode.print(os);
  EXPECT_EQ(os.str(), "[-1, 0] before_kick_off Neutral\n");
}

// The number starts after the one character that follows the side letter, whatever that character
// is: goal_lx8 gives 8. It is read leniently: leading blanks and a sign are accepted, reading
// stops at the first non-digit (7x gives 7), no digits give 0, and a value too large becomes
// INT_MAX. When the word ends at the side letter, as in goal_l, the old score stays.
TEST(GameModeTest, GoalWordsStoreOnlyTheScorersScore) {
  const struct {
    const char* word;
    SideID side;
    int left;
    int right;
  } cases[] = {
      {"goal_l_3", LEFT, 3, 5},  {"goal_r_12", RIGHT, 2, 12},
      {"goal_l_", LEFT, 0, 5},   {"goal_l", LEFT, 2, 5},
      {"goal_r", RIGHT, 2, 5},   {"goal_l_ 4", LEFT, 4, 5},
      {"goal_l_+6", LEFT, 6, 5}, {"goal_r_-1", RIGHT, 2, -1},
      {"goal_l_7x", LEFT, 7, 5}, {"goal_lx8", LEFT, 8, 5},
      {"goal_l_x", LEFT, 0, 5},  {"goal_r_99999999999999", RIGHT, 2, INT_MAX},
  };
  for (const auto& c : cases) {
    GameMode mode;
    // Start from 2 to 5, two different scores that are not 0, so that a score wrongly cleared, or
    // written to the other team, shows up. For goal_r_12 the result must be 2 to 12.
    ASSERT_TRUE(mode.update("goal_l_2", GameTime(1, 0)));
    ASSERT_TRUE(mode.update("goal_r_5", GameTime(2, 0)));

    ASSERT_TRUE(mode.update(c.word, GameTime(3, 1))) << c.word;
    EXPECT_EQ(mode.type(), GameMode::AfterGoal) << c.word;
    EXPECT_EQ(mode.side(), c.side) << c.word;
    EXPECT_EQ(mode.scoreLeft(), c.left) << c.word;
    EXPECT_EQ(mode.scoreRight(), c.right) << c.word;
    EXPECT_TRUE(mode.isServerCycleStoppedMode()) << c.word;
    EXPECT_EQ(mode.getServerPlayMode(), c.side == LEFT ? 14 : 15) << c.word;
    // The side of AfterGoal is the scorer's, and neither team has a set play yet.
    EXPECT_FALSE(mode.isTeamsSetPlay(LEFT)) << c.word;
    EXPECT_FALSE(mode.isTeamsSetPlay(RIGHT)) << c.word;
  }
}

// parse is not a pure query: for a goal word it writes the score even if the caller drops the
// result. Type and time are left for update to change, so here they keep their initial values.
TEST(GameModeTest, ParseOfGoalWordAloneAlsoStoresTheScore) {
  GameMode mode;
  const auto parsed = mode.parse("goal_r_4");
  EXPECT_EQ(parsed.first, GameMode::AfterGoal);
  EXPECT_EQ(parsed.second, RIGHT);
  EXPECT_EQ(mode.scoreRight(), 4);
  EXPECT_EQ(mode.type(), GameMode::BeforeKickOff);
  EXPECT_EQ(mode.time(), GameTime(-1, 0));
}

// Words are matched exactly, so a different case, a blank before or after, or a missing side as in
// kick_off makes a word unknown. parse reports that as MaxMode with NEUTRAL, and update as false.
TEST(GameModeTest, UnknownWordChangesNothing) {
  for (const char* word : {"yellow_card_l_5", "red_card_r_2", "training", "", "goal", "goal_",
                           "goal_x_1", "kick_off", "PLAY_ON", "play_on ", " play_on"}) {
    GameMode mode;
    // The type, side and time set here all differ from those of a new GameMode, so a reset to the
    // defaults would be noticed as well as a change to the new word.
    ASSERT_TRUE(mode.update("kick_in_r", GameTime(40, 0)));
    const auto parsed = mode.parse(word);
    EXPECT_EQ(parsed.first, GameMode::MaxMode) << '"' << word << '"';
    EXPECT_EQ(parsed.second, NEUTRAL) << '"' << word << '"';
    EXPECT_FALSE(mode.update(word, GameTime(41, 0))) << '"' << word << '"';
    EXPECT_EQ(mode.type(), GameMode::KickIn) << '"' << word << '"';
    EXPECT_EQ(mode.side(), RIGHT) << '"' << word << '"';
    // The rejected update carried cycle 41, yet the time stays at 40: it tells when the last
    // accepted word came, not when the last word was heard.
    EXPECT_EQ(mode.time(), GameTime(40, 0)) << '"' << word << '"';
  }
}

// A catch is kept only if the next word parses to FreeKick, for the same side, at an equal
// GameTime. Both parts of the time count, so {100, 1} is already a later step than {100, 0}. The
// parsed result decides rather than the word: foul_r means a free kick for LEFT and so keeps a
// left catch.
TEST(GameModeTest, GoalieCatchKeepsModeOnSameStepFreeKickOfSameSide) {
  const struct {
    const char* name;
    const char* first;
    GameTime first_time;
    const char* second;
    GameTime second_time;
    GameMode::Type type;
    SideID side;
  } cases[] = {
      {"same side, same step",
       "goalie_catch_ball_r",
       {100, 0},
       "free_kick_r",
       {100, 0},
       GameMode::GoalieCatch,
       RIGHT},
      {"foul giving the same side",
       "goalie_catch_ball_l",
       {100, 0},
       "foul_r",
       {100, 0},
       GameMode::GoalieCatch,
       LEFT},
      {"next cycle",
       "goalie_catch_ball_r",
       {100, 0},
       "free_kick_r",
       {101, 0},
       GameMode::FreeKick,
       RIGHT},
      {"next stopped step",
       "goalie_catch_ball_r",
       {100, 0},
       "free_kick_r",
       {100, 1},
       GameMode::FreeKick,
       RIGHT},
      {"other side",
       "goalie_catch_ball_r",
       {100, 0},
       "free_kick_l",
       {100, 0},
       GameMode::FreeKick,
       LEFT},
      {"other mode after the catch",
       "goalie_catch_ball_r",
       {100, 0},
       "play_on",
       {100, 0},
       GameMode::PlayOn,
       NEUTRAL},
      {"free kick after something else",
       "kick_in_r",
       {100, 0},
       "free_kick_r",
       {100, 0},
       GameMode::FreeKick,
       RIGHT},
  };
  for (const auto& c : cases) {
    GameMode mode;
    ASSERT_TRUE(mode.update(c.first, c.first_time)) << c.name;
    // True means the word was known, not that the mode changed: the rows that keep GoalieCatch
    // expect true as well.
    ASSERT_TRUE(mode.update(c.second, c.second_time)) << c.name;
    EXPECT_EQ(mode.type(), c.type) << c.name;
    EXPECT_EQ(mode.side(), c.side) << c.name;
    EXPECT_EQ(mode.time(), c.second_time) << c.name;
  }
}

// Only LEFT selects the left code of a pair; NEUTRAL falls to the right one, so a kick-off without
// a side gives 5, not 4. Types with no pair of their own give 50. The 45 in the cases is a type
// number beyond MaxMode, unrelated to server code 45.
TEST(GameModeTest, NeutralSideGivesTheRightSideServerCode) {
  const struct {
    GameMode::Type type;
    int code;
  } cases[] = {
      {GameMode::KickOff, 5},       {GameMode::FreeKick, 9},
      {GameMode::AfterGoal, 15},    {GameMode::OffSide, 18},
      {GameMode::PenaltySetup, 41}, {GameMode::GoalieCatch, 50},
      {GameMode::MaxMode, 50},      {static_cast<GameMode::Type>(45), 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameMode(c.type, NEUTRAL, GameTime(0, 0)).getServerPlayMode(), c.code) << c.type;
  }
}

TEST(GameModeTest, ModesOutsideTheTablesAnswerNo) {
  for (const GameMode::Type type :
       {GameMode::MaxMode, static_cast<GameMode::Type>(-1), static_cast<GameMode::Type>(45)}) {
    // LEFT rather than NEUTRAL, so that a false from isTeamsSetPlay comes from the type and not
    // from a missing side. The types lie below, at and above the end of the valid range.
    const GameMode mode(type, LEFT, GameTime(0, 0));
    EXPECT_FALSE(mode.isServerCycleStoppedMode()) << type;
    EXPECT_FALSE(mode.isPenaltyKickMode()) << type;
    EXPECT_FALSE(mode.isGameEndMode()) << type;
    EXPECT_FALSE(mode.isTeamsSetPlay(LEFT)) << type;
    EXPECT_FALSE(mode.isTeamsSetPlay(RIGHT)) << type;
  }
}

// The texts are indexed by type number, so their order must follow the enum. A leading blank is
// part of a text, not added by print: type 4 gives "[7, 3] kick_in Right", while penalty_taken
// follows the bracket directly.
TEST(GameModeTest, PrintWritesTimeModeTextAndSideText) {
  const char* const texts[] = {
      " before_kick_off",
      " game_over",
      " play_on",
      " kick_off",
      " kick_in",
      " free_kick",
      " corner_kick",
      " goal_kick",
      "goal_?",
      " offside",
      " Unexpected playmode",
      " half_time",
      " Unexpected playmode",
      " Unexpected playmode",
      " foul_charge",
      " foul_push",
      " Unexpected playmode",
      " Unexpected playmode",
      " back_pass",
      " free_kick_fault",
      " catch_fault",
      " indirect_free_kick",
      " penalty_setup_",
      " penalty_ready",
      "penalty_taken",
      "penalty_miss",
      "penalty_score",
      "penalty_onfield_l",
      "penalty_foul_l",
      " goalie_catch",
      " time_extend",
      " Unexpected playmode",
  };
  // The loop below reads up to and including texts[MaxMode]. A type added without a text stops the
  // build here instead of reading past the array; a wrong order is left for the loop to find.
  static_assert(sizeof(texts) / sizeof(texts[0]) == GameMode::MaxMode + 1, "one per type");
  for (int t = 0; t <= GameMode::MaxMode; ++t) {
    std::ostringstream os;
    GameMode(static_cast<GameMode::Type>(t), RIGHT, GameTime(7, 3)).print(os);
    EXPECT_EQ(os.str(), std::string("[7, 3]") + texts[t] + " Right\n") << "type " << t;
  }

  // Values outside the tables must still print. Unknown types at either end share one fallback
  // text. For sides, 2 prints as Left and -2 as Unknown Side, so the printed side does not prove
  // that the stored value was a valid one.
  const struct {
    GameMode::Type type;
    SideID side;
    const char* out;
  } cases[] = {
      {static_cast<GameMode::Type>(99), LEFT, "[7, 3] Unexpected playmode Left\n"},
      {static_cast<GameMode::Type>(-3), NEUTRAL, "[7, 3] Unexpected playmode Neutral\n"},
      {GameMode::PenaltyOnfield, RIGHT, "[7, 3]penalty_onfield_l Right\n"},
      {GameMode::PlayOn, static_cast<SideID>(2), "[7, 3] play_on Left\n"},
      {GameMode::PlayOn, static_cast<SideID>(-2), "[7, 3] play_on Unknown Side\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    GameMode(c.type, c.side, GameTime(7, 3)).print(os);
    EXPECT_EQ(os.str(), c.out);
  }
}

}  // namespace
