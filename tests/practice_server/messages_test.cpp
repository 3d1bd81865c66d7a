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
      p.pos = Vec(p.side == LEFT ? -p.unum : p.unum, 0.5);
      p.body = 0.0;
    }
    world.placeBall(Vec(1.5, -0.25));
  }

  ParamTable params;
  World world;
  TeamNames names;
};

TEST_F(MessagesTest, GlobalViewCarriesTheFlagsOfEachVersion) {
  Player& p = world.player(LEFT, 9);
  p.pos = Vec(-9.27118, -17.9529);
  p.vel = Vec(-0.0234806, 0.0737427);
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
  EXPECT_EQ(look.find(" k"), std::string::npos);
  EXPECT_EQ(look.find(" t)"), std::string::npos);
}

TEST_F(MessagesTest, HearAndBallPlaceTexts) {
  EXPECT_EQ(hearReferee(379, "goal_r_1"), "(hear 379 referee goal_r_1)");
  EXPECT_EQ(hearPlayer(23, "DRAVIN_base", 2, "w"), "(hear 23 (p \"DRAVIN_base\" 2) \"w\")");
  EXPECT_EQ(ballPlace(world, 14.02), "in_field");
  world.placeBall(Vec(-53.0, 2.0));
  EXPECT_EQ(ballPlace(world, 14.02), "goal_l");
  world.placeBall(Vec(53.0, 20.0));
  EXPECT_EQ(ballPlace(world, 14.02), "out_of_field");
}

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
