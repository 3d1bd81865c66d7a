/*
 * Parses short texts into Sexpr trees and checks their shape, the refusal of bad input and the
 * conversion of atoms to numbers. Parsing and conversion are separate steps: "12a" parses as an
 * atom, and only toLong refuses it. messageHead works on the raw text instead of a tree.
 */
#include "tools/common/sexpr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tool_common::parseSexpr;
using tool_common::Sexpr;

TEST(SexprTest, ReadsAtomsStringsAndNestedListsOfAServerText) {
  // A text as the simulator sends it: ended by a zero byte.
  const std::string text = std::string("(hear 23 (p \"A team\" 2) \"x.y (1+2)\" \"\")") + '\0';
  Sexpr e;
  ASSERT_TRUE(parseSexpr(text, &e));
  ASSERT_TRUE(e.isCall("hear"));
  // The head counts as an item: hear, 23, the (p ...) list and two strings make five.
  ASSERT_EQ(e.items.size(), 5u);
  EXPECT_TRUE(e.items[1].is("23"));
  EXPECT_TRUE(e.items[2].isCall("p"));
  EXPECT_TRUE(e.items[2].items[1].isString());
  EXPECT_EQ(e.items[2].items[1].text, "A team");
  EXPECT_EQ(e.items[3].text, "x.y (1+2)");
  EXPECT_TRUE(e.items[4].isString());
  EXPECT_EQ(e.items[4].text, "");
  // A quoted string is no call, even when its text starts with the name asked for.
  EXPECT_FALSE(e.items[3].isCall("x.y"));

  ASSERT_TRUE(parseSexpr("  look\n", &e));
  EXPECT_TRUE(e.isAtom());
  EXPECT_FALSE(e.isCall("look"));
}

TEST(SexprTest, RefusesWhatIsNotExactlyOneExpression) {
  // An item sixteen levels below the outermost expression is the deepest read.
  const std::string deepest = std::string(16, '(') + "x" + std::string(16, ')');
  const std::string too_deep = std::string(17, '(') + "x" + std::string(17, ')');
  Sexpr e;
  EXPECT_TRUE(parseSexpr(deepest, &e));
  // Blank text holds no expression and "(look) (look)" holds two, so both fail. In the freeform
  // case the open quote swallows the closing parentheses.
  for (const std::string& bad :
       std::vector<std::string>{"", " ", "(look", "(look))", "(look) (look)",
                                "(say (freeform \"unterminated))", ")", ") (", too_deep}) {
    EXPECT_FALSE(parseSexpr(bad, &e)) << bad;
  }
}

TEST(SexprTest, ReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  };
  // 9223372036854775807 is the largest 64-bit long; one more must be refused, not clamped.
  const Case cases[] = {
      {"12", true, 12},
      {"-1", true, -1},
      {"+3", true, 3},
      {"-0", true, 0},
      {"9223372036854775807", true, 9223372036854775807L},
      {"1.5", false, 0},
      {"goalie", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"+-5", false, 0},
      {"++5", false, 0},
      {"12a", false, 0},
      {"9223372036854775808", false, 0},
  };
  for (const Case& c : cases) {
    Sexpr e;
    ASSERT_TRUE(parseSexpr(c.text, &e)) << c.text;
    // No case has the value 7, so finding 7 afterwards proves that a failed conversion left the
    // output untouched.
    long v = 7;
    EXPECT_EQ(e.toLong(&v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 7) << c.text;
  }
  Sexpr list;
  ASSERT_TRUE(parseSexpr("(1)", &list));
  long v = 0;
  EXPECT_FALSE(list.toLong(&v));
  EXPECT_TRUE(list.items[0].toLong(&v));
}

TEST(SexprTest, ReadsFiniteDecimalNumbers) {
  // 1e-320 is below the normal range of a double but still finite, so it must be read, while 1e999
  // further down overflows and is refused.
  const std::pair<const char*, double> good[] = {{"13.5", 13.5},
                                                 {"-0", 0.0},
                                                 {"9.96747e-05", 9.96747e-05},
                                                 {"-2.18957e-21", -2.18957e-21},
                                                 {"1e-320", 1e-320},
                                                 {"52.5", 52.5}};
  for (const auto& [text, value] : good) {
    Sexpr e;
    ASSERT_TRUE(parseSexpr(text, &e));
    double d = 0.0;
    EXPECT_TRUE(e.toDouble(&d)) << text;
    EXPECT_EQ(d, value) << text;
  }
  // This is 65 characters long and equals 1, yet it must be refused: the length of a number is
  // limited, not just its value.
  const std::string long_number = "1." + std::string(63, '0');
  for (const std::string& bad :
       std::vector<std::string>{"1x", "nan", "inf", "1e999", "\"1\"", long_number}) {
    Sexpr e;
    ASSERT_TRUE(parseSexpr(bad, &e)) << bad;
    double d = 0.0;
    EXPECT_FALSE(e.toDouble(&d)) << bad;
  }
}

TEST(SexprTest, MessageHeadIsTheFirstAtomOfAList) {
  EXPECT_EQ(tool_common::messageHead("  (see_global 5 ((b) 0 0))"), "see_global");
  EXPECT_EQ(tool_common::messageHead("(think)"), "think");
  // Without a list there is no head, and a list that starts with another list has none either;
  // both give empty text.
  EXPECT_EQ(tool_common::messageHead("think"), "");
  EXPECT_EQ(tool_common::messageHead("((b) 0)"), "");
}

}  // namespace
