/*
 * Feeds global view messages as text to the visual sensor and checks the resulting ball, players,
 * team names and time together with what went to standard error. A good view replaces the one held
 * before, while a faulty one reports a single line and leaves the earlier view whole, so several
 * tests parse a good view first and then try to spoil it. Recorded games cover the usual input,
 * and handmade messages cover flags, angles, protocol differences and errors. The last test
 * follows one player object across views, where the flags of single views add up to counts.
 */
#include "lumo/world/global_visual_sensor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/params/player_type.h"
#include "tests/support/coach_fixtures.h"

namespace {

using lumo::GameTime;
using lumo::GlobalPlayerObject;
using lumo::GlobalVisualSensor;
using lumo::LEFT;
using lumo::RIGHT;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;

// Each test gets its own sensor, so views and team names never leak from one test to another.
// Within a test they do carry over from parse to parse, and many checks rely on that.
class GlobalVisualSensorTest : public testing::Test {
 protected:
  void SetUp() override { lumo_test::loadGame14Params(); }

  // Parses msg and returns what was written to the standard error stream.
  std::string parse(const std::string& msg, double version = 14.0, long cycle = 1) {
    // Google Test allows one capture of a stream at a time, so this helper must not be called
    // while a test has its own capture open. It also drops the result of the parse, which is why
    // tests that need the result call the sensor directly.
    testing::internal::CaptureStderr();
    M_sensor.parse(msg.c_str(), version, GameTime(cycle, 0));
    return testing::internal::GetCapturedStderr();
  }

  GlobalVisualSensor M_sensor;
};

// The search resumes one character after each hit, so overlapping matches are counted too.
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
    ++n;
  }
  return n;
}

// Every global view of two real games, at protocol 14 and at protocol 7, parses without an
// error line into 22 players: both goalies, eleven per side in message order, and exactly
// as many kick and tackle flags as the text carries.
TEST_F(GlobalVisualSensorTest, EveryRealViewParsesIntoTwentyTwoPlayers) {
  // A views value of 0 means that the exact number is not checked, only that there was at least
  // one view.
  struct Game {
    const char* file;
    double version;
    size_t views;
  };
  const Game games[] = {{"game14_left_v14.ocl", 14.0, 834}, {"start7_left_v7.ocl", 7.0, 0}};
  for (const Game& game : games) {
    size_t views = 0;
    size_t pointing = 0;
    for (const std::string& line : lumo_test::readDataLines(game.file)) {
      // The recorded logs hold other messages as well, and only the global views are meant for
      // this parser.
      if (line.rfind("(see_global ", 0) != 0) {
        continue;
      }
      ++views;
      const std::string errors = parse(line, game.version);
      ASSERT_EQ("", errors) << game.file << ": " << line;
      const std::vector<GlobalPlayerObject>& players = M_sensor.players();
      ASSERT_EQ(22u, players.size()) << game.file << ": " << line;
      int kicked = 0;
      int tackling = 0;
      for (size_t i = 0; i < players.size(); ++i) {
        const GlobalPlayerObject& p = players[i];
        // The index alone gives the expected player: entry 11 is right number 1, since 11 % 11 + 1
        // = 1, and entry 14 is right number 4.
        EXPECT_EQ(i < 11 ? LEFT : RIGHT, p.side()) << line;
        EXPECT_EQ(static_cast<int>(i % 11) + 1, p.unum()) << line;
        EXPECT_EQ(p.unum() == 1, p.goalie()) << line;
        // After a parse a goalie has type 0 and everyone else -1, because the message itself names
        // no types.
        EXPECT_EQ(p.unum() == 1 ? 0 : -1, p.typeId()) << line;
        EXPECT_EQ(GlobalPlayerObject::NO_CARD, p.card()) << line;
        kicked += p.kicked() ? 1 : 0;
        tackling += p.tackleCount();
        pointing += p.pointtoCount();
      }
      // The closing parenthesis in the pattern keeps letters inside team names from being counted.
      // It also means that a flag is found in the text only where it ends its entry.
      EXPECT_EQ(countOf(line, " k)"), static_cast<size_t>(kicked)) << line;
      EXPECT_EQ(countOf(line, " t)"), static_cast<size_t>(tackling)) << line;
    }
    if (game.views != 0) {
      EXPECT_EQ(game.views, views) << game.file;
    }
    EXPECT_GT(views, 0u) << game.file;
    EXPECT_EQ("DRAVIN_base", M_sensor.teamNameLeft()) << game.file;
    EXPECT_EQ("RIVAL", M_sensor.teamNameRight()) << game.file;
    if (game.version >= 14.0) {
      EXPECT_GT(pointing, 0u) << "the protocol 14 game has pointing arms";
    }
  }
}

TEST_F(GlobalVisualSensorTest, ReadsBallPlayerNumbersAndTokensOfARealEntry) {
  // After the name come position, velocity, body and neck, and then optional tokens. In "79 0 8"
  // the body is 79, the neck 0 and the arm points to 8, while an entry that ends after the neck
  // has no arm.
  const std::string msg =
      "(see_global 77 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 9.31896 -0.514942 1.71617 0.11612) "
      "((p \"DRAVIN_base\" 1 goalie) -49.6 0.5 0 0 88 0) "
      "((p \"DRAVIN_base\" 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0 8) "
      "((p \"RIVAL\" 4) 11.7848 -0.600526 0.0119769 -0.00023137 -177 21 t) "
      "((p \"RIVAL\" 11) -0.480352 -0.342742 9.96747e-05 -0 36 0 k))";
  ASSERT_EQ("", parse(msg, 14.0, 77));
  EXPECT_EQ(GameTime(77, 0), M_sensor.time());
  EXPECT_DOUBLE_EQ(9.31896, M_sensor.ballPos().x);
  EXPECT_DOUBLE_EQ(-0.514942, M_sensor.ballPos().y);
  EXPECT_DOUBLE_EQ(1.71617, M_sensor.ballVel().x);
  EXPECT_DOUBLE_EQ(0.11612, M_sensor.ballVel().y);
  const std::vector<GlobalPlayerObject>& p = M_sensor.players();
  ASSERT_EQ(4u, p.size());

  EXPECT_EQ(9, p[1].unum());
  EXPECT_EQ(LEFT, p[1].side());
  EXPECT_DOUBLE_EQ(-9.27118, p[1].pos().x);
  EXPECT_DOUBLE_EQ(0.0737427, p[1].vel().y);
  EXPECT_DOUBLE_EQ(79.0, p[1].body().degrees());
  EXPECT_EQ(1, p[1].pointtoCount());
  EXPECT_DOUBLE_EQ(8.0, p[1].pointtoDir().degrees());
  EXPECT_FALSE(p[1].kicked());

  EXPECT_EQ(RIGHT, p[2].side());
  EXPECT_EQ(1, p[2].tackleCount());
  // The face is the body angle plus the neck angle: -177 + 21 = -156.
  EXPECT_DOUBLE_EQ(-156.0, p[2].face().degrees());
  EXPECT_EQ(0, p[2].pointtoCount());

  EXPECT_TRUE(p[3].kicked());
  EXPECT_DOUBLE_EQ(9.96747e-05, p[3].vel().x);
  // Each entry must start with clear flags, or the tackle of the player before would show up here.
  EXPECT_EQ(0, p[3].tackleCount());
}

TEST_F(GlobalVisualSensorTest, ReadsFlagsCardsAndPointingDirectionNormalised) {
  // Holds the text after the neck angle and the state it must give. An expected direction of 0
  // goes with a pointing count of 0, where no arm was read.
  struct Case {
    const char* tokens;
    bool kicked;
    int tackle;
    int foul;
    GlobalPlayerObject::Card card;
    int pointto;
    double dir;
  };
  // Directions are brought into the half circle on either side of 0: 190 - 360 = -170 and 540 -
  // 360 = 180. A token that is neither a finite number nor a known letter ends the reading without
  // an error, so the k behind "inf" is never seen.
  const Case cases[] = {
      {"190 k t y", true, 1, 0, GlobalPlayerObject::YELLOW, 1, -170.0},
      {"-45 f r", false, 0, 1, GlobalPlayerObject::RED, 1, -45.0},
      {"k", true, 0, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},
      {"t", false, 1, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},
      {"kick", true, 0, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},    // the first letter decides
      {"inf k", false, 0, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},  // not finite: tokens end
      {"nan k", false, 0, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},
      {"? k", false, 0, 0, GlobalPlayerObject::NO_CARD, 0, 0.0},  // no number: tokens end
      {"540", false, 0, 0, GlobalPlayerObject::NO_CARD, 1, 180.0},
  };
  for (const Case& c : cases) {
    // The arguments are the cycle, the ball's position and velocity, and then for each player
    // side, number, position, velocity, body, neck and tokens.
    const std::string msg =
        lumo_test::makeView(3, 0, 0, 0, 0, {{'l', 5, 1.0, 2.0, 0.1, 0.2, 10.0, 20.0, c.tokens}});
    ASSERT_EQ("", parse(msg)) << c.tokens;
    ASSERT_EQ(1u, M_sensor.players().size()) << c.tokens;
    const GlobalPlayerObject& p = M_sensor.players()[0];
    EXPECT_EQ(c.kicked, p.kicked()) << c.tokens;
    EXPECT_EQ(c.tackle, p.tackleCount()) << c.tokens;
    EXPECT_EQ(c.foul, p.foulCount()) << c.tokens;
    EXPECT_EQ(c.card, p.card()) << c.tokens;
    EXPECT_EQ(c.pointto, p.pointtoCount()) << c.tokens;
    EXPECT_DOUBLE_EQ(c.dir, p.pointtoDir().degrees()) << c.tokens;
    // Body 10 plus neck 20 must give 30 in every case, which shows that the tokens do not disturb
    // the numbers in front of them.
    EXPECT_DOUBLE_EQ(30.0, p.face().degrees()) << c.tokens;
  }
}

TEST_F(GlobalVisualSensorTest, FaceIsBodyPlusNeckNormalised) {
  ASSERT_EQ("", parse(lumo_test::makeView(
                    1, 0, 0, 0, 0,
                    {{'l', 2, 0, 0, 0, 0, 170, 30, ""}, {'l', 3, 0, 0, 0, 0, 190, -10, ""}})));
  ASSERT_EQ(2u, M_sensor.players().size());
  EXPECT_DOUBLE_EQ(170.0, M_sensor.players()[0].body().degrees());
  // 170 + 30 = 200 runs past the half circle and becomes -160.
  EXPECT_DOUBLE_EQ(-160.0, M_sensor.players()[0].face().degrees());
  EXPECT_DOUBLE_EQ(-170.0, M_sensor.players()[1].body().degrees());
  // The body of 190 is held as -170, and with the neck of -10 it reaches the seam, where 180 is
  // expected and not -180.
  EXPECT_DOUBLE_EQ(180.0, M_sensor.players()[1].face().degrees());
}

// Within one message the first team listed is left, whichever side it plays on.
TEST_F(GlobalVisualSensorTest, OneTeamOnlyIsTakenAsLeftAndNamesTheLeftTeam) {
  const std::string msg =
      "(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
      "((p \"RIVAL\" 2) 1 1 0 0 0 0) ((p \"RIVAL\" 3) 2 2 0 0 0 0))";
  ASSERT_EQ("", parse(msg));
  ASSERT_EQ(2u, M_sensor.players().size());
  EXPECT_EQ(LEFT, M_sensor.players()[0].side());
  EXPECT_EQ(LEFT, M_sensor.players()[1].side());
  EXPECT_EQ("RIVAL", M_sensor.teamNameLeft());
  // The right name is filled by the second team found in a message, and here there is none.
  EXPECT_EQ("", M_sensor.teamNameRight());
}

TEST_F(GlobalVisualSensorTest, ThirdTeamReportsErrorFourAndDropsTheView) {
  const std::string msg =
      "(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
      "((p \"A\" 2) 1 1 0 0 0 0) ((p \"BB\" 3) 2 2 0 0 0 0) ((p \"CCC\" 4) 3 3 0 0 0 0) "
      "((p \"A\" 5) 4 4 0 0 0 0))";
  const std::string errors = parse(msg);
  // The report quotes the message from the entry at fault to the end, so the two good entries
  // before "CCC" are missing from it and the one after it is there.
  EXPECT_THAT(errors, MatchesRegex("global_visual_sensor [0-9]+\\*\\*\\*ERROR\\*\\*\\* "
                                   "invalide message\\(4\\) \\[\\(\\(p \"CCC\" 4\\) 3 3 0 0 0 0\\) "
                                   "\\(\\(p \"A\" 5\\) 4 4 0 0 0 0\\)\\)\\]\n"));
  EXPECT_TRUE(M_sensor.players().empty());
  EXPECT_EQ(GameTime(-1, 0), M_sensor.time()) << "no view was taken";
  // "A" and "BB" were read before the fault, yet neither is kept: names are taken over only once
  // the whole view has proved good.
  EXPECT_EQ("", M_sensor.teamNameLeft());
  EXPECT_EQ("", M_sensor.teamNameRight());
}

TEST_F(GlobalVisualSensorTest, BallWithThreeNumbersReportsErrorTwoAndKeepsTheLastView) {
  ASSERT_EQ("", parse(lumo_test::makeView(1, 5, 6, 0.5, 0.25, {{'l', 2, 0, 0, 0, 0, 0, 0, ""}})));
  const std::string msg =
      "(see_global 2 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 3) ((p \"NEW\" 2) 1 1 0 0 0 0))";
  // The same message goes to an empty sensor and to one that holds a view. The first shows that
  // nothing is taken in, the second that nothing is lost. Both parses share one capture, so the
  // text holds two reports.
  GlobalVisualSensor fresh;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fresh.parse(msg.c_str(), 14.0, GameTime(2, 0)));
  EXPECT_FALSE(M_sensor.parse(msg.c_str(), 14.0, GameTime(2, 0)));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, ContainsRegex("^global_visual_sensor [0-9]+\\*\\*\\*ERROR\\*\\*\\* invalide "
                                    "message\\(2\\)  \\(\\(b\\) 1 2 3\\) \\(\\(p \"NEW\" 2\\) 1 1 "
                                    "0 0 0 0\\)\\)\\]\n"));
  ASSERT_EQ(1u, M_sensor.players().size()) << "the last good view stays whole";
  EXPECT_EQ(2, M_sensor.players()[0].unum());
  EXPECT_EQ(GameTime(1, 0), M_sensor.time());
  EXPECT_DOUBLE_EQ(5.0, M_sensor.ballPos().x);
  EXPECT_DOUBLE_EQ(0.25, M_sensor.ballVel().y);
  EXPECT_EQ("", fresh.teamNameLeft()) << "no names are learnt from a faulty view";
  EXPECT_TRUE(fresh.players().empty());
}

// A fault in the head of an entry gives code 3 and a report that starts at the entry. A fault in
// its numbers gives code 5 and a report that starts after the head, hence the leading space. The
// last case has five numbers where six are needed.
TEST_F(GlobalVisualSensorTest, HeadAndNumberErrorsDropTheWholeView) {
  struct Case {
    const char* bad_entry;
    const char* error;
    const char* reported;
  };
  const Case cases[] = {
      // A name token of 32 characters leaves no room for the uniform number.
      {"((p \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\" 7) 1 1 0 0 0 0)", "3",
       "((p \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\" 7) 1 1 0 0 0 0))"},
      {"((p \"LEFT_T\" x) 1 1 0 0 0 0)", "3", "((p \"LEFT_T\" x) 1 1 0 0 0 0))"},
      {"((q \"LEFT_T\" 4) 1 1 0 0 0 0)", "3", "((q \"LEFT_T\" 4) 1 1 0 0 0 0))"},
      {"((p \"LEFT_T\" 4) 1 1 0 0 zz 0)", "5", " 1 1 0 0 zz 0))"},
      {"((p \"LEFT_T\" 4) 1 1 0 0 5)", "5", " 1 1 0 0 5))"},
  };
  // The last good view: player 9 of the left team, the ball at (7, 0).
  ASSERT_EQ("", parse(lumo_test::makeView(1, 7, 0, 0, 0, {{'l', 9, 0, 0, 0, 0, 0, 0, ""}})));
  for (const Case& c : cases) {
    // The last parenthesis is cut off, the bad entry added and the message closed again, so a good
    // ball and a good player 2 come before the fault. Had the parser stored as it read, the checks
    // below would find player 2, ball x 1 and cycle 2 instead of 9, 7 and 1.
    const std::string good = lumo_test::makeView(2, 1, 0, 0, 0, {{'l', 2, 0, 0, 0, 0, 0, 0, ""}});
    const std::string msg = good.substr(0, good.size() - 1) + " " + c.bad_entry + ")";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(M_sensor.parse(msg.c_str(), 14.0, GameTime(2, 0))) << c.bad_entry;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr(std::string("***ERROR*** invalide message(") + c.error + ") [" +
                                  c.reported + "]\n"))
        << c.bad_entry;
    // The parser must stop at the first fault, not go on and report follow-up errors.
    EXPECT_EQ(1u, countOf(errors, "\n")) << c.bad_entry;
    ASSERT_EQ(1u, M_sensor.players().size()) << c.bad_entry;
    EXPECT_EQ(9, M_sensor.players()[0].unum()) << c.bad_entry;
    EXPECT_DOUBLE_EQ(7.0, M_sensor.ballPos().x) << c.bad_entry;
    EXPECT_EQ(GameTime(1, 0), M_sensor.time()) << c.bad_entry;
  }
}

TEST_F(GlobalVisualSensorTest, TeamNamesStayInVersion7AndFollowEveryMessageInVersion6) {
  const std::string v7_first =
      "(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"AA\" 1 goalie) 0 0 0 0 0 0)"
      " ((p \"BB\" 1 goalie) 0 0 0 0 0 0))";
  const std::string v7_second =
      "(see_global 2 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"CC\" 1 goalie) 0 0 0 0 0 0)"
      " ((p \"DD\" 1 goalie) 0 0 0 0 0 0))";
  ASSERT_EQ("", parse(v7_first, 7.0));
  ASSERT_EQ("", parse(v7_second, 7.0));
  // In version 7 the names of the first good view are final, so "CC" and "DD" are read without an
  // error but not stored.
  EXPECT_EQ("AA", M_sensor.teamNameLeft());
  EXPECT_EQ("BB", M_sensor.teamNameRight());

  // Protocol 6: "(ball)", "(player" and bare names, stored as they are.
  GlobalVisualSensor v6;
  const std::string v6_first =
      "(see_global 1 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 1.5 -2 0.25 0) "
      "((player AA 1 goalie) -50 0 0 0 10 5) ((player AA 2) -10 3 0.5 0 -20 0) "
      "((player BB 1 goalie) 50 0 0 0 170 30))";
  const std::string v6_second =
      "(see_global 2 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 0 0 0 0) "
      "((player CC 1 goalie) -50 0 0 0 0 0))";
  testing::internal::CaptureStderr();
  v6.parse(v6_first.c_str(), 6.0, GameTime(1, 0));
  ASSERT_EQ("", testing::internal::GetCapturedStderr());
  ASSERT_EQ(3u, v6.players().size());
  EXPECT_DOUBLE_EQ(1.5, v6.ballPos().x);
  EXPECT_DOUBLE_EQ(0.25, v6.ballVel().x);
  EXPECT_TRUE(v6.players()[0].goalie());
  EXPECT_EQ(0, v6.players()[0].typeId());
  EXPECT_EQ(2, v6.players()[1].unum());
  EXPECT_FALSE(v6.players()[1].goalie());
  EXPECT_DOUBLE_EQ(-20.0, v6.players()[1].body().degrees());
  EXPECT_EQ(RIGHT, v6.players()[2].side());
  // 170 + 30 = 200, which is -160 once normalised, just as in the newer protocol.
  EXPECT_DOUBLE_EQ(-160.0, v6.players()[2].face().degrees());
  EXPECT_EQ("AA", v6.teamNameLeft());
  EXPECT_EQ("BB", v6.teamNameRight());

  testing::internal::CaptureStderr();
  v6.parse(v6_second.c_str(), 6.0, GameTime(2, 0));
  ASSERT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ("CC", v6.teamNameLeft());
  EXPECT_EQ("BB", v6.teamNameRight()) << "only names present in a message replace the old ones";

  // The version-7 grammar does not read a version-6 message, and the reverse.
  EXPECT_THAT(parse(v6_first, 14.0), HasSubstr("invalide message(2)"));
  EXPECT_THAT(parse(v7_first, 6.0), HasSubstr("invalide message(2)"));
}

// A message cut at any character, down to a bare "(", is read only up to its end: the
// buffer handed to the parser is exactly as long as the cut text, so a read beyond it is a
// fault the address sanitizer reports.
TEST_F(GlobalVisualSensorTest, MessageCutAnywhereIsReadOnlyUpToItsEnd) {
  // The first view with both a kick and a tackle is chosen, so that the cuts also fall in and
  // around the flag tokens.
  std::string full;
  for (const std::string& line : lumo_test::readDataLines("game14_left_v14.ocl")) {
    if (line.rfind("(see_global ", 0) == 0 && line.find(" k)") != std::string::npos &&
        line.find(" t)") != std::string::npos) {
      full = line;
      break;
    }
  }
  ASSERT_FALSE(full.empty());
  // The upper bound is included, so the last round parses the uncut message. The check for 22
  // players after the loop depends on that.
  for (size_t k = 0; k <= full.size(); ++k) {
    // A std::string may own spare bytes behind its text, which would hide a read past the end.
    // This block has room for k characters and the terminator and nothing more.
    std::unique_ptr<char[]> cut(new char[k + 1]);
    std::memcpy(cut.get(), full.data(), k);
    cut[k] = '\0';
    testing::internal::CaptureStderr();
    M_sensor.parse(cut.get(), 14.0, GameTime(1, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    // A cut may be reported or not, but never with more than one line.
    EXPECT_LE(countOf(errors, "\n"), 1u) << "cut at " << k;
    EXPECT_LE(M_sensor.players().size(), 22u) << "cut at " << k;
  }
  EXPECT_EQ(22u, M_sensor.players().size());

  // All of these end before the ball entry, so they give the same code 2 as a faulty ball.
  const std::string bare[] = {"(", "", "(see_global", "(see_global 1 ((g r) 52.5 0) ((g l) -5"};
  for (const std::string& text : bare) {
    // The fixture's sensor holds 22 players by now, so only a new one can show that nothing was
    // stored.
    GlobalVisualSensor fresh;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fresh.parse(text.c_str(), 14.0, GameTime(1, 0))) << text;
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("invalide message(2) ")) << text;
    EXPECT_TRUE(fresh.players().empty()) << text;
  }
}

TEST_F(GlobalVisualSensorTest, PrintsTimeBallAndPlayers) {
  ASSERT_EQ("", parse(lumo_test::makeView(9, 1.5, -2, 0.5, 0,
                                          {{'l', 1, -50, 0.5, 0, 0, 10, 5, "", true},
                                           {'r', 7, 3, 4, 0.25, -0.5, 90, 0, "45 k t"}}),
                      14.0, 9));
  std::ostringstream os;
  M_sensor.print(os);
  // The two angles at the end are body and face, not body and neck: 10 and 10 + 5 = 15 for the
  // goalie. Arm, kick and tackle are printed only for the player that has them.
  EXPECT_EQ(
      "Coach Visual [9, 0] ball: (1.5, -2)(0.5, 0)\n"
      "Player (l 1 g) (-50, 0.5) (0, 0) 10 15\n"
      "Player (r 7) (3, 4) (0.25, -0.5) 90 90 arm:cycle=1dir=45 kicked tackle=1\n",
      os.str());
}

TEST(GlobalPlayerObjectTest, UpdateCopiesTheViewKeepsTypeRecoveryCardAndCountsFlags) {
  lumo_test::loadGame14Params();
  GlobalVisualSensor sensor;
  sensor.parse(
      lumo_test::makeView(1, 0, 0, 0, 0, {{'l', 4, 1, 2, 0.1, 0, 30, 0, "20 t f k"}}).c_str(), 14.0,
      GameTime(1, 0));
  // This has to be a copy, since the following parses replace the sensor's players while the
  // counts must live on in this object.
  GlobalPlayerObject kept = sensor.players()[0];
  kept.setPlayerType(5);
  ASSERT_NE(nullptr, kept.playerType());
  EXPECT_EQ(5, kept.playerType()->id());

  struct Step {
    const char* tokens;
    int pointto;
    int tackle;
    int foul;
    bool kicked;
  };
  // Every count starts at 1 from the first view. The arm goes 1, 2, 3, 0, 0 and so does the
  // tackle, while the foul goes 1, 2, 0, 0, 1: a flag present adds one and a flag missing sets its
  // count back to 0. The kick is no count and just follows the latest view.
  const Step steps[] = {
      {"20 t f k", 2, 2, 2, true},
      {"-30 t", 3, 3, 0, false},
      {"", 0, 0, 0, false},
      {"f", 0, 0, 1, false},
  };
  for (const Step& s : steps) {
    sensor.parse(
        lumo_test::makeView(2, 0, 0, 0, 0, {{'l', 4, 7, 8, 0.5, 0.5, -40, 10, s.tokens}}).c_str(),
        14.0, GameTime(2, 0));
    kept.update(sensor.players()[0]);
    EXPECT_EQ(s.pointto, kept.pointtoCount()) << s.tokens;
    EXPECT_EQ(s.tackle, kept.tackleCount()) << s.tokens;
    EXPECT_EQ(s.foul, kept.foulCount()) << s.tokens;
    EXPECT_EQ(s.kicked, kept.kicked()) << s.tokens;
  }
  EXPECT_DOUBLE_EQ(-30.0, kept.pointtoDir().degrees()) << "the last direction seen stays";
  EXPECT_DOUBLE_EQ(7.0, kept.pos().x);
  // The -30 here is body -40 plus neck 10. It equals the arm direction checked above only by
  // chance.
  EXPECT_DOUBLE_EQ(-30.0, kept.face().degrees());
  // The views carry -1 as the type of this field player, so an update that copied it would wipe
  // out the 5 set before.
  EXPECT_EQ(5, kept.typeId());
  EXPECT_EQ(5, kept.playerType()->id());

  kept.setPlayerType(-1);
  EXPECT_EQ(-1, kept.typeId());
  EXPECT_EQ(nullptr, kept.playerType());
  // An id for which no type is found leaves a null pointer just as -1 does, so callers have to
  // test the pointer before using it.
  kept.setPlayerType(40);
  EXPECT_EQ(nullptr, kept.playerType());
}

}  // namespace
