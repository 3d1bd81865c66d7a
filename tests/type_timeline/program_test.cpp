// The built type_timeline program on a real recorded game: it replays the log through the
// built coach and writes the picture.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/program_run.h"

namespace {

using lumo_test::ProgramResult;
using lumo_test::ProgramRun;
using lumo_test::ScratchDir;

const std::string PROGRAM = std::string(LUMO_BINARY_DIR) + "/type_timeline";
const std::string DATA = LUMO_TEST_DATA_DIR;

// The search resumes one character after each hit, not after its end, so overlapping matches would
// each count.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(TypeTimelineProgramTest, DrawsARecordedGameWithItsTruth) {
  ScratchDir dir;
  const std::string svg_path = dir.file("game14.svg");
  ProgramRun run(
      PROGRAM,
      {"--truth", DATA + "/game14_truth.json", "--output", svg_path, DATA + "/game14_left_v14.ocl"},
      dir.path());
  // Stops the test here if the program could not be started, because wait() and the picture file
  // would then have nothing to offer.
  ASSERT_TRUE(run.started());
  const ProgramResult r = run.wait();
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // Standard output must hold the path of the picture and a newline, with nothing before or after.
  EXPECT_EQ(r.out, svg_path + "\n");
  const std::string svg = lumo_test::readWholeFile(svg_path);
  EXPECT_EQ(count(svg, "class=\"row-label\""), 11);
  // Opponent 7 of RIVAL (right): type 4, 16 from cycle 104, 15 from half time.
  EXPECT_NE(svg.find("data-unum=\"7\" data-type=\"16\" data-from=\"104\" data-to=\"300\""),
            std::string::npos);
  // The present analyzer pins opponent 4 as type 11 at cycle 52.
  EXPECT_NE(svg.find("<g class=\"mark\" data-analysis=\"old\" data-unum=\"4\" data-cycle=\"52\" "
                     "data-type=\"11\" data-verdict=\"right\">"),
            std::string::npos);
  // A count of 0 would also hold for a picture without marks; the mark of opponent 4 found above
  // rules that out.
  EXPECT_EQ(count(svg, "data-verdict=\"wrong\""), 0);
  EXPECT_GT(count(svg, "data-analysis=\"announced\""), 0);
  EXPECT_NE(svg.find("data-mode=\"corner_kick_l\""), std::string::npos);
  EXPECT_NE(svg.find("Opponent types of RIVAL (right), seen by the coach of DRAVIN_base"),
            std::string::npos);
}

TEST(TypeTimelineProgramTest, RefusesBadArgumentsWithAUsageLine) {
  ScratchDir dir;
  // In order: no arguments, a bad value for --version, an unknown option, two logs, and an option
  // without its value. The first list is spelled out with its type because the loop deduces the
  // element type from it; the bare braces after it have none of their own.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--version", "x", "a.ocl"},
                                               {"--frobnicate", "a.ocl"},
                                               {"a.ocl", "b.ocl"},
                                               {"--truth"}}) {
    ProgramRun run(PROGRAM, args, dir.path());
    const ProgramResult r = run.wait();
    // Status 2 stands for wrong usage, apart from the 1 for unreadable input in the next test. The
    // argument count tells which case failed.
    EXPECT_EQ(r.exit_status, 2) << args.size();
    // rfind() with position 0 can match at the start only, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("usage: type_timeline", 0), 0u) << r.err;
  }
}

TEST(TypeTimelineProgramTest, SaysInOneLineWhatItCannotRead) {
  ScratchDir dir;
  // The coach log is passed twice, once in the place of the truth file.
  ProgramRun run(
      PROGRAM,
      {"--no-replay", "--truth", DATA + "/game14_left_v14.ocl", DATA + "/game14_left_v14.ocl"},
      dir.path());
  const ProgramResult r = run.wait();
  EXPECT_EQ(r.exit_status, 1);
  // The whole error output is compared, so a second line would fail the test too.
  EXPECT_EQ(r.err, "type_timeline: " + DATA +
                       "/game14_left_v14.ocl: neither a game log, a truth file nor a scorecard\n");
}

}  // namespace
