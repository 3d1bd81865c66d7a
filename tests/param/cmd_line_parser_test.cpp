/*
 * Checks how CmdLineParser turns command line words into option values. Construction from argv
 * splits "--name=value" words; parse() then matches the words against a ParamMap, writes values
 * through the pointers registered there and removes what it used. Whatever it could not use stays
 * in args() in its old order, so several maps can be tried one after another on the same parser.
 * parse() returns false while words are left over, even if no error was reported.
 */
#include "lumo/param/cmd_line_parser.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/param/param_map.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::BoolSwitch;
using lumo::CmdLineParser;
using lumo::ParamMap;

// Copies the list into a vector so that it can be compared with the vectors written out in the
// tests.
std::vector<std::string> toVector(const std::list<std::string>& args) {
  return std::vector<std::string>(args.begin(), args.end());
}

// Puts a program name in front, because the parser leaves argv[0] out of its arguments. The vector
// is taken by value, so the insert changes a private copy.
CmdLineParser fromArgv(std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  return CmdLineParser(static_cast<int>(args.size()), args.data());
}

// A word is split if it starts with a dash and its first '=' is neither the first nor the last
// character and has no quote before it. So "--name=a=b" gives "--name" and "a=b", while
// "port=6002" stays whole. A lone "=" is dropped altogether.
TEST(CmdLineParserTest, SplitsOptionValuePairsAtTheFirstEqualsSign) {
  struct Case {
    const char* arg;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"--port=6002", {"--port", "6002"}},
      {"-p=6002", {"-p", "6002"}},
      {"--name=a=b", {"--name", "a=b"}},
      {"=", {}},
      {"=x", {"=x"}},            // '=' first
      {"--port=", {"--port="}},  // '=' last
      {"port=6002", {"port=6002"}},
      {"--\"a=b\"", {"--\"a=b\""}},  // a quote before '='
      {"--'a'=b", {"--'a'=b"}},
      {"--a=\"b c\"", {"--a", "\"b c\""}},  // a quote after '=' does not matter
      {"--plain", {"--plain"}},
  };
  for (const Case& c : cases) {
    const CmdLineParser parser = fromArgv({c.arg});
    EXPECT_EQ(toVector(parser.args()), c.expected) << c.arg;
  }
}

// Splitting and dropping "=" belong to the argv constructor; a list is taken over word for word.
TEST(CmdLineParserTest, ListConstructionKeepsArgumentsWhole) {
  const CmdLineParser parser(std::list<std::string>{"--port=6002", "="});
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--port=6002", "="}));
}

// The map holds pointers to the members beside it, so an Options must not be copied: the copy's
// map would still write into the original. The defaults differ from the values parsed in the
// tests, which makes an untouched field visible.
struct Options {
  bool debug = false;
  int port = 6002;
  std::string host = "localhost";
  ParamMap map{"System options"};

  Options() { map.add()("debug", "d", BoolSwitch(&debug))("port", "p", &port)("host", "", &host); }
};

TEST(CmdLineParserTest, TakesKnownSwitchesAndValuesAndCountsThem) {
  Options o;
  CmdLineParser parser = fromArgv({"--debug", "--port", "6001"});
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(o.port, 6001);
  EXPECT_TRUE(parser.args().empty());
  EXPECT_EQ(parser.count("port"), 1);
  EXPECT_EQ(parser.count("debug"), 1);
  EXPECT_EQ(parser.count("host"), 0);
}

// The word "-p=7000" is split first, then "--port" overwrites it, so the last value wins. Names
// are recorded once per use, in command line order and in their long form.
TEST(CmdLineParserTest, ShortNamesAndRepeatsAreCountedUnderTheLongName) {
  Options o;
  CmdLineParser parser = fromArgv({"-p=7000", "-d", "--port", "7001"});
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.port, 7001);
  EXPECT_EQ(parser.count("port"), 2);
  EXPECT_EQ(parser.parsedOptionNames(), (std::vector<std::string>{"port", "debug", "port"}));
}

// A BoolSwitch is set by its name alone, so "file.log" is left over. That leftover is why parse()
// returns false here, although nothing was wrong with the switch.
TEST(CmdLineParserTest, SwitchDoesNotConsumeTheFollowingWord) {
  Options o;
  CmdLineParser parser = fromArgv({"--debug", "file.log"});
  EXPECT_FALSE(parser.parse(o.map));
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"file.log"}));
  EXPECT_EQ(parser.positionalArgs(), (std::vector<std::string>{"file.log"}));
}

// An option that needs a value takes the next word without looking at it, even one that names a
// known switch. The switch is thereby used up and debug stays false.
TEST(CmdLineParserTest, ValueIsTakenWhateverItLooksLike) {
  Options o;
  CmdLineParser parser = fromArgv({"--host", "--debug"});
  EXPECT_TRUE(parser.parse(o.map));
  EXPECT_EQ(o.host, "--debug");
  EXPECT_FALSE(o.debug);
}

TEST(CmdLineParserTest, MissingValueIsReportedAndTheOptionStays) {
  Options o;
  CmdLineParser parser = fromArgv({"--port"});
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(parser.parse(o.map)); }),
            "***ERROR*** CmdLineParser. No value for [--port]\n");
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--port"}));
  // The leftover "--port" looks like an option, so it is in args() but not among the positional
  // words.
  EXPECT_TRUE(parser.positionalArgs().empty());

  // The text says "--" for a short option too.
  CmdLineParser short_parser = fromArgv({"-p"});
  EXPECT_EQ(lumo_test::stderrOf([&] { short_parser.parse(o.map); }),
            "***ERROR*** CmdLineParser. No value for [--p]\n");
}

// A failed conversion changes neither the field nor the count, and parsing goes on, so "--debug"
// still takes effect. The two messages come from the conversion and from the parser, in that
// order.
TEST(CmdLineParserTest, InvalidValueLeavesBothArgumentsAndTheValueIsPositional) {
  Options o;
  CmdLineParser parser = fromArgv({"--port", "abc", "--debug"});
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(parser.parse(o.map)); }),
            "bad lexical cast: source type value could not be interpreted as target  [abc]\n"
            "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[abc]\n");
  EXPECT_EQ(o.port, 6002);
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--port", "abc"}));
  EXPECT_EQ(parser.positionalArgs(), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(parser.count("port"), 0);
}

// After a bad value the parser steps past the option name only, so the value is examined again as
// a word of its own.
TEST(CmdLineParserTest, InvalidValueThatIsAnOptionIsReadOnItsOwn) {
  Options o;
  // "-d" fails as a port number, then is met as the switch it names.
  CmdLineParser parser = fromArgv({"--port", "-d"});
  lumo_test::stderrOf([&] { EXPECT_FALSE(parser.parse(o.map)); });
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--port"}));
}

// An empty name after "--" is an error, not an end-of-options mark: the words after it are still
// examined, and "--" itself stays in the list.
TEST(CmdLineParserTest, DoubleDashAloneIsAnErrorAndNotPositional) {
  Options o;
  CmdLineParser parser = fromArgv({"--", "-", "x"});
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(parser.parse(o.map)); }),
            "***ERROR*** CmdLineParser. Empty parameter name\n");
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--", "-", "x"}));
  // A lone "-" does not look like an option.
  EXPECT_EQ(parser.positionalArgs(), (std::vector<std::string>{"-", "x"}));
}

TEST(CmdLineParserTest, SeveralMapsTakeTheirOwnOptionsInTurn) {
  Options system;
  int level = 0;
  ParamMap coach("Coach options");
  coach.add()("level", "l", &level);

  // The first map knows only "-p", whose pair is taken out of the middle of the list. The rest
  // waits for the second map.
  CmdLineParser parser = fromArgv({"--level", "3", "--unknown", "7", "-p", "6100", "pos"});
  EXPECT_FALSE(parser.parse(system.map));
  EXPECT_EQ(system.port, 6100);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(toVector(parser.args()),
            (std::vector<std::string>{"--level", "3", "--unknown", "7", "pos"}));
  // "3" and "7" look positional until their options are taken.
  EXPECT_EQ(parser.positionalArgs(), (std::vector<std::string>{"3", "7", "pos"}));

  // Still false after the second map, because "--unknown" belongs to neither and keeps its place
  // together with "7".
  EXPECT_FALSE(parser.parse(coach));
  EXPECT_EQ(level, 3);
  EXPECT_EQ(toVector(parser.args()), (std::vector<std::string>{"--unknown", "7", "pos"}));
  EXPECT_EQ(parser.positionalArgs(), (std::vector<std::string>{"7", "pos"}));

  // More arguments than positionals: unsupported options remain.
  EXPECT_GT(parser.args().size(), parser.positionalArgs().size());
  std::ostringstream os;
  parser.print(os);
  // print() puts a space after each word, including the last.
  EXPECT_EQ(os.str(), "--unknown 7 pos ");
}

}  // namespace
