/*
 * Checks two lookups from simulator words: classifyMode turns a play mode and our side into a
 * phase with flags, and modeAfterReferee turns a referee's word into the mode that follows. Each
 * test walks a table, one row per word, and prints the word when a check fails.
 */
#include "tools/practice_team/play_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace practice_team {
namespace {

TEST(PlayModeTest, ClassifiesModesForEachSide) {
  struct Case {
    const char* mode;
    Phase for_left;
    Phase for_right;
    bool kick_off;
    bool stoppage;
  };
  // The side letter decides whose set play it is: kick_off_l is OUR_SET_PLAY for 'l' and
  // THEIR_SET_PLAY for 'r'. goal_r gives both sides the same phase, and a kick-off does not count
  // as a stoppage. A wrong or missing side letter gives UNKNOWN.
  const Case cases[] = {
      {"before_kick_off", Phase::BEFORE_KICK_OFF, Phase::BEFORE_KICK_OFF, false, false},
      {"play_on", Phase::PLAY_ON, Phase::PLAY_ON, false, false},
      {"drop_ball", Phase::PLAY_ON, Phase::PLAY_ON, false, false},
      {"time_over", Phase::TIME_OVER, Phase::TIME_OVER, false, false},
      {"goal_r", Phase::AFTER_GOAL, Phase::AFTER_GOAL, false, false},
      {"kick_off_l", Phase::OUR_SET_PLAY, Phase::THEIR_SET_PLAY, true, false},
      {"kick_in_r", Phase::THEIR_SET_PLAY, Phase::OUR_SET_PLAY, false, true},
      {"corner_kick_l", Phase::OUR_SET_PLAY, Phase::THEIR_SET_PLAY, false, true},
      {"goal_kick_r", Phase::THEIR_SET_PLAY, Phase::OUR_SET_PLAY, false, true},
      {"indirect_free_kick_l", Phase::OUR_SET_PLAY, Phase::THEIR_SET_PLAY, false, true},
      {"goalie_catch_ball_r", Phase::THEIR_SET_PLAY, Phase::OUR_SET_PLAY, false, true},
      // The offending side is named; the free kick that follows is its own mode.
      {"offside_l", Phase::THEIR_SET_PLAY, Phase::THEIR_SET_PLAY, false, true},
      {"foul_charge_r", Phase::THEIR_SET_PLAY, Phase::THEIR_SET_PLAY, false, true},
      {"free_kick_fault_l", Phase::THEIR_SET_PLAY, Phase::THEIR_SET_PLAY, false, true},
      {"kick_off_x", Phase::UNKNOWN, Phase::UNKNOWN, false, false},
      {"free_kick_", Phase::UNKNOWN, Phase::UNKNOWN, false, false},
      {"", Phase::UNKNOWN, Phase::UNKNOWN, false, false},
  };
  for (const Case& c : cases) {
    const ModeInfo l = classifyMode(c.mode, 'l');
    const ModeInfo r = classifyMode(c.mode, 'r');
    EXPECT_EQ(l.phase, c.for_left) << c.mode << " " << phaseName(l.phase);
    EXPECT_EQ(r.phase, c.for_right) << c.mode << " " << phaseName(r.phase);
    EXPECT_EQ(l.kick_off, c.kick_off) << c.mode;
    EXPECT_EQ(l.stoppage, c.stoppage) << c.mode;
  }
  // The table has no column for this flag, so a catch by our own goalie is checked here.
  EXPECT_TRUE(classifyMode("goalie_catch_ball_l", 'l').goalie_catch);
}

TEST(PlayModeTest, RefereeAnnouncementsGiveTheModeAfterThem) {
  struct Case {
    const char* word;
    const char* mode;  // nullptr: the announcement leaves the mode alone
  };
  // A goal's trailing count is cut off, also with two digits (goal_l_12 becomes goal_l), while
  // goal_kick_l shares the prefix and stays whole.
  const Case cases[] = {
      {"kick_in_l", "kick_in_l"},
      {"half_time", "before_kick_off"},
      {"time_extended", "before_kick_off"},
      {"time_up", "time_over"},
      {"time_up_without_a_team", "time_over"},
      {"time_over", "time_over"},
      {"goal_r_1", "goal_r"},
      {"goal_l_12", "goal_l"},
      {"goal_kick_l", "goal_kick_l"},
      {"yellow_card_l_5", nullptr},
      {"goal_x_1", nullptr},
      {"penalty_onfield_l", nullptr},
  };
  for (const Case& c : cases) {
    // No row expects this value, so a true return that wrote no mode fails the comparison below.
    std::string mode = "unchanged";
    EXPECT_EQ(modeAfterReferee(c.word, &mode), c.mode != nullptr) << c.word;
    if (c.mode != nullptr) {
      EXPECT_EQ(mode, c.mode) << c.word;
    }
  }
}

}  // namespace
}  // namespace practice_team
