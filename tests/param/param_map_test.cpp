/*
 * Exercises an option table that binds names to variables: registering, finding, removing,
 * converting text into the variable, and printing values and help. The tests hand in addresses of
 * local variables, call analyze() with a text, and then read the variable to see whether it was
 * stored or left alone. Refusals are reported on stderr, so stderrOf wraps the failing call and
 * the report is compared as text; changing the wording of a message therefore breaks these tests.
 * Number, string, bool and switch options are also built directly, without a map, to check their
 * conversion rules alone.
 */
#include "lumo/param/param_map.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "tests/support/output_capture.h"

namespace {

using lumo::BoolSwitch;
using lumo::NegateBool;
using lumo::NegateSwitch;
using lumo::ParamGeneric;
using lumo::ParamMap;
using lumo::ParamPtr;

// Head of the report for a number that cannot be converted. The tests append two blanks, the
// refused text in brackets and a newline, so "7 " gives "...as target  [7 ]".
const char* const BAD_CAST_LINE =
    "bad lexical cast: source type value could not be interpreted as target";

// The type of the third argument selects the kind of option: a plain pointer or NegateBool gives
// an option that takes a value, BoolSwitch and NegateSwitch give one that works without. Each call
// in the chain returns something that can be called again.
TEST(ParamMapTest, RegistersEveryKindInOrderAndFindsByBothNames) {
  int port = 6002;
  double rate = 0.5;
  std::string host = "localhost";
  bool verbose = false;
  bool quiet = false;
  bool help = false;
  bool no_log = false;

  ParamMap map("System options");
  map.add()("port", "p", &port, "port number")("rate", "", &rate)("host", "h", &host)(
      "verbose", "", &verbose)("quiet", "q", NegateBool(&quiet))("help", "", BoolSwitch(&help))(
      "no-log", "", NegateSwitch(&no_log));

  // An assertion that ends the test, because the loop below indexes seven entries and would run
  // past the end of a shorter list.
  ASSERT_EQ(map.parameters().size(), 7u);
  const char* const order[] = {"port", "rate", "host", "verbose", "quiet", "help", "no-log"};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(map.parameters()[i]->longName(), order[i]) << "index " << i;
  }
  // Compares the two results themselves, so both names must lead to the same option object and not
  // to two equal ones.
  EXPECT_EQ(map.findLongName("port"), map.findShortName("p"));
  EXPECT_EQ(map.findLongName("port")->description(), "port number");
  EXPECT_EQ(map.findShortName("q")->longName(), "quiet");
  // Long and short names are looked up separately: "p" is unknown as a long name and "port" as a
  // short one.
  EXPECT_FALSE(map.findLongName("p"));
  EXPECT_FALSE(map.findShortName("port"));
  // Four options here were registered with an empty short name; none of them may be reachable
  // through it.
  EXPECT_FALSE(map.findShortName(""));
  EXPECT_TRUE(map.findLongName("help")->isSwitch());
  // A plain bool option and a switch both store a bool, but only the switch counts as one.
  EXPECT_FALSE(map.findLongName("verbose")->isSwitch());
}

// The accepted option writes to a and the refused ones would write to b, so the final values show
// which registration the map kept.
TEST(ParamMapTest, RefusesBadAndDuplicateNamesKeepingTheFirst) {
  int a = 1;
  int b = 2;
  ParamMap map("g");
  map.add()("alpha", "a", &a);

  struct Case {
    const char* long_name;
    const char* short_name;
    const char* message;
  };
  // One clashing name is enough to refuse the pair: "beta" is new, but its short name "a" is
  // taken. The report quotes both names, with empty brackets for a missing short one.
  const Case cases[] = {
      {"alpha", "", " ***ERROR***  the option name [alpha] or [] has already been registered.\n"},
      {"beta", "a", " ***ERROR***  the option name [beta] or [a] has already been registered.\n"},
      {"x=y", "", " ***ERROR***  the option name [x=y] or [] contains an illegal character '='.\n"},
      {"gamma", "=",
       " ***ERROR***  the option name [gamma] or [=] contains an illegal "
       "character '='.\n"},
      {"-", "", " ***ERROR***  '-' cannot be used as the option name.\n"},
      {"delta", "-", " ***ERROR***  '-' cannot be used as the option name.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lumo_test::stderrOf([&] { map.add()(c.long_name, c.short_name, &b); }), c.message)
        << c.long_name;
  }
  // None of the six refusals may leave an entry behind; the assertions also protect the use of the
  // found option below.
  ASSERT_EQ(map.parameters().size(), 1u);
  ASSERT_TRUE(map.findLongName("alpha"));
  map.findLongName("alpha")->analyze("5");
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);

  // An empty short name never collides.
  map.add()("beta", "", &b)("gamma", "", &b);
  // alpha, beta and gamma make three. That "beta" is accepted now also shows that its earlier
  // refusal, caused by the short name, did not reserve the long name.
  EXPECT_EQ(map.parameters().size(), 3u);
}

TEST(ParamMapTest, ReportsNullOptionsAndEmptyNames) {
  ParamMap map("g");

  // Both options are added in one chain, so the first null pointer must be reported without
  // stopping the second from being examined. The cast supplies the value type, which a bare
  // nullptr does not carry.
  EXPECT_EQ(lumo_test::stderrOf([&] {
              map.add()("nothing", "n", static_cast<int*>(nullptr))("flag", "",
                                                                    BoolSwitch(nullptr));
            }),
            "***ERROR*** detected null pointer for the option nothing\n"
            "***ERROR*** detected null pointer for the option flag\n");

  // regex_match must cover the whole output, so extra text before or after the report fails too.
  // The number in the prefix is matched literally and has to agree with what the map prints.
  EXPECT_TRUE(
      std::regex_match(lumo_test::stderrOf([&] { map.add(ParamPtr()); }),
                       std::regex("param_map:358 \\*\\*\\*ERROR\\*\\*\\* ParamMap::add\\(\\)\\. "
                                  "detected null ParamPtr\\.\n")));

  int value = 0;
  // A valid short name does not make up for an empty long one: the option is dropped, not
  // registered under "e" alone.
  EXPECT_TRUE(
      std::regex_match(lumo_test::stderrOf([&] { map.add()("", "e", &value); }),
                       std::regex("param_map:367 \\*\\*\\*ERROR\\*\\*\\* ParamMap::add\\(\\)\\. "
                                  "Empty parameter name! parameter was not registered\\.\n")));
  // Holds after all four attempts: two null variables, one null ParamPtr and one empty name.
  EXPECT_TRUE(map.parameters().empty());
}

TEST(ParamMapTest, RemoveWithdrawsTheOptionFromEveryIndex) {
  int a = 0;
  int b = 0;
  int c = 0;
  ParamMap map("g");
  map.add()("a", "x", &a)("b", "y", &b)("c", "", &c);

  // Takes out the middle option, so that the order of its neighbours on both sides can be checked.
  map.remove("b");
  ASSERT_EQ(map.parameters().size(), 2u);
  EXPECT_EQ(map.parameters()[0]->longName(), "a");
  EXPECT_EQ(map.parameters()[1]->longName(), "c");
  EXPECT_FALSE(map.findLongName("b"));
  EXPECT_FALSE(map.findShortName("y"));

  // Removing a name that was never registered changes nothing.
  map.remove("unknown");
  EXPECT_EQ(map.parameters().size(), 2u);

  // The freed names can be registered again.
  map.add()("b", "y", &b);
  EXPECT_EQ(map.parameters().size(), 3u);
}

// Blanks on either side, trailing letters and empty text are all refused, so a text is a number as
// a whole or not at all.
TEST(ParamGenericTest, NumbersConvertOnlyWhenTheWholeTextIsOneNumber) {
  struct Case {
    const char* text;
    bool ok;
    double expected;
  };
  const Case cases[] = {
      {"12", true, 12},     {"-3", true, -3},  {"0.35", true, 0.35},
      {"1e-3", true, 1e-3}, {" 12", false, 0}, {"7 ", false, 0},
      {"12abc", false, 0},  {"", false, 0},    {"abc", false, 0},
  };
  for (const Case& c : cases) {
    // A start value that no case expects: if a refused text were stored anyway, or reset the
    // variable to 0, the check below would see it.
    double value = -99.0;
    ParamGeneric<double> param("d", "", &value);
    bool ok = false;
    const std::string err = lumo_test::stderrOf([&] { ok = param.analyze(c.text); });
    EXPECT_EQ(ok, c.ok) << "[" << c.text << "]";
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.expected) << "[" << c.text << "]";
      EXPECT_EQ(err, "") << "[" << c.text << "]";
    } else {
      // Compared exactly, since the variable must not have been written at all.
      EXPECT_EQ(value, -99.0) << "[" << c.text << "]";
      EXPECT_EQ(err, std::string(BAD_CAST_LINE) + "  [" + c.text + "]\n") << "[" << c.text << "]";
    }
  }
}

// "1e3" is a whole number in value but is refused here, while the double option takes exponents;
// "99999999999" has the right form but exceeds a 32-bit int.
TEST(ParamGenericTest, IntRefusesFractionsAndKeepsItsValue) {
  int value = 4;
  ParamGeneric<int> param("i", "", &value);
  const char* const bad[] = {"0.5", "7 ", "1e3", "99999999999"};
  for (const char* text : bad) {
    EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(param.analyze(text)) << text; }),
              std::string(BAD_CAST_LINE) + "  [" + text + "]\n");
    EXPECT_EQ(value, 4) << text;
  }
  // The same option object still works after four refusals.
  EXPECT_TRUE(param.analyze("-17"));
  EXPECT_EQ(value, -17);
}

// Unlike numbers and bools, a string option accepts empty text and stores it, replacing "old".
TEST(ParamGenericTest, StringsAreStoredAsGivenAndPrintedQuoted) {
  std::string value = "old";
  ParamGeneric<std::string> param("s", "", &value);
  EXPECT_TRUE(param.analyze(""));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(param.analyze("a \"b\""));
  EXPECT_EQ(value, "a \"b\"");
  std::ostringstream os;
  param.printValue(os);
  // Printing puts quotes around the value but does not escape those inside it.
  EXPECT_EQ(os.str(), "\"a \"b\"\"");
}

// Matching is case-sensitive, so "True" and "ON" are refused, and of the digits tried "0" and "1"
// are words but "2" is not.
TEST(ParamGenericTest, BoolWordsAreExactAndNegationInverts) {
  struct Case {
    const char* text;
    bool ok;
    bool value;  // stored value for the plain option
  };
  const Case cases[] = {
      {"true", true, true},   {"on", true, true},   {"1", true, true},   {"yes", true, true},
      {"false", true, false}, {"off", true, false}, {"0", true, false},  {"no", true, false},
      {"True", false, false}, {"ON", false, false}, {"2", false, false},
  };
  for (const Case& c : cases) {
    // Both variables start at the opposite of what an accepted word must store. For "on", plain
    // goes from false to true and negated from true to false, so an analyze() that returned true
    // without storing would fail.
    bool plain = !c.value;
    bool negated = c.value;
    ParamGeneric<bool> plain_param("b", "", &plain);
    ParamGeneric<bool> negated_param("n", "", NegateBool(&negated));
    // One capture spans both options, so a refused word yields two reports in a row; this is why
    // the pattern below repeats the line.
    const std::string err = lumo_test::stderrOf([&] {
      EXPECT_EQ(plain_param.analyze(c.text), c.ok) << c.text;
      EXPECT_EQ(negated_param.analyze(c.text), c.ok) << c.text;
    });
    if (c.ok) {
      EXPECT_EQ(plain, c.value) << c.text;
      EXPECT_EQ(negated, !c.value) << c.text;
      EXPECT_EQ(err, "") << c.text;
    } else {
      // The word goes into the pattern unescaped, which works because the refused words hold only
      // letters and digits. A new case with a character special to regular expressions would need
      // escaping.
      const std::string line =
          std::string(" \\*\\*\\*ERROR\\*\\*\\* Unexpected value string: type bool\\. \\[") +
          c.text + "\\]\n";
      EXPECT_TRUE(
          std::regex_match(err, std::regex("param_map:146" + line + "param_map:146" + line)))
          << err;
    }
  }

  bool value = true;
  ParamGeneric<bool> param("b", "", &value);
  // Empty text is refused like a wrong word, but silently: no report, and the value stays.
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(param.analyze("")); }), "");
  EXPECT_TRUE(value);
}

// Empty text stands for a switch given without a value. It stores true through BoolSwitch and
// false through NegateSwitch.
TEST(ParamSwitchTest, EmptyTextSwitchesOnOrOffWhenNegated) {
  bool on = false;
  bool negated = true;
  lumo::ParamSwitch plain("debug", "", BoolSwitch(&on));
  lumo::ParamSwitch negate("no-debug", "", NegateSwitch(&negated));

  EXPECT_TRUE(plain.analyze(""));
  EXPECT_TRUE(on);
  EXPECT_TRUE(negate.analyze(""));
  EXPECT_FALSE(negated);
  // A switch also accepts an explicit word, which can turn it off again.
  EXPECT_TRUE(plain.analyze("off"));
  EXPECT_FALSE(on);

  std::ostringstream os;
  plain.printValue(os);
  os << ' ';
  negate.printValue(os);  // stored false, effective true
  EXPECT_EQ(os.str(), "off on");

  EXPECT_TRUE(std::regex_match(
      lumo_test::stderrOf([&] { EXPECT_FALSE(plain.analyze("maybe")); }),
      std::regex("param_map:197 \\*\\*\\*ERROR\\*\\*\\* Unexpected value string: type "
                 "switch\\. \\[maybe\\]\n")));
  // Still false from the "off" above, so the refused word did not count as switching on.
  EXPECT_FALSE(on);
}

// A bool prints as true or false, a switch as on or off, and a string in quotes. The negated bool
// holds true and prints false, because the effective value is shown.
TEST(ParamMapTest, PrintValuesWritesOneTabbedLinePerOption) {
  int port = 6002;
  // More digits than are printed: the output keeps six significant ones, 0.123457.
  double rate = 0.123456789;
  std::string host = "localhost";
  bool negated = true;
  bool sw = false;
  ParamMap map("g");
  map.add()("port", "p", &port)("rate", "", &rate)("host", "", &host)(
      "quiet", "", NegateBool(&negated))("debug", "", BoolSwitch(&sw));
  std::ostringstream os;
  map.printValues(os);
  EXPECT_EQ(os.str(),
            "port\t6002\nrate\t0.123457\nhost\t\"localhost\"\nquiet\tfalse\ndebug\toff\n");
}

TEST(ParamMapTest, HelpOfOneOptionWithoutDescriptionHasNoTrailingBlanks) {
  int x = 3;
  ParamMap map("");
  map.add()("x", "", &x);
  std::ostringstream os;
  map.printHelp(os, false);
  // With an empty title the heading line disappears, but the empty line in front of the options
  // stays.
  EXPECT_EQ(os.str(), "\n  --x <Value>\n");

  ParamMap empty("Coach options");
  std::ostringstream os2;
  empty.printHelp(os2, true);
  // The reverse case: a map without options still prints its title.
  EXPECT_EQ(os2.str(), "\n Coach options:\n");
}

TEST(ParamMapTest, HelpAlignsDescriptionsAndShowsDefaults) {
  bool help = false;
  int port = 6002;
  std::string name = "team";
  ParamMap map("System options");
  map.add()("help", "", BoolSwitch(&help), "print help message.")(
      "port", "p", &port, "server port.")("name", "", &name);

  std::ostringstream plain;
  map.printHelp(plain, false);
  // Width: the longest line "  --port [ -p ] <Value>" is 23 long, plus 1.
  EXPECT_EQ(plain.str(),
            "\n System options:\n"
            "  --help                print help message. \n"
            "  --port [ -p ] <Value> server port. \n"
            "  --name <Value>\n");

  std::ostringstream with_default;
  // The default counts towards the width: "  --port [ -p ] <Value> (=6002)" is 31 long, so
  // descriptions move from column 24 to 32.
  map.printHelp(with_default, true);
  EXPECT_EQ(with_default.str(),
            "\n System options:\n"
            "  --help (=off)                 print help message. \n"
            "  --port [ -p ] <Value> (=6002) server port. \n"
            "  --name <Value> (=\"team\")\n");
}

TEST(ParamMapTest, HelpWrapsLongDescriptionsAtColumnEighty) {
  int v = 0;
  ParamMap map("g");
  const std::string description =
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      "fifteen";
  map.add()("v", "", &v, description.c_str());
  std::ostringstream os;
  // "  --v <Value>" is only 13 long, so the 23 used here is a lower limit on the width, not the
  // longest line plus 1.
  map.printHelp(os, false);

  // Width 23: the first description line holds words while the column stays within 80,
  // continuation lines are indented by 23 blanks.
  const std::string indent(23, ' ');
  // Up to and including the blank after "eleven" the first line takes 23 + 56 = 79 columns;
  // "twelve" would end at 85, so it starts the next line.
  EXPECT_EQ(os.str(),
            "\n g:\n"
            "  --v <Value>          one two three four five six seven eight nine ten eleven \n" +
                indent + "twelve thirteen fourteen fifteen \n");

  // Every line of the output stays within 80 columns, not counting the trailing blank.
  std::istringstream lines(os.str());
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 81u) << line;
  }
}

}  // namespace
