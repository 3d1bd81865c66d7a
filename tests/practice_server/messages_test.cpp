/*
 * Compares the texts sent to coaches and players with literal strings, since clients parse them by
 * their exact form. The fixture builds a world with players at places derived from side and
 * number; the tests then set fields directly and format the world, with no simulation step in
 * between. Each test gets a fresh fixture, but within a test the changes add up, and later
 * expectations rely on earlier ones. The say alphabet is tested without a world.
 */
#include "tools/practice_server/messages.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  MessagesTest() : world(params, defaultTypes(18), 5) {
    names.left = "DRAVIN_base";
    names.right = "RIVAL";
    for (Player& p : world.players()) {
      // Left players stand at minus their number and right players at plus it, so the right team's
      // number 4 is expected at "4 0.5".
      p.pos = Vec2(p.side == LEFT ? -p.unum : p.unum, 0.5);
      p.body = 0.0;
    }
    world.placeBall(Vec2(1.5, -0.25));
  }

  // Must stay declared before world: members are initialised in declaration order, and world is
  // constructed from params.
  ParamTable params;
  World world;
  TeamNames names;
};

// Going down the versions, 13 loses the card, 8 the kick flag, 7 the pointing direction and the
// tackle flag, and 6 the quotes and the short object names. The body angle 79.4 is printed as 79.
TEST_F(MessagesTest, GlobalViewCarriesTheFlagsOfEachVersion) {
  Player& p = world.player(LEFT, 9);
  p.pos = Vec2(-9.27118, -17.9529);
  p.vel = Vec2(-0.0234806, 0.0737427);
  p.body = 79.4;
  p.point_cycles = 3;
  p.point_dir = 8.0;
  p.kick_cycles = 0;  // kicked in the last step
  p.card = Card::YELLOW;
  world.player(RIGHT, 4).tackle_cycles = 2;
  struct Case {
    double version;
    const char* nine;
    const char* four;
  };
  const Case cases[] = {
      {14.0, "((p \"DRAVIN_base\" 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0 8 k y)",
       "((p \"RIVAL\" 4) 4 0.5 0 0 0 0 t)"},
      {13.0, "((p \"DRAVIN_base\" 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0 8 k)",
       "((p \"RIVAL\" 4) 4 0.5 0 0 0 0 t)"},
      {8.0, "((p \"DRAVIN_base\" 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0 8)",
       "((p \"RIVAL\" 4) 4 0.5 0 0 0 0 t)"},
      {7.0, "((p \"DRAVIN_base\" 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0)",
       "((p \"RIVAL\" 4) 4 0.5 0 0 0 0)"},
      {6.0, "((player DRAVIN_base 9) -9.27118 -17.9529 -0.0234806 0.0737427 79 0)",
       "((player RIVAL 4) 4 0.5 0 0 0 0)"},
  };
  for (const Case& c : cases) {
    const std::string view = seeGlobal(world, names, 37, c.version);
    EXPECT_NE(view.find(c.nine), std::string::npos) << c.version << ": " << view;
    EXPECT_NE(view.find(c.four), std::string::npos) << c.version << ": " << view;
  }
  const std::string v14 = seeGlobal(world, names, 37, 14.0);
  // Searching backwards from position 0 can match at position 0 alone, so this tests the beginning
  // of the text without scanning the rest.
  EXPECT_EQ(v14.rfind("(see_global 37 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1.5 -0.25 0 0) "
                      "((p \"DRAVIN_base\" 1 goalie) -1 0.5 0 0 0 0)",
                      0),
            0u)
      << v14;
  EXPECT_EQ(v14.back(), ')');
  EXPECT_EQ(seeGlobal(world, names, 0, 6.0)
                .rfind("(see_global 0 ((goal r) 52.5 0) ((goal l) "
                       "-52.5 0) ((ball) 1.5 -0.25 0 0)",
                       0),
            0u);
  // The look reply has the same objects without the flags.
  const std::string look = okLook(world, names, 37);
  EXPECT_EQ(look.rfind("(ok look 37 ((g r) 52.5 0)", 0), 0u);
  // Player 9 still has kick_cycles 0 and the right team's number 4 is still tackling, so the
  // missing letters show that the look reply drops the flags. Resetting either player before this
  // point would empty the check.
  EXPECT_EQ(look.find(" k"), std::string::npos);
  EXPECT_EQ(look.find(" t)"), std::string::npos);
}

TEST_F(MessagesTest, HearAndBallPlaceTexts) {
  EXPECT_EQ(hearReferee(379, "goal_r_1"), "(hear 379 referee goal_r_1)");
  EXPECT_EQ(hearPlayer(23, "DRAVIN_base", 2, "w"), "(hear 23 (p \"DRAVIN_base\" 2) \"w\")");
  EXPECT_EQ(ballPlace(world, 14.02), "in_field");
  // The ball is past the goal line at 52.5, and 2.0 is within half the goal width, 14.02 / 2 =
  // 7.01. The later y of 20 is outside it, hence out_of_field.
  world.placeBall(Vec2(-53.0, 2.0));
  EXPECT_EQ(ballPlace(world, 14.02), "goal_l");
  world.placeBall(Vec2(53.0, 20.0));
  EXPECT_EQ(ballPlace(world, 14.02), "out_of_field");
}

// A player's senses in the simulator's protocol-14 form: the lines below are what a real
// server sent to the right team's player 1 (three players connected, before kick-off).
TEST_F(MessagesTest, PlayerSensesAreThoseOfTheRealServer) {
  // Disabled players are left out of the full state, which must list just the three enabled below.
  for (Player& p : world.players()) {
    p.enabled = false;
  }
  world.placeBall(Vec2(0.0, 0.0));
  Player& goalie = world.player(LEFT, 1);
  goalie.enabled = true;
  goalie.pos = Vec2(-50.0, 0.0);
  Player& left2 = world.player(LEFT, 2);
  left2.enabled = true;
  left2.goalie = false;
  left2.pos = Vec2(-10.0, 5.0);
  left2.stamina = 7965.0;
  left2.capacity = 130555.0;
  Player& me = world.player(RIGHT, 1);
  me.enabled = true;
  // Without this flag the entry reads "(p r 1 0)", with no g as in the left goalie's.
  me.goalie = false;
  me.pos = Vec2(9.45001, 0.0);
  // At rest the speed direction is 0 - 29.573, cut to -29 in sense_body, while fullstate prints
  // the body angle with its decimals.
  me.body = 29.573;
  me.counts.turn = 1;
  me.counts.move = 1;
  EXPECT_EQ(senseBody(me, 0, "normal"),
            "(sense_body 0 (view_mode high normal) (stamina 8000 1 130600) (speed 0 -29) "
            "(head_angle 0) (kick 0) (dash 0) (turn 1) (say 0) (turn_neck 0) (catch 0) (move 1) "
            "(change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus "
            "(target none) (count 0)) (tackle (expires 0) (count 0)) (collision none) (foul "
            "(charged 0) (card none)))");
  EXPECT_EQ(fullState(world, me, 0, "before_kick_off", 0, 0, "normal"),
            "(fullstate 0 (pmode before_kick_off) (vmode high normal) (count 0 0 1 0 1 0 0 0) "
            "(arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) ((b) 0 0 0 0) "
            "((p l 1 g 0) -50 0 0 0 0 0 (stamina 8000 1 1 130600)) ((p l 2 0) -10 5 0 0 0 0 "
            "(stamina 7965 1 1 130555)) ((p r 1 0) 9.45001 0 0 0 29.573 0 (stamina 8000 1 1 "
            "130600)))");
  // Flags, collisions, the score seen from the right side, a narrow view.
  left2.tackle_cycles = 3;
  left2.card = Card::YELLOW;
  me.kick_cycles = 0;
  me.ball_collide = true;
  me.player_collide = true;
  me.foul_cycles = 2;
  // The speed is sqrt(0.09 + 0.16) = 0.5.
  me.vel = Vec2(0.3, 0.4);
  const std::string body = senseBody(me, 12, "narrow");
  EXPECT_NE(body.find("(view_mode high narrow)"), std::string::npos) << body;
  EXPECT_NE(body.find("(speed 0.5 23)"), std::string::npos) << body;  // 53.13 - 29.573, cut
  EXPECT_NE(body.find("(collision (ball) (player)) (foul (charged 2) (card none)))"),
            std::string::npos)
      << body;
  // The left score is passed first, but a right player reads his own first: 2, 1 becomes "(score 1
  // 2)".
  const std::string full = fullState(world, me, 12, "play_on", 2, 1, "narrow");
  EXPECT_NE(full.find("(score 1 2)"), std::string::npos) << full;
  EXPECT_NE(full.find("(stamina 7965 1 1 130555) t y)"), std::string::npos) << full;
  // The parenthesis right after k shows that the collisions and the foul cycles add nothing to
  // this entry.
  EXPECT_NE(full.find("(stamina 8000 1 1 130600) k)"), std::string::npos) << full;
  EXPECT_EQ(hearPlayer(3, "TEAMA", 1, "hello", true), "(hear 3 (p \"TEAMA\" 1 goalie) \"hello\")");
}

// The index is the rate times 73, rounded, and rates outside 0 to 1 are clamped: -0.5 gives the
// first character and 1.5 the last. The rate 10/73 gives index 10, the letter after the ten
// digits.
TEST(SayAlphabetTest, PercentagesMapOntoTheSeventyFourCharacters) {
  EXPECT_EQ(std::string(SAY_ALPHABET).size(), 74u);
  struct Case {
    double rate;
    char c;
  };
  // 0.5 x 73 = 36.5 rounds away from zero to index 37.
  const Case cases[] = {{0.0, '0'},  {1.0, '_'}, {10.0 / 73.0, 'a'},
                        {-0.5, '0'}, {1.5, '_'}, {0.5, 'B'}};
  for (const Case& c : cases) {
    EXPECT_EQ(percentageChar(c.rate), c.c) << c.rate;
  }
}

}  // namespace
}  // namespace practice
