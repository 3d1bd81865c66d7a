#include "lumo/param/param_message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumo::ParamMessageReader;

// Everything the reader finds in text, one entry per call of next(): "name=value" for a
// pair, else the name of the result; "type:<word>" first, or "no type".
std::vector<std::string> readAll(const char* text, ParamMessageReader::Form form) {
  static const char* const RESULTS[] = {"pair",      "end",        "bad name",
                                        "bad value", "bad string", "bad close"};
  ParamMessageReader reader(text, form);
  std::string word;
  if (!reader.readTypeWord(&word)) {
    return {"no type"};
  }
  std::vector<std::string> found = {"type:" + word};
  std::string name;
  std::string value;
  for (;;) {
    const ParamMessageReader::Result r = reader.next(&name, &value);
    if (r != ParamMessageReader::PAIR) {
      found.push_back(RESULTS[r]);
      return found;
    }
    found.push_back(name + "=" + value);
  }
}

TEST(ParamMessageReaderTest, BothSpellingsOfOneGrammar) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    V server;
    V spaced;
  } cases[] = {
      // The server's compact form reads the same in both.
      {"(player_type (id 2)(player_decay 0.45))",
       V{"type:player_type", "id=2", "player_decay=0.45", "end"},
       V{"type:player_type", "id=2", "player_decay=0.45", "end"}},
      // Blanks around tokens belong to the spaced form only.
      {"( player_type ( id 2 ) (x  -1.5e2 ))", V{"type:player_type", "=id 2 ", "x= -1.5e2 ", "end"},
       V{"type:player_type", "id=2", "x=-1.5e2", "end"}},
      // Text between groups: skipped by the server's form, an error in the spaced one.
      {"(t (a 1) junk (b 2))", V{"type:t", "a=1", "b=2", "end"}, V{"type:t", "a=1", "bad name"}},
      // A quoted value keeps its quotes; the spaced form wants a number.
      {"(t (s \"x (y)\")(n 3))", V{"type:t", "s=\"x (y)\"", "n=3", "end"},
       V{"type:t", "bad value"}},
      // The message's ")" ends the spaced form; the server's form looks for a further "(".
      {"(t (a 1)) (b 2)", V{"type:t", "a=1", "b=2", "end"}, V{"type:t", "a=1", "end"}},
      // The type word: white space ends it, in the spaced form also a parenthesis.
      {"(t(a 1))", V{"type:t(a", "end"}, V{"type:t", "a=1", "end"}},
      {"  (  ", V{"no type"}, V{"no type"}},
      // Broken groups.
      {"(t (a))", V{"type:t", "bad name"}, V{"type:t", "bad value"}},
      {"(t (a 1", V{"type:t", "bad value"}, V{"type:t", "bad close"}},
      {"(t (a \"1)", V{"type:t", "bad string"}, V{"type:t", "bad value"}},
      {"(t (a 1 2))", V{"type:t", "a=1 2", "end"}, V{"type:t", "bad close"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.text, ParamMessageReader::SERVER), c.server) << c.text;
    EXPECT_EQ(readAll(c.text, ParamMessageReader::SPACED), c.spaced) << c.text;
  }
}

TEST(ParamMessageReaderTest, PositionsForTheReports) {
  const char* const text = "(t (a 1) (b x) (c 3))";
  ParamMessageReader reader(text, ParamMessageReader::SPACED);
  std::string s;
  ASSERT_TRUE(reader.readTypeWord(&s));
  std::string name;
  ASSERT_EQ(reader.next(&name, &s), ParamMessageReader::PAIR);
  EXPECT_STREQ(reader.pos(), " (b x) (c 3))");
  EXPECT_EQ(reader.next(&name, &s), ParamMessageReader::BAD_VALUE);
  EXPECT_EQ(name, "b");
  EXPECT_STREQ(reader.groupBegin(), "(b x) (c 3))");
  EXPECT_STREQ(reader.pos(), " (b x) (c 3))");  // a failure leaves the reader where it was
}

}  // namespace
