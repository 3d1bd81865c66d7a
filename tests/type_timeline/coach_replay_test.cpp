/*
 * Checks the replay of a recorded coach log through a coach program, from its printed output to
 * the events handed back. The first test feeds canned text straight to the parser, while the
 * others run a real process, either the built coach or a small shell script that takes its place.
 * A run gives one analysis for a coach without the motion option and two, labelled "old" and
 * "new", for one with it. The real game is compared with its truth file, and the failing runs are
 * judged by the error text.
 */
#include "tools/type_timeline/coach_replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tools/game_log/truth_json.h"

namespace {

using type_timeline::Announcement;
using type_timeline::Determination;
using type_timeline::TypeEvents;

const std::string COACH = std::string(LUMO_BINARY_DIR) + "/korvel_coach";

// Nine lines go in, and two determinations and one announcement must come out. Opponent 12 lies
// outside 1 to 11 and type x is no number, so those lines are passed over. The list holding (12 4)
// is dropped whole, its valid pair (1 0) included.
TEST(CoachReplayTest, ReadsDeterminationsAndAnnouncementsFromTheCoachsOutput) {
  std::istringstream out(
      "DRAVIN_base coach: change player 10 to type 3\n"
      "[25, 0] DRAVIN_base Coach: determined opponent 3 type = 12\n"
      "DRAVIN_base coach: [28, 1] sent freeform (player_types (1 0)(2 -1)(3 12)(4 -1)(5 -1)"
      "(6 -1)(7 -1)(8 -1)(9 -1)(10 -1)(11 -1))\n"
      "[404, 0] A_B Coach: determined opponent 11 type = 13\n"
      "[404, 0] A_B Coach: no player type for opponent 3. restart analysis.\n"
      "[5, 0] A_B Coach: determined opponent 12 type = 1\n"
      "[5, 0] A_B Coach: determined opponent 2 type = x\n"
      "A_B coach: [3, 0] sent freeform (player_types (1 0)(12 4))\n"
      "DRAVIN_base coach: [0, 4] recv (warning no_such_player)\n");
  std::vector<Determination> determinations;
  std::vector<Announcement> announcements;
  type_timeline::parseCoachOutput(out, &determinations, &announcements);
  ASSERT_EQ(determinations.size(), 2u);
  EXPECT_EQ(determinations[0].cycle, 25);
  EXPECT_EQ(determinations[0].stopped, 0);
  EXPECT_EQ(determinations[0].unum, 3);
  EXPECT_EQ(determinations[0].type, 12);
  EXPECT_EQ(determinations[1].cycle, 404);
  EXPECT_EQ(determinations[1].unum, 11);
  EXPECT_EQ(determinations[1].type, 13);
  ASSERT_EQ(announcements.size(), 1u);
  EXPECT_EQ(announcements[0].cycle, 28);
  EXPECT_EQ(announcements[0].stopped, 1);
  // Slot unum - 1 holds a player's type, so the 12 of "(3 12)" stands at index 2, and -1 is kept
  // as the mark of an unnamed type.
  const std::array<int, 11> types = {0, -1, 12, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(announcements[0].types, types);
}

TEST(CoachReplayTest, ReplaysARealGameThroughTheBuiltCoach) {
  type_timeline::ReplayOptions options;
  options.coach_path = COACH;
  options.log_path = std::string(LUMO_TEST_DATA_DIR) + "/game14_left_v14.ocl";
  options.team = "DRAVIN_base";
  options.version = 14;
  TypeEvents events;
  std::string error;
  ASSERT_TRUE(type_timeline::replayCoach(options, &events, &error)) << error;

  // The expected number of analyses follows from what the built coach offers, so the test holds
  // for a coach with or without the option.
  const bool two = type_timeline::coachHasOption(COACH, "motion_type_analysis");
  ASSERT_EQ(events.analyses.size(), two ? 2u : 1u);
  EXPECT_EQ(events.analyses[0].label, "old");
  if (two) {
    EXPECT_EQ(events.analyses[1].label, "new");
  }
  // Every determination of either analysis is the true type at its cycle, and the present
  // analyzer's first one is opponent 3 as type 12 at cycle 25.
  game_log::TruthFile truth;
  ASSERT_TRUE(game_log::readTruthJsonFile(std::string(LUMO_TEST_DATA_DIR) + "/game14_truth.json",
                                          &truth, &error))
      << error;
  for (const auto& analysis : events.analyses) {
    // Without this an analysis that found nothing would pass the loop below, and front() further
    // down needs an element.
    ASSERT_FALSE(analysis.determinations.empty()) << analysis.label;
    for (const Determination& d : analysis.determinations) {
      // The log is that of the left team's coach, so its opponents are looked up on the right
      // side.
      EXPECT_EQ(d.type, truth.types.typeAt(game_log::Side::RIGHT, d.unum, d.cycle))
          << analysis.label << ": opponent " << d.unum << " at " << d.cycle;
    }
  }
  const Determination& first = events.analyses[0].determinations.front();
  EXPECT_EQ(first.cycle, 25);
  EXPECT_EQ(first.unum, 3);
  EXPECT_EQ(first.type, 12);
  // Every type announced is the true one, or the one the player had until a change in that
  // very cycle (raced); -1 names none.
  ASSERT_FALSE(events.announcements.empty());
  for (const Announcement& a : events.announcements) {
    for (int unum = 1; unum <= 11; ++unum) {
      const int type = a.types[unum - 1];
      if (type == -1) {
        continue;
      }
      // For a change at cycle 104, an announcement at 104 may still carry the type held at 103. At
      // 105 both lookups give the new type and the old one fails.
      const int now = truth.types.typeAt(game_log::Side::RIGHT, unum, a.cycle);
      const int before = truth.types.typeAt(game_log::Side::RIGHT, unum, a.cycle - 1);
      EXPECT_TRUE(type == now || type == before)
          << "opponent " << unum << " announced as " << type << " at " << a.cycle;
    }
  }
}

TEST(CoachReplayTest, RunsACoachWithTheMotionAnalysisOnceWithItOffAndOnceWithItOn) {
  // A stand-in coach: it lists the option, checks that it got the log as TEAM-coach.ocl in its
  // log directory, and answers differently with the analysis off and on.
  lumo_test::ScratchDir dir;
  const std::string coach = dir.file("coach.sh");
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before it is made executable and run. Its --help answer comes first because the replay looks
  // for the option there. A missing log or a version other than 13 gives exit status 3.
  std::ofstream(coach) << R"SH(#!/bin/sh
for a in "$@"; do
  if [ "$a" = --help ]; then echo "  --motion_type_analysis <Value> (=true)  x"; exit 0; fi
done
log_dir=; analysis=; team=; version=
while [ $# -gt 0 ]; do
  case "$1" in
    --log_dir) log_dir=$2; shift ;;
    --motion_type_analysis) analysis=$2; shift ;;
    -t) team=$2; shift ;;
    --version) version=$2; shift ;;
  esac
  shift
done
[ -f "$log_dir/$team-coach.ocl" ] && [ "$version" = 13 ] || exit 3
if [ "$analysis" = off ]; then
  echo "[40, 0] $team Coach: determined opponent 2 type = 5"
  echo "$team coach: [41, 0] sent freeform (player_types (2 5))"
else
  echo "[4, 0] $team Coach: determined opponent 2 type = 5"
  echo "$team coach: [6, 1] sent freeform (player_types (2 5))"
fi
)SH";
  // A file created through a stream has no execute permission, and the script could not be started
  // without it.
  ASSERT_EQ(::chmod(coach.c_str(), 0755), 0);

  type_timeline::ReplayOptions options;
  options.coach_path = coach;
  options.log_path = std::string(LUMO_TEST_DATA_DIR) + "/start7_left_v7.ocl";
  options.team = "A_B";
  options.version = 13;
  TypeEvents events;
  std::string error;
  ASSERT_TRUE(type_timeline::replayCoach(options, &events, &error)) << error;
  ASSERT_EQ(events.analyses.size(), 2u);
  EXPECT_EQ(events.analyses[0].label, "old");
  ASSERT_EQ(events.analyses[0].determinations.size(), 1u);
  EXPECT_EQ(events.analyses[0].determinations[0].cycle, 40);
  EXPECT_EQ(events.analyses[1].label, "new");
  ASSERT_EQ(events.analyses[1].determinations.size(), 1u);
  // Cycle 4 is printed only when the option is not "off" and cycle 40 only when it is, so the two
  // labels prove which run filled which entry.
  EXPECT_EQ(events.analyses[1].determinations[0].cycle, 4);
  // The announcements are those of the coach as it usually runs: with the analysis on.
  ASSERT_EQ(events.announcements.size(), 1u);
  // The run with the analysis off announces at cycle 41, so a 6 here shows that its announcements
  // were left out.
  EXPECT_EQ(events.announcements[0].cycle, 6);
  EXPECT_EQ(events.announcements[0].types[1], 5);

  options.version = 14;  // the stand-in refuses: the failure reaches the caller
  EXPECT_FALSE(type_timeline::replayCoach(options, &events, &error));
  EXPECT_EQ(error, coach + " ended with status 3");
}

TEST(CoachReplayTest, SaysWhenTheCoachCannotRun) {
  type_timeline::ReplayOptions options;
  options.coach_path = "/nonexistent/korvel_coach";
  options.log_path = std::string(LUMO_TEST_DATA_DIR) + "/game14_left_v14.ocl";
  options.team = "DRAVIN_base";
  TypeEvents events;
  std::string error;
  EXPECT_FALSE(type_timeline::replayCoach(options, &events, &error));
  // Status 127 is the shell convention for a command that cannot be found. It reaches the caller
  // in the same wording as the script's own status 3.
  EXPECT_EQ(error, "/nonexistent/korvel_coach ended with status 127");

  options.coach_path = COACH;
  options.log_path = "/nonexistent/log.ocl";
  EXPECT_FALSE(type_timeline::replayCoach(options, &events, &error));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(error.rfind("cannot copy /nonexistent/log.ocl", 0), 0u) << error;
}

}  // namespace
