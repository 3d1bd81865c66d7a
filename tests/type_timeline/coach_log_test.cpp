/*
 * Checks what the coach log reader takes out of an offline client log: our side, the team names,
 * the protocol version, the play modes and the opponents' change notices. Two tests read recorded
 * games through readData, which goes by file name. The others feed short made-up logs through a
 * string stream, to isolate the version rule and the failure without an init reply.
 */
#include "tools/type_timeline/coach_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using game_log::Side;
using type_timeline::CoachLog;

// A read error is reported with its text but does not stop the test, which then goes on with the
// log as far as it was filled.
CoachLog readData(const std::string& name) {
  CoachLog log;
  std::string error;
  EXPECT_TRUE(
      type_timeline::readCoachLogFile(std::string(LUMO_TEST_DATA_DIR) + "/" + name, &log, &error))
      << error;
  return log;
}

TEST(CoachLogTest, ReadsSideTeamsVersionModesAndNoticesOfARealGame) {
  const CoachLog log = readData("game14_left_v14.ocl");
  EXPECT_EQ(log.our_side, Side::LEFT);
  EXPECT_EQ(log.opponentSide(), Side::RIGHT);
  EXPECT_EQ(log.team_left, "DRAVIN_base");
  EXPECT_EQ(log.team_right, "RIVAL");
  EXPECT_EQ(log.ourTeam(), "DRAVIN_base");
  EXPECT_EQ(log.version, 14);
  EXPECT_EQ(log.last_cycle, 600);

  // The match starts before the kick-off, then come the 24 referee calls of the log.
  ASSERT_EQ(log.play_modes.size(), 25u);
  const std::pair<int, const char*> first[] = {{0, "before_kick_off"}, {0, "kick_off_l"},
                                               {2, "play_on"},         {28, "free_kick_fault_l"},
                                               {28, "free_kick_r"},    {29, "play_on"}};
  // Modes of the same cycle keep the order of the log, as the pairs at 0 and 28 show.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(log.play_modes[i].cycle, first[i].first) << i;
    EXPECT_EQ(log.play_modes[i].mode, first[i].second) << i;
  }
  EXPECT_EQ(log.play_modes.back().mode, "time_over");

  // Ten opponents changed before the kick-off (4 by their coach, 6 by the server), 7 and 2 at
  // the kick-in at 104, 7 at half time; our own notices carry a type and are not counted.
  std::vector<std::pair<int, int>> notices;
  for (const auto& n : log.opponent_notices) {
    notices.emplace_back(n.cycle, n.unum);
  }
  const std::vector<std::pair<int, int>> expected = {{0, 4},   {0, 3},   {0, 11}, {0, 9}, {0, 2},
                                                     {0, 5},   {0, 6},   {0, 7},  {0, 8}, {0, 10},
                                                     {104, 7}, {104, 2}, {300, 7}};
  // The order counts as well as the content, also among notices of one cycle.
  EXPECT_EQ(notices, expected);
}

TEST(CoachLogTest, TakesTeamNamesFromTheViewWhenNobodyAskedForThem) {
  const CoachLog log = readData("start7_left_v7.ocl");
  EXPECT_EQ(log.version, 7);
  EXPECT_EQ(log.team_left, "DRAVIN_base");
  EXPECT_EQ(log.team_right, "RIVAL");
}

TEST(CoachLogTest, TellsTheVersionFromTheServerParameters) {
  // Named parameters: 137 at protocol 8, 182 at 13 and 187 at 14.
  const struct {
    int names;
    int version;
  } cases[] = {{137, 8}, {182, 13}, {187, 14}};
  for (const auto& c : cases) {
    std::string params = "(server_param ";
    // The names and values are dummies, p0, p1 and so on, each set to 1, so only their number can
    // tell the version.
    for (int i = 0; i < c.names; ++i) {
      params += "(p" + std::to_string(i) + " 1)";
    }
    std::istringstream in("(init r ok)\n" + params + ")\n");
    CoachLog log;
    std::string error;
    ASSERT_TRUE(type_timeline::readCoachLog(in, &log, &error)) << error;
    EXPECT_EQ(log.version, c.version) << c.names;
    EXPECT_EQ(log.our_side, Side::RIGHT);
  }
}

// Other well-formed messages do not make up for the init reply, and the caller gets the reason as
// text.
TEST(CoachLogTest, NeedsTheInitReply) {
  std::istringstream in("(error no_such_team)\n(see_global 0 ((b) 0 0 0 0))\n");
  CoachLog log;
  std::string error;
  EXPECT_FALSE(type_timeline::readCoachLog(in, &log, &error));
  EXPECT_EQ(error, "no (init l ok) or (init r ok) in the coach log");
}

}  // namespace
