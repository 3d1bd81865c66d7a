/*
 * Checks that AudioMemory keeps what was heard by kind and by time. Each test fills a new memory
 * through its setters, then reads back the lists, the times and the debug text. The rule behind
 * the cases is that a setter called with a new time starts its list afresh, while one called with
 * the same time appends. The player history is the exception: it runs on across times up to a
 * fixed length.
 */
#include "lumo/audio/audio_memory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using lumo::AngleDeg;
using lumo::AudioMemory;
using lumo::GameTime;
using lumo::Vector2D;

// The tests compare the whole string, so the order of the entries, the quotes and the lack of
// separators all count.
std::string debugText(const AudioMemory& memory) {
  std::ostringstream os;
  memory.printDebug(os);
  return os.str();
}

TEST(AudioMemoryTest, StartsWithNothingHeard) {
  const AudioMemory memory;
  // Cycle -1 stands for nothing heard yet.
  EXPECT_EQ(memory.time(), GameTime(-1, 0));
  EXPECT_EQ(memory.recoveryTime(), GameTime(-1, 0));
  EXPECT_TRUE(memory.recovery().empty());
  EXPECT_TRUE(memory.playerHistory().empty());
  EXPECT_EQ(debugText(memory), "");
}

TEST(AudioMemoryTest, ListHoldsTheRecordsOfItsLatestTimeOnly) {
  AudioMemory memory;
  memory.setRecovery(3, 0.5, GameTime(10, 0));
  memory.setRecovery(4, 0.25, GameTime(10, 0));
  ASSERT_EQ(memory.recovery().size(), 2u);
  EXPECT_EQ(memory.recovery()[0].sender, 3);
  EXPECT_EQ(memory.recovery()[1].sender, 4);
  EXPECT_EQ(memory.recovery()[1].rate, 0.25);

  // A new stopped step at the same cycle is a new time.
  memory.setRecovery(5, 1.0, GameTime(10, 1));
  // Only the second number of the time changed, yet both earlier records are gone: times are
  // compared whole, not by cycle alone.
  ASSERT_EQ(memory.recovery().size(), 1u);
  EXPECT_EQ(memory.recovery()[0].sender, 5);
  EXPECT_EQ(memory.recoveryTime(), GameTime(10, 1));
  EXPECT_EQ(memory.time(), GameTime(10, 1));

  // Another kind keeps its own list and time; the memory's time follows the latest record.
  memory.setStamina(6, 0.75, GameTime(11, 0));
  EXPECT_EQ(memory.recovery().size(), 1u);
  EXPECT_EQ(memory.recoveryTime(), GameTime(10, 1));
  EXPECT_EQ(memory.staminaTime(), GameTime(11, 0));
  EXPECT_EQ(memory.time(), GameTime(11, 0));
}

TEST(AudioMemoryTest, InterceptsAreSplitBySideWithOneCycleLess) {
  AudioMemory memory;
  const GameTime t(20, 0);
  // Numbers above 11 mean opponents and are stored with 11 taken off, so 15 becomes opponent 4.
  // The cycle is stored one lower but not below zero: 5 gives 4, 7 gives 6 and 0 stays 0.
  memory.setIntercept(2, 3, 0, t);
  memory.setIntercept(2, 4, 5, t);
  memory.setIntercept(2, 15, 7, t);
  ASSERT_EQ(memory.ourIntercept().size(), 2u);
  EXPECT_EQ(memory.ourIntercept()[0].unum, 3);
  EXPECT_EQ(memory.ourIntercept()[0].cycle, 0);
  EXPECT_EQ(memory.ourIntercept()[1].cycle, 4);
  ASSERT_EQ(memory.oppIntercept().size(), 1u);
  EXPECT_EQ(memory.oppIntercept()[0].unum, 4);
  EXPECT_EQ(memory.oppIntercept()[0].cycle, 6);
  EXPECT_EQ(debugText(memory),
            "(2 \"OurIntercept:3\")(2 \"OurIntercept:4\")(2 \"OppIntercept:4\")");
}

TEST(AudioMemoryTest, PlayersWithoutBodyAndTheRollingHistory) {
  AudioMemory memory;
  memory.setPlayer(7, 9, Vector2D(1.0, 2.0), GameTime(1, 0));
  ASSERT_EQ(memory.player().size(), 1u);
  // A body of -360 lies outside the -180 to 180 range of a direction, so a reader can tell an
  // unheard body from a heard one.
  EXPECT_EQ(memory.player()[0].body, -360.0);
  EXPECT_EQ(memory.player()[0].stamina, -1.0);

  // Adds one record per cycle at times 2 to 31, with numbers running through 12 to 22. With the
  // record at time 1 that makes 31, one over the limit.
  for (int k = 0; k < 30; ++k) {
    memory.setPlayer(7, 12 + k % 11, Vector2D(k, 0.0), 45.0, 2000.0, GameTime(2 + k, 0));
  }
  // The 31st record dropped the first one.
  ASSERT_EQ(memory.playerHistory().size(), AudioMemory::MAX_PLAYER_HISTORY);
  EXPECT_EQ(memory.playerHistory().front().first, GameTime(2, 0));
  EXPECT_EQ(memory.playerHistory().front().second.unum, 12);
  EXPECT_EQ(memory.playerHistory().back().first, GameTime(31, 0));
  EXPECT_EQ(memory.playerHistory().back().second.body, 45.0);
  EXPECT_EQ(memory.playerHistory().back().second.stamina, 2000.0);
  ASSERT_EQ(memory.player().size(), 1u);  // only the latest time in the list
}

TEST(AudioMemoryTest, DebugTextListsTheKindsOfTheLatestTimeInStorageOrder) {
  AudioMemory memory;
  const GameTime old_time(5, 0);
  const GameTime t(6, 0);
  memory.setOffsideLine(1, 30.0, old_time);  // older: not listed
  memory.setWaitRequest(7, t);
  memory.setBall(7, Vector2D(), Vector2D(), t);
  // The ball was set last but prints first, so the order of the calls has no influence.
  EXPECT_EQ(debugText(memory), "(7 \"Ball\")(7 \"Wait\")");

  memory.setFreeMessage(8, "hello", t);
  memory.setDribbleTarget(8, Vector2D(3.0, 4.0), 2, t);
  memory.setRecovery(8, 0.5, t);
  memory.setStamina(8, 0.5, t);
  memory.setRunRequest(8, 9, Vector2D(), t);
  memory.setPassRequest(8, Vector2D(), t);
  memory.setDefenseLine(8, 20.0, t);
  memory.setOffsideLine(8, 21.0, t);
  memory.setPlayer(8, 14, Vector2D(), t);
  memory.setPlayer(8, 11, Vector2D(), 0.0, -1.0, t);
  memory.setOpponentGoalie(8, Vector2D(40.0, 0.0), AngleDeg(90.0), t);
  memory.setPass(8, 5, Vector2D(), t);
  // The entries of sender 7 are still listed because they carry the same time. Player 14 prints as
  // O_3, since 14 - 11 = 3.
  EXPECT_EQ(debugText(memory),
            "(7 \"Ball\")(8 \"Pass\")(8 \"Goalie\")(8 \"O_3\")(8 \"T_11\")(8 \"OffsideLine\")"
            "(8 \"DefenseLine\")(7 \"Wait\")(8 \"PassRequest\")(8 \"RunRequest\")(8 \"Stamina\")"
            "(8 \"Recovery\")(8 \"Dribble\")(8 \"FreeMessage\")");
  EXPECT_EQ(memory.offsideLine().size(), 1u);
  EXPECT_EQ(memory.offsideLine()[0].x, 21.0);
  EXPECT_EQ(memory.freeMessage()[0].message, "hello");
  EXPECT_EQ(memory.goalie()[0].body.degrees(), 90.0);
  EXPECT_EQ(memory.dribble()[0].count, 2);
  EXPECT_EQ(memory.runRequest()[0].runner, 9);
  EXPECT_EQ(memory.pass()[0].receiver, 5);
}

}  // namespace
