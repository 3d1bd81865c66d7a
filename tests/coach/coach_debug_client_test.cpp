/*
 * Drives CoachDebugClient through its states: off, writing to a file, and sending to a debug
 * server. Messages and shapes are collected during a cycle, then toStr() or writeAll() turns them
 * into one text record, with time and side taken from a world model. writeAll() also delivers the
 * record and clears the collected data for the next cycle. File and server differ while the clock
 * stands: the file gets no entry, but the server still gets its datagram.
 */
#include "lumo/coach/coach_debug_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "lumo/audio/audio_memory.h"
#include "lumo/world/global_world_model.h"
#include "tests/support/loopback_udp.h"
#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo::CoachDebugClient;
using lumo::Vector2D;

// A world model at time with our side.
class World {
 public:
  // The time is fixed by the last call, so each cycle under test gets its own World. A `stopped`
  // above 0 means that the clock stands at `cycle`.
  World(lumo::SideID side, long cycle, long stopped) {
    M_world.setAudioMemory(std::make_shared<lumo::AudioMemory>());
    M_world.init(side, 14);
    M_world.updateJustBeforeDecision(lumo::GameTime(cycle, stopped));
  }
  // The reference is valid only as long as this World. Passing World(...).get() directly to a call
  // works because the temporary lives until the end of that full expression.
  const lumo::GlobalWorldModel& get() const { return M_world; }

 private:
  lumo::GlobalWorldModel M_world;
};

using lumo_test::ScratchDir;

using lumo_test::readWholeFile;

TEST(CoachDebugClientTest, OffIgnoresEverything) {
  // Neither open() nor connect() is called, so the client stays off and whatever is added must be
  // discarded.
  CoachDebugClient client;
  client.addMessage("Cycle=%d", 3);
  client.addLine(Vector2D(0, 0), Vector2D(1, 1));
  client.addCircle(lumo::Circle2D(Vector2D(0, 0), 1));
  EXPECT_EQ(client.message(), "");
  EXPECT_TRUE(client.lines().empty());

  const World world(lumo::LEFT, 120, 0);
  client.writeAll(world.get());
  EXPECT_EQ(client.mainBuffer(), "");
}

TEST(CoachDebugClientTest, RecordHoldsTimeSideMessagesAndShapes) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  CoachDebugClient client;
  ASSERT_TRUE(client.open(dir, "T"));

  client.addMessage("Cycle=%d", 120);
  client.addMessage("%s", "B");
  // These coordinates probe the rounding to three decimals without trailing zeros: 1.23456 becomes
  // 1.235, -7.0004 becomes -7 and 0.0005 becomes 0.001.
  client.addLine(Vector2D(1.23456, -7.0004), Vector2D(0, 0.0005));
  client.addTriangle(lumo::Triangle2D(Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1)));
  // The rectangle is given by corner and size but written as two corners: -1 + 3 = 2 and -2 + 4 =
  // 2 give "(rect -1 -2 2 2)".
  client.addRectangle(lumo::Rect2D(Vector2D(-1, -2), 3, 4));
  client.addCircle(lumo::Circle2D(Vector2D(2, 3), 1.5));

  const World right(lumo::RIGHT, 120, 0);
  client.toStr(right.get());
  EXPECT_EQ(client.mainBuffer(),
            "((debug (format-version 3)) (time 120) (s r c) (message \"Cycle=120/B/\")"
            " (line 1.235 -7 0 0.001) (tri 0 0 1 0 0 1) (rect -1 -2 2 2) (circle 2 3 1.5))");

  // After clear() the old message and shapes must be gone. The second record also shows that shape
  // kinds without entries leave no empty group behind.
  client.clear();
  client.addMessage("Cycle=%d", 120);
  const World left(lumo::LEFT, 120, 0);
  client.toStr(left.get());
  EXPECT_EQ(client.mainBuffer(),
            "((debug (format-version 3)) (time 120) (s l c) (message \"Cycle=120/\"))");
}

TEST(CoachDebugClientTest, LongMessageIsCutAtTheFormatBuffer) {
  const ScratchDir scratch;
  CoachDebugClient first;
  CoachDebugClient second;
  ASSERT_TRUE(first.open(scratch.path(), "A"));
  ASSERT_TRUE(second.open(scratch.path(), "B"));
  // The cut applies to one formatted message, not to the collected text: 32767 characters stay,
  // and the later "y" is still appended whole. Alternating between two clients shows that neither
  // picks up the other's text.
  first.addMessage("%s", std::string(40000, 'x').c_str());
  second.addMessage("Cycle=%d", 3);
  first.addMessage("%s", "y");
  EXPECT_EQ(first.message(), std::string(32767, 'x') + "/y/");
  EXPECT_EQ(second.message(), "Cycle=3/");
}

TEST(CoachDebugClientTest, ShapesAreCappedPerCycle) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  CoachDebugClient client;
  ASSERT_TRUE(client.open(dir, "T"));
  for (int i = 0; i < 60; ++i) {
    client.addLine(Vector2D(i, 0), Vector2D(i, 1));
  }
  EXPECT_EQ(client.lines().size(), 50u);

  const World world(lumo::LEFT, 5, 0);
  client.toStr(world.get());
  std::size_t groups = 0;
  // Counts the groups in the written record, since a correct list size alone would not prove that
  // the text holds the same 50. Moving `pos` on by one keeps find() from returning the same match
  // forever.
  for (std::size_t pos = 0; (pos = client.mainBuffer().find("(line ", pos)) != std::string::npos;
       ++pos) {
    ++groups;
  }
  EXPECT_EQ(groups, 50u);

  client.clear();
  EXPECT_TRUE(client.lines().empty());
}

TEST(CoachDebugClientTest, FileGetsOneEntryPerRunningCycle) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  CoachDebugClient client;
  ASSERT_TRUE(client.open(dir + "/", "T"));  // no second slash in the path

  client.addMessage("Cycle=%d", 0);
  client.writeAll(World(lumo::LEFT, 0, 3).get());  // the clock stands: no entry
  EXPECT_EQ(client.message(), "");                 // but the cycle is cleared

  client.addMessage("Cycle=%d", 1);
  client.writeAll(World(lumo::LEFT, 1, 0).get());
  // Closing comes before reading, so that buffered output has reached the file.
  client.close();

  EXPECT_EQ(readWholeFile(dir + "/T-coach.dcl"),
            "%% step 1\n"
            "%% debug [((debug (format-version 3)) (time 1) (s l c) (message \"Cycle=1/\"))]\n");
  EXPECT_FALSE(client.isOn());
}

TEST(CoachDebugClientTest, FileWithoutDirectoryIsInTheWorkingDirectory) {
  // The process id keeps test runs that share a working directory from using the same file.
  const std::string name = "lumo_debug_client_test_" + std::to_string(::getpid());
  CoachDebugClient client;
  ASSERT_TRUE(client.open("", name));
  client.close();
  // remove() returns 0 only if the file was there, so this line both checks the location and
  // cleans up.
  EXPECT_EQ(std::remove((name + "-coach.dcl").c_str()), 0);

  EXPECT_FALSE(client.open("/nonexistent/directory", name));
  EXPECT_FALSE(client.isOn());
}

TEST(CoachDebugClientTest, RecordIsSentToTheDebugServer) {
  lumo_test::LoopbackPeer viewer;
  ASSERT_TRUE(viewer.ok());
  CoachDebugClient client;
  ASSERT_TRUE(client.connect("127.0.0.1", viewer.port()));
  EXPECT_TRUE(client.isServerMode());

  client.addMessage("Cycle=%d", 7);
  client.writeAll(World(lumo::LEFT, 7, 2).get());  // sent also while the clock stands
  std::optional<lumo_test::Datagram> d = viewer.receive();
  ASSERT_TRUE(d);
  // The terminating zero byte belongs to the datagram. It is appended as a char because a zero
  // inside a literal would end the string early.
  EXPECT_EQ(
      d->bytes,
      std::string("((debug (format-version 3)) (time 7) (s l c) (message \"Cycle=7/\"))") + '\0');
}

TEST(CoachDebugClientTest, FailedConnectionIsReported) {
  CoachDebugClient client;
  lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
  // The .invalid domain is reserved and never resolves, so the failure does not depend on the
  // network.
  EXPECT_FALSE(client.connect("no.such.host.invalid", 6032));
  capture.stop();
  const std::string out = capture.out();
  // The report carries the fixed number 188, not the line it happens to sit on.
  EXPECT_EQ(out,
            "coach_debug_client 188:cannot connect to the debug server "
            "host=[no.such.host.invalid] port=[6032]\n");
  EXPECT_FALSE(client.isOn());
  EXPECT_FALSE(client.isServerMode());
}

}  // namespace
