/*
 * Exercises the argument cursor shared by command line tools, then the number and trimming
 * helpers. nextLongOption splits off a name and any value joined by an equals sign; takeValue then
 * completes that same LongOption from the following argument if it has no value yet. Callers
 * therefore decide which options need a value.
 */
#include "tools/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tool_common::LongOption;
using tool_common::OptionReader;

TEST(OptionReaderTest, ReadsLongOptionsInBothFormsAndPlainArguments) {
  const char* const argv[] = {"tool", "--port=6001", "--team", "A", "--verbose", "-o", "x.svg"};
  // The count of 7 includes the program name, which the reader skips; the vector form in the next
  // test starts at its first element.
  OptionReader reader(7, argv);
  LongOption o;
  std::string error;
  ASSERT_TRUE(reader.nextLongOption(&o, &error));
  EXPECT_EQ(o.name, "port");
  EXPECT_EQ(o.value, "6001");
  EXPECT_TRUE(o.has_value);
  ASSERT_TRUE(reader.takeValue(&o, &error));  // has its value already: takes nothing
  ASSERT_TRUE(reader.nextLongOption(&o, &error));
  EXPECT_EQ(o.name, "team");
  EXPECT_FALSE(o.has_value);
  ASSERT_TRUE(reader.takeValue(&o, &error));
  EXPECT_EQ(o.value, "A");
  ASSERT_TRUE(reader.nextLongOption(&o, &error));
  EXPECT_EQ(o.name, "verbose");
  // No value was taken for --verbose, so the cursor still stands at -o.
  EXPECT_EQ(reader.next(), "-o");
  std::string value;
  ASSERT_TRUE(reader.takeValue(&value));
  EXPECT_EQ(value, "x.svg");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.takeValue(&value));
  // A failed takeValue leaves the caller's string as it was.
  EXPECT_EQ(value, "x.svg");
}

TEST(OptionReaderTest, RefusesAPlainWordAndAMissingValue) {
  OptionReader reader(std::vector<std::string>{"plain", "--a=", "--seed"});
  LongOption o;
  std::string error;
  EXPECT_FALSE(reader.nextLongOption(&o, &error));
  EXPECT_EQ(error, "unexpected argument plain");
  // The refused word was consumed all the same, so reading goes on with the next argument.
  ASSERT_TRUE(reader.nextLongOption(&o, &error));
  // An empty value after the equals sign counts as given, unlike --seed, which has none.
  EXPECT_TRUE(o.has_value);
  EXPECT_EQ(o.value, "");
  ASSERT_TRUE(reader.nextLongOption(&o, &error));
  EXPECT_FALSE(reader.takeValue(&o, &error));
  EXPECT_EQ(error, "option --seed needs a value");
}

TEST(NumberTextTest, StrictAndCLibraryForms) {
  struct Case {
    const char* text;
    bool strict;  // readLong within [-100, 100]
    bool c_form;  // readNumber
    long value;
  };
  // 101 fails the strict reading only by its range. Both readers refuse trailing characters,
  // hexadecimal and a number too large for long; the 0 in those rows is never compared.
  const Case cases[] = {
      {"12", true, true, 12},    {"-7", true, true, -7},
      {"+5", false, true, 5},    {" 5", false, true, 5},
      {"5 ", false, false, 0},   {"", false, false, 0},
      {"101", false, true, 101}, {"1x", false, false, 0},
      {"0x10", false, false, 0}, {"99999999999999999999", false, false, 0},
  };
  for (const Case& c : cases) {
    long v = 0;
    EXPECT_EQ(tool_common::readLong(c.text, -100, 100, &v), c.strict) << c.text;
    if (c.strict) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    // Reset so that a result left by readLong cannot pass for one from readNumber.
    v = 0;
    EXPECT_EQ(tool_common::readNumber(std::string(c.text), &v), c.c_form) << c.text;
    if (c.c_form) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  long v = 0;
  // Both bounds are given, and the upper one is inclusive.
  EXPECT_TRUE(tool_common::readNumber(std::string_view("+100"), -100, 100, &v));
  EXPECT_FALSE(tool_common::readNumber(std::string_view("101"), -100, 100, &v));
  double d = 0.0;
  EXPECT_TRUE(tool_common::readNumber(std::string("0.25"), &d));
  EXPECT_EQ(d, 0.25);
  // 1e999 overflows a double and 1e-400 underflows it; both are refused, not rounded to infinity
  // or zero.
  for (const char* bad : {"", "nan", "inf", "1e999", "1e-400", "0.5x"}) {
    EXPECT_FALSE(tool_common::readNumber(std::string(bad), &d)) << bad;
  }
  EXPECT_EQ(tool_common::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(tool_common::trim(" \n"), "");
}

}  // namespace
