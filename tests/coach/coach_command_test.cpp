/*
 * Checks the exact text that coach commands write for the server and how illegal arguments are
 * reported and left out. Commands are built and written into a string while the error stream is
 * captured, so text and reports can be compared together. Type ids are judged against the number
 * of player types in a process-wide parameter object, 7 by default here; a guard raises it to 18
 * and restores the defaults when it goes out of scope. The place where a guard is declared
 * therefore decides which ids are legal.
 */
#include "lumo/coach/coach_command.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/graphic/team_graphic.h"
#include "lumo/params/player_param.h"
#include "tests/support/coach_fixtures.h"
#include "tests/support/output_capture.h"

namespace {

using namespace lumo;

using lumo_test::OutputCapture;

// Announces `n` player types for the life of the object, then restores the defaults.
class PlayerTypesGuard {
 public:
  // The number goes in through the parser, as a server message would, and is read back so that a
  // message that was not understood fails here and not in a later expectation.
  explicit PlayerTypesGuard(int n) {
    const std::string msg = "(player_param (player_types " + std::to_string(n) + "))";
    EXPECT_TRUE(PlayerParam::instance().parse(msg.c_str(), 14.0));
    EXPECT_EQ(PlayerParam::instance().playerTypes(), n);
  }
  // Resets to the defaults and does not put back the earlier number, so a guard nested inside
  // another would end the outer one's effect too.
  ~PlayerTypesGuard() { lumo_test::resetParameters(); }
};

// An empty result means that the command wrote nothing, which is how a refused command shows
// itself in these tests.
std::string text(const CoachCommand& command) {
  std::ostringstream os;
  command.toStr(os);
  return os.str();
}

TEST(CoachCommandTest, TextsNamesAndKinds) {
  const std::string message = "hello";
  struct Case {
    std::shared_ptr<CoachCommand> command;
    CoachCommand::Type type;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {std::make_shared<CoachInitCommand>("DRAVIN_base", 14.0, ""), CoachCommand::INIT, "init",
       "(init DRAVIN_base (version 14))"},
      {std::make_shared<CoachInitCommand>("DRAVIN_base", 14.0, "Coach_base"), CoachCommand::INIT,
       "init", "(init DRAVIN_base Coach_base (version 14))"},
      {std::make_shared<CoachInitCommand>("DRAVIN_base", 13.5), CoachCommand::INIT, "init",
       "(init DRAVIN_base (version 13.5))"},
      {std::make_shared<CoachByeCommand>(), CoachCommand::BYE, "bye", "(bye)"},
      {std::make_shared<CoachCheckBallCommand>(), CoachCommand::CHECK_BALL, "check_ball",
       "(check_ball)"},
      {std::make_shared<CoachLookCommand>(), CoachCommand::LOOK, "look", "(look)"},
      {std::make_shared<CoachTeamNamesCommand>(), CoachCommand::TEAM_NAMES, "team_names",
       "(team_names)"},
      {std::make_shared<CoachEyeCommand>(true), CoachCommand::EYE, "eye", "(eye on)"},
      {std::make_shared<CoachEyeCommand>(false), CoachCommand::EYE, "eye", "(eye off)"},
      {std::make_shared<CoachChangePlayerTypeCommand>(2, 5), CoachCommand::CHANGE_PLAYER_TYPE,
       "change_player_type", "(change_player_type 2 5)"},
      {std::make_shared<CoachChangePlayerTypesCommand>(
           std::vector<std::pair<int, int>>{{2, 3}, {7, 0}}),
       CoachCommand::CHANGE_PLAYER_TYPES, "change_player_types",
       "(change_player_types (2 3)(7 0))"},
      {std::make_shared<CoachChangePlayerTypesCommand>(11, 6), CoachCommand::CHANGE_PLAYER_TYPES,
       "change_player_types", "(change_player_types (11 6))"},
      {std::make_shared<CoachSayCommand>(message), CoachCommand::SAY, "say", "(say hello)"},
      {std::make_shared<CoachTeamGraphicCommand>(3u, 7u,
                                                 std::vector<std::string>{"8 8 1 1", "a c red"}),
       CoachCommand::TEAM_GRAPHIC, "team_graphic", "(team_graphic (3 7 \"8 8 1 1\" \"a c red\"))"},
      {std::make_shared<CoachCompressionCommand>(3), CoachCommand::COMPRESSION, "compression",
       "(compression 3)"},
      {std::make_shared<CoachCompressionCommand>(-1), CoachCommand::COMPRESSION, "compression",
       "(compression -1)"},
      {std::make_shared<CoachDoneCommand>(), CoachCommand::DONE, "done", "(done)"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case ties a stray report to the command that caused it.
    OutputCapture err;
    EXPECT_EQ(text(*c.command), c.text);
    EXPECT_EQ(c.command->type(), c.type) << c.text;
    EXPECT_EQ(c.command->name(), c.name) << c.text;
    EXPECT_EQ(err.err(), "") << c.text;
  }
  // Pins the numeric values, so adding or moving an enumerator in front of one of these fails the
  // test.
  EXPECT_EQ(CoachCommand::INIT, 0);
  EXPECT_EQ(CoachCommand::TEAM_GRAPHIC, 9);
  EXPECT_EQ(CoachCommand::DONE, 11);
}

TEST(CoachCommandTest, ChangePlayerTypeNeedsAKnownTypeId) {
  struct Case {
    int unum;
    int type;
    const char* text;
    const char* error;
  };
  // With the default 7 types the legal ids are 0 to 6; both ends and their outer neighbours are
  // tried.
  const Case with_default_types[] = {
      {4, 7, "", "CoachChangePlayerTypeCommand: illegal type Id7\n"},
      {4, -1, "", "CoachChangePlayerTypeCommand: illegal type Id-1\n"},
      {4, 6, "(change_player_type 4 6)", ""},
      {4, 0, "(change_player_type 4 0)", ""},
      // The uniform number is the coach's to check before building the command.
      {12, 3, "(change_player_type 12 3)", ""},
  };
  for (const Case& c : with_default_types) {
    OutputCapture err;
    EXPECT_EQ(text(CoachChangePlayerTypeCommand(c.unum, c.type)), c.text)
        << c.unum << " " << c.type;
    EXPECT_EQ(err.err(), c.error) << c.unum << " " << c.type;
  }

  // The limit is not fixed: id 7, refused above, is now legal, and the boundary lies between 17
  // and 18.
  PlayerTypesGuard eighteen(18);
  OutputCapture err;
  EXPECT_EQ(text(CoachChangePlayerTypeCommand(4, 7)), "(change_player_type 4 7)");
  EXPECT_EQ(text(CoachChangePlayerTypeCommand(4, 17)), "(change_player_type 4 17)");
  EXPECT_EQ(text(CoachChangePlayerTypeCommand(4, 18)), "");
  EXPECT_EQ(err.err(), "CoachChangePlayerTypeCommand: illegal type Id18\n");
}

TEST(CoachCommandTest, ChangePlayerTypesAddValidatesAndOverwrites) {
  OutputCapture err;
  // Starts with the pair (3, 1). Of the six calls that follow, four are refused, (5, 2) is
  // appended, and (3, 4) replaces the first pair. The last is reported too, although it takes
  // effect.
  CoachChangePlayerTypesCommand command(3, 1);
  command.add(0, 1);
  command.add(12, 1);
  command.add(5, 7);
  command.add(5, -1);
  command.add(5, 2);
  command.add(3, 4);
  EXPECT_EQ(err.err(),
            "CoachChangePlayerTypesCommand::add() Illegal player number 0\n"
            "CoachChangePlayerTypesCommand::add() Illegal player number 12\n"
            "CoachChangePlayerTypesCommand::add() Illegal player type id 7\n"
            "CoachChangePlayerTypesCommand::add() Illegal player type id -1\n"
            "CoachChangePlayerTypesCommand::add() unum 3 is already registered. overwritten.\n");
  // The overwritten pair keeps its place.
  EXPECT_EQ(text(command), "(change_player_types (3 4)(5 2))");
}

TEST(CoachCommandTest, ChangePlayerTypesListGoesThroughAdd) {
  OutputCapture err;
  // The pairs are taken in order: (3, 1) is stored, (3, 2) overwrites it and (0, 1) is refused, so
  // one pair is left. A bad entry does not discard the rest of the list.
  const CoachChangePlayerTypesCommand command(
      std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {0, 1}});
  EXPECT_EQ(err.err(),
            "CoachChangePlayerTypesCommand::add() unum 3 is already registered. overwritten.\n"
            "CoachChangePlayerTypesCommand::add() Illegal player number 0\n");
  EXPECT_EQ(text(command), "(change_player_types (3 2))");
}

TEST(CoachCommandTest, ChangePlayerTypesEmptyOrStaleData) {
  {
    OutputCapture err;
    const CoachChangePlayerTypesCommand empty(std::vector<std::pair<int, int>>{});
    // Without pairs nothing at all is written, not even the command's name with empty brackets.
    EXPECT_EQ(text(empty), "");
    EXPECT_EQ(err.err(), "CoachChangePlayerTypesCommand::toStr()  Empty data!\n");
  }

  // Declared outside the block so that the command outlives the guard under which its pairs were
  // accepted.
  std::unique_ptr<CoachChangePlayerTypesCommand> command;
  {
    PlayerTypesGuard eighteen(18);
    command = std::make_unique<CoachChangePlayerTypesCommand>(
        std::vector<std::pair<int, int>>{{2, 10}, {4, 1}});
  }
  // Back to 7 types: the pair with type 10 is skipped silently when written.
  OutputCapture err;
  // Type ids are checked again when the text is written, against the number of types at that
  // moment. Type 10 passed with 18 types but not with 7; the other pair still goes out.
  EXPECT_EQ(text(*command), "(change_player_types (4 1))");
  EXPECT_EQ(err.err(), "");
}

TEST(CoachCommandTest, TeamGraphicLinesAreLimited) {
  OutputCapture err;
  // Too much in both directions: nine lines where eight are allowed, and ten characters where
  // eight are allowed. The ninth line is dropped with one report, and each of the remaining eight
  // is cut with a report of its own.
  const CoachTeamGraphicCommand command(1u, 2u, std::vector<std::string>(9, "0123456789"));
  std::string expected_err = "team_graphic: xpm over flow\n";
  for (int i = 0; i < 8; ++i) {
    expected_err += "team_graphic: xpm line over flow\n";
  }
  EXPECT_EQ(err.err(), expected_err);

  std::string expected = "(team_graphic (1 2";
  for (int i = 0; i < 8; ++i) {
    expected += " \"01234567\"";
  }
  expected += "))";
  EXPECT_EQ(text(command), expected);

  // Exactly 8 lines of 8 characters pass untouched.
  OutputCapture quiet;
  // Sits exactly on both limits, so neither the line count nor the line length may be reported or
  // cut.
  const CoachTeamGraphicCommand full(0u, 0u, std::vector<std::string>(8, "abcdefgh"));
  EXPECT_EQ(full.xpmLines(), std::vector<std::string>(8, "abcdefgh"));
  EXPECT_EQ(quiet.err(), "");
}

TEST(CoachCommandTest, FreeformTextDependsOnVersion) {
  // Versions 14 and 7 wrap the message as a quoted freeform, while version 6 puts it bare after
  // "say"; the same "(pt 1 2)" is used on both sides of that change.
  EXPECT_EQ(freeformSayText(14.0, "hello players"), "(say (freeform \"hello players\"))");
  EXPECT_EQ(freeformSayText(7.0, "(pt 1 2)"), "(say (freeform \"(pt 1 2)\"))");
  EXPECT_EQ(freeformSayText(6.0, "(pt 1 2)"), "(say (pt 1 2))");
}

TEST(CoachCommandTest, TileUploadText) {
  TeamGraphic graphic;
  // Sixteen pixels across give two tiles. The right one uses only colour b, while the single b in
  // the last row of the left one makes that tile need both colours.
  const char* xpm[] = {"16 8 2 1",         "a c #FF0000",      "b c None",
                       "aaaaaaaabbbbbbbb", "aaaaaaaabbbbbbbb", "aaaaaaaabbbbbbbb",
                       "aaaaaaaabbbbbbbb", "aaaaaaaabbbbbbbb", "aaaaaaaabbbbbbbb",
                       "aaaaaaaabbbbbbbb", "abaaaaaabbbbbbbb"};
  ASSERT_TRUE(graphic.createXpmTiles(xpm));
  const auto& tile = *graphic.tiles().at({1, 0});
  // The tile gets a header of its own: its colour count drops from 2 to 1 and the unused colour a
  // is left out.
  std::string expected = "(team_graphic (1 0 \"8 8 1 1\" \"b c None\"";
  for (int i = 0; i < 8; ++i) {
    expected += " \"bbbbbbbb\"";
  }
  expected += "))";
  EXPECT_EQ(teamGraphicTileText(1, 0, tile), expected);

  // The first 60 characters cover the header, both colour lines and the start of the first pixel
  // row, enough to show that the stray b kept its colour in the tile.
  EXPECT_EQ(teamGraphicTileText(0, 0, *graphic.tiles().at({0, 0})).substr(0, 60),
            "(team_graphic (0 0 \"8 8 2 1\" \"a c #FF0000\" \"b c None\" \"aaaaa");
}

}  // namespace
