/*
 * Checks a parser that splits a message of the form "(type (name value)...)" into a type name and
 * a list of pairs, and can then apply the pairs to a ParamMap. Splitting happens in the
 * constructor, which also reports malformed text on stderr; parse() comes second, looks up each
 * pair by name and lets the option convert the value. The two stages fail differently: a malformed
 * message yields no pairs at all, whereas a pair the map cannot take is reported and the others
 * still apply. The last test runs the parser over stored messages.
 */
#include "lumo/param/rcss_param_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lumo/param/param_map.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_data.h"

namespace {

using lumo::ParamMap;
using lumo::RCSSParamParser;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs keep the order of the message, and an empty quoted value still yields a pair, with an
// empty text.
TEST(RCSSParamParserTest, SplitsNamedGroupsAndUnquotesValues) {
  const RCSSParamParser parser("(server_param (goal_width 14.02)(coach 0)(team_l_start \"\"))");
  EXPECT_EQ(parser.paramName(), "server_param");
  EXPECT_EQ(parser.params(),
            (Pairs{{"goal_width", "14.02"}, {"coach", "0"}, {"team_l_start", ""}}));
}

TEST(RCSSParamParserTest, QuotedValuesMayHoldParenthesesAndBlanks) {
  const RCSSParamParser parser(
      "  ( server_param (log_date_format \"%Y%m%d%H%M%S-\")(landmark_file "
      "\"~/a (b).xml\")(x 1))\n");
  // Blanks before and after the opening parenthesis and the newline at the end do not disturb the
  // type word.
  EXPECT_EQ(parser.paramName(), "server_param");
  EXPECT_EQ(
      parser.params(),
      (Pairs{{"log_date_format", "%Y%m%d%H%M%S-"}, {"landmark_file", "~/a (b).xml"}, {"x", "1"}}));
}

TEST(RCSSParamParserTest, ValueEndsAtTheFirstQuoteOrParenthesis) {
  // A double quote before the closing parenthesis starts a quoted part.
  const RCSSParamParser parser("(p (name ab\"c d\")(n 2))");
  // The "ab" before the quote is dropped; only the quoted part becomes the value.
  EXPECT_EQ(parser.params(), (Pairs{{"name", "c d"}, {"n", "2"}}));

  // An escaped double quote inside a quoted value ends the value.
  const RCSSParamParser escaped("(p (s \"a\\\"b\")(n 2))");
  // The backslash has no special meaning here: it stays as the last character of the value. The
  // leftover text up to the next "(" is skipped, so the group n is still found.
  EXPECT_EQ(escaped.params(), (Pairs{{"s", "a\\"}, {"n", "2"}}));
}

TEST(RCSSParamParserTest, MessageWithoutGroupsYieldsNothing) {
  int value = 0;
  ParamMap map("g");
  map.add()("a", "", &value);

  RCSSParamParser parser("(server_param)");
  EXPECT_EQ(parser.paramName(), "server_param)");  // the type word runs to the next blank
  EXPECT_TRUE(parser.params().empty());
  // With no pairs to apply, parse() returns false even though the constructor accepted the
  // message.
  EXPECT_FALSE(parser.parse(map));

  RCSSParamParser bare("(player_param 18 3 1)");
  EXPECT_EQ(bare.paramName(), "player_param");
  // Bare numbers after the type word are not groups, so they give no pairs.
  EXPECT_TRUE(bare.params().empty());
}

TEST(RCSSParamParserTest, LongTypeWordIsCutAfterThirtyOneCharacters) {
  const RCSSParamParser parser("(abcdefghijklmnopqrstuvwxyz0123456789 (a 1))");
  // The word has 26 letters and 10 digits; 31 characters keep the letters and "01234". The cut-off
  // "56789" is skipped on the way to the first group.
  EXPECT_EQ(parser.paramName(), "abcdefghijklmnopqrstuvwxyz01234");
  EXPECT_EQ(parser.params(), (Pairs{{"a", "1"}}));
}

TEST(RCSSParamParserTest, MalformedMessagesApplyNothing) {
  struct Case {
    const char* msg;
    const char* error;
  };
  // The first three cases fail at the type word, the others at a group's name, value and closing
  // quote. Each report ends with the whole message as it was given.
  const Case cases[] = {
      {"server_param (a 1)", "Failed to parse parameter type name. server_param (a 1)"},
      {"(", "Failed to parse parameter type name. ("},
      {"", "Failed to parse parameter type name. "},
      {"(p (a 1)(b)", "Failed to parse parameter name. (p (a 1)(b)"},
      {"(p (a 1)(b 2", "Failed to parse parameter value for [b] in (p (a 1)(b 2"},
      {"(p (a 1)(s \"open)",
       "Failed to parse string parameter value for [s] in (p (a 1)(s \"open)"},
  };
  for (const Case& c : cases) {
    int a = 0;
    ParamMap map("g");
    map.add()("a", "", &a);
    // Started before the parser is built, because the report comes from the constructor.
    lumo_test::OutputCapture capture;
    RCSSParamParser parser(c.msg);
    capture.stop();
    EXPECT_EQ(capture.err(), std::string("***ERROR*** RCSSParamParser. ") + c.error + "\n")
        << c.msg;
    // Three of the messages contain a good (a 1) ahead of the broken group. That pair is discarded
    // too, so a damaged message cannot set some options and miss others.
    EXPECT_TRUE(parser.params().empty()) << c.msg;
    EXPECT_FALSE(parser.parse(map)) << c.msg;
    EXPECT_EQ(a, 0) << c.msg;
  }
}

TEST(RCSSParamParserTest, ParseAppliesKnownPairsAndReportsTheRest) {
  int coach = 1;
  double goal_width = 0.0;
  std::string team;
  ParamMap map("server_param");
  map.add()("coach", "", &coach)("goal_width", "", &goal_width)("team_l_start", "", &team);

  // The bad pairs sit between good ones, to show that parsing goes on after a failure.
  RCSSParamParser parser(
      "(server_param (goal_width 14.02)(nonsense 3)(coach x)(team_l_start \"a b\"))");
  // parse() returns true although two pairs fail. The unknown name gives one line; "coach" gives
  // two, first from the option's own conversion and then from the parser.
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_TRUE(parser.parse(map)); }),
            "***ERROR*** RCSSParamParser. unknown parameter name or invalid value. "
            "name=[nonsense] value=[3]\n"
            "bad lexical cast: source type value could not be interpreted as target  [x]\n"
            "***ERROR*** RCSSParamParser. unknown parameter name or invalid value. "
            "name=[coach] value=[x]\n");
  EXPECT_DOUBLE_EQ(goal_width, 14.02);
  // A refused value leaves the variable as it was.
  EXPECT_EQ(coach, 1);
  EXPECT_EQ(team, "a b");
}

TEST(RCSSParamParserTest, CleanStringRemovesOneLevelOfQuoting) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only an escaped quote of the enclosing kind loses its backslash: \' inside single quotes does,
  // \" inside single quotes does not. Quotes that do not match are left in place, and a lone quote
  // becomes empty text.
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\"\"", ""},
      {"''", ""},
      {"\"a b\"", "a b"},
      {"'a b'", "a b"},
      {"'it\\'s'", "it's"},
      {"\"say \\\"hi\\\"\"", "say \"hi\""},
      {"'keeps \\\"'", "keeps \\\""},
      {"\"mixed'", "\"mixed'"},
      {"\"", ""},
      {"'", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RCSSParamParser::cleanString(c.in), c.out) << c.in;
  }
}

TEST(RCSSParamParserTest, RealParameterMessagesSplitIntoTheirGroups) {
  struct Case {
    const char* file;
    std::size_t server_names;
    std::size_t player_names;
    std::size_t type_fields;
  };
  // Numbers of (name value) groups the server sends at each protocol version (the id
  // counts as one of the player_type fields).
  const Case cases[] = {
      {"param_messages_v8.txt", 137, 23, 12},
      {"param_messages_v13.txt", 182, 24, 12},
      {"param_messages_v14.txt", 187, 29, 15},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = lumo_test::readDataLines(c.file);
    ASSERT_EQ(lines.size(), 20u) << c.file;

    lumo_test::OutputCapture capture;
    const RCSSParamParser server(lines[0].c_str());
    const RCSSParamParser player(lines[1].c_str());
    EXPECT_EQ(server.paramName(), "server_param") << c.file;
    EXPECT_EQ(server.params().size(), c.server_names) << c.file;
    EXPECT_EQ(player.paramName(), "player_param") << c.file;
    EXPECT_EQ(player.params().size(), c.player_names) << c.file;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const RCSSParamParser type(lines[i].c_str());
      EXPECT_EQ(type.paramName(), "player_type") << c.file << " line " << i;
      ASSERT_EQ(type.params().size(), c.type_fields) << c.file << " line " << i;
      EXPECT_EQ(type.params()[0],
                (std::pair<std::string, std::string>("id", std::to_string(i - 2))));
    }
    capture.stop();
    // One capture covers all 20 messages of a file, and none of them may cause a report.
    EXPECT_EQ(capture.err(), "") << c.file;

    // Quoted, possibly empty texts come out without their quotes.
    for (const auto& pair : server.params()) {
      EXPECT_EQ(pair.second.find('"'), std::string::npos) << c.file << " " << pair.first;
      if (pair.first == "team_l_start") {
        EXPECT_EQ(pair.second, "") << c.file;
      }
      if (pair.first == "log_date_format") {
        EXPECT_EQ(pair.second, "%Y%m%d%H%M%S-") << c.file;
      }
    }
  }
}

}  // namespace
