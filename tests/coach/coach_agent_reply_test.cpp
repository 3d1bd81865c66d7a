// The coach agent's analysis of server replies, notices and referee messages, and its command
// operations, against a fake server on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/coach/coach_agent.h"
#include "lumo/graphic/team_graphic.h"
#include "lumo/params/player_param.h"
#include "lumo/params/server_param.h"
#include "tests/support/coach_fixtures.h"
#include "tests/support/coach_session.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::LEFT;
using lumo::RIGHT;

// Makes the inherited handlers public so that code outside the class can drive them, and counts
// the calls of the three parameter hooks. actionImpl() is empty on purpose: a decision adds no
// commands of its own to those a test reads back from the session.
class CountingAgent : public lumo::CoachAgent {
 public:
  using CoachAgent::handleExit;
  using CoachAgent::handleMessage;
  using CoachAgent::handleStart;
  using CoachAgent::handleTimeout;

  int server_params = 0;
  int player_params = 0;
  int player_types = 0;

 protected:
  void actionImpl() override {}
  void handleServerParam() override { ++server_params; }
  void handlePlayerParam() override { ++player_params; }
  void handlePlayerType() override { ++player_types; }
};

using Session = lumo_test::CoachSession<CountingAgent>;
using Messages = std::vector<std::string>;
using lumo_test::goaliesView;

// One 8 x 8 tile of one colour.
const char* const ONE_TILE[] = {"8 8 1 1",  "a c #FF0000", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa",
                                "aaaaaaaa", "aaaaaaaa",    "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"};

// The parameter objects are shared by the whole process, so they are reset before and after each
// test; otherwise limits set here would leak into other tests.
class CoachAgentReplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumo_test::resetParameters();
    // The tests below lean on these limits: 20 is the longest freeform message, and a wait period
    // of 600 keeps the freeform window closed at cycle 2. The player_types value further down
    // makes 18 types, so ids 0 to 17 are legal.
    lumo::ServerParam::instance().parse(
        "(server_param (synch_mode 1)(slow_down_factor 1)(say_coach_msg_size 20)"
        "(say_coach_cnt_max 128)(freeform_wait_period 600)(freeform_send_period 20))",
        14.0);
    lumo::PlayerParam::instance().parse("(player_param (player_types 18))", 14.0);
  }
  void TearDown() override { lumo_test::resetParameters(); }

  // A session registered on the given side, replies to the registration taken away.
  static void registerAs(Session& s, const char* reply = "(init l ok)") {
    ASSERT_TRUE(s.started());
    s.deliver({reply});
    // Reading the sent commands also removes them, so a later sent() shows just what the test
    // itself caused.
    s.sent();
  }
};

TEST_F(CoachAgentReplyTest, AcknowledgementsPrintTheirLines) {
  Session s;
  registerAs(s);
  // One view on the stopped clock moves the time from [-1, 0] to [0, 1], which is the time in the
  // expected lines. Those lines are compared byte for byte, uneven spacing included.
  s.deliver({goaliesView(0)});
  const struct {
    std::string reply;
    std::string out;
  } cases[] = {
      {"(ok say)", ""},
      {"(ok look 0 ((g r) 52.5 0))", "DRAVIN_base coach: [0, 1]recv (ok look ...\n"},
      {"(ok check_ball 0 in_field)", "DRAVIN_base coach: [0, 1] recv (ok check_ball ...\n"},
      {"(ok eye on)", "DRAVIN_base coach: [0, 1] recv (ok eye on)\n"},
      {"(ok change_player_type 2 5)", ""},
      {"(ok team_graphic 3 -1)",
       "DRAVIN_base coach: [0, 1] recv illegal message. (ok team_graphic 3 -1)\n"},
      {"(ok something new)", "DRAVIN_base coach: [0, 1] recv (ok something new)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(lumo_test::stdoutOf([&] { s.deliver({c.reply}); }), c.out);
  }
  // The tile (3, -1) was reported as illegal, so it must not have been collected.
  EXPECT_TRUE(s.agent().teamGraphicOKSet().empty());
  // The reply confirms our own change as the notice does: whichever comes first books it.
  EXPECT_EQ(s.agent().world().playerTypeId(LEFT, 2), 5);
}

TEST_F(CoachAgentReplyTest, TeamNamesReplySetsTheNames) {
  Session s;
  registerAs(s);
  // No view has arrived yet, hence the time [-1, 0]. The reply ends with a line end of its own and
  // is echoed whole, so the output ends with two.
  EXPECT_EQ(lumo_test::stdoutOf(
                [&] { s.deliver({"(ok team_names (team l DRAVIN_base) (team r RIVAL))\n"}); }),
            "DRAVIN_base coach: [-1, 0] recv (ok team_names (team l DRAVIN_base) (team r "
            "RIVAL))\n\n");
  EXPECT_EQ(s.agent().world().teamNameLeft(), "DRAVIN_base");
  EXPECT_EQ(s.agent().world().teamNameRight(), "RIVAL");

  // A reply that names one team replaces that name alone; the right side keeps the name from the
  // first reply.
  lumo_test::stdoutOf([&] { s.deliver({"(ok team_names (team l OTHER))"}); });
  EXPECT_EQ(s.agent().world().teamNameLeft(), "OTHER");
  EXPECT_EQ(s.agent().world().teamNameRight(), "RIVAL");
}

TEST_F(CoachAgentReplyTest, TileAcknowledgementsAreCollected) {
  Session s;
  registerAs(s);
  // The repeated (2, 5) must collapse into one entry, so three acknowledgements leave two tiles,
  // whatever order they came in.
  s.deliver({"(ok team_graphic 2 5)", "(ok team_graphic 0 0)", "(ok team_graphic 2 5)"});
  EXPECT_EQ(s.agent().teamGraphicOKSet(),
            (lumo::CoachAgent::TileSet{std::make_pair(0, 0), std::make_pair(2, 5)}));
}

// A notice without a type is about the opponent, whose new type stays unknown (-1); one with a
// type is about our own player. Both registrations are tried because the side comes from the init
// reply, and player 4 is used for both teams so that booking a change on the wrong side shows up.
TEST_F(CoachAgentReplyTest, TypeChangeNoticesAreBookedBySide) {
  const struct {
    const char* init;
    lumo::SideID ours;
    lumo::SideID theirs;
  } sides[] = {{"(init l ok)", LEFT, RIGHT}, {"(init r ok)", RIGHT, LEFT}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.init);
    Session s;
    registerAs(s, side.init);
    s.deliver(
        {"(change_player_type 4)", "(change_player_type 4 2)", "(ok change_player_type 4 2)"});
    EXPECT_EQ(s.agent().world().playerTypeId(side.theirs, 4), -1);
    EXPECT_EQ(s.agent().world().playerTypeId(side.ours, 4), 2);

    // A player number that cannot be read is reported on the error stream, with the whole message
    // after the text.
    EXPECT_EQ(lumo_test::stderrOf([&] { s.deliver({"(change_player_type x)"}); }),
              " ***ERROR*** parse error. (change_player_type x)\n");
  }
}

// Datagrams repeated on the way: a notice is booked once, our own change however its two
// confirmations arrive, an opponent's change once per step.
TEST_F(CoachAgentReplyTest, RepeatedNoticesCountOneSubstitution) {
  Session s;
  registerAs(s);
  s.deliver({goaliesView(0), "(hear 0 referee kick_off_l)", goaliesView(1),
             "(hear 1 referee kick_in_l)"});
  ASSERT_TRUE(s.agent().doChangePlayerType(4, 2));
  s.sent();
  // Player 4's change is confirmed four times, twice by reply and twice by notice, and player 7's
  // notice comes twice, all within one step. Each side must still end with a count of 1.
  s.deliver({"(change_player_type 7)", "(ok change_player_type 4 2)", "(change_player_type 7)",
             "(change_player_type 4 2)", "(ok change_player_type 4 2)",
             "(change_player_type 4 2)"});
  EXPECT_EQ(s.agent().world().playerTypeId(LEFT, 4), 2);
  EXPECT_EQ(s.agent().world().substituteCountLeft(), 1);
  EXPECT_EQ(s.agent().world().playerTypeId(RIGHT, 7), -1);
  EXPECT_EQ(s.agent().world().substituteCountRight(), 1);

  // At the next step the same notice is a new change.
  s.deliver({goaliesView(2), "(change_player_type 7)"});
  // Player 7's type was already -1 before this notice, so the count cannot depend on the type
  // changing; the new step alone makes it a second substitution.
  EXPECT_EQ(s.agent().world().substituteCountRight(), 2);
}

// These errors come after a confirmed registration, so they are printed and the run goes on. An
// error in place of the init reply would end the run instead.
TEST_F(CoachAgentReplyTest, NoticesGoToTheErrorStream) {
  Session s;
  registerAs(s);
  for (const char* m : {"(error unknown_command)", "(warning no_subs_left)", "(score 10 1 0)",
                        "(include something)"}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(lumo_test::stderrOf([&] { s.deliver({m}); }),
              std::string("DRAVIN_base coach: [-1, 0] recv ") + m + "\n");
  }
  EXPECT_TRUE(s.client().isServerAlive());
}

TEST_F(CoachAgentReplyTest, RefereeCardsTrainingAndUnknownWords) {
  Session s;
  registerAs(s);
  // After kick-off the view of cycle 1 sets the running clock to [1, 0], the time shown in the
  // reports below.
  s.deliver({goaliesView(0), "(hear 0 referee kick_off_l)", goaliesView(1)});

  s.deliver({"(hear 1 referee yellow_card_r_7)", "(hear 1 referee red_card_l_3)"});
  EXPECT_TRUE(s.agent().world().isYellowCarded(RIGHT, 7));
  EXPECT_TRUE(s.agent().world().isRedCarded(LEFT, 3));

  const std::string err =
      lumo_test::stderrOf([&] { s.deliver({"(hear 1 referee yellow_card_q)"}); });
  // Reported once, where the word is read; the world model is not asked to refuse it again.
  EXPECT_EQ(err,
            "DRAVIN_base coach: [1, 0] could not parse the yellow card message [(hear 1 "
            "referee yellow_card_q)]\n");
  EXPECT_EQ(lumo_test::stderrOf([&] { s.deliver({"(hear 1 referee red_card_x)"}); }),
            "DRAVIN_base coach: [1, 0] could not parse the red card message [(hear 1 "
            "referee red_card_x)]\n");

  s.deliver({"(hear 1 referee training)"});
  // The training message carries no time beyond its cycle; the model stores the current game time
  // for it.
  EXPECT_EQ(s.agent().world().trainingTime(), lumo::GameTime(1, 0));

  // Two different failures: a word that is no known play mode, and no word at all between the
  // sender and the closing bracket. Each gives its own line, in the order of delivery.
  EXPECT_EQ(lumo_test::stderrOf([&] {
              s.deliver({"(hear 1 referee no_such_mode)", "(hear 1 referee )"});
            }),
            "DRAVIN_base coach: [1, 0] Unknown playmode string.no_such_mode\n"
            "DRAVIN_base coach: [1, 0] ***ERROR*** Failed to scan playmode.(hear 1 referee )\n");

  // The sender is the word after the cycle: a lone cycle has none, a longer word is not the
  // referee, and the trainer is not followed.
  const auto mode_before = s.agent().world().gameMode().type();
  EXPECT_EQ(lumo_test::stderrOf([&] {
              s.deliver({"(hear 1 ", "(hear 1 refereex drop_ball)", "(hear 1 coach drop_ball)"});
            }),
            "DRAVIN_base coach: [1, 0] Error. failed to parse audio sender. [(hear 1 \n");
  EXPECT_EQ(s.agent().world().gameMode().type(), mode_before);

  // The same word from the real referee does change the mode, which shows that the messages above
  // were ignored because of their sender and not because of the word or the cycle.
  s.deliver({"(hear 1 referee drop_ball)"});
  lumo::GameMode drop_ball;
  EXPECT_EQ(s.agent().world().gameMode().type(), drop_ball.parse("drop_ball").first);
  EXPECT_TRUE(s.client().isServerAlive());
}

TEST_F(CoachAgentReplyTest, ParameterMessagesAreStoredAndHooksCalled) {
  Session s({"--interval_msec", "50"});
  registerAs(s);
  // The interval option of 50 ms times the slow_down_factor of 2 gives the 100 ms checked below.
  // The message must also override the synchronous mode that SetUp() chose.
  s.deliver({"(server_param (synch_mode 0)(slow_down_factor 2))",
             "(player_param (player_types 18)(pt_max 1)(allow_mult_default_type 0))",
             "(player_type (id 3)(player_speed_max 1.05))"});
  EXPECT_EQ(s.agent().server_params, 1);
  EXPECT_EQ(s.agent().player_params, 1);
  EXPECT_EQ(s.agent().player_types, 1);
  EXPECT_EQ(s.client().intervalMSec(), 100);  // real-time server slowed down twice
  // A single player_type message arrived, yet 18 ids are available: the pool follows the
  // player_types count, not the number of types described so far.
  EXPECT_EQ(s.agent().world().availablePlayerTypeId().size(), 18u);
}

TEST_F(CoachAgentReplyTest, ChangePlayerTypeRefusesBadNumbers) {
  Session s;
  registerAs(s);
  s.deliver({goaliesView(0)});
  // The cases sit just outside the legal ranges, 1 to 11 for players and 0 to 17 for types. The
  // accepted calls further down use the upper ends, type 17 and player 11.
  const struct {
    int unum;
    int type;
    std::string err;
  } cases[] = {
      {12, 3, "DRAVIN_basecoach: [0, 1] (doChangePlayerType) Illegal player number = 12\n"},
      {0, 3, "DRAVIN_basecoach: [0, 1] (doChangePlayerType) Illegal player number = 0\n"},
      {2, 18, "DRAVIN_base coach: [0, 1](doChangePlayerType) Illegal player type = 18\n"},
      {2, -1, "DRAVIN_base coach: [0, 1](doChangePlayerType) Illegal player type = -1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(
        lumo_test::stderrOf([&] { EXPECT_FALSE(s.agent().doChangePlayerType(c.unum, c.type)); }),
        c.err);
  }
  // A refused change must be stopped before anything reaches the server.
  EXPECT_TRUE(s.sent().empty());

  // A list goes out as one command per pair, in list order. An empty list has nothing to send and
  // counts as a failure.
  EXPECT_TRUE(s.agent().doChangePlayerTypes({{2, 17}, {11, 3}}));
  EXPECT_EQ(s.sent(), (Messages{"(change_player_type 2 17)", "(change_player_type 11 3)"}));
  EXPECT_FALSE(s.agent().doChangePlayerTypes({}));
}

TEST_F(CoachAgentReplyTest, FreeformLengthAndQuotes) {
  Session s;
  registerAs(s);
  s.deliver({goaliesView(0)});
  const std::string longest(20, 'x');
  // With the limit of 20, a text of 20 characters passes while 21 and 0 are refused. The quoted
  // text has only 8, so its refusal is due to the quotes alone, which would end the quoted string
  // inside the say command early.
  const struct {
    std::string msg;
    bool ok;
    std::string err;
  } cases[] = {
      {longest, true, ""},
      {longest + "x", false,
       "DRAVIN_base coach: [0, 1] ***WARNING** invalid free form message length = 21\n"},
      {"", false, "DRAVIN_base coach: [0, 1] ***WARNING** invalid free form message length = 0\n"},
      {"say \"hi\"", false,
       "DRAVIN_base coach: [0, 1] ***WARNING*** free form message contains a double quote. not "
       "sent.\n"},
  };
  int sent_count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msg);
    EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_EQ(s.agent().doSayFreeform(c.msg), c.ok); }), c.err);
    if (c.ok) {
      ++sent_count;
      EXPECT_EQ(s.sent(), Messages{"(say (freeform \"" + c.msg + "\"))"});
    } else {
      EXPECT_TRUE(s.sent().empty());
    }
    // Refused messages must not use up the send count: it becomes 1 with the first case and stays
    // there.
    EXPECT_EQ(s.agent().world().freeformSendCount(), sent_count);
  }
}

TEST_F(CoachAgentReplyTest, FreeformFollowsThePlayModeRules) {
  // Version 6 sends a plain say, never during play_on; version 14 follows the send windows.
  const struct {
    const char* version;
    Messages during_play_on;
    std::string before_kick_off;
  } cases[] = {
      {"6", {}, "(say hello)"},
      {"14", {}, "(say (freeform \"hello\"))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Session s({"--version", c.version});
    registerAs(s);
    // The view has to match the client version of the session, so the maker is picked along with
    // it.
    const auto view = std::string(c.version) == "6" ? lumo_test::goaliesViewV6 : goaliesView;
    s.deliver({view(0)});
    EXPECT_TRUE(s.agent().doSayFreeform("hello"));
    EXPECT_EQ(s.sent(), Messages{c.before_kick_off});

    // This order brings the clock to [2, 0] with play_on in force. Version 6 then refuses because
    // of the mode, version 14 because its window is still closed.
    s.deliver({"(hear 0 referee kick_off_l)", view(1), "(hear 1 referee play_on)", view(2)});
    const std::string err =
        lumo_test::stderrOf([&] { EXPECT_FALSE(s.agent().doSayFreeform("hello")); });
    // The line is searched for and not compared whole, so other text on the error stream does not
    // fail the test.
    EXPECT_NE(
        err.find(std::string(c.version) == "6"
                     ? "DRAVIN_base coach: [2, 0] ***WARNING*** cannot send message while "
                       "playon. \n"
                     : "DRAVIN_base coach: [2, 0] ***WARNING*** cannot send freeform now. \n"),
        std::string::npos)
        << err;
    EXPECT_EQ(s.sent(), c.during_play_on);
    // The one message sent before kick-off is still the only one counted.
    EXPECT_EQ(s.agent().world().freeformSendCount(), 1);
  }
}

TEST_F(CoachAgentReplyTest, TeamGraphicCallsAreLimitedPerTimeAndAgent) {
  lumo::TeamGraphic graphic;
  ASSERT_TRUE(graphic.createXpmTiles(ONE_TILE));

  Session a;
  Session b;
  registerAs(a);
  registerAs(b);
  a.deliver({goaliesView(0)});
  b.deliver({goaliesView(0)});

  // All these calls happen at time [0, 1], so they share one count, and exactly 32 of them may
  // pass.
  for (int i = 0; i < 32; ++i) {
    EXPECT_TRUE(a.agent().doTeamGraphic(0, 0, graphic)) << i;
  }
  // The 33rd at this time is refused silently.
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(a.agent().doTeamGraphic(0, 0, graphic)); }), "");
  const Messages uploads = a.sent();
  ASSERT_EQ(uploads.size(), 32u);
  EXPECT_EQ(uploads.front(),
            "(team_graphic (0 0 \"8 8 1 1\" \"a c #FF0000\" \"aaaaaaaa\" \"aaaaaaaa\" "
            "\"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\"))");

  // Another agent in the same process keeps its own count.
  EXPECT_TRUE(b.agent().doTeamGraphic(0, 0, graphic));

  // A missing tile counts as a call and is reported.
  a.deliver({goaliesView(0)});
  // The second view moved the stopped clock to [0, 2], which starts a new count. The graphic is a
  // single 8 x 8 tile, so only (0, 0) exists and (1, 0) is missing.
  EXPECT_EQ(lumo_test::stderrOf([&] { EXPECT_FALSE(a.agent().doTeamGraphic(1, 0, graphic)); }),
            "DRAVIN_base coach: [0, 2] ***WARNING*** The xpm tile (1,0) does not found in the "
            "team graphic.\n");
  // Starting at 1 leaves room for the failed call: 1 + 31 = 32 uses the limit up, and the next
  // call is refused. Only the 31 found tiles were sent.
  for (int i = 1; i < 32; ++i) {
    EXPECT_TRUE(a.agent().doTeamGraphic(0, 0, graphic)) << i;
  }
  EXPECT_FALSE(a.agent().doTeamGraphic(0, 0, graphic));
  EXPECT_EQ(a.sent().size(), 31u);
}

// None of these commands needs a view first: registration is enough, and each call sends one
// message at once, in call order.
TEST_F(CoachAgentReplyTest, OtherCommandsHaveTheirTexts) {
  Session s;
  registerAs(s);
  EXPECT_TRUE(s.agent().doLook());
  EXPECT_TRUE(s.agent().doTeamNames());
  EXPECT_TRUE(s.agent().doEye(false));
  EXPECT_TRUE(s.agent().doCheckBall());
  EXPECT_EQ(s.sent(), (Messages{"(look)", "(team_names)", "(eye off)", "(check_ball)"}));
}

}  // namespace
