#include "lumo/coach/coach_log_replay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lumo/coach/coach_agent.h"
#include "lumo/params/server_param.h"
#include "tests/support/coach_session.h"
#include "tests/support/output_capture.h"
#include "tests/support/parameters.h"

namespace {

using lumo::CoachLogReplay;
using lumo::GameTime;
using lumo_test::goaliesView;

// Counts the decisions the replay asked for.
class DecidingAgent : public lumo::CoachAgent {
 public:
  std::vector<GameTime> decisions;

 protected:
  void actionImpl() override { decisions.push_back(world().time()); }
};

class CoachLogReplayTest : public testing::Test {
 protected:
  void SetUp() override { lumo_test::resetParameters(); }
  void TearDown() override { lumo_test::resetParameters(); }
};

// The clock, the decisions and the end of the run as the coach's offline mode has them: views of
// a stopped cycle count up, each (think) is one decision, blank lines are nothing, and the
// referee's time_over ends the run (nothing after it reaches the agent).
TEST_F(CoachLogReplayTest, FeedsLinesAsTheOfflineModeDoesAndStopsAtTheEndOfTheGame) {
  DecidingAgent agent;
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  CoachLogReplay replay(agent, {"--team_name", "DRAVIN_base"});
  ASSERT_TRUE(replay.ok());
  std::istringstream log("(init l ok)\n" + goaliesView(0) + "\n\n(think)\n" + goaliesView(0) +
                         "\n(think)\n(hear 0 referee play_on)\n" + goaliesView(1) +
                         "\n(think)\n(hear 1 referee time_over)\n" + goaliesView(2) +
                         "\n(think)\n");
  EXPECT_FALSE(replay.feedAll(log));
  EXPECT_EQ(agent.decisions,
            (std::vector<GameTime>{GameTime(0, 1), GameTime(0, 2), GameTime(1, 0)}));
  EXPECT_EQ(replay.now(), GameTime(1, 0));
  EXPECT_EQ(replay.lineNumber(), 10u);  // the blank line counted, the time_over line last
  EXPECT_FALSE(replay.feed("(think)"));
  EXPECT_EQ(agent.decisions.size(), 3u);
}

// The hooks: after each view, and at an opponent's change notice while the model still holds the
// type it had.
TEST_F(CoachLogReplayTest, WatchersSeeEachViewAndEachOpponentChangeBeforeTheModelForgets) {
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  CoachLogReplay replay({"--team_name", "DRAVIN_base"});
  ASSERT_TRUE(replay.ok());
  std::vector<GameTime> views;
  std::vector<std::pair<int, int>> changes;  // (unum, type held at the notice)
  replay.onView([&] { views.push_back(replay.now()); });
  replay.onOpponentChange([&](int unum) {
    changes.emplace_back(unum, replay.world().playerTypeId(lumo::RIGHT, unum));
  });
  for (const std::string& line :
       {std::string("(init l ok)"), goaliesView(0), std::string("(change_player_type 4)"),
        goaliesView(0), std::string("(change_player_type 4)")}) {
    ASSERT_TRUE(replay.feed(line));
  }
  EXPECT_EQ(views, (std::vector<GameTime>{GameTime(0, 1), GameTime(0, 2)}));
  // The default type before the first notice; not known (-1) once the first was taken.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 0}, {4, -1}}));
  EXPECT_EQ(replay.world().playerTypeId(lumo::RIGHT, 4), -1);
}

TEST_F(CoachLogReplayTest, RefusedOptionsReplayNothing) {
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  CoachLogReplay replay({"--version", "15"});
  EXPECT_FALSE(replay.ok());
  EXPECT_FALSE(replay.feed("(init l ok)"));
  EXPECT_EQ(replay.world().ourSide(), lumo::NEUTRAL);
}

}  // namespace
