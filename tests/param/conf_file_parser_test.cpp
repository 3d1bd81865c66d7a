#include "lumo/param/conf_file_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "lumo/param/param_map.h"

namespace {

using lumo::ConfFileParser;
using lumo::ParamMap;

// Writes text to a file of its own in the test's temporary directory; removed on destruction.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    M_path = testing::TempDir() + "conf_file_parser_" + info->name() + ".conf";
    std::ofstream out(M_path.c_str(), std::ios::binary);
    out << text;
  }
  ~TempFile() { std::remove(M_path.c_str()); }
  const std::string& path() const { return M_path; }

 private:
  std::string M_path;
};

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

TEST(ConfFileParserTest, DelimitersBlanksAndCommentsAreHandledPerLine) {
  const TempFile file(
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
  ConfFileParser parser(file.path(), ":=");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(o.port, 6001);
  EXPECT_DOUBLE_EQ(o.rate, 0.25);
  EXPECT_EQ(o.name, "coach");
  EXPECT_TRUE(o.flag);
}

TEST(ConfFileParserTest, OnlyTheFirstDelimiterIsReplaced) {
  const TempFile file("port := 6001\nname: a:b\n");
  Options o;
  ConfFileParser parser(file.path(), ":=");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bad lexical cast: source type value could not be interpreted as target  [=]\n"
            "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[=]\n");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.name, "a:b");
}

TEST(ConfFileParserTest, BadValuesAreReportedWithTheirLineAndOthersStillApply) {
  const TempFile file("# header\nport: many\nflag: True\nrate: 2\nname:\n");
  Options o;
  ConfFileParser parser(file.path(), ":=");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(parser.parse(o.map));
  const std::string err = testing::internal::GetCapturedStderr();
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

TEST(ConfFileParserTest, PrefixSelectsTheLinesOfOneSection) {
  const TempFile file(
      "coach::port: 7000\n"
      "  coach :: rate = 0.5\n"
      "server::port: 9000\n"
      "name: plain\n");
  Options o;
  ConfFileParser parser(file.path(), ":=", "coach");
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.port, 7000);
  EXPECT_DOUBLE_EQ(o.rate, 0.5);
  EXPECT_EQ(o.name, "none");
}

TEST(ConfFileParserTest, EmptyFileIsReadSilently) {
  const TempFile file("");
  Options o;
  ConfFileParser parser(file.path(), ":=");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ConfFileParserTest, MissingFileReturnsFalseWithItsPath) {
  Options o;
  const std::string path = testing::TempDir() + "no_such_dir/coach.conf";
  ConfFileParser parser(path, ":=");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(parser.parse(o.map));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "***ERROR*** ConfFileParser. Failed to open config file [" + path + "]\n");
}

TEST(ConfFileParserTest, LastLineWithoutNewlineIsRead) {
  const TempFile file("port: 6003");
  Options o;
  ConfFileParser parser(file.path(), ":=");
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.port, 6003);
}

}  // namespace
