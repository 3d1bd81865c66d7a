/*
 * Loads team logos in the three ways the class offers: from an XPM file, from an array of strings
 * and from server tile messages. A file or array is cut into 8 x 8 tiles at once, while parse adds
 * one tile per message. Tiles share their colours with the picture through pointers, and several
 * tests compare those pointers rather than the text. Reports on stderr are compared mostly in
 * full, so changing their wording breaks these tests. A failed file or array load must leave the
 * previous picture in place, whereas a failed message may leave colours behind.
 */
#include "lumo/graphic/team_graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace {

using lumo::TeamGraphic;

using lumo_test::OutputCapture;

using lumo_test::dataPath;

// Writes an xpm file of the contents into the scratch directory.
std::string writeXpm(const lumo_test::ScratchDir& scratch, const std::string& tag,
                     const std::string& contents) {
  // Calls with the same tag use the same file name, so tests that write several files in a loop
  // remove each one before the next round.
  return scratch.write("logo" + tag + ".xpm", contents);
}

std::string tileText(const TeamGraphic::XpmTile& tile) {
  std::ostringstream os;
  // Gives the quoted strings alone; the index and the parentheses around them come from the print
  // method of the whole picture.
  tile.print(os);
  return os.str();
}

// An XPM picture held as strings, handed out as the array `createXpmTiles` takes.
struct XpmArray {
  XpmArray(int width, int height, int n_colors, int cpp) {
    lines.push_back(std::to_string(width) + " " + std::to_string(height) + " " +
                    std::to_string(n_colors) + " " + std::to_string(cpp));
    for (int i = 0; i < n_colors; ++i) {
      // The pixel characters run from '#' to '|' and start over after 90 colours. The range begins
      // just after the double quote, which is not allowed inside a string, and stays within
      // printable characters.
      lines.push_back(std::string(1, static_cast<char>('#' + i % 90)) + "\tc #123456");
    }
    for (int y = 0; y < height; ++y) {
      // Every pixel uses '#', the character of the first colour. The max keeps a negative width
      // from turning into an enormous unsigned length.
      lines.push_back(std::string(static_cast<std::size_t>(std::max(width * cpp, 0)), '#'));
    }
  }
  // The pointers are collected anew on every call because tests replace entries of lines after
  // construction, which can move the text. The result is valid until lines changes, get is called
  // again or the object goes away. It has one entry per line and no null at the end.
  const char* const* get() {
    ptrs.clear();
    for (const auto& l : lines) {
      ptrs.push_back(l.c_str());
    }
    return ptrs.data();
  }
  std::vector<std::string> lines;
  std::vector<const char*> ptrs;
};

std::string arrayLimitReport(int w, int h, int n, int c) {
  std::ostringstream os;
  // The text has to match the library's report exactly, spelling included.
  os << "Unsupported xpm data. \n  width=" << w << " height=" << h << " nr_colors=" << n
     << " cpp=" << c
     << "\n  Width must be 8 x N and less then equal 256"
        "\n  Height must be 8 x N and less then equel 64"
        "\n  The number of color must be less than equal 256"
        "\n  And, characters per pixel must be 1.\n";
  return os.str();
}

std::string fileLimitReport(const std::string& line, int w, int h, int n, int c) {
  std::ostringstream os;
  // Differs from the array report in its prefix, in quoting the offending header line and in the
  // wording of its last line, so the two cannot share one helper.
  os << "team_graphic 127: (read_xpm_header) Unsupported xpm data. [" << line << "]\n width=" << w
     << " height=" << h << " nr_colors=" << n << " cpp=" << c
     << "\n  Width must be 8 x N and less then equal 256"
        "\n  Height must be 8 x N and less then equel 64"
        "\n  The number of color must be less than equal 256"
        "\n  And, cpp(characters per pixel) must be 1.\n";
  return os.str();
}

// A server tile message with the given index, colour lines and rows.
std::string tileMessage(char side, int x, int y, const std::vector<std::string>& colors,
                        const std::vector<std::string>& rows) {
  std::ostringstream os;
  // The header always claims 8 x 8 and takes its colour count from the list. The rows are not
  // counted, so passing too few of them gives a message that contradicts its own header.
  os << "(team_graphic_" << side << " (" << x << " " << y << " \"8 8 " << colors.size() << " 1\"";
  for (const auto& c : colors) {
    os << " \"" << c << "\"";
  }
  for (const auto& r : rows) {
    os << " \"" << r << "\"";
  }
  os << "))";
  return os.str();
}

const std::vector<std::string> kRows(8, "abababab");
const std::vector<std::string> kColors = {"a c #FF0000", "b c None"};

TEST(TeamGraphicTest, PictureIsCutIntoTilesListingOnlyTheirColours) {
  TeamGraphic g;
  // A 64 x 64 picture gives 8 x 8 tiles of 8 x 8 pixels each.
  ASSERT_TRUE(g.readXpmFile(dataPath("xpm_64x64_20colors.xpm")));
  EXPECT_EQ(g.width(), 64);
  EXPECT_EQ(g.height(), 64);
  ASSERT_EQ(g.colors().size(), 20u);
  ASSERT_EQ(g.tiles().size(), 64u);
  EXPECT_TRUE(g.isValid());

  // The fixture gives tile (i, j) the 1 + (i + j) % 4 colours from index (2i + j) % 20 on.
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const auto it = g.tiles().find({i, j});
      ASSERT_NE(it, g.tiles().end()) << i << "," << j;
      const TeamGraphic::XpmTile& tile = *it->second;
      // For tile (6, 7) this gives 1 + 13 % 4 = 2 colours starting at index 19, which wraps round
      // to 19 and 0. The set sorts them, so the tile is expected to list colour 0 before colour
      // 19.
      const int k = 1 + (i + j) % 4;
      std::set<int> used;
      for (int m = 0; m < k; ++m) {
        used.insert((2 * i + j + m) % 20);
      }

      ASSERT_EQ(tile.colors().size(), used.size()) << i << "," << j;
      std::size_t n = 0;
      for (int index : used) {  // picture order
        // Comparing addresses shows that the tile refers to the picture's own colour objects and
        // holds no copies.
        EXPECT_EQ(tile.colors()[n++].get(), g.colors()[index].get()) << i << "," << j;
      }
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test. The header must give the tile's own colour count, not the 20 of the picture.
      EXPECT_EQ(tileText(tile).rfind("\"8 8 " + std::to_string(k) + " 1\" ", 0), 0u)
          << i << "," << j;
      EXPECT_EQ(tile.lines().size(), 8u);
    }
  }

  std::ostringstream all;
  g.print(all);
  // Tile (0, 0) has one colour, index 0 with the character a, so its text can be written out in
  // full. It must also be the first one printed.
  std::string first = "(0 0 \"8 8 1 1\" \"a\tc #000000\"";
  for (int r = 0; r < 8; ++r) {
    first += " \"aaaaaaaa\"";
  }
  first += ")\n";
  const std::string printed = all.str();
  EXPECT_EQ(printed.substr(0, first.size()), first);
  // One line for each of the 64 tiles.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 64);
}

TEST(TeamGraphicTest, ArrayLimits) {
  struct Case {
    int w, h, n, c;
    bool ok;
  };
  // Both 257 / 8 and 260 / 8 truncate to 32, the largest tile count allowed, so a limit applied
  // after the division would let them through. 264 and 72 are multiples of 8 and fail on size
  // alone, while 12 fails only for not being a multiple.
  const Case cases[] = {
      {8, 8, 1, 1, true},     {256, 64, 2, 1, true},  {256, 64, 256, 1, true},
      {257, 64, 2, 1, false}, {260, 64, 2, 1, false}, {264, 64, 2, 1, false},
      {256, 72, 2, 1, false}, {12, 8, 2, 1, false},   {8, 8, 300, 1, false},
      {8, 8, 2, 2, false},
  };
  for (const Case& c : cases) {
    TeamGraphic g;
    XpmArray xpm(c.w, c.h, c.n, c.c);
    OutputCapture err;
    EXPECT_EQ(g.createXpmTiles(xpm.get()), c.ok) << c.w << "x" << c.h << " " << c.n << " " << c.c;
    if (c.ok) {
      EXPECT_EQ(err.err(), "");
      // The largest picture, 256 x 64, gives 32 * 8 = 256 tiles.
      EXPECT_EQ(g.tiles().size(), static_cast<std::size_t>(c.w / 8 * (c.h / 8)));
      EXPECT_TRUE(g.isValid());
    } else {
      EXPECT_EQ(err.err(), arrayLimitReport(c.w, c.h, c.n, c.c)) << c.w << "x" << c.h;
      EXPECT_TRUE(g.tiles().empty());
    }
  }
}

TEST(TeamGraphicTest, ArrayValuesLineMustHoldFourPositiveNumbers) {
  // Covers a missing number, a zero in three different places, a negative height, a word and an
  // empty line. All get the same report in the array form. A file with "8 8 0 1" gets the limits
  // report instead, as FileReports shows.
  const char* const bad[] = {"8 8 2", "8 8 0 1", "0 8 2 1", "8 -8 2 1", "8 8 2 0", "x 8 2 1", ""};
  for (const char* values : bad) {
    const char* xpm[] = {values, "a c red", "b c blue", nullptr};
    TeamGraphic g;
    OutputCapture err;
    EXPECT_FALSE(g.createXpmTiles(xpm)) << values;
    EXPECT_EQ(err.err(), "Illegal xpm header line [" + std::string(values) + "]\n");
  }

  TeamGraphic g;
  OutputCapture err;
  // A null array is refused without a report.
  EXPECT_FALSE(g.createXpmTiles(nullptr));
  EXPECT_EQ(err.err(), "");
}

TEST(TeamGraphicTest, ArrayWithMissingEntriesKeepsThePreviousPicture) {
  TeamGraphic g;
  XpmArray good(16, 8, 1, 1);
  // Two tiles, 16 pixels wide. The failures below must leave exactly this picture, which the last
  // two checks confirm.
  ASSERT_TRUE(g.createXpmTiles(good.get()));

  {
    // Three colours are announced, but the closing null comes after two. The loader has to stop at
    // the null instead of reading on.
    const char* xpm[] = {"8 8 3 1", "a c red", "b c blue", nullptr};
    OutputCapture err;
    EXPECT_FALSE(g.createXpmTiles(xpm));
    EXPECT_EQ(err.err(), "Illegal xpm data. The number of color is not valid.\n");
  }
  {
    XpmArray short_row(8, 8, 2, 1);
    // Entry 0 holds the values and entries 1 and 2 the colours, so entry 5 is the third row. It
    // has seven characters where eight are needed.
    short_row.lines[5] = "!!!!!!!";
    OutputCapture err;
    EXPECT_FALSE(g.createXpmTiles(short_row.get()));
    EXPECT_EQ(err.err(), "Illegal xpm data format.\n");
  }
  {
    // Eight rows are announced and only one is there before the null.
    const char* xpm[] = {"8 8 1 1", "a c red", "aaaaaaaa", nullptr};
    OutputCapture err;
    EXPECT_FALSE(g.createXpmTiles(xpm));
    EXPECT_EQ(err.err(), "Illegal xpm data format.\n");
  }
  // The strings go between double quotes into the tile commands: a quote or a control
  // character in a colour or a row would break the command.
  for (const auto& bad : {std::make_pair(1,
                                         "#\tc #12\x10"
                                         "3456"),
                          std::make_pair(1, "# c \"x\""), std::make_pair(4, "######\n#")}) {
    XpmArray xpm(8, 8, 2, 1);
    // Each pair holds an entry index and its replacement. The broken row has six '#', a line break
    // and another '#', eight characters in all, so its length is right and only the control
    // character can give it away. The colour literal is split after \x10 because a hex escape
    // would otherwise swallow the digits that follow.
    xpm.lines[static_cast<std::size_t>(bad.first)] = bad.second;
    OutputCapture err;
    EXPECT_FALSE(g.createXpmTiles(xpm.get())) << bad.second;
    EXPECT_EQ(err.err(), "Illegal xpm data format.\n");
  }
  EXPECT_EQ(g.width(), 16);
  EXPECT_EQ(g.tiles().size(), 2u);
}

TEST(TeamGraphicTest, TextBeforeQuotesIsSkippedAndQuotesInCommentsAreData) {
  TeamGraphic g;
  OutputCapture err;
  ASSERT_TRUE(g.readXpmFile(dataPath("xpm_quote_in_comment.xpm")));
  EXPECT_EQ(err.err(), "");
  ASSERT_EQ(g.tiles().size(), 1u);
  // The whole text is compared because the tile count alone would not show which quoted strings
  // were taken as colours and rows.
  EXPECT_EQ(tileText(*g.tiles().begin()->second),
            "\"8 8 2 1\" \"a\tc #FF0000\" \"b\tc None\" \"abababab\" \"babababa\" \"abababab\""
            " \"babababa\" \"abababab\" \"babababa\" \"abababab\" \"babababa\"");
}

TEST(TeamGraphicTest, FileReports) {
  const lumo_test::ScratchDir scratch;
  // Each case fails at one stage of reading, in the order header, colours, rows. The brackets show
  // what had been read: a string missing at the end of the file appears as empty, just like an
  // empty pair of quotes, and a header that is never closed appears as far as it got.
  struct Case {
    const char* what;
    std::string contents;
    std::string report;  // before the closing "Illegal xpm file [path]"
  };
  // Strings are found by their quotes alone; several cases join them to the header with no comma
  // between.
  const std::string colors = "\"a c red\", \"b c blue\",\n";
  const std::string rows =
      "\"abababab\", \"abababab\", \"abababab\", \"abababab\",\n"
      "\"abababab\", \"abababab\", \"abababab\", \"abababab\"\n";
  const Case cases[] = {
      {"empty file", "", "team_graphic 104: (read_xpm_header) could not read xpm line. []\n"},
      {"values line never closed", "/* XPM */ \"8 8 2",
       "team_graphic 104: (read_xpm_header) could not read xpm line. [8 8 2]\n"},
      {"three numbers", "\"8 8 2\"" + colors + rows,
       "team_graphic 114: (read_xpm_header) Illegal xpm header [8 8 2]\n"},
      {"too wide", "\"264 8 2 1\"" + colors, fileLimitReport("264 8 2 1", 264, 8, 2, 1)},
      {"too high", "\"8 72 2 1\"" + colors, fileLimitReport("8 72 2 1", 8, 72, 2, 1)},
      {"no colour", "\"8 8 0 1\"" + rows, fileLimitReport("8 8 0 1", 8, 8, 0, 1)},
      {"empty colour", "\"8 8 2 1\" \"a c red\" \"\"" + rows,
       "team_graphic 164: (read_xpm_colors) Illegal xpm color []\n"},
      {"missing colour", "\"8 8 2 1\" \"a c red\"",
       "team_graphic 164: (read_xpm_colors) Illegal xpm color []\n"},
      {"missing row", "\"8 8 2 1\"" + colors + "\"abababab\"",
       "team_graphic 194: (read_xpm_body) Illegal xpm line []\n"},
      {"long row", "\"8 8 2 1\"" + colors + "\"ababababa\"",
       "team_graphic 194: (read_xpm_body) Illegal xpm line [ababababa]\n"},
  };
  for (const Case& c : cases) {
    const std::string path = writeXpm(scratch, "", c.contents);
    TeamGraphic g;
    OutputCapture err;
    EXPECT_FALSE(g.readXpmFile(path)) << c.what;
    EXPECT_EQ(err.err(), c.report + "Illegal xpm file [" + path + "]\n") << c.what;
    // Nothing was loaded before, so a failed read must not leave tiles from a partly read picture.
    EXPECT_TRUE(g.tiles().empty()) << c.what;
    std::remove(path.c_str());
  }
}

TEST(TeamGraphicTest, ShortRowIsRejectedAndPictureKept) {
  TeamGraphic g;
  ASSERT_TRUE(g.readXpmFile(dataPath("xpm_quote_in_comment.xpm")));

  const std::string path = dataPath("xpm_short_row.xpm");
  // Capture starts after the good file is loaded, so only the reports of the failing one are
  // compared.
  OutputCapture err;
  EXPECT_FALSE(g.readXpmFile(path));
  EXPECT_EQ(err.err(),
            "team_graphic 194: (read_xpm_body) Illegal xpm line [abababa]\n"
            "Illegal xpm file [" +
                path + "]\n");
  // The colours are checked as well as the tiles, since the failing file fails only at a row,
  // after its colours were read.
  EXPECT_EQ(g.tiles().size(), 1u);
  EXPECT_EQ(g.colors().size(), 2u);
}

TEST(TeamGraphicTest, TwoCharactersPerPixelAreRefused) {
  TeamGraphic g;
  const std::string path = dataPath("xpm_two_chars_per_pixel.xpm");
  OutputCapture err;
  EXPECT_FALSE(g.readXpmFile(path));
  // The limits stop the load at the header, so the colours and rows of the fixture are never
  // reported on.
  EXPECT_EQ(err.err(),
            fileLimitReport("8 8 2 2", 8, 8, 2, 2) + "Illegal xpm file [" + path + "]\n");
}

TEST(TeamGraphicTest, ColourCountPassesFileCheckButNotArrayCheck) {
  const lumo_test::ScratchDir scratch;
  // The header announces 300 colours and the file really contains them, along with eight full
  // rows, so the colour count is the only thing to object to.
  std::string contents = "\"8 8 300 1\"\n";
  for (int i = 0; i < 300; ++i) {
    contents += "\"" + std::to_string(i) + " c #000000\"\n";
  }
  for (int i = 0; i < 8; ++i) {
    contents += "\"00000000\"\n";
  }
  const std::string path = writeXpm(scratch, "", contents);
  TeamGraphic g;
  OutputCapture err;
  EXPECT_FALSE(g.readXpmFile(path));
  // The report has the wording of the array form and no closing line about the file, unlike
  // failures found while reading the file itself.
  EXPECT_EQ(err.err(), arrayLimitReport(8, 8, 300, 1));
  std::remove(path.c_str());
}

TEST(TeamGraphicTest, MissingFileIsReported) {
  TeamGraphic g;
  OutputCapture err;
  EXPECT_FALSE(g.readXpmFile("/nonexistent/logo.xpm"));
  // This is the only report for a file that cannot be opened; the usual closing line does not
  // follow.
  EXPECT_EQ(err.err(), "Could not open the xpm file [/nonexistent/logo.xpm]\n");
}

TEST(TeamGraphicTest, UnterminatedAndOversizedQuotesEndInReports) {
  const lumo_test::ScratchDir scratch;
  {
    const std::string path = dataPath("xpm_unterminated.xpm");
    TeamGraphic g;
    OutputCapture err;
    EXPECT_FALSE(g.readXpmFile(path));
    // The last row has its eight characters but no closing quote, and is refused for that alone.
    EXPECT_EQ(err.err(),
              "team_graphic 194: (read_xpm_body) Illegal xpm line [babababa]\n"
              "Illegal xpm file [" +
                  path + "]\n");
  }
  // A quote that runs on for megabytes is cut off, not collected.
  for (const bool closed : {false, true}) {
    // Header and colours are good, so the reader gets as far as the first row before it meets four
    // megabytes of text. Both forms must fail, since a closing quote does not make the row
    // acceptable.
    std::string contents = "\"8 8 2 1\" \"a c red\" \"b c blue\" \"";
    contents += std::string(4 * 1024 * 1024, 'a');
    if (closed) {
      contents += "\"";
    }
    const std::string path = writeXpm(scratch, closed ? "_closed" : "_open", contents);
    TeamGraphic g;
    OutputCapture err;
    EXPECT_FALSE(g.readXpmFile(path));
    const std::string text = err.err();
    EXPECT_EQ(text.rfind("team_graphic 194: (read_xpm_body) Illegal xpm line [aaaa", 0), 0u);
    // The report quotes the row, so its size shows how much text was kept: less than 100 KiB out
    // of 4 MiB.
    EXPECT_LT(text.size(), 100u * 1024u);
    std::remove(path.c_str());
  }
}

// A quoted string ends on its line: a line break or another control character inside it (a
// tab is allowed) would otherwise travel into the tile command sent to the server.
TEST(TeamGraphicTest, ControlCharactersInsideAStringAreRefused) {
  const lumo_test::ScratchDir scratch;
  // Each string is cut at its control character, and the report must show only the part before it.
  // That keeps an escape sequence such as the one in the last case from reaching the terminal.
  const struct {
    std::string colour;
    std::string report;
  } cases[] = {
      {"a c #FF\n0000", "team_graphic 164: (read_xpm_colors) Illegal xpm color [a c #FF]\n"},
      {std::string("a c #FF\r0000"),
       "team_graphic 164: (read_xpm_colors) Illegal xpm color [a c #FF]\n"},
      {"a c \x1b[2J", "team_graphic 164: (read_xpm_colors) Illegal xpm color [a c ]\n"},
  };
  for (const auto& c : cases) {
    // Names the running case if a check fails, as the cases have no labels.
    SCOPED_TRACE(c.report);
    std::string contents = "\"8 8 2 1\",\n\"" + c.colour + "\",\n\"b c None\",\n";
    for (int i = 0; i < 8; ++i) {
      contents += "\"abababab\",\n";
    }
    const std::string path = writeXpm(scratch, "_control", contents);
    TeamGraphic g;
    OutputCapture err;
    EXPECT_FALSE(g.readXpmFile(path));
    EXPECT_EQ(err.err(), c.report + "Illegal xpm file [" + path + "]\n");
    std::remove(path.c_str());
  }
  // A tab between the pixel character and its colour is the usual XPM layout.
  std::string contents = "\"8 8 2 1\" \"a\tc #FF0000\" \"b c None\"";
  for (int i = 0; i < 8; ++i) {
    contents += " \"abababab\"";
  }
  const std::string tab_path = writeXpm(scratch, "_tab", contents);
  TeamGraphic g;
  EXPECT_TRUE(g.readXpmFile(tab_path));
  std::remove(tab_path.c_str());
}

TEST(TeamGraphicTest, BinaryJunkNeverCrashes) {
  const lumo_test::ScratchDir scratch;
  // The fixed seed gives the same 300 files on every run, so a failing round can be repeated.
  std::mt19937 rng(20240611);
  // The explicit length of 14 keeps the zero byte at the end, where a plain C string would stop.
  // Three of the 14 characters are quotes, so the junk often contains complete strings.
  const std::string alphabet("\"\"\"8 1 0\n\t ab\0", 14);
  for (int round = 0; round < 300; ++round) {
    // A valid header lets the junk reach the reading of colours and rows instead of failing at
    // once.
    std::string contents = "\"8 8 2 1\"";
    const int size = static_cast<int>(rng() % 600);
    for (int i = 0; i < size; ++i) {
      contents += (rng() % 2) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    const std::string path = writeXpm(scratch, "", contents);
    TeamGraphic g;
    OutputCapture err;
    if (!g.readXpmFile(path)) {
      EXPECT_NE(err.err().find("Illegal xpm"), std::string::npos) << "round " << round;
    } else {
      // The header fixes the size at 8 x 8, so junk that happens to be accepted can only make one
      // tile.
      EXPECT_EQ(g.tiles().size(), 1u);
    }
    std::remove(path.c_str());
  }
}

TEST(TeamGraphicTest, ParseServerTileMessages) {
  // Some refusals come with a report and others are silent, so the expected text is given for each
  // case and an empty one means that nothing may be printed.
  struct Case {
    const char* what;
    std::string msg;
    bool ok;
    std::string report;
  };
  // A good header and colours without any rows, for messages that must already fail at their
  // index.
  const std::string tail = " \"8 8 2 1\" \"a c red\" \"b c blue\"";
  // Valid columns are 0 to 31 and rows 0 to 7, matching the limit of 256 x 64 pixels. The huge
  // column is the largest 32-bit int, for which a width of (x + 1) * 8 would overflow. In the case
  // called short row, the braces with 7 and a string build a list of seven equal rows, one fewer
  // than needed.
  const Case cases[] = {
      {"left", tileMessage('l', 3, 7, kColors, kRows), true, ""},
      {"right", tileMessage('r', 31, 0, kColors, kRows), true, ""},
      {"other side", tileMessage('x', 0, 0, kColors, kRows), false, ""},
      {"column 32", tileMessage('l', 32, 0, kColors, kRows), false,
       "Unsupported xpm tile index [32,0]\n"},
      {"row 8", tileMessage('r', 0, 8, kColors, kRows), false,
       "Unsupported xpm tile index [0,8]\n"},
      {"huge column", "(team_graphic_l (2147483647 0" + tail + "))", false,
       "Unsupported xpm tile index [2147483647,0]\n"},
      {"negative", tileMessage('l', -1, 0, kColors, kRows), false, ""},
      {"no index", "(team_graphic_l (3" + tail + "))", false, ""},
      {"4 x 4 tile", "(team_graphic_l (0 0 \"4 4 1 1\" \"a c red\" \"aaaa\"))", false,
       "Illegal xpm header [\"4 4 1 1\" \"a c red\" \"aaaa\"))]\n"},
      {"no colours", "(team_graphic_l (0 0 \"8 8 0 1\"))", false,
       "Illegal xpm header [\"8 8 0 1\"))]\n"},
      {"missing colour", "(team_graphic_l (0 0 \"8 8 3 1\" \"a c red\" \"b c blue\"))", false, ""},
      {"short row", tileMessage('l', 0, 0, kColors, {7, "abababab"}), false, ""},
      {"row of 7",
       tileMessage('l', 0, 0, kColors,
                   {"abababab", "abababa", "abababab", "abababab", "abababab", "abababab",
                    "abababab", "abababab"}),
       false, ""},
      {"oversized colour", "(team_graphic_l (0 0 \"8 8 1 1\" \"" + std::string(10000, 'a') + "\"",
       false, ""},
  };
  for (const Case& c : cases) {
    TeamGraphic g;
    OutputCapture err;
    EXPECT_EQ(g.parse(c.msg.c_str()), c.ok) << c.what;
    EXPECT_EQ(err.err(), c.report) << c.what;
    // Each case starts with an empty picture, so a refused message must leave no tile at all.
    EXPECT_EQ(g.tiles().size(), c.ok ? 1u : 0u) << c.what;
  }

  TeamGraphic g;
  ASSERT_TRUE(g.parse(tileMessage('l', 3, 7, kColors, kRows).c_str()));
  // The size follows from the highest index, not from the number of tiles: (3 + 1) * 8 = 32 and (7
  // + 1) * 8 = 64, with a single tile stored.
  EXPECT_EQ(g.width(), 32);
  EXPECT_EQ(g.height(), 64);
  std::ostringstream os;
  g.print(os);
  EXPECT_EQ(os.str(),
            "(3 7 \"8 8 2 1\" \"a c #FF0000\" \"b c None\" \"abababab\" \"abababab\""
            " \"abababab\" \"abababab\" \"abababab\" \"abababab\" \"abababab\""
            " \"abababab\")\n");
}

TEST(TeamGraphicTest, ParseKeepsFirstTileAndSharesColours) {
  TeamGraphic g;
  ASSERT_TRUE(g.parse(tileMessage('l', 0, 0, kColors, kRows).c_str()));
  ASSERT_TRUE(g.parse(
      tileMessage('l', 1, 0, {"b c None", "c c #00FF00"}, std::vector<std::string>(8, "bcbcbcbc"))
          .c_str()));
  // The same index again: true, the first tile stays.
  ASSERT_TRUE(g.parse(
      tileMessage('r', 0, 0, {"z c #000000"}, std::vector<std::string>(8, "zzzzzzzz")).c_str()));

  // The third message came from the other side with the same index. The side is not part of a
  // tile's key, so no third tile appears.
  ASSERT_EQ(g.tiles().size(), 2u);
  EXPECT_EQ(g.tiles().at({0, 0})->lines()[0], "abababab");

  // "b c None" is stored once and shared by both tiles; the duplicate's colour stays too.
  ASSERT_EQ(g.colors().size(), 4u);
  const auto shared = g.findColor("b c None");
  // The search takes the whole colour string and distinguishes case, which is why the lower-case
  // none below finds nothing.
  ASSERT_TRUE(shared);
  EXPECT_EQ(g.tiles().at({0, 0})->colors()[1], shared);
  EXPECT_EQ(g.tiles().at({1, 0})->colors()[0], shared);
  EXPECT_FALSE(g.findColor("b c none"));

  // A failed tile leaves the colours it already added.
  EXPECT_FALSE(g.parse("(team_graphic_l (2 0 \"8 8 2 1\" \"q c #111111\"))"));
  EXPECT_TRUE(g.findColor("q c #111111"));
}

TEST(TeamGraphicTest, ValidOnlyForAFullGrid) {
  TeamGraphic g;
  EXPECT_FALSE(g.isValid());
  // Three tiles of a 2 x 2 grid. Index (1, 1) already sets the size to 16 x 16, which calls for
  // four tiles, so the picture stays invalid until (0, 1) arrives. The order of arrival does not
  // matter.
  for (const auto& xy : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(1, 1)}) {
    ASSERT_TRUE(g.parse(tileMessage('l', xy.first, xy.second, kColors, kRows).c_str()));
  }
  EXPECT_FALSE(g.isValid());
  ASSERT_TRUE(g.parse(tileMessage('l', 0, 1, kColors, kRows).c_str()));
  EXPECT_TRUE(g.isValid());

  // Clearing returns to the empty state, in which size, tiles and colours are gone but cpp is 1
  // rather than 0.
  g.clear();
  EXPECT_FALSE(g.isValid());
  EXPECT_EQ(g.width(), 0);
  EXPECT_EQ(g.height(), 0);
  EXPECT_EQ(g.cpp(), 1);
  EXPECT_TRUE(g.colors().empty());
  EXPECT_TRUE(g.tiles().empty());
}

}  // namespace
