/*
 * Checks how ConfFileParser reads "name value" lines from a file into a ParamMap. Each line is
 * handled on its own: blanks and comments are skipped, the first delimiter character is treated as
 * a space, and the first two words are then the name and the value. A bad value is reported with
 * its line number and leaves its field alone, while the rest of the file still applies. parse()
 * returns true in those cases too; false is for a file that cannot be opened.
 */
#include "lumo/param/conf_file_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "lumo/param/param_map.h"
#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo::ConfFileParser;
using lumo::ParamMap;

// The map stores pointers to these members, so the object has to stay where it is while a parser
// uses it. The defaults show which fields a file left untouched.
struct Options {
  int port = 0;
  double rate = 0.0;
  std::string name = "none";
  bool flag = false;
  ParamMap map{"Coach options"};

  Options() {
    map.add()("port", "p", &port)("rate", "", &rate)("name", "", &name)("flag", "", &flag);
  }
};

// Covers four comment styles, also behind leading blanks, and lines with ':', '=' or just spaces
// between name and value. Only the first word after the name counts, so the words after 0.25 are
// dropped. An unknown name is skipped without a message.
TEST(ConfFileParserTest, DelimitersBlanksAndCommentsAreHandledPerLine) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("coach.conf",
                                         "# comment line\n"
                                         "   # indented comment\n"
                                         "; semicolon comment\n"
                                         "\t// slashes\n"
                                         "\n"
                                         " \t \n"
                                         "port: 6001\n"
                                         "rate=0.25 trailing words are ignored\n"
                                         "name   coach\n"
                                         "flag:on\n"
                                         "unknown: 5\n");
  Options o;
  // The second argument is a set of characters, not a sequence: either ':' or '=' alone separates
  // name and value.
  ConfFileParser parser(path, ":=");
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(parser.parse(o.map)); }), "");
  EXPECT_EQ(o.port, 6001);
  EXPECT_DOUBLE_EQ(o.rate, 0.25);
  EXPECT_EQ(o.name, "coach");
  EXPECT_TRUE(o.flag);
}

// In "port := 6001" the ':' becomes a space, which leaves '=' as the word after the name, and that
// is no number. For the same reason "a:b" keeps its colon: the one after "name" was already the
// first.
TEST(ConfFileParserTest, OnlyTheFirstDelimiterIsReplaced) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("coach.conf", "port := 6001\nname: a:b\n");
  Options o;
  ConfFileParser parser(path, ":=");
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(parser.parse(o.map)); }),
            "bad lexical cast: source type value could not be interpreted as target  [=]\n"
            "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[=]\n");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.name, "a:b");
}

TEST(ConfFileParserTest, BadValuesAreReportedWithTheirLineAndOthersStillApply) {
  const lumo_test::ScratchDir scratch;
  const std::string path =
      scratch.write("coach.conf", "# header\nport: many\nflag: True\nrate: 2\nname:\n");
  Options o;
  ConfFileParser parser(path, ":=");
  const std::string err = lumo_test::stderrOf([&] { EXPECT_TRUE(parser.parse(o.map)); });
  EXPECT_NE(
      err.find("***ERROR*** ConfFileParser. Parse error at line 2 name=[port] value=[many]\n"),
      std::string::npos)
      << err;
  EXPECT_NE(
      err.find("***ERROR*** ConfFileParser. Parse error at line 3 name=[flag] value=[True]\n"),
      std::string::npos)
      << err;
  EXPECT_DOUBLE_EQ(o.rate, 2.0);
  // A missing value is the empty text, which a string option accepts.
  EXPECT_EQ(o.name, "");
}

// With a prefix, lines of another section and lines without one are both skipped, so "name: plain"
// has no effect. The prefix has to come off before the delimiter is looked for, since the "::"
// after it contains a delimiter character itself. Blanks around the prefix and the "::" are
// allowed.
TEST(ConfFileParserTest, PrefixSelectsTheLinesOfOneSection) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("coach.conf",
                                         "coach::port: 7000\n"
                                         "  coach :: rate = 0.5\n"
                                         "server::port: 9000\n"
                                         "name: plain\n");
  Options o;
  ConfFileParser parser(path, ":=", "coach");
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.port, 7000);
  EXPECT_DOUBLE_EQ(o.rate, 0.5);
  EXPECT_EQ(o.name, "none");
}

// An empty file counts as read, unlike a missing one: there is nothing to set, but parse() returns
// true.
TEST(ConfFileParserTest, EmptyFileIsReadSilently) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("coach.conf", "");
  Options o;
  ConfFileParser parser(path, ":=");
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(parser.parse(o.map)); }), "");
}

TEST(ConfFileParserTest, MissingFileReturnsFalseWithItsPath) {
  Options o;
  const lumo_test::ScratchDir scratch;
  // The directory in this path is never created, so opening the file must fail.
  const std::string path = scratch.file("no_such_dir/coach.conf");
  ConfFileParser parser(path, ":=");
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(parser.parse(o.map)); }),
            "***ERROR*** ConfFileParser. Failed to open config file [" + path + "]\n");
}

// The file ends right after the last digit, so the parser must not rely on a newline to finish a
// line.
TEST(ConfFileParserTest, LastLineWithoutNewlineIsRead) {
  const lumo_test::ScratchDir scratch;
  const std::string path = scratch.write("coach.conf", "port: 6003");
  Options o;
  ConfFileParser parser(path, ":=");
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.port, 6003);
}

}  // namespace
