#include "tools/practice_server/coach_rules.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

// Valid types are 0 to 17, and each may be on the field once. As the default type is not shared
// either, kickOff() must give every field player still on type 0 another one.
TypeLimits realLimits() {
  TypeLimits l;
  l.player_types = 18;
  l.subs_max = 3;
  l.pt_max = 1;
  l.allow_mult_default_type = false;
  return l;
}

struct Request {
  int unum;
  int type;
  SubPhase phase;
  const char* reply;  // "" when accepted
};

void play(Roster* roster, const Request* requests, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Request& r = requests[i];
    const std::string reply = roster->check(r.unum, r.type, r.phase);
    EXPECT_EQ(reply, r.reply) << "request " << i << ": " << r.unum << " -> " << r.type;
    if (reply.empty()) {
      roster->apply(r.unum, r.type, r.phase != SubPhase::BEFORE_KICK_OFF);
    }
  }
}

// The left coach's requests of the real game transcript, with the server's answers.
TEST(RosterTest, AnswersTheRequestsOfARealGameAsTheServerDid) {
  Roster roster(realLimits());
  // Player 4 is refused type 5 because player 2 holds it, yet player 3 may ask again for the type
  // 7 it already has. Type 18 is one past the last valid type.
  const Request before[] = {
      {2, 5, SubPhase::BEFORE_KICK_OFF, ""},
      {3, 7, SubPhase::BEFORE_KICK_OFF, ""},
      {4, 5, SubPhase::BEFORE_KICK_OFF, "(warning max_of_that_type_on_field)"},
      {5, 18, SubPhase::BEFORE_KICK_OFF, "(error out_of_range_player_type)"},
      {6, -1, SubPhase::BEFORE_KICK_OFF, "(error out_of_range_player_type)"},
      {12, 3, SubPhase::BEFORE_KICK_OFF, "(warning no_such_player)"},
      {3, 7, SubPhase::BEFORE_KICK_OFF, ""},
      {4, 9, SubPhase::BEFORE_KICK_OFF, ""},
      {1, 0, SubPhase::BEFORE_KICK_OFF, ""},
  };
  play(&roster, before, std::size(before));
  // Changes accepted before the kick-off do not use up substitutions.
  EXPECT_EQ(roster.subsCount(), 0);

  // Every player the coach left alone gets the lowest type not yet on the field.
  const std::vector<std::pair<int, int>> automatic = roster.kickOff();
  // Types 0, 5, 7 and 9 are taken, so players 5 to 11 receive 1, 2, 3, 4, 6, 8 and 10 in order of
  // uniform number.
  const std::vector<std::pair<int, int>> expected = {{5, 1}, {6, 2},  {7, 3},  {8, 4},
                                                     {9, 6}, {10, 8}, {11, 10}};
  EXPECT_EQ(automatic, expected);
  EXPECT_EQ(roster.type(1), 0);

  // A type held by another player is refused with a different reply here than before the kick-off.
  // The accepted changes of players 6, 7 and 8 use all three substitutions. The last request shows
  // that the phase is judged before the count, since no substitution is left there either.
  const Request after[] = {
      {6, 11, SubPhase::PLAY_ON, "(warning cannot_sub_while_playon)"},
      {6, 11, SubPhase::STOPPED, ""},
      {7, 12, SubPhase::STOPPED, ""},
      {8, 5, SubPhase::STOPPED, "(warning no_left_of_that_type)"},
      {8, 13, SubPhase::STOPPED, ""},
      {9, 14, SubPhase::STOPPED, "(warning no_subs_left)"},
      {9, 14, SubPhase::GAME_OVER, "(warning cannot_sub_while_penalty_shootouts)"},
  };
  play(&roster, after, std::size(after));
  EXPECT_EQ(roster.subsCount(), 3);
}

TEST(RosterTest, KickOffAssignsAroundTheOtherCoachsChoices) {
  Roster roster(realLimits());
  const Request before[] = {{4, 11, SubPhase::BEFORE_KICK_OFF, ""},
                            {3, 12, SubPhase::BEFORE_KICK_OFF, ""},
                            {11, 8, SubPhase::BEFORE_KICK_OFF, ""},
                            {9, 5, SubPhase::BEFORE_KICK_OFF, ""}};
  play(&roster, before, std::size(before));
  // The goalie keeps the default type and gets no notice.
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {5, 2}, {6, 3},
                                                     {7, 4}, {8, 6}, {10, 7}};
  EXPECT_EQ(roster.kickOff(), expected);
  // The assignments were stored by the first call, so the second finds nobody left to change.
  EXPECT_TRUE(roster.kickOff().empty());  // only once
}

TEST(RosterTest, SharedDefaultTypeNeedsNoAssignment) {
  TypeLimits limits = realLimits();
  limits.allow_mult_default_type = true;
  Roster roster(limits);
  EXPECT_TRUE(roster.kickOff().empty());
  EXPECT_EQ(roster.check(5, 0, SubPhase::STOPPED), "");
  roster.apply(5, 3, true);
  EXPECT_EQ(roster.check(6, 3, SubPhase::STOPPED), "(warning no_left_of_that_type)");
  EXPECT_EQ(roster.subsCount(), 1);
}

TEST(FreeformGateTest, PlayOnWindowsCountAndLength) {
  FreeformGate gate(3, 10, 600, 20);
  // Play on since cycle 1000: closed for the first wait period, then open for 20 cycles.
  struct Case {
    long cycle;
    bool open;
  };
  const Case cases[] = {{1000, false}, {1600, false}, {1601, true},
                        {1619, true},  {1620, false}, {2199, false}};
  for (const Case& c : cases) {
    // A new gate for each case, with an allowance of 100, leaves the cycle as the only thing that
    // can close it.
    FreeformGate fresh(100, 10, 600, 20);
    EXPECT_EQ(fresh.say("hi", true, c.cycle, 1000, false) == "(ok say)", c.open) << c.cycle;
  }
  // Outside play on the window does not matter, so cycle 5 is accepted. The limit of 10 characters
  // is inclusive, and the refused 11-character message uses none of the allowance: two more are
  // accepted before the fourth is refused.
  EXPECT_EQ(gate.say("0123456789", false, 5, 0, false), "(ok say)");
  EXPECT_EQ(gate.say("0123456789a", false, 5, 0, false), "(error said_too_long_message)");
  EXPECT_EQ(gate.say("b", false, 6, 0, false), "(ok say)");
  EXPECT_EQ(gate.say("c", false, 7, 0, false), "(ok say)");
  EXPECT_EQ(gate.say("d", false, 8, 0, false), "(error said_too_many_freeform_messages)");
  // The allowance becomes 2 x 3 = 6, and the three messages accepted earlier still count against
  // it.
  EXPECT_EQ(gate.say("d", false, 8, 0, true), "(ok say)");  // extra time doubles the allowance
  EXPECT_EQ(gate.accepted(), 4);
}

// The simulator checks play on, the end of the normal time, subs_max, the type's range, its
// uses, the player and the type on the field, in that order: requests with two faults get the
// answer of the first.
TEST(RosterTest, ARequestWithTwoFaultsGetsTheAnswerOfTheFirstCheck) {
  Roster roster(realLimits());
  roster.kickOff();  // the goalie keeps 0, players 2 to 11 get types 1 to 10
  const Request requests[] = {
      {12, 40, SubPhase::PLAY_ON, "(warning cannot_sub_while_playon)"},
      {12, 40, SubPhase::GAME_OVER, "(warning cannot_sub_while_penalty_shootouts)"},
      {12, 40, SubPhase::STOPPED, "(error out_of_range_player_type)"},
      {12, 3, SubPhase::STOPPED, "(warning no_left_of_that_type)"},
      {12, 11, SubPhase::STOPPED, "(warning no_such_player)"},
      {0, 11, SubPhase::STOPPED, "(warning no_such_player)"},
      {2, 11, SubPhase::STOPPED, ""},
      {3, 12, SubPhase::STOPPED, ""},
      {4, 13, SubPhase::STOPPED, ""},
      {12, 40, SubPhase::STOPPED, "(warning no_subs_left)"},
  };
  play(&roster, requests, std::size(requests));
}

// Uses of a type only grow after the kick-off: a player cannot be changed back to the type he
// has (it is used up already), nor anybody to a type its last holder gave up.
TEST(RosterTest, AfterKickOffUsedTypesStayUsedUp) {
  for (const int pt_max : {1, 2}) {
    TypeLimits limits = realLimits();
    limits.pt_max = pt_max;
    Roster roster(limits);
    roster.kickOff();
    const int type5 = roster.type(5);
    const Request requests[] = {
        {5, type5, SubPhase::STOPPED, "(warning no_left_of_that_type)"},
        {5, 17, SubPhase::STOPPED, ""},
        {6, type5, SubPhase::STOPPED, "(warning no_left_of_that_type)"},
        {6, 17, SubPhase::STOPPED, pt_max == 1 ? "(warning no_left_of_that_type)" : ""},
    };
    play(&roster, requests, std::size(requests));
    EXPECT_EQ(roster.usedCount(type5), pt_max) << pt_max;
    EXPECT_EQ(roster.subsCount(), pt_max) << pt_max;
  }
}

// Before the kick-off the default type is a type like the others (unless it may be shared),
// and a player may be given his own type again.
TEST(RosterTest, BeforeKickOffTypeZeroCountsOnTheField) {
  Roster roster(realLimits());
  const Request requests[] = {
      {2, 0, SubPhase::BEFORE_KICK_OFF, ""},
      {3, 0, SubPhase::BEFORE_KICK_OFF, "(warning max_of_that_type_on_field)"},
      {2, 0, SubPhase::BEFORE_KICK_OFF, ""},
      {3, 4, SubPhase::BEFORE_KICK_OFF, ""},
      {3, 4, SubPhase::BEFORE_KICK_OFF, ""},
  };
  play(&roster, requests, std::size(requests));
  EXPECT_EQ(roster.subsCount(), 0);
  // Player 2 keeps the default type; the goalie takes the lowest one left.
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {4, 2}, {5, 3},  {6, 5},  {7, 6},
                                                     {8, 7}, {9, 8}, {10, 9}, {11, 10}};
  EXPECT_EQ(roster.kickOff(), expected);
}

TEST(RosterTest, KickOffServesTheGoalieFirst) {
  Roster roster(realLimits());
  // Goalie number 5: he keeps the default type, the others follow in number order.
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {3, 3}, {4, 4},  {6, 5},
                                                     {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}};
  EXPECT_EQ(roster.kickOff(5), expected);
  EXPECT_EQ(roster.type(5), 0);
  EXPECT_FALSE(roster.substituted(5));

  TypeLimits two = realLimits();
  two.pt_max = 2;
  Roster shared(two);
  // pt_max 2: the goalie and number 2 keep the default type, then two of each type.
  const std::vector<std::pair<int, int>> pairs = {{3, 1}, {4, 1}, {5, 2},  {6, 2}, {7, 3},
                                                  {8, 3}, {9, 4}, {10, 4}, {11, 5}};
  EXPECT_EQ(shared.kickOff(), pairs);
}

// A player the kick-off left at the default type was never substituted: the simulator
// acknowledges a change of him but keeps his type and counts nothing.
TEST(RosterTest, APlayerNeverSubstitutedKeepsHisTypeAfterKickOff) {
  Roster roster(realLimits());
  roster.kickOff();
  EXPECT_EQ(roster.check(1, 11, SubPhase::STOPPED), "");
  EXPECT_FALSE(roster.apply(1, 11, true));
  EXPECT_EQ(roster.type(1), 0);
  EXPECT_EQ(roster.subsCount(), 0);
  EXPECT_EQ(roster.usedCount(11), 0);
  // A substituted player changes.
  EXPECT_TRUE(roster.apply(2, 11, true));
  EXPECT_EQ(roster.type(2), 11);
  EXPECT_EQ(roster.subsCount(), 1);
}

// A team of player clients that is not complete: the players that never came are no such
// player, and the kick-off hands out types to those that did.
TEST(RosterTest, OnlyJoinedPlayersCount) {
  Roster roster(realLimits());
  roster.setJoined(9);
  EXPECT_EQ(roster.check(10, 5, SubPhase::BEFORE_KICK_OFF), "(warning no_such_player)");
  EXPECT_EQ(roster.check(9, 5, SubPhase::BEFORE_KICK_OFF), "");
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {3, 2}, {4, 3}, {5, 4},
                                                     {6, 5}, {7, 6}, {8, 7}, {9, 8}};
  EXPECT_EQ(roster.kickOff(), expected);
}

TEST(RosterTest, NoSubstitutionAtAllWithSubsMaxZero) {
  TypeLimits limits = realLimits();
  limits.subs_max = 0;
  Roster roster(limits);
  EXPECT_EQ(roster.check(2, 5, SubPhase::BEFORE_KICK_OFF), "(warning no_subs_left)");
}

TEST(CheckTileTest, RepliesOfTheRealServer) {
  const std::string good =
      "\"8 8 2 1\" \"a c #FF0000\" \"b c None\" \"aaaaaaaa\" \"abbbbbba\" \"abaaaaba\" "
      "\"ababbaba\" \"ababbaba\" \"abaaaaba\" \"abbbbbba\" \"aaaaaaaa\"";
  const std::string two_chars =
      "\"8 8 1 2\" \"ab c #FF0000\" \"abababababababab\" \"abababababababab\" "
      "\"abababababababab\" \"abababababababab\" \"abababababababab\" \"abababababababab\" "
      "\"abababababababab\" \"abababababababab\"";
  struct Case {
    std::string command;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"(team_graphic (0 0 " + good + "))", {"(ok team_graphic 0 0)"}},
      {"(team_graphic (31 7 " + two_chars + "))", {"(ok team_graphic 31 7)"}},
      // Out of the grid: warned, still stored; a negative place is read as unsigned.
      {"(team_graphic (40 9 " + good + "))",
       {"(warning invalid_tile_location)", "(ok team_graphic 40 9)"}},
      {"(team_graphic (-1 0 " + good + "))",
       {"(warning invalid_tile_location)", "(ok team_graphic 4294967295 0)"}},
      // Strings beyond the rows the header names are not read.
      {"(team_graphic (1 0 " + good + " \"junk\" 5))", {"(ok team_graphic 1 0)"}},
      {"(team_graphic (2 0 \"8 8 1 1\" \"a c #00FF00\" \"aaaaaaaa\" \"aaa\"))",
       {"(error invalid_xpm_data)"}},
      {"(team_graphic (3 0 \"4 4 1 1\" \"a c #00FF00\" \"aaaa\" \"aaaa\" \"aaaa\" \"aaaa\"))",
       {"(warning invalid_tile_size)"}},
      {"(team_graphic (50 0 \"4 4 1 1\" \"a c #00FF00\" \"aaaa\" \"aaaa\" \"aaaa\" \"aaaa\"))",
       {"(warning invalid_tile_location)", "(warning invalid_tile_size)"}},
      {"(team_graphic (0 0 \"8 8\"))", {"(error invalid_xpm_data)"}},
      {"(team_graphic (0 0))", {"(error invalid_xpm_data)"}},
      {"(team_graphic (0 0 \"8 8 1 1\" \"\" \"aaaaaaaa\"))", {"(error invalid_xpm_data)"}},
      {"(team_graphic 0 0 " + good + ")", {"(error illegal_command_form)"}},
      {"(team_graphic (a 0 " + good + "))", {"(error illegal_command_form)"}},
  };
  for (const Case& c : cases) {
    bool ok = false;
    unsigned int x = 0;
    unsigned int y = 0;
    EXPECT_EQ(checkTile(c.command, &x, &y, &ok), c.replies) << c.command;
    EXPECT_EQ(ok, c.replies.back().rfind("(ok", 0) == 0) << c.command;
  }
}

TEST(FastestTypesTest, JudgesTheFirstSubstitution) {
  // Top speeds of the 18 embedded types (type 0 is kept for the goalie).
  const std::vector<double> speed = {1.0,   0.814, 0.762, 0.917, 0.938, 0.757, 0.759, 0.782, 0.772,
                                     0.892, 0.808, 0.921, 0.873, 0.868, 0.812, 0.841, 0.850, 0.810};
  struct Case {
    std::array<int, 11> types;
    bool fastest;
  };
  // Index i is player i + 1, and faster types belong to higher numbers. In the first row 0.810
  // stands before 0.808, and type 10 is used although type 1 has 0.814; both differences are
  // within 0.01. Type 2, at 0.762, is 0.052 behind type 1 and fails. Type 0 has the highest speed
  // in the table but is still refused to field players.
  const Case cases[] = {
      // What the coach chose in a real run: ties within 0.01 may go either way.
      {{0, 17, 10, 15, 16, 12, 13, 9, 11, 3, 4}, true},
      {{0, 1, 10, 15, 16, 12, 13, 9, 11, 3, 4}, true},    // 1 for 17: within 0.01
      {{0, 2, 10, 15, 16, 12, 13, 9, 11, 3, 4}, false},   // 2 is slow, 1 was left out
      {{0, 4, 3, 11, 9, 13, 12, 16, 15, 10, 17}, false},  // the fastest to the lowest numbers
      {{0, 17, 17, 15, 16, 12, 13, 9, 11, 3, 4}, false},  // a type twice
      {{0, 0, 10, 15, 16, 12, 13, 9, 11, 3, 4}, false},   // the default type
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fastestTypesChosen(c.types, speed), c.fastest) << c.types[1] << " " << c.types[10];
  }
}

TEST(AnnouncementTest, ReadsPlayerTypesOrRefuses) {
  std::array<int, 11> types;
  ASSERT_TRUE(parsePlayerTypesAnnouncement(
      "(player_types (1 0)(2 3)(3 -1)(4 0)(5 0)(6 0)(7 0)(8 0)(9 0)(10 0)(11 5))", &types));
  EXPECT_EQ(types[1], 3);
  EXPECT_EQ(types[2], -1);
  EXPECT_EQ(types[10], 5);
  ASSERT_TRUE(parsePlayerTypesAnnouncement("(player_types (4 7))", &types));
  EXPECT_EQ(types[3], 7);
  // The array still holds the first announcement, in which player 1 had type 0, so -2 shows that
  // each parse resets the entries it does not fill. It differs from -1, which is a value the
  // message itself can carry.
  EXPECT_EQ(types[0], -2);  // not mentioned
  // In turn: no list at all, a player beyond 11, a type that is not a number, a group of three
  // values, and the wrong message name.
  const char* const bad[] = {"hello", "(player_types (12 1))", "(player_types (1 x))",
                             "(player_types (1 2 3))", "(player_type (1 2))"};
  for (const char* text : bad) {
    EXPECT_FALSE(parsePlayerTypesAnnouncement(text, &types)) << text;
  }
}

}  // namespace
}  // namespace practice
