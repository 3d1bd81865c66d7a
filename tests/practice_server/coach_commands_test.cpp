// The online coach's command texts read as the simulator reads them: C's scanf for the
// numbers and the words, the coach language's lexer for a free-form say.
#include "tools/practice_server/coach_commands.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

// The name ends at the first character that cannot belong to a word, so "(look!)" still gives
// look. A missing closing parenthesis or a second command behind the first makes no difference,
// but text that does not begin with a parenthesis has an empty name.
TEST(CoachCommandNameTest, OnlyTheLeadingWordCounts) {
  const std::pair<const char*, const char*> cases[] = {
      {"(team_names)", "team_names"},
      {"(team_names", "team_names"},
      {"( team_names )", "team_names"},
      {"  (  check_ball)", "check_ball"},
      {"(team_names)(check_ball)", "team_names"},
      {"(say(freeform \"x\"))", "say"},
      {"(change_player_type 2 5)", "change_player_type"},
      {"(init KORVEL (version 14))", "init"},
      {"(look!)", "look"},
      {"team_names", ""},
      {"()", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coachCommandName(c.first), c.second) << c.first;
  }
}

// In "2.7 5" the first number stops at '.', which cannot start the second argument, so the form is
// illegal. In "2 5.5" the same stop comes after both numbers are read and does no harm. The word
// goalie matches as a prefix: "goalies" passes, "goal" falls short.
TEST(TypeChangeReadingTest, NumbersAreReadAsScanfReadsThem) {
  struct Case {
    const char* text;
    TypeChangeForm form;
    int unum;
    int type;
  };
  const Case cases[] = {
      {"(change_player_type 2 5)", TypeChangeForm::TYPE, 2, 5},
      {"( change_player_type  2  5 )", TypeChangeForm::TYPE, 2, 5},
      {"(change_player_type 2 5 9)", TypeChangeForm::TYPE, 2, 5},  // the rest is ignored
      {"(change_player_type 2 5.5)", TypeChangeForm::TYPE, 2, 5},  // the number ends at '.'
      {"(change_player_type 2.7 5)", TypeChangeForm::ILLEGAL, 0, 0},
      {"(change_player_type -3 +4)", TypeChangeForm::TYPE, -3, 4},
      {"(change_player_type 2 goalie)", TypeChangeForm::GOALIE, 2, 0},
      {"(change_player_type 2 goalies)", TypeChangeForm::GOALIE, 2, 0},
      {"(change_player_type 2 goal)", TypeChangeForm::ILLEGAL, 0, 0},
      {"(change_player_type 2)", TypeChangeForm::ILLEGAL, 0, 0},
      {"(change_player_type x 5)", TypeChangeForm::ILLEGAL, 0, 0},
  };
  for (const Case& c : cases) {
    int unum = 0;
    int type = 0;
    const TypeChangeForm form = readTypeChange(c.text, &unum, &type);
    EXPECT_EQ(form, c.form) << c.text;
    // Outputs are compared just where the form defines them. The zeros in the ILLEGAL rows, and
    // the type in the GOALIE rows, are fillers that no expectation reads.
    if (form == TypeChangeForm::TYPE) {
      EXPECT_EQ(unum, c.unum) << c.text;
      EXPECT_EQ(type, c.type) << c.text;
    } else if (form == TypeChangeForm::GOALIE) {
      EXPECT_EQ(unum, c.unum) << c.text;
    }
  }
}

// The result says whether an argument could be read, not whether its value is acceptable: level -3
// succeeds, so a range check belongs to the caller.
TEST(CoachArgumentReadingTest, EyeAndCompression) {
  std::string word;
  EXPECT_TRUE(readEyeWord("(eye on)", &word));
  EXPECT_EQ(word, "on");
  EXPECT_TRUE(readEyeWord("(eye maybe)", &word));  // read; the caller refuses it
  EXPECT_EQ(word, "maybe");
  EXPECT_FALSE(readEyeWord("(eye)", &word));
  int level = 0;
  EXPECT_TRUE(readCompressionLevel("(compression -3)", &level));
  EXPECT_EQ(level, -3);
  EXPECT_TRUE(readCompressionLevel("(compression 6 7)", &level));
  EXPECT_EQ(level, 6);
  EXPECT_FALSE(readCompressionLevel("(compression high)", &level));
}

TEST(FreeformSayReadingTest, TheCoachLanguagesStringWithinTheSize) {
  // Sixteen characters, the same as the size passed to readFreeformSay below, so this is the
  // longest message accepted.
  const std::string limit(16, 'a');
  struct Case {
    std::string text;
    bool read;
    std::string message;
  };
  // The whole text must be one complete command. A trailing "(look)" or a missing parenthesis
  // refuses it, though coachCommandName accepts both.
  const Case cases[] = {
      {"(say (freeform \"hello world\"))", true, "hello world"},
      {"( say ( freeform \"(a) +-*/?<>_.\" ) )", true, "(a) +-*/?<>_."},
      {"(say(freeform \"" + limit + "\"))", true, limit},
      {"(say (freeform \"" + limit + "a\"))", false, ""},  // one too long
      {"(say (freeform \"hi!\"))", false, ""},             // '!' is not of the language
      {"(say (freeform \"\"))", false, ""},
      {"(say (freeform hello))", false, ""},
      {"(say \"hello\")", false, ""},
      {"(say (freeform \"hi\")) (look)", false, ""},
      {"(say (freeform \"hi\")", false, ""},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(readFreeformSay(c.text, 16, &message), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(message, c.message) << c.text;
    }
  }
}

// No quotes are needed here, and a text over the size is cut instead of refused: twelve letters
// with size 5 succeed and leave "abcde".
TEST(FreeformSayReadingTest, OldProtocolsKeepTheTextWithoutItsLastParenthesis) {
  std::string message;
  EXPECT_TRUE(readOldSay("(say hello world)", 128, &message));
  EXPECT_EQ(message, "hello world");
  EXPECT_TRUE(readOldSay("(say abcdefghijkl)", 5, &message));
  EXPECT_EQ(message, "abcde");
  EXPECT_FALSE(readOldSay("(say)", 128, &message));
}

// The header "2 1 2 2" means width 2, height 1, two colours and two characters per pixel. A row
// therefore has 2 x 2 = 4 characters, as "aabb" does.
TEST(XpmReadingTest, HeaderColoursAndRows) {
  const XpmImage image =
      readXpm("(team_graphic (0 0 \"2 1 2 2\" \"aa c red\" \"bb c None\" \"aabb\"))");
  ASSERT_TRUE(image.valid);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  // The header stays in the list as its first entry, so a valid image has 1 + colours + height
  // strings, here 1 + 2 + 1 = 4.
  EXPECT_EQ(image.strings, (std::vector<std::string>{"2 1 2 2", "aa c red", "bb c None", "aabb"}));
  // A row of the wrong length, a missing colour, no image at all.
  EXPECT_FALSE(readXpm("(team_graphic (0 0 \"2 1 1 2\" \"aa c red\" \"aab\"))").valid);
  // The header promises four strings and two arrive.
  EXPECT_FALSE(readXpm("(team_graphic (0 0 \"2 1 2 2\" \"aa c red\"))").valid);
  EXPECT_FALSE(readXpm("(team_graphic (0 0 ))").valid);
}

}  // namespace
}  // namespace practice
