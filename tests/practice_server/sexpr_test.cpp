/*
 * Feeds short texts to parseSExpr and checks the SExpr tree it fills in, the inputs it must
 * refuse, and the strict number conversions done afterwards on single atoms.
 */
#include "tools/practice_server/sexpr.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

TEST(SExprTest, ReadsAtomsStringsAndNestedLists) {
  SExpr e;
  ASSERT_TRUE(parseSExpr("(say (freeform \"go (now) ?\"))", &e));
  ASSERT_TRUE(e.isCall("say"));
  ASSERT_EQ(e.items.size(), 2u);
  ASSERT_TRUE(e.items[1].isCall("freeform"));
  EXPECT_TRUE(e.items[1].items[1].isString());
  EXPECT_EQ(e.items[1].items[1].text, "go (now) ?");

  // Reuses e: had the first parse's items stayed, e.items[1] would still be the two-item freeform
  // call, not this list of four.
  ASSERT_TRUE(parseSExpr("  (team_graphic (0 0 \"8 8 2 1\" \"\"))\n", &e));
  EXPECT_EQ(e.items[1].items.size(), 4u);
  EXPECT_EQ(e.items[1].items[3].text, "");
}

TEST(SExprTest, RefusesWhatIsNotExactlyOneExpression) {
  // The last entry has matching parentheses, so only its nesting depth can get it refused.
  const char* const bad[] = {"",
                             "(look",
                             "(look))",
                             "(look) (look)",
                             "(say (freeform \"unterminated))",
                             ")",
                             "((((((((((((((((((((x))))))))))))))))))))"};
  for (const char* text : bad) {
    SExpr e;
    EXPECT_FALSE(parseSExpr(text, &e)) << text;
  }
  SExpr atom;
  EXPECT_TRUE(parseSExpr("look", &atom));
  EXPECT_TRUE(atom.isAtom());
  // A call needs a list around its name; a bare atom with the same text does not count.
  EXPECT_FALSE(atom.isCall("look"));
}

TEST(SExprTest, NumbersAreReadStrictly) {
  struct Case {
    const char* text;
    bool is_int;
    long value;
  };
  // Twenty nines overflow long, which must fail rather than clamp; value is not compared when
  // is_int is false.
  const Case cases[] = {{"12", true, 12},     {"-1", true, -1},
                        {"+3", true, 3},      {"1.5", false, 0},
                        {"goalie", false, 0}, {"-", false, 0},
                        {"12a", false, 0},    {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    SExpr e;
    ASSERT_TRUE(parseSExpr(c.text, &e)) << c.text;
    long v = 0;
    EXPECT_EQ(e.toInt(&v), c.is_int) << c.text;
    if (c.is_int) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  SExpr e;
  ASSERT_TRUE(parseSExpr("13.5", &e));
  double d = 0.0;
  EXPECT_TRUE(e.toDouble(&d));
  EXPECT_DOUBLE_EQ(d, 13.5);
  ASSERT_TRUE(parseSExpr("nan", &e));
  EXPECT_FALSE(e.toDouble(&d));
}

}  // namespace
}  // namespace practice
