/*
 * Tests the process-wide logger by writing entries and comparing the resulting file byte for byte.
 * An entry is kept only if a file is open, a clock has been handed over and its level shares a bit
 * with the enabled ones. Kept entries wait in a buffer until a flush, a switch of file, program
 * exit or a text entry that takes the buffer past a threshold. Because the logger is shared, the
 * fixture puts it into a known state before each test and switches it off afterwards.
 */
#include "lumo/log/logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/game/game_time.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/sector_2d.h"
#include "lumo/geometry/vector_2d.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo::AngleDeg;
using lumo::dlog;
using lumo::GameTime;
using lumo::Logger;

using lumo_test::readWholeFile;

// Every test starts with an open, empty log at cycle 123 with SENSOR and WORLD enabled.
class LoggerTest : public ::testing::Test {
 protected:
  // Old entries have to go before the new file is opened, or they could end up in it. The level -1
  // has all bits set, so with false it turns every level off before the two wanted ones are turned
  // on. If the open fails, gtest skips the test body.
  void SetUp() override {
    path_ = scratch_.file("coach.log");
    dlog.close();
    dlog.clear();
    dlog.setLogFlag(&time_, -1, false);
    ASSERT_TRUE(dlog.open(path_));
    dlog.setLogFlag(&time_, Logger::SENSOR | Logger::WORLD, true);
  }

  void TearDown() override {
    dlog.close();
    dlog.clear();
    dlog.setLogFlag(nullptr, -1, false);
  }

  // Writes the pending entries and returns the whole file.
  std::string flushed() {
    // Without the flush the file would usually still be empty, since entries are buffered.
    dlog.flush();
    return readWholeFile(path_);
  }

  const lumo_test::ScratchDir scratch_;
  // Only the first number, 123, shows up in the entries; the second is not written.
  GameTime time_{123, 4};
  std::string path_;
};

TEST_F(LoggerTest, TextEntryCarriesCycleAndLevel) {
  // In the line, 2 is the value of SENSOR (1 << 1) and M marks a text entry.
  dlog.addText(Logger::SENSOR, "heard %d from %s", 5, "player");
  EXPECT_EQ(flushed(), "123 2 M heard 5 from player\n");
}

// A level of -1 matches any enabled bit, but with none enabled the common bits are still 0 and the
// entry is dropped. The level is written as it was passed, so the line reads -1 and not the
// matching flag.
TEST_F(LoggerTest, LevelMinusOneNeedsSomeEnabledFlag) {
  dlog.setLogFlag(&time_, -1, false);
  dlog.addText(-1, "dropped");
  EXPECT_EQ(flushed(), "");

  dlog.setLogFlag(&time_, Logger::TEAM, true);
  dlog.addText(-1, "kept");
  EXPECT_EQ(flushed(), "123 -1 M kept\n");
}

TEST_F(LoggerTest, EntryOutsideEnabledLevelsIsDropped) {
  dlog.addText(Logger::TEAM, "team");
  dlog.addCircle(Logger::SYSTEM, 0.0, 0.0, 1.0, 255, 0, 0);
  // One shared bit is enough. The written level is the full sum: WORLD is 4 and TEAM is 1 << 17 =
  // 131072, giving 131076.
  dlog.addText(Logger::WORLD | Logger::TEAM, "shares a bit");
  EXPECT_EQ(flushed(), "123 131076 M shares a bit\n");
}

// An enabled level is not enough: without a clock there is no cycle to stamp, so texts and
// drawings are both dropped.
TEST_F(LoggerTest, NothingIsKeptWithoutClock) {
  dlog.setLogFlag(nullptr, Logger::SENSOR, true);
  dlog.addText(Logger::SENSOR, "no clock");
  dlog.addPoint(Logger::SENSOR, 1.0, 2.0, "red");
  EXPECT_EQ(flushed(), "");
}

// An entry added while no file is open is lost for good; it is not held back for the next file.
TEST_F(LoggerTest, NothingIsKeptWithoutFile) {
  dlog.close();
  dlog.addText(Logger::SENSOR, "no file");
  ASSERT_TRUE(dlog.open(path_));
  EXPECT_EQ(flushed(), "");
}

TEST_F(LoggerTest, SwitchingOffAnUnsetBitKeepsOthersAndReplacesClock) {
  GameTime later(200, 0);
  // TEAM was not enabled. Clearing must leave it off, where toggling the bit would have switched
  // it on. The new clock takes effect even though no level changes, as the stamp 200 shows.
  dlog.setLogFlag(&later, Logger::TEAM, false);
  EXPECT_EQ(dlog.levels(), Logger::SENSOR | Logger::WORLD);

  dlog.addText(Logger::WORLD, "later");
  EXPECT_EQ(flushed(), "200 4 M later\n");

  dlog.setLogFlag(&later, Logger::WORLD, false);
  EXPECT_EQ(dlog.levels(), Logger::SENSOR);
}

TEST_F(LoggerTest, StampIsTheTimeLastHandedOverNotALaterValueOfTheClock) {
  {
    GameTime clock(300, 0);
    dlog.setLogFlag(&clock, Logger::SENSOR, true);
    clock.assign(301, 0);  // not handed over
  }                        // the clock is gone; the logger keeps its copy
  dlog.addText(Logger::SENSOR, "copy");
  // Moves the stamp without touching the enabled levels.
  dlog.setTime(GameTime(302, 1));
  dlog.addText(Logger::SENSOR, "moved");
  EXPECT_EQ(flushed(), "300 2 M copy\n302 2 M moved\n");
}

TEST_F(LoggerTest, FlagsAreDistinctBits) {
  const std::int32_t flags[] = {Logger::SYSTEM,        Logger::SENSOR,    Logger::WORLD,
                                Logger::ACTION,        Logger::INTERCEPT, Logger::KICK,
                                Logger::HOLD,          Logger::DRIBBLE,   Logger::PASS,
                                Logger::CROSS,         Logger::SHOOT,     Logger::CLEAR,
                                Logger::BLOCK,         Logger::MARK,      Logger::POSITIONING,
                                Logger::ROLE,          Logger::PLAN,      Logger::TEAM,
                                Logger::COMMUNICATION, Logger::ANALYZER,  Logger::ACTION_CHAIN};
  // Together with the check of each value below this pins the flags to bits 0 to 20 in the listed
  // order, so logs keep the same level numbers.
  ASSERT_EQ(std::size(flags), 21u);
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    EXPECT_EQ(flags[i], 1 << i) << "flag " << i;
  }
}

TEST_F(LoggerTest, DrawingEntryFormats) {
  // The lambdas capture by reference and are only called inside this test, while the level they
  // refer to still exists. The text in what only labels a failure.
  struct Case {
    const char* what;
    std::function<void()> add;
    const char* line;
  };
  const std::int32_t L = Logger::WORLD;
  // A lower-case letter is an outline and the upper-case one its filled form. Three colour numbers
  // become two hex digits each, so 0, 128, 255 gives #0080ff, while a colour name is copied as it
  // is. Without a colour the drawing line ends in a blank, but a message drops the whole (c ...)
  // part. The arc's 190 degrees appear as -170, the same direction.
  const Case cases[] = {
      {"point int", [&] { dlog.addPoint(L, 1.5, -2.25, 0, 128, 255); },
       "123 4 p 1.5000 -2.2500 #0080ff"},
      {"point text", [&] { dlog.addPoint(L, 1.5, -2.25, "blue"); }, "123 4 p 1.5000 -2.2500 blue"},
      {"point null", [&] { dlog.addPoint(L, 1.5, -2.25); }, "123 4 p 1.5000 -2.2500 "},
      {"line int", [&] { dlog.addLine(L, 0.0, 1.0, 2.0, 3.0, 1, 2, 3); },
       "123 4 l 0.0000 1.0000 2.0000 3.0000 #010203"},
      {"line text", [&] { dlog.addLine(L, 0.0, 1.0, 2.0, 3.0, "#abcdef"); },
       "123 4 l 0.0000 1.0000 2.0000 3.0000 #abcdef"},
      {"arc int", [&] { dlog.addArc(L, 1.0, 2.0, 3.0, AngleDeg(190.0), 45.0, 255, 255, 0); },
       "123 4 a 1.0000 2.0000 3.0000 -170.0000 45.0000 #ffff00"},
      {"arc text", [&] { dlog.addArc(L, 1.0, 2.0, 3.0, AngleDeg(90.0), 45.0, "gold"); },
       "123 4 a 1.0000 2.0000 3.0000 90.0000 45.0000 gold"},
      {"circle unfilled", [&] { dlog.addCircle(L, 10.0, -5.0, 1.5, 255, 0, 0); },
       "123 4 c 10.0000 -5.0000 1.5000 #ff0000"},
      {"circle filled", [&] { dlog.addCircle(L, 10.0, -5.0, 1.5, 255, 0, 0, true); },
       "123 4 C 10.0000 -5.0000 1.5000 #ff0000"},
      {"circle text filled", [&] { dlog.addCircle(L, 10.0, -5.0, 1.5, "red", true); },
       "123 4 C 10.0000 -5.0000 1.5000 red"},
      {"circle null", [&] { dlog.addCircle(L, 10.0, -5.0, 1.5); },
       "123 4 c 10.0000 -5.0000 1.5000 "},
      {"triangle", [&] { dlog.addTriangle(L, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0, 0, 0); },
       "123 4 t 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 #000000"},
      {"triangle filled text",
       [&] { dlog.addTriangle(L, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, "green", true); },
       "123 4 T 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 green"},
      {"rect", [&] { dlog.addRect(L, -52.5, -34.0, 105.0, 68.0, 255, 255, 255); },
       "123 4 r -52.5000 -34.0000 105.0000 68.0000 #ffffff"},
      {"rect filled text", [&] { dlog.addRect(L, -52.5, -34.0, 105.0, 68.0, "white", true); },
       "123 4 R -52.5000 -34.0000 105.0000 68.0000 white"},
      {"sector", [&] { dlog.addSector(L, 1.0, 2.0, 0.5, 3.0, AngleDeg(-30.0), 60.0, 16, 32, 48); },
       "123 4 s 1.0000 2.0000 0.5000 3.0000 -30.0000 60.0000 #102030"},
      {"sector filled text",
       [&] { dlog.addSector(L, 1.0, 2.0, 0.5, 3.0, AngleDeg(-30.0), 60.0, "cyan", true); },
       "123 4 S 1.0000 2.0000 0.5000 3.0000 -30.0000 60.0000 cyan"},
      {"message int", [&] { dlog.addMessage(L, 1.0, 2.0, "hello there", 255, 0, 0); },
       "123 4 m 1.0000 2.0000 (c #ff0000) hello there"},
      {"message text", [&] { dlog.addMessage(L, 1.0, 2.0, "hello", "red"); },
       "123 4 m 1.0000 2.0000 (c red) hello"},
      {"message null", [&] { dlog.addMessage(L, 1.0, 2.0, "hello"); },
       "123 4 m 1.0000 2.0000 hello"},
  };
  for (const Case& c : cases) {
    c.add();
    EXPECT_EQ(flushed(), std::string(c.line) + "\n") << c.what;
    // Reopening empties the file, so the next case is compared with its own line only.
    dlog.close();
    ASSERT_TRUE(dlog.open(path_));
  }
}

TEST_F(LoggerTest, SectorShapeLogsSpanToItsEndAngle) {
  struct Case {
    double start;
    double end;
    double span;
  };
  // The span is the end minus the start, with 360 added when that is not positive: 40 to 10 gives
  // -30 + 360 = 330, and 170 to -170 gives -340 + 360 = 20. Equal angles therefore give the full
  // circle and not an empty sector.
  const Case cases[] = {
      {10.0, 40.0, 30.0},     // end 30 degrees past the start
      {40.0, 10.0, 330.0},    // end 30 degrees before the start
      {25.0, 25.0, 360.0},    // equal angles: the full circle
      {170.0, -170.0, 20.0},  // across 180
      {-170.0, 170.0, 340.0}, {100.0, -100.0, 160.0}, {0.0, 180.0, 180.0}, {-180.0, 180.0, 360.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Logger::sectorSpan(AngleDeg(c.start), AngleDeg(c.end)), c.span)
        << c.start << " -> " << c.end;
  }

  const lumo::Sector2D sector(lumo::Vector2D(1.0, -1.0), 2.0, 5.0, AngleDeg(40.0), AngleDeg(10.0));
  dlog.addSector(Logger::WORLD, sector, 0, 0, 255, true);
  dlog.addSector(Logger::WORLD, sector, "navy");
  EXPECT_EQ(flushed(),
            "123 4 S 1.0000 -1.0000 2.0000 5.0000 40.0000 330.0000 #0000ff\n"
            "123 4 s 1.0000 -1.0000 2.0000 5.0000 40.0000 330.0000 navy\n");
}

TEST_F(LoggerTest, LongTextAndPrefixAreCut) {
  const std::string text(3000, 'x');
  dlog.addText(Logger::SENSOR, "%s", text.c_str());
  // Printed with four decimals, 1e100 needs over a hundred characters, which overflows the part
  // before the colour. Only that part is cut; the colour and the line end are still added, so the
  // line remains a separate entry.
  dlog.addLine(Logger::SENSOR, 1e100, 0.0, 0.0, 0.0, "red");

  std::istringstream lines(flushed());
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "123 2 M " + std::string(Logger::MAX_TEXT_LENGTH, 'x'));
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.size(), Logger::MAX_PREFIX_LENGTH + 3);
  EXPECT_EQ(line.substr(line.size() - 3), "red");
}

TEST_F(LoggerTest, TextPastThresholdWritesEverythingPending) {
  // Each text entry below is exactly 1000 characters: "123 2 M " + 991 + newline.
  const std::string text(991, 'a');
  dlog.addPoint(Logger::SENSOR, 0.0, 0.0, "red");
  const std::size_t point = std::string("123 2 p 0.0000 0.0000 red\n").size();
  for (int i = 0; i < 24; ++i) {
    dlog.addText(Logger::SENSOR, "%s", text.c_str());
  }
  // Exactly at the threshold nothing is written yet.
  const std::string rest(Logger::FLUSH_THRESHOLD - 24000 - point - 9, 'b');
  dlog.addText(Logger::SENSOR, "%s", rest.c_str());
  EXPECT_EQ(readWholeFile(path_), "");

  dlog.addText(Logger::SENSOR, "c");
  const std::string written = readWholeFile(path_);
  // The last text adds 8 + 1 + 1 = 10 characters. The whole buffer is written, including the entry
  // that crossed the limit and the drawing made first.
  EXPECT_EQ(written.size(), Logger::FLUSH_THRESHOLD + 10);
  EXPECT_EQ(written.rfind("123 2 p 0.0000 0.0000 red\n", 0), 0u);

  dlog.flush();
  // The automatic write has emptied the buffer, so a further flush must not repeat anything.
  EXPECT_EQ(readWholeFile(path_), written);
}

// The 2000 circles of 37 characters make 74000, far past the size at which a text would trigger a
// write. Drawings still wait for a flush, and none is lost meanwhile.
TEST_F(LoggerTest, DrawingsAloneNeverWrite) {
  for (int i = 0; i < 2000; ++i) {
    dlog.addCircle(Logger::WORLD, 1.0, 2.0, 3.0, 255, 0, 0);
  }
  EXPECT_EQ(readWholeFile(path_), "");
  EXPECT_EQ(flushed().size(), 2000 * std::string("123 4 c 1.0000 2.0000 3.0000 #ff0000\n").size());
}

// Clearing discards instead of writing. The file stays open and the levels stay on, so the next
// text is logged as usual.
TEST_F(LoggerTest, ClearDropsPendingEntries) {
  dlog.addText(Logger::SENSOR, "dropped");
  dlog.clear();
  dlog.addText(Logger::SENSOR, "kept");
  EXPECT_EQ(flushed(), "123 2 M kept\n");
}

TEST_F(LoggerTest, FailedOpenDropsLaterEntries) {
  dlog.addText(Logger::SENSOR, "before");
  // A failed open does not fall back to the old file: that one receives what was pending and is
  // then given up, leaving the logger closed.
  EXPECT_FALSE(dlog.open("/nonexistent-dir/x/coach.log"));
  EXPECT_FALSE(dlog.isOpen());
  // The entries pending at the switch went to the file open until then.
  EXPECT_EQ(readWholeFile(path_), "123 2 M before\n");

  dlog.addText(Logger::SENSOR, "dropped");
  dlog.flush();

  const std::string other = scratch_.file("other.log");
  ASSERT_TRUE(dlog.open(other));
  // Neither the entry written earlier nor the one dropped while closed may turn up in the next
  // file.
  EXPECT_EQ(readWholeFile(other), "");
  dlog.flush();  // nothing pending: nothing written
  EXPECT_EQ(readWholeFile(other), "");
  dlog.close();
}

TEST_F(LoggerTest, OpenTruncatesTheFile) {
  dlog.addText(Logger::SENSOR, "first run");
  dlog.close();
  ASSERT_TRUE(dlog.open(path_));
  dlog.addText(Logger::SENSOR, "second run");
  EXPECT_EQ(flushed(), "123 2 M second run\n");
}

TEST_F(LoggerTest, PendingEntriesReachTheFileAtExit) {
  const std::string path = scratch_.file("exit.log");
  // gtest runs the block in a child process, so the parent's logger is unaffected and only the
  // file on disk links the two. The block never flushes; the line can reach the file only through
  // what runs during exit. The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        static GameTime t(7, 0);
        dlog.open(path);
        dlog.setLogFlag(&t, Logger::SYSTEM, true);
        dlog.addText(Logger::SYSTEM, "last words");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readWholeFile(path), "7 1 M last words\n");
}

}  // namespace
