/*
 * Drives the coach's world model through simulated games and checks what it holds after views,
 * referee calls, type changes, cards and heard recovery values. A test feeds the model in the
 * order a game would: a parsed view, a play mode, then the update just before the decision, which
 * sets the current time. The server and player parameters are shared by the whole process, so a
 * test overrides them first and then lets the model read them again where it keeps values derived
 * from them. Much of the model's behaviour shows only on the error stream, so many tests capture
 * it and compare the text.
 */
#include "lumo/world/global_world_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/audio/audio_memory.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"
#include "tests/support/coach_fixtures.h"

namespace {

using lumo::GameMode;
using lumo::GameTime;
using lumo::GlobalPlayerObject;
using lumo::GlobalVisualSensor;
using lumo::GlobalWorldModel;
using lumo::LEFT;
using lumo::NEUTRAL;
using lumo::RIGHT;
using lumo_test::ViewPlayer;
using testing::HasSubstr;
using testing::MatchesRegex;

// Holds one sensor, one play mode and one model for a test. The sensor keeps the last parsed view,
// so a test can hand the same view to a second model.
class GlobalWorldModelTest : public testing::Test {
 protected:
  // The tests expect this world to be on the left side, with 18 player types, pt_max 1 and
  // protocol 14.
  void SetUp() override { M_world = lumo_test::makeGame14World(); }
  // The overrides change parameters that outlive the test, so they are put back here. The test
  // framework calls this after a failed ASSERT as well; without it one test's rules would leak
  // into the next.
  void TearDown() override { lumo_test::restoreGame14Params(); }

  // Parses a view and hands it to the model at (cycle, stopped); returns the error stream.
  std::string see(long cycle, long stopped, const std::vector<ViewPlayer>& players, double bx = 0.0,
                  double by = 0.0) {
    // The test framework allows one stderr capture at a time, so this helper must not be called
    // while a test has its own capture open.
    testing::internal::CaptureStderr();
    const GameTime time(cycle, stopped);
    // The same time goes to the sensor and to the model. The view text itself carries just the
    // cycle; the stopped count reaches the model through the time argument.
    M_sensor.parse(lumo_test::makeView(cycle, bx, by, 0, 0, players).c_str(), 14.0, time);
    M_world->updateAfterSeeGlobal(M_sensor, time);
    return testing::internal::GetCapturedStderr();
  }

  // Updates the mode object first, since the model reads the new mode from it. Anything the model
  // prints goes to the open stderr, so a test expecting a message starts the capture itself.
  void playMode(const char* word, long cycle, long stopped = 0) {
    M_mode.update(word, GameTime(cycle, stopped));
    M_world->updateGameMode(M_mode, GameTime(cycle, stopped));
  }

  GlobalVisualSensor M_sensor;
  GameMode M_mode;
  std::unique_ptr<GlobalWorldModel> M_world;
};

// The smallest view with both sides in it: left 3 and right 7. Tests rely on these numbers, and on
// the others being absent, when they ask the model for a player.
const std::vector<ViewPlayer> kTwoPlayers = {
    {'l', 3, -10, 5, 0.1, 0, 30, 0, ""},
    {'r', 7, 10, -5, -0.1, 0, 150, 0, ""},
};

// A view follows on when it is the next stopped step of the same cycle, (0, 0) to (0, 1), or the
// next cycle, (1, 0) to (2, 0). Leaving a stop, (0, 1) to (1, 0), counts as following on too.
TEST_F(GlobalWorldModelTest, ReportsMissedCyclesButTakesTheViewOverAllTheSame) {
  EXPECT_EQ("", see(0, 0, kTwoPlayers)) << "the first view at cycle 0";
  EXPECT_EQ("", see(0, 1, kTwoPlayers));
  EXPECT_EQ("", see(1, 0, kTwoPlayers)) << "leaving a stop";
  EXPECT_EQ("", see(2, 0, kTwoPlayers));
  EXPECT_EQ("", see(3, 0, kTwoPlayers));
  // Cycle 4 is left out, so the jump from 3 to 5 is reported. The new ball position shows that the
  // message does not stop the update.
  const std::string errors = see(5, 0, kTwoPlayers, 7.5, 1.0);
  EXPECT_THAT(errors, MatchesRegex("global_world_model [0-9]+ missed cycles\\? last updated time "
                                   "= \\[3, 0\\] current = \\[5, 0\\]\n"));
  EXPECT_EQ(GameTime(5, 0), M_world->seeTime());
  EXPECT_EQ(GameTime(5, 0), M_world->time());
  EXPECT_DOUBLE_EQ(7.5, M_world->ball().x);
}

// The second view has another ball position and no players. If it were taken over, the ball would
// be at 9 and the player list empty; both stay as the first view left them.
TEST_F(GlobalWorldModelTest, TakesOverOnlyTheFirstViewOfATime) {
  see(0, 0, kTwoPlayers, 1.0);
  testing::internal::CaptureStderr();
  M_sensor.parse(lumo_test::makeView(0, 9.0, 9.0, 0, 0, {}).c_str(), 14.0, GameTime(0, 0));
  M_world->updateAfterSeeGlobal(M_sensor, GameTime(0, 0));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("missed cycles?"));
  EXPECT_DOUBLE_EQ(1.0, M_world->ball().x);
  EXPECT_EQ(2u, M_world->players().size());
  EXPECT_EQ("LEFT_T", M_world->teamNameLeft());
  EXPECT_EQ("RIGHT_T", M_world->teamNameRight());
}

// A player's record is matched from view to view by side and number. The card and the pointing
// count live in that record, while the type is also held in a table that survives the record.
TEST_F(GlobalWorldModelTest, KeepsPlayerRecordsAcrossViewsAndForgetsMissingOnes) {
  see(0, 0, kTwoPlayers);
  M_world->setPlayerType(LEFT, 3, 5);
  M_world->setYellowCard(LEFT, 3);
  const GlobalPlayerObject* mate = M_world->teammate(3);
  ASSERT_NE(nullptr, mate);
  EXPECT_EQ(GlobalPlayerObject::YELLOW, mate->card());

  // The last string of the entry is a pointing direction. Number 3 points in this view and in the
  // next, so the count reaches 2, even though the direction changes from 45 to 50.
  see(1, 0, {{'l', 3, -9, 5, 0, 0, 30, 0, "45"}, {'r', 7, 10, -5, 0, 0, 150, 0, ""}});
  see(2, 0, {{'l', 3, -8, 5, 0, 0, 30, 0, "50"}, {'r', 7, 10, -5, 0, 0, 150, 0, ""}});
  // The player is looked up again after the views instead of using the earlier pointer, because an
  // update may rebuild the player list.
  mate = M_world->teammate(3);
  ASSERT_NE(nullptr, mate);
  EXPECT_EQ(5, mate->typeId());
  ASSERT_NE(nullptr, mate->playerType());
  EXPECT_EQ(5, mate->playerType()->id());
  EXPECT_EQ(GlobalPlayerObject::YELLOW, mate->card());
  EXPECT_EQ(2, mate->pointtoCount());
  EXPECT_DOUBLE_EQ(-8.0, mate->pos().x);

  // Number 3 leaves the field for a view and comes back with the sensor's values.
  see(3, 0, {{'r', 7, 10, -5, 0, 0, 150, 0, ""}});
  EXPECT_EQ(nullptr, M_world->teammate(3));
  EXPECT_EQ(1u, M_world->players().size());
  // One view without number 3 was enough to drop its record, so the pointing count starts again at
  // 1 and the yellow card is gone from the new record.
  see(4, 0, {{'l', 3, -8, 5, 0, 0, 30, 0, "50"}, {'r', 7, 10, -5, 0, 0, 150, 0, ""}});
  mate = M_world->teammate(3);
  ASSERT_NE(nullptr, mate);
  EXPECT_EQ(1, mate->pointtoCount());
  EXPECT_EQ(GlobalPlayerObject::NO_CARD, mate->card());
  EXPECT_EQ(5, mate->typeId()) << "the type comes from the model's table";
}

// Number 5 exists on both sides with different positions, so a lookup that ignored the side would
// return the wrong x.
TEST_F(GlobalWorldModelTest, SplitsPlayersBySideAndFindsTeammatesAndOpponentsOfOurSide) {
  see(0, 0,
      {{'l', 2, -1, 0, 0, 0, 0, 0, ""},
       {'l', 5, -2, 0, 0, 0, 0, 0, ""},
       {'r', 5, 3, 0, 0, 0, 0, 0, ""}});
  // These two are ASSERTs because the next line indexes the list, which would be undefined on an
  // empty one.
  ASSERT_EQ(2u, M_world->playersLeft().size());
  ASSERT_EQ(1u, M_world->playersRight().size());
  EXPECT_EQ(2, M_world->playersLeft()[0]->unum());
  EXPECT_DOUBLE_EQ(-2.0, M_world->teammate(5)->pos().x);
  EXPECT_DOUBLE_EQ(3.0, M_world->opponent(5)->pos().x);
  EXPECT_EQ(nullptr, M_world->opponent(2));

  // The sensor still holds the view parsed above. Read by a model on the right side, the same two
  // players swap roles: x 3 is now the teammate and x -2 the opponent.
  GlobalWorldModel right_side;
  right_side.init(RIGHT, 14);
  right_side.updateAfterSeeGlobal(M_sensor, GameTime(0, 0));
  EXPECT_DOUBLE_EQ(3.0, right_side.teammate(5)->pos().x);
  EXPECT_DOUBLE_EQ(-2.0, right_side.opponent(5)->pos().x);
}

TEST_F(GlobalWorldModelTest, OwnTypeChangesCountAsSubstitutionsOnlyAfterKickOff) {
  // A reference, not a copy: the later size checks read the model's current list through it.
  const std::vector<int>& available = M_world->availablePlayerTypeId();
  ASSERT_EQ(18u, available.size());
  see(0, 0, kTwoPlayers);

  // Before kick-off a change takes type 5 from the available list but costs no substitution.
  M_world->setPlayerType(LEFT, 3, 5);
  EXPECT_EQ(0, M_world->substituteCountLeft());
  EXPECT_EQ(5, M_world->playerTypeId(LEFT, 3));
  EXPECT_EQ(17u, available.size());
  EXPECT_EQ(0, std::count(available.begin(), available.end(), 5));
  EXPECT_EQ(18u, M_world->playerTypeUsedCountLeft().size());
  // All eleven players start with type 0. Moving one to type 5 leaves 10 and 1.
  EXPECT_EQ(10, M_world->playerTypeUsedCountLeft()[0]);
  EXPECT_EQ(1, M_world->playerTypeUsedCountLeft()[5]);

  // Moving the time to cycle 100 is what makes the following changes count as substitutions.
  M_world->updateJustBeforeDecision(GameTime(100, 0));
  M_world->setPlayerType(LEFT, 4, 6);
  EXPECT_EQ(1, M_world->substituteCountLeft());
  EXPECT_EQ(16u, available.size());
  EXPECT_EQ(0, std::count(available.begin(), available.end(), 6));
  // Repeating the same change still costs a substitution, taking the count from 1 to 2, though the
  // type has no copy left to remove.
  M_world->setPlayerType(LEFT, 4, 6);
  EXPECT_EQ(2, M_world->substituteCountLeft());
  EXPECT_EQ(16u, available.size()) << "a type no longer available removes nothing";
}

// At the first kick-off the server gives the players nobody changed a type, goalie first; one
// that gets the default type keeps it without a notice, and it counts against pt_max.
TEST_F(GlobalWorldModelTest, TheDefaultTypeKeptWithoutANoticeAtTheFirstKickOffIsUsedUp) {
  // With pt_max 3 and one field player left alone, the goalie and number 2 both keep type 0, so 3
  // - 2 = 1 copy stays available. With pt_max 2 and the goalie's request made, the request takes
  // one copy and the kick-off must not book the goalie again, so 2 - 1 = 1 stays.
  struct Case {
    int pt_max;
    bool goalie_changed;  // asked for the default type before kick-off (protocol 14)
    int field_left_alone;
    int zeros_left;  // pt_max, less the goalie's request, less those kept without a notice
  } cases[] = {
      {1, false, 0, 0}, {1, true, 0, 0}, {2, true, 0, 1}, {3, false, 1, 1}, {2, false, 2, 0},
  };
  for (const Case& c : cases) {
    lumo_test::overridePlayerParam("(player_param (player_types 12)(pt_max " +
                                   std::to_string(c.pt_max) + ")(allow_mult_default_type 0))");
    GlobalWorldModel world;
    world.init(LEFT, 14);
    world.setPlayerParam();
    // Each changed player gets the type equal to its number, so no type is used twice under pt_max
    // 1. With one left alone the loop starts at 3, and number 2 keeps type 0.
    for (int unum = 2 + c.field_left_alone; unum <= 11; ++unum) {
      world.setPlayerType(LEFT, unum, unum);
    }
    if (c.goalie_changed) {
      // An explicit request for type 0 takes a copy at once, unlike keeping it silently, which is
      // booked at the kick-off.
      world.setPlayerType(LEFT, 1, 0);
    }
    GameMode mode;
    mode.update("kick_off_l", GameTime(0, 50));
    world.updateGameMode(mode, GameTime(0, 50));
    world.updateGameMode(mode, GameTime(0, 50));  // a repeated call changes nothing more
    const std::vector<int>& available = world.availablePlayerTypeId();
    EXPECT_EQ(c.zeros_left, std::count(available.begin(), available.end(), 0))
        << "pt_max " << c.pt_max << ", goalie changed " << c.goalie_changed << ", "
        << c.field_left_alone << " left alone";
  }
  // Any number of players may keep the default type: nothing to book.
  lumo_test::overridePlayerParam(
      "(player_param (player_types 4)(pt_max 1)(allow_mult_default_type 1))");
  // With several default types allowed, type 0 is not in the available list at all, so the
  // kick-off has nothing to remove from it.
  GlobalWorldModel world;
  world.init(LEFT, 14);
  world.setPlayerParam();
  GameMode mode;
  mode.update("kick_off_l", GameTime(0, 50));
  world.updateGameMode(mode, GameTime(0, 50));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), world.availablePlayerTypeId());
}

// At the first kick-off the server gives every opponent nobody changed a type, each with a
// notice, but lets up to pt_max of them (less those changed to the default type) keep the
// default type without one. More opponents without a notice than that: which of them kept it
// cannot be told, and all of them are unknown, their analyses started afresh.
TEST_F(GlobalWorldModelTest, OpponentsWithoutANoticeAtTheKickOffBeyondWhatMayKeepTheDefault) {
  // The limit is pt_max less the known changes to type 0. In "one lost", opponents 1 and 11 had no
  // notice, 2 against a limit of 1, so both become unknown. In "one changed to the default" the
  // limit is 2 - 1 = 1 and opponents 1 and 2 exceed it. Of five joined just the goalie had no
  // notice, which is within the limit; players not on the field are not counted.
  struct Case {
    const char* name;
    int pt_max;
    bool mult_default;
    int joined;                // opponents 1..joined are on the field
    std::vector<int> notices;  // of the opponents' changes (type untold) before the kick-off
    int told_default;          // an opponent whose change to the default type is known (0: none)
    bool call_lost;            // the kick-off call was lost: the next cycle's decision
    std::vector<int> unknown;
  };
  const std::vector<int> all_but_goalie = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const std::vector<int> eleven_lost = {2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Case cases[] = {
      {"every notice came", 1, false, 11, all_but_goalie, 0, false, {}},
      {"one lost", 1, false, 11, eleven_lost, 0, false, {1, 11}},
      {"one lost, two may keep it", 2, false, 11, eleven_lost, 0, false, {}},
      {"any number may keep it", 1, true, 11, {4}, 0, false, {}},
      {"only five joined", 1, false, 5, {2, 3, 4, 5}, 0, false, {}},
      {"one changed to the default", 2, false, 11, {4, 5, 6, 7, 8, 9, 10, 11}, 3, false, {1, 2}},
      {"the call lost too", 1, false, 11, eleven_lost, 0, true, {1, 11}},
      {"no notice at all (protocol 6)",
       1,
       false,
       11,
       {},
       0,
       false,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kick-off is settled once per model, so each case needs a fresh one.
    M_world = lumo_test::makeGame14World();
    lumo_test::overridePlayerParam("(player_param (player_types 18)(pt_max " +
                                   std::to_string(c.pt_max) + ")(allow_mult_default_type " +
                                   (c.mult_default ? "1" : "0") + "))");
    // The override alone does not reach the lists the model has already built; this call rebuilds
    // them with the new pt_max.
    M_world->setPlayerParam();
    std::vector<ViewPlayer> players = {{'l', 1, -50, 0, 0, 0, 0, 0, ""}};
    for (int unum = 1; unum <= c.joined; ++unum) {
      players.push_back({'r', unum, 10.0 + unum, 0, 0, 0, 0, 0, ""});
    }
    // The opponents must have been seen before the kick-off, since the model learns from the view
    // which of them have joined.
    see(0, 40, players);
    for (int unum : c.notices) {
      // Type -1 stands for a change whose new type is not told. It marks the number as noticed, so
      // it no longer counts among those who may have kept type 0.
      M_world->setPlayerType(RIGHT, unum, -1);
    }
    if (c.told_default != 0) {
      M_world->setPlayerType(RIGHT, c.told_default, 0);
    }
    // Without the referee call, the first decision after cycle 0 has to settle the kick-off with
    // the same result.
    if (c.call_lost) {
      see(1, 0, players);
      M_world->updateJustBeforeDecision(GameTime(1, 0));
    } else {
      playMode("kick_off_l", 0, 41);
    }
    for (int unum = 1; unum <= c.joined; ++unum) {
      SCOPED_TRACE(unum);
      // A noticed opponent and one made unknown at the kick-off both read -1. The rest, including
      // one told to have the default type, must read 0.
      const bool noticed = std::find(c.notices.begin(), c.notices.end(), unum) != c.notices.end();
      const bool unknown = std::find(c.unknown.begin(), c.unknown.end(), unum) != c.unknown.end();
      if (noticed || unknown) {
        EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, unum));
      } else {
        EXPECT_EQ(0, M_world->playerTypeId(RIGHT, unum));
      }
      if (unknown) {
        EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(unum)) << "started afresh";
      }
    }
    // Settled once: a later call of the kick-off finds nothing more to do.
    see(300, 0, players);
    playMode("kick_off_r", 300);
    // Opponent 1 was never noticed, so it keeps 0 where the limit held and -1 where it was
    // exceeded. A second settlement would have changed one of these.
    EXPECT_EQ(c.unknown.empty() && c.told_default == 0 ? 0 : -1, M_world->playerTypeId(RIGHT, 1));
  }
}

// Right 3 is not in the view, so its type is read from the table by number and not from a seen
// player. The change lowers the opponents' count of type 0 from 11 to 10 and leaves our own
// available list at 18.
TEST_F(GlobalWorldModelTest, OpponentChangeMarksTheTypeUnknownAndRestartsItsAnalysis) {
  see(0, 0, kTwoPlayers);
  EXPECT_EQ(0, M_world->playerTypeId(RIGHT, 3));
  M_world->setPlayerType(RIGHT, 3, -1);
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 3));
  EXPECT_EQ(-1, M_world->playerTypeAnalyzer().playerTypeId(3));
  EXPECT_EQ(0, M_world->playerTypeAnalyzer().playerTypeId(4));
  EXPECT_EQ(18u, M_world->availablePlayerTypeId().size());
  EXPECT_EQ(10, M_world->playerTypeUsedCountRight()[0]);

  // The unknown type stays in the table through later views.
  see(1, 0, kTwoPlayers);
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 3));
  EXPECT_EQ(0, M_world->playerTypeId(RIGHT, 7));
}

// A card is kept in two places: in the player's record, which describes the person now on the
// field, and in a flag for the side and number. A type change clears the first and leaves the
// second.
TEST_F(GlobalWorldModelTest, TypeChangeResetsCardAndRecoveryOfThatPlayer) {
  see(0, 0, kTwoPlayers);
  M_world->setRedCard(RIGHT, 7);
  EXPECT_EQ(GlobalPlayerObject::RED, M_world->opponent(7)->card());
  EXPECT_TRUE(M_world->isRedCarded(RIGHT, 7));
  M_world->setPlayerType(RIGHT, 7, -1);
  EXPECT_EQ(GlobalPlayerObject::NO_CARD, M_world->opponent(7)->card());
  EXPECT_TRUE(M_world->isRedCarded(RIGHT, 7)) << "the card flag of the number stays";
}

// The valid numbers are 1 to 11 and the valid types 0 to 17 with 18 types in play. For an opponent
// -1 is also accepted as an unknown type, so -2 is the first refused value below.
TEST_F(GlobalWorldModelTest, RefusesBadSideNumberOrTypeWithOneLine) {
  struct Case {
    lumo::SideID side;
    int unum;
    int type;
    const char* text;
  };
  const Case cases[] = {
      {NEUTRAL, 3, 1, " ***ERROR*** Illegal side = 0\n"},
      {LEFT, 0, 1, " ***ERROR*** Illegal unum 0\n"},
      {LEFT, 12, 1, " ***ERROR*** Illegal unum 12\n"},
      {LEFT, 3, 18, " ***ERROR*** Illegal player type id 18\n"},
      {RIGHT, 3, -2, " ***ERROR*** Illegal player type id -2\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    M_world->setPlayerType(c.side, c.unum, c.type);
    const std::string errors = testing::internal::GetCapturedStderr();
    // A position of 0 means the message starts with this tag; the rest of the prefix is left open.
    EXPECT_EQ(0u, errors.find("global_world_model:")) << c.text;
    EXPECT_THAT(errors, HasSubstr(c.text)) << c.text;
  }
  // A refused call must leave the table and the available list as they were.
  EXPECT_EQ(0, M_world->playerTypeId(LEFT, 3));
  EXPECT_EQ(18u, M_world->availablePlayerTypeId().size());
}

// The list holds pt_max copies of each id in ascending order. Type 0 is left out when any number
// of players may have it, as its copies then need no counting.
TEST_F(GlobalWorldModelTest, AvailableTypesFollowPtMaxAndTheDefaultTypeRule) {
  struct Case {
    const char* player_param;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"(player_param (player_types 4)(pt_max 1)(allow_mult_default_type 0))", {0, 1, 2, 3}},
      {"(player_param (player_types 4)(pt_max 1)(allow_mult_default_type 1))", {1, 2, 3}},
      {"(player_param (player_types 3)(pt_max 2)(allow_mult_default_type 0))", {0, 0, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    lumo_test::overridePlayerParam(c.player_param);
    GlobalWorldModel world;
    world.setPlayerParam();
    EXPECT_EQ(c.expected, world.availablePlayerTypeId()) << c.player_param;
    // A repeated player_param (a duplicated datagram) gives the same list, not a longer one.
    world.setPlayerParam();
    EXPECT_EQ(c.expected, world.availablePlayerTypeId()) << c.player_param;
  }
  // A team fields eleven players: a larger pt_max gives eleven copies of each id.
  lumo_test::overridePlayerParam(
      "(player_param (player_types 2)(pt_max 32767)(allow_mult_default_type 1))");
  // Of the two types, 0 is left out and 1 is repeated. Without the cap of eleven, this list would
  // have 32767 entries.
  GlobalWorldModel world;
  world.setPlayerParam();
  EXPECT_EQ(std::vector<int>(11, 1), world.availablePlayerTypeId());
  // The fixture's world, made with the real game's parameters: every type once.
  std::vector<int> all(18);
  for (int i = 0; i < 18; ++i) {
    all[static_cast<size_t>(i)] = i;
  }
  EXPECT_EQ(all, M_world->availablePlayerTypeId());
}

// The checks run in the order number, type id, copies in use, substitutions left. The first one
// that fails prints its line and refuses.
TEST_F(GlobalWorldModelTest, CanSubstituteFollowsTheServerRulesInOrder) {
  // The view brings the team name that starts each expected line.
  see(0, 0, kTwoPlayers);
  struct Case {
    int unum;
    int type;
    bool ok;
    const char* text;  // the error line after the team name, empty when none
  };
  // Before any own change the used counts have one element: only type 0 can be checked.
  const Case before[] = {
      {0, 1, false,
       " coach: ***WARNING*** (GlobalWorldModel::canSubstitute) illegal uniform "
       "number 0\n"},
      {3, 18, false,
       " coach: ***WARNING*** (GlobalWorldModel::canSubstitute) illegal player "
       "type id 18\n"},
      {3, 4, false, " coach:  used_count range over vector::_M_range_check\n"},
      {3, 0, false, " coach: over the ptMax. type=0 used_count=11\n"},
  };
  for (const Case& c : before) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.ok, M_world->canSubstitute(c.unum, c.type)) << c.unum << " " << c.type;
    EXPECT_EQ(std::string("LEFT_T") + c.text, testing::internal::GetCapturedStderr());
  }

  // The first own change makes the used counts one element per type. Type 4 can now be checked and
  // has 0 in use, while type 5 has 1, which is already pt_max.
  M_world->setPlayerType(LEFT, 2, 5);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(M_world->canSubstitute(3, 4));
  EXPECT_FALSE(M_world->canSubstitute(3, 5));
  EXPECT_EQ("LEFT_T coach: over the ptMax. type=5 used_count=1\n",
            testing::internal::GetCapturedStderr());

  // After kick-off the substitutions are limited by subs_max (3 in the real game).
  M_world->updateJustBeforeDecision(GameTime(100, 0));
  M_world->setPlayerType(LEFT, 3, 6);
  M_world->setPlayerType(LEFT, 4, 7);
  EXPECT_TRUE(M_world->canSubstitute(5, 8));
  M_world->setPlayerType(LEFT, 5, 8);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(M_world->canSubstitute(6, 9));
  EXPECT_EQ("LEFT_T coach: over the substitution max.\n", testing::internal::GetCapturedStderr());

  // Seven players still have type 0, far over pt_max, but that limit does not apply to the default
  // type under this rule. The larger subs_max keeps the substitution limit out of the way.
  lumo_test::overridePlayerParam("(player_param (allow_mult_default_type 1)(subs_max 10))");
  EXPECT_TRUE(M_world->canSubstitute(6, 0));

  GlobalWorldModel unregistered;
  EXPECT_TRUE(unregistered.canSubstitute(99, 99)) << "no side yet: no rule applies";
}

// During play-on, sending is open when more than 600 cycles have passed since its start and the
// remainder by 600 is below 20. From a start at 1000, cycle 1600 is exactly 600 later and still
// closed, 1601 to 1619 give remainders 1 to 19, and 2200 to 2219 give 0 to 19.
TEST_F(GlobalWorldModelTest, FreeformWindowsOpenAfterEachWaitPeriodOfPlayOn) {
  ASSERT_EQ(600, lumo::ServerParam::instance().freeformWaitPeriod());
  ASSERT_EQ(20, lumo::ServerParam::instance().freeformSendPeriod());
  playMode("kick_in_l", 990);
  EXPECT_TRUE(M_world->canSendFreeform());
  playMode("play_on", 1000);
  EXPECT_EQ(1000, M_world->lastPlayOnStart());
  struct Range {
    long first;
    long last;
    bool allowed;
  };
  const Range ranges[] = {
      {1000, 1600, false}, {1601, 1619, true},  {1620, 2199, false},
      {2200, 2219, true},  {2220, 2230, false},
  };
  for (const Range& r : ranges) {
    for (long cycle = r.first; cycle <= r.last; ++cycle) {
      // The window is judged by the model's current time, which this call moves on.
      M_world->updateJustBeforeDecision(GameTime(cycle, 0));
      ASSERT_EQ(r.allowed, M_world->canSendFreeform()) << "cycle " << cycle;
    }
  }
  playMode("free_kick_r", 2231);
  EXPECT_TRUE(M_world->canSendFreeform());
  // A new play-on restarts the wait from its own first cycle.
  playMode("play_on", 2240);
  EXPECT_EQ(2240, M_world->lastPlayOnStart());

  // The allowance counts every message sent.
  M_world->updateJustBeforeDecision(GameTime(2241, 0));
  playMode("free_kick_r", 2241);
  // The model does not count by asking: the sender has to report each message. The free kick keeps
  // the time window open, so the 128th message alone closes sending.
  for (int i = 0; i < 128; ++i) {
    EXPECT_TRUE(M_world->canSendFreeform());
    M_world->incFreeformSendCount();
  }
  EXPECT_FALSE(M_world->canSendFreeform());
}

// The window test takes the elapsed time modulo the wait period, which is undefined for 0. Play-on
// then stays closed throughout, while other modes still allow sending.
TEST_F(GlobalWorldModelTest, ZeroWaitPeriodKeepsPlayOnClosedInsteadOfDividingByZero) {
  lumo_test::overrideServerParam("(server_param (freeform_wait_period 0))");
  playMode("play_on", 10);
  M_world->updateJustBeforeDecision(GameTime(50, 0));
  EXPECT_FALSE(M_world->canSendFreeform());
  playMode("kick_in_l", 60);
  EXPECT_TRUE(M_world->canSendFreeform());
}

TEST_F(GlobalWorldModelTest, EndOfNormalTimeAddsOneFreeformAllowance) {
  // A half of 300 seconds is 3000 cycles, so two normal halves end at cycle 6000, where the extra
  // allowance is due.
  lumo_test::overrideServerParam("(server_param (half_time 300)(nr_normal_halfs 2))");
  M_world->setServerParam();
  EXPECT_EQ(128, M_world->freeformAllowedCount());
  see(0, 0, kTwoPlayers);

  testing::internal::CaptureStderr();
  playMode("before_kick_off", 6000);  // one of the modes that add nothing
  playMode("half_time", 5999);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(128, M_world->freeformAllowedCount());

  testing::internal::CaptureStderr();
  // The allowance grows by another 128 to 256, and the calls that follow in the same cycle must
  // not add it again.
  playMode("kick_off_l", 6000);
  EXPECT_EQ("LEFT_T coach: [6000, 0] new freeform allowed\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(256, M_world->freeformAllowedCount());
  playMode("goal_r_1", 6000);
  playMode("offside_l", 6000);
  EXPECT_EQ(256, M_world->freeformAllowedCount());
}

// A heard value is a share between 0 and 1 of the range from recover_min to recover_init: 0 gives
// recover_min and 0.5 the middle. Records belong to our own players and are taken at a decision,
// not when they are heard.
TEST_F(GlobalWorldModelTest, RecoveryIsResetBeforeKickOffOfNormalTimeAndTakenFromHeardValues) {
  lumo_test::overrideServerParam("(server_param (half_time 300)(nr_normal_halfs 2))");
  auto memory = std::make_shared<lumo::AudioMemory>();
  // The test and the model share this memory: the test writes records as if heard, and the model
  // reads them at its next decision.
  M_world->setAudioMemory(memory);
  see(0, 0,
      {{'l', 3, -10, 5, 0, 0, 0, 0, ""},
       {'l', 4, -12, 5, 0, 0, 0, 0, ""},
       {'r', 3, 10, -5, 0, 0, 0, 0, ""}});

  const double recover_min = lumo::ServerParam::instance().recoverMin();
  const double recover_init = lumo::ServerParam::instance().recoverInit();
  const GameTime t100(100, 0);
  playMode("play_on", 99);
  memory->setRecovery(3, 0.5, t100);
  memory->setRecovery(12, 0.2, t100);  // not a uniform number: skipped
  M_world->updateJustBeforeDecision(t100);
  EXPECT_DOUBLE_EQ(recover_min + (recover_init - recover_min) * 0.5,
                   M_world->teammate(3)->recovery());
  EXPECT_DOUBLE_EQ(recover_init, M_world->teammate(4)->recovery());
  // Opponent 3 has the same number as the teammate that was heard, and must not get its value.
  EXPECT_DOUBLE_EQ(recover_init, M_world->opponent(3)->recovery());

  // The players answer the same step as the coach: a value said at 101 and heard after the
  // decision of 101 is taken at the next decision, and only once.
  memory->setRecovery(4, 0.0, GameTime(101, 0));
  M_world->updateJustBeforeDecision(GameTime(102, 0));
  EXPECT_DOUBLE_EQ(recover_min, M_world->teammate(4)->recovery());
  // The change happens at cycle 102, after the record of 101 was used. If the next decision took
  // that record again, the fresh player would drop back to recover_min.
  M_world->setPlayerType(lumo::LEFT, 4, 2);  // the new player is fresh
  M_world->updateJustBeforeDecision(GameTime(103, 0));
  EXPECT_DOUBLE_EQ(recover_init, M_world->teammate(4)->recovery());
  // Said in the step of the change, it tells of the player replaced; said after, of the new.
  memory->setRecovery(4, 0.0, GameTime(102, 0));
  M_world->updateJustBeforeDecision(GameTime(104, 0));
  EXPECT_DOUBLE_EQ(recover_init, M_world->teammate(4)->recovery());
  memory->setRecovery(4, 0.2, GameTime(104, 0));
  M_world->updateJustBeforeDecision(GameTime(105, 0));
  EXPECT_DOUBLE_EQ(recover_min + (recover_init - recover_min) * 0.2,
                   M_world->teammate(4)->recovery());
  // A record heard at 104 after the list of 104 was taken is taken at the next decision.
  memory->setRecovery(3, 0.0, GameTime(104, 0));
  M_world->updateJustBeforeDecision(GameTime(106, 0));
  EXPECT_DOUBLE_EQ(recover_min, M_world->teammate(3)->recovery());
  EXPECT_DOUBLE_EQ(recover_min + (recover_init - recover_min) * 0.2,
                   M_world->teammate(4)->recovery());

  // Before the kick-off of the second half every value goes back to recover_init.
  playMode("before_kick_off", 3000);
  M_world->updateJustBeforeDecision(GameTime(3000, 0));
  EXPECT_DOUBLE_EQ(recover_init, M_world->teammate(3)->recovery());

  // So does the kick-off at the start of the second half, when the break went unheard.
  playMode("play_on", 2980);
  memory->setRecovery(3, 0.0, GameTime(2990, 0));
  M_world->updateJustBeforeDecision(GameTime(2991, 0));
  EXPECT_DOUBLE_EQ(recover_min, M_world->teammate(3)->recovery());
  playMode("kick_off_r", 3000);
  M_world->updateJustBeforeDecision(GameTime(3001, 0));
  EXPECT_DOUBLE_EQ(recover_init, M_world->teammate(3)->recovery());

  // In extra time the heard values stay.
  memory->setRecovery(3, 0.0, GameTime(6000, 1));
  // Cycle 6000 ends normal time, so this call also announces the extra allowance; the capture
  // keeps that line out of the test's output.
  testing::internal::CaptureStderr();
  playMode("play_on", 6000);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("new freeform allowed"));
  M_world->updateJustBeforeDecision(GameTime(6000, 1));
  // The same mode reset the values at 3000. At 6000 normal time is over, so the value heard before
  // must survive.
  playMode("before_kick_off", 6000, 2);
  M_world->updateJustBeforeDecision(GameTime(6000, 2));
  EXPECT_DOUBLE_EQ(recover_min, M_world->teammate(3)->recovery());

  // Without a memory nothing is heard, and nothing breaks.
  GlobalWorldModel no_memory;
  no_memory.updateJustBeforeDecision(GameTime(7000, 0));
}

// Setting a card updates both the flag of the number and the record of the seen player. Number 7
// on the left must not pick up the card of number 7 on the right.
TEST_F(GlobalWorldModelTest, CardsAreBookedPerSideAndNumber) {
  see(0, 0, kTwoPlayers);
  M_world->setYellowCard(RIGHT, 7);
  EXPECT_TRUE(M_world->isYellowCarded(RIGHT, 7));
  EXPECT_FALSE(M_world->isYellowCarded(LEFT, 7));
  EXPECT_EQ(GlobalPlayerObject::YELLOW, M_world->opponent(7)->card());
  M_world->setRedCard(LEFT, 3);
  EXPECT_TRUE(M_world->isRedCarded(LEFT, 3));
  EXPECT_EQ(GlobalPlayerObject::RED, M_world->teammate(3)->card());

  // One table covers both setters through member pointers. Their messages begin with the team
  // name, unlike those of the queries further down.
  struct Case {
    void (GlobalWorldModel::*set)(lumo::SideID, int);
    lumo::SideID side;
    int unum;
    const char* text;
  };
  const Case cases[] = {
      {&GlobalWorldModel::setYellowCard, RIGHT, -1,
       "LEFT_T coach: ***ERROR*** (GlobalWorldModel::setYellowCard)  Illegal uniform number-1\n"},
      {&GlobalWorldModel::setYellowCard, NEUTRAL, 4,
       "LEFT_T coach: ***ERROR*** (GlobalWorldModel::setYellowCard)  Illegal side\n"},
      {&GlobalWorldModel::setRedCard, LEFT, 12,
       "LEFT_T coach: ***ERROR*** (GlobalWorldModel::setRedCard)  Illegal uniform number12\n"},
      {&GlobalWorldModel::setRedCard, NEUTRAL, 4,
       "LEFT_T coach: ***ERROR*** (GlobalWorldModel::setRedCard)  Illegal side\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    (M_world.get()->*c.set)(c.side, c.unum);
    EXPECT_EQ(c.text, testing::internal::GetCapturedStderr());
  }

  struct Query {
    const char* name;
    bool (GlobalWorldModel::*query)(lumo::SideID, int) const;
  };
  const Query queries[] = {{"isYellowCarded", &GlobalWorldModel::isYellowCarded},
                           {"isRedCarded", &GlobalWorldModel::isRedCarded}};
  // A bad side or number gives false and one line for each call, so false alone does not prove
  // that the player has no card.
  for (const Query& q : queries) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE((M_world.get()->*q.query)(NEUTRAL, 3));
    EXPECT_FALSE((M_world.get()->*q.query)(LEFT, 0));
    EXPECT_EQ(std::string("***ERROR*** (GlobalWorldModel::") + q.name +
                  ") invalid side = 0\n***ERROR*** (GlobalWorldModel::" + q.name +
                  ") invalid unum = 0\n",
              testing::internal::GetCapturedStderr());
  }
  testing::internal::CaptureStderr();
  // The -1 returned for a bad argument is the same value as an unknown type; just the printed line
  // tells them apart.
  EXPECT_EQ(-1, M_world->playerTypeId(NEUTRAL, 3));
  EXPECT_EQ(-1, M_world->playerTypeId(RIGHT, 12));
  EXPECT_EQ(
      "***ERROR*** (GlobalWorldModel::playerTypeId) invalid side = 0\n"
      "***ERROR*** (GlobalWorldModel::playerTypeId) invalid unum = 12\n",
      testing::internal::GetCapturedStderr());
}

TEST_F(GlobalWorldModelTest, TeamNamesFromTheServerReplaceAndEmptyOnesAreReported) {
  M_world->setTeamName(RIGHT, "RIVAL");
  EXPECT_EQ("RIVAL", M_world->teamNameRight());
  testing::internal::CaptureStderr();
  M_world->setTeamName(LEFT, "");
  M_world->setTeamName(NEUTRAL, "X");
  const std::string errors = testing::internal::GetCapturedStderr();
  // The number after the tag is matched loosely, while the order and the count of the two lines
  // are fixed.
  EXPECT_THAT(errors,
              MatchesRegex("global_world_model:[0-9]+ \\*\\*\\* ERROR \\*\\*\\* Empty "
                           "team name \nglobal_world_model:[0-9]+ \\*\\*\\* ERROR \\*\\*\\* "
                           "Invalid side = 0\n"));
  EXPECT_EQ("", M_world->teamNameLeft());

  // A view's names replace the stored ones.
  see(0, 0, kTwoPlayers);
  EXPECT_EQ("LEFT_T", M_world->teamNameLeft());
  EXPECT_EQ("RIGHT_T", M_world->teamNameRight());
}

// The player stands at a distance halfway between the smallest and the largest kickable area, with
// the ball at the origin. The answer therefore depends on the type alone. This needs at least two
// types with different areas.
TEST_F(GlobalWorldModelTest, KickablePlayerUsesItsTypesKickableArea) {
  const lumo::PlayerTypeSet& types = lumo::PlayerTypeSet::instance();
  // The type with the largest and the one with the smallest kickable area of the game.
  int small = 0;
  int large = 0;
  for (const auto& entry : types.playerTypeMap()) {
    if (entry.second.kickableArea() < types.playerTypeMap().at(small).kickableArea()) {
      small = entry.first;
    }
    if (entry.second.kickableArea() > types.playerTypeMap().at(large).kickableArea()) {
      large = entry.first;
    }
  }
  const double between = (types.playerTypeMap().at(small).kickableArea() +
                          types.playerTypeMap().at(large).kickableArea()) /
                         2.0;
  see(0, 0, {{'l', 3, between, 0, 0, 0, 0, 0, ""}});
  // The type changes without a new view, so the check must use the player's current type and not
  // one remembered from the view.
  M_world->setPlayerType(LEFT, 3, small);
  EXPECT_FALSE(M_world->existKickablePlayer());
  M_world->setPlayerType(LEFT, 3, large);
  EXPECT_TRUE(M_world->existKickablePlayer());
  // An empty view removes the player, and with nobody on the field the answer is false.
  see(1, 0, {});
  EXPECT_FALSE(M_world->existKickablePlayer());
}

TEST_F(GlobalWorldModelTest, NearestPlayerIsTheEarliestOfTheClosestWithinRange) {
  // Before the first view there are no players, so there is no nearest one.
  EXPECT_EQ(nullptr, M_world->getPlayerNearestTo(lumo::Vector2D(0, 0)));
  see(0, 0,
      {{'l', 2, 3, 4, 0, 0, 0, 0, ""},
       {'l', 3, -3, -4, 0, 0, 0, 0, ""},
       {'r', 9, 1, 1, 0, 0, 0, 0, ""}});
  EXPECT_EQ(9, M_world->getPlayerNearestTo(lumo::Vector2D(0.5, 0.5))->unum());
  // From (0, 10) number 2 is about 6.7 m away, number 9 about 9.1 m and number 3 about 14.3 m.
  EXPECT_EQ(2, M_world->getPlayerNearestTo(lumo::Vector2D(0, 10))->unum());
  const lumo::Vector2D middle(0, 0);
  // 2 and 3 are both 5 m from the middle of the segment between them; 9 is closer.
  EXPECT_EQ(9, M_world->getPlayerNearestTo(middle)->unum());
  // With number 9 gone, both remaining players are exactly 5 m away. A later player replaces the
  // best one so far just when it is strictly closer.
  see(1, 0, {{'l', 2, 3, 4, 0, 0, 0, 0, ""}, {'l', 3, -3, -4, 0, 0, 0, 0, ""}});
  EXPECT_EQ(2, M_world->getPlayerNearestTo(middle)->unum()) << "ties go to the earliest";
  // The nearest player is almost 500 m away, beyond the default search range, so nothing is
  // returned.
  EXPECT_EQ(nullptr, M_world->getPlayerNearestTo(lumo::Vector2D(500, 0)));
}

TEST_F(GlobalWorldModelTest, TrainingTimeIsKeptUntilTheNextAnnouncement) {
  // Cycle -1 marks that no training time has been announced yet.
  EXPECT_EQ(GameTime(-1, 0), M_world->trainingTime());
  M_world->setTrainingTime(GameTime(42, 3));
  EXPECT_EQ(GameTime(42, 3), M_world->trainingTime());
}

TEST_F(GlobalWorldModelTest, PrintsTimeBallAndPlayers) {
  // The true at the end of the entry marks the goalie and appears as the g in the printed player
  // line.
  see(4, 0, {{'l', 1, -50, 0, 0, 0, 0, 0, "", true}}, 1.0, -2.0);
  std::ostringstream os;
  M_world->print(os);
  EXPECT_EQ("coach world [4, 0]\nBall: (1, -2) (0, 0)\nPlayer (l 1 g) (-50, 0) (0, 0) 0 0\n",
            os.str());
}

}  // namespace
