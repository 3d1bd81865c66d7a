// The coach agent against a fake server on loopback: handshake, clock, decisions, time-outs and
// the end of a run.
#include "lumo/coach/coach_agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"
#include "tests/support/coach_fixtures.h"
#include "tests/support/coach_session.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::GameTime;

// A coach whose decision only records the time of the view it was taken at.
class RecordingAgent : public lumo::CoachAgent {
 public:
  using CoachAgent::handleExit;
  using CoachAgent::handleMessage;
  using CoachAgent::handleStart;
  using CoachAgent::handleTimeout;

  std::vector<GameTime> decisions;

 protected:
  void actionImpl() override { decisions.push_back(visualSensor().time()); }
};

using Session = lumo_test::CoachSession<RecordingAgent>;
using Messages = std::vector<std::string>;
using lumo_test::goaliesView;

class CoachAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumo_test::resetParameters();
    lumo::ServerParam::instance().parse(
        "(server_param (synch_mode 1)(slow_down_factor 1)(say_coach_msg_size 128))", 14.0);
  }
  void TearDown() override { lumo_test::resetParameters(); }
};

// A session registered on the left side, with the replies to the registration taken away.
void registerLeft(Session& s) {
  ASSERT_TRUE(s.started());
  s.deliver({"(init l ok)"});
  s.sent();
}

TEST_F(CoachAgentTest, FirstCommandsFollowTheOptions) {
  const struct {
    Messages options;
    std::string init;
    Messages after_reply;
  } cases[] = {
      {{}, "(init DRAVIN_base (version 14))", {"(eye on)"}},
      {{"--compression", "3"}, "(init DRAVIN_base (version 14))", {"(eye on)", "(compression 3)"}},
      {{"--compression", "10", "--use_eye", "off"}, "(init DRAVIN_base (version 14))", {}},
      {{"-t", "T", "--use_coach_name", "on", "-v", "13.5"},
       "(init T Coach_base (version 13.5))",
       {"(eye on)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.init + " with " + std::to_string(c.options.size()) + " option words");
    Session s(c.options);
    EXPECT_EQ(s.initCommand(), c.init);
    EXPECT_FALSE(s.server().listener().hasPending());  // nothing else before the reply
    EXPECT_TRUE(s.sent().empty());

    s.deliver({"(init l ok)"});
    EXPECT_EQ(s.sent(), c.after_reply);
    EXPECT_EQ(s.agent().world().ourSide(), lumo::LEFT);
    EXPECT_EQ(s.client().compressionLevel(), 0);  // only the server's confirmation switches it
  }
}

TEST_F(CoachAgentTest, CompressionStartsWhenTheServerConfirmsIt) {
  Session s({"--compression", "3"});
  ASSERT_TRUE(s.started());
  s.deliver({"(init r ok)"});
  EXPECT_EQ(s.sent(), (Messages{"(eye on)", "(compression 3)"}));
  EXPECT_EQ(s.agent().world().ourSide(), lumo::RIGHT);

  EXPECT_EQ(lumo_test::stdoutOf([&] { s.deliver({"(ok compression 3)"}); }),
            "DRAVIN_base coach: [-1, 0] set compression level 3\n");
  EXPECT_EQ(s.client().compressionLevel(), 3);

  // From now on both directions are zlib streams.
  const std::string zero(1, '\0');
  ASSERT_TRUE(s.server().send(lumo_test::zlibDeflate(goaliesView(0) + zero, 3)));
  ASSERT_TRUE(s.server().send(lumo_test::zlibDeflate("(think)" + zero, 3)));
  s.agent().handleMessage();
  EXPECT_EQ(s.agent().decisions, std::vector<GameTime>{GameTime(0, 1)});
  std::optional<lumo_test::Datagram> done = s.server().dedicated().receive();
  ASSERT_TRUE(done);
  EXPECT_EQ(lumo_test::zlibInflate(done->bytes), "(done)" + zero);
}

TEST_F(CoachAgentTest, UnexpectedOrUnreadableInitReplyEndsTheRun) {
  const struct {
    std::string reply;
    std::string err;
  } cases[] = {
      {"(init x ok)", "DRAVIN_base coach: [-1, 0] received unexpected init message. (init x ok)\n"},
      {"(init ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Session s;
    ASSERT_TRUE(s.started());
    EXPECT_EQ(lumo_test::stderrOf([&] { s.deliver({c.reply}); }), c.err);
    EXPECT_FALSE(s.client().isServerAlive());
    EXPECT_TRUE(s.sent().empty());  // no "(eye on)"
  }
}

TEST_F(CoachAgentTest, RefusedRegistrationEndsTheRunAtOnce) {
  for (const char* reply :
       {"(error no_such_team)", "(error illegal_client_version)", "(error already_have_coach)",
        "(error illegal_command_form)", "(error connection_failed)"}) {
    SCOPED_TRACE(reply);
    Session s;
    ASSERT_TRUE(s.started());
    EXPECT_EQ(lumo_test::stderrOf([&] { s.deliver({reply}); }),
              std::string("DRAVIN_base coach: [-1, 0] recv ") + reply +
                  "\nDRAVIN_base coach: ***ERROR*** the server refused the registration. Exit.\n");
    EXPECT_FALSE(s.client().isServerAlive());

    // No waiting for the server-down rule, and no goodbye to a server that never took us.
    EXPECT_EQ(lumo_test::stdoutOf([&] { s.agent().handleExit(); }),
              "DRAVIN_base coach: finished.\n");
    EXPECT_TRUE(s.sent().empty());
  }
}

TEST_F(CoachAgentTest, StoppedClockCountsViewsAndIgnoresHearMessages) {
  Session s;
  registerLeft(s);
  s.deliver({goaliesView(0), "(think)"});
  s.deliver({"(hear 0 referee before_kick_off)", goaliesView(0), "(think)"});
  s.deliver({"(hear 0 (p \"RIVAL\" 2) \"w\")", goaliesView(0), "(think)"});
  EXPECT_EQ(s.agent().decisions, (std::vector<GameTime>{{0, 1}, {0, 2}, {0, 3}}));
}

TEST_F(CoachAgentTest, ReturnFromStoppedClock) {
  const struct {
    long next_cycle;
    bool reported;
  } cases[] = {{6, false}, {8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next_cycle);
    Session s;
    registerLeft(s);
    Messages messages = {goaliesView(0), "(hear 0 referee kick_off_l)"};
    for (long cycle = 1; cycle <= 5; ++cycle) {
      messages.push_back(goaliesView(cycle));
    }
    // An offside stops the clock at cycle 5; three views count (5, 1) to (5, 3).
    messages.insert(messages.end(), {"(hear 5 referee offside_l)", goaliesView(5), goaliesView(5),
                                     goaliesView(5), "(think)"});
    s.deliver(messages);
    ASSERT_EQ(s.agent().decisions.back(), GameTime(5, 3));

    const std::string err = lumo_test::stderrOf([&] {
      s.deliver({goaliesView(c.next_cycle), "(think)"});
    });
    EXPECT_EQ(s.agent().decisions.back(), GameTime(c.next_cycle, 0));
    const std::string line =
        "coach: server cycle stopped mode: previous server time is incorrect?? [5, 3] -> " +
        std::to_string(c.next_cycle) + "\n";
    EXPECT_EQ(err.find(line) != std::string::npos, c.reported) << err;
  }
}

// Datagrams overtaken on the way: a referee message or a view of an earlier cycle than one
// already taken, or a second view of a running cycle, does not turn the game back.
TEST_F(CoachAgentTest, LateAndRepeatedMessagesDoNotTurnTheGameBack) {
  Session s;
  registerLeft(s);
  const auto ballAt = [](long cycle, double x) {
    return lumo_test::makeView(cycle, x, 0, 0, 0, {});
  };
  s.deliver({ballAt(0, 0), "(hear 0 referee kick_off_l)", ballAt(325, 0), "(think)"});
  s.deliver({"(hear 326 referee play_on)", ballAt(326, 1), "(think)"});
  lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  s.deliver({"(hear 325 referee free_kick_l)", ballAt(325, 9), ballAt(326, 5), "(think)"});
  quiet.stop();

  EXPECT_EQ(s.agent().world().gameMode().type(), lumo::GameMode::PlayOn);
  EXPECT_DOUBLE_EQ(s.agent().world().ball().x, 1.0);
  EXPECT_EQ(s.agent().visualSensor().time(), GameTime(326, 0));
  EXPECT_EQ(s.agent().decisions, (std::vector<GameTime>{{325, 0}, {326, 0}}));

  // The next cycle goes on as usual; a new play mode of the same cycle as the last is taken.
  s.deliver({ballAt(327, 2), "(hear 327 referee foul_charge_r)", "(hear 327 referee free_kick_l)",
             "(think)"});
  EXPECT_EQ(s.agent().world().gameMode().type(), lumo::GameMode::FreeKick);
  EXPECT_DOUBLE_EQ(s.agent().world().ball().x, 2.0);
  EXPECT_EQ(s.agent().decisions.back(), GameTime(327, 0));
}

TEST_F(CoachAgentTest, ParserThatSkipsStepsIsReported) {
  Session s;
  registerLeft(s);
  s.deliver({goaliesView(0), "(hear 0 referee kick_off_l)", goaliesView(1), "(think)"});
  EXPECT_EQ(lumo_test::stderrOf([&] {
              s.deliver({goaliesView(2), goaliesView(3), goaliesView(4), "(think)"});
            }),
            "DRAVIN_base coach: parser used several steps -- missed an action!  received4 "
            "messages     start time=[1, 0] end time=[4, 0]\n");
  EXPECT_EQ(s.agent().decisions.back(), GameTime(4, 0));
}

TEST_F(CoachAgentTest, SynchronousModeDecidesOncePerTimeWithOneDonePerThink) {
  Session s;
  registerLeft(s);
  s.deliver({goaliesView(0), "(think)", "(think)"});
  EXPECT_EQ(s.agent().decisions.size(), 1u);
  EXPECT_EQ(s.sent(), Messages{"(done)"});

  // Another "(think)" at the same time is answered but decides nothing new.
  s.deliver({"(think)"});
  EXPECT_EQ(s.agent().decisions.size(), 1u);
  EXPECT_EQ(s.sent(), Messages{"(done)"});

  s.deliver({goaliesView(0), "(think)"});
  EXPECT_EQ(s.agent().decisions.size(), 2u);
  EXPECT_EQ(s.sent(), Messages{"(done)"});
}

TEST_F(CoachAgentTest, RealTimeModeDecidesOnTimeOutWithoutDone) {
  Session s;
  registerLeft(s);

  // The view of the current time has arrived: the first time-out decides, once.
  s.deliver({goaliesView(0)});
  EXPECT_TRUE(s.agent().decisions.empty());
  s.agent().handleTimeout(1, 10);
  s.agent().handleTimeout(2, 20);
  EXPECT_EQ(s.agent().decisions, std::vector<GameTime>{GameTime(0, 1)});

  // A hear message moves the clock but no view comes: decide once 20 ms have passed.
  s.deliver({"(hear 0 referee kick_off_l)", "(hear 1 (p \"RIVAL\" 2) \"w\")"});
  s.agent().handleTimeout(1, 10);
  EXPECT_EQ(s.agent().decisions.size(), 1u);
  s.agent().handleTimeout(2, 20);
  s.agent().handleTimeout(3, 30);
  EXPECT_EQ(s.agent().decisions.size(), 2u);
  EXPECT_TRUE(s.sent().empty());
}

// A lost "(eye on)" would leave the coach blind: it is asked for again each half second of
// silence until the server confirms it or a view shows it.
TEST_F(CoachAgentTest, TheEyeIsAskedForAgainUntilItIsOn) {
  for (const char* sign : {"(ok eye on)", "view"}) {
    SCOPED_TRACE(sign);
    Session s;
    ASSERT_TRUE(s.started());
    s.deliver({"(init l ok)"});
    EXPECT_EQ(s.sent(), Messages{"(eye on)"});
    lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
    for (int waited = 50; waited <= 1200; waited += 50) {
      s.agent().handleTimeout(waited / 50, waited);
    }
    EXPECT_EQ(s.sent(), (Messages{"(eye on)", "(eye on)"})) << "at 500 and 1000 ms";
    // A message in between starts the silence again.
    s.deliver({"(hear 0 referee before_kick_off)"});
    s.agent().handleTimeout(1, 50);
    s.agent().handleTimeout(10, 500);
    EXPECT_EQ(s.sent(), Messages{"(eye on)"});

    s.deliver({std::string(sign) == "view" ? goaliesView(0) : sign});
    for (int waited = 50; waited <= 1200; waited += 50) {
      s.agent().handleTimeout(waited / 50, waited);
    }
    quiet.stop();
    EXPECT_TRUE(s.sent().empty());
  }
}

// A server slow to answer the init command must not make the coach decide: every command
// would go to the init port (the simulator refuses them there).
TEST_F(CoachAgentTest, NoDecisionBeforeTheRegistrationIsConfirmed) {
  Session s;
  ASSERT_TRUE(s.started());
  s.agent().handleTimeout(1, 50);
  s.agent().handleTimeout(2, 100);
  EXPECT_TRUE(s.agent().decisions.empty());
  EXPECT_FALSE(s.server().listener().hasPending());  // nothing after the init command

  s.deliver({"(init l ok)"});
  s.sent();
  s.agent().handleTimeout(1, 50);
  EXPECT_EQ(s.agent().decisions.size(), 1u);
}

TEST_F(CoachAgentTest, SilentServerIsProbedWithoutEyeThenGivenUp) {
  const struct {
    const char* eye;
    std::vector<int> probing_waits;
    int probes;
    int fatal_wait;
    std::string line;
  } cases[] = {
      {"off",
       {5000, 5001, 7500, 10000},
       3,
       10001,
       "DRAVIN_base coach: waited 10 seconds. server down??\n"},
      {"on", {4999, 5000}, 0, 5001, "DRAVIN_base coach: waited 5 seconds. server down??\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("eye ") + c.eye);
    Session s({"--use_eye", c.eye});
    registerLeft(s);
    if (std::string(c.eye) == "on") {
      s.deliver({goaliesView(0)});  // the eye is on: a silence is not a lost "(eye on)"
    }

    int count = 0;
    for (int waited : c.probing_waits) {
      s.agent().handleTimeout(++count, waited);
      EXPECT_TRUE(s.client().isServerAlive());
    }
    EXPECT_EQ(s.sent(), Messages(c.probes, "(check_ball)"));

    EXPECT_EQ(lumo_test::stdoutOf([&] { s.agent().handleTimeout(++count, c.fatal_wait); }), c.line);
    EXPECT_FALSE(s.client().isServerAlive());
    EXPECT_TRUE(s.sent().empty());
  }
}

TEST_F(CoachAgentTest, GameEndSendsOneByeAndEndsTheRun) {
  Session s;
  registerLeft(s);
  s.deliver({goaliesView(0), "(think)", "(hear 0 referee kick_off_l)", goaliesView(1), "(think)"});
  s.sent();

  // The server announces the end twice in a row (time_up, then time_over) and may already have
  // queued the next step: one goodbye, and nothing after it.
  s.deliver({"(hear 2 referee time_up)", "(hear 2 referee time_over)", goaliesView(2), "(think)"});
  EXPECT_EQ(s.sent(), Messages{"(bye)"});
  EXPECT_FALSE(s.client().isServerAlive());

  EXPECT_EQ(lumo_test::stdoutOf([&] { s.agent().handleExit(); }), "DRAVIN_base coach: finished.\n");
  EXPECT_TRUE(s.sent().empty());  // no second "(bye)"
}

TEST_F(CoachAgentTest, ExitSaysGoodbyeToALiveServer) {
  Session s;
  registerLeft(s);
  EXPECT_EQ(lumo_test::stdoutOf([&] { s.agent().handleExit(); }), "DRAVIN_base coach: finished.\n");
  EXPECT_EQ(s.sent(), Messages{"(bye)"});
  EXPECT_FALSE(s.client().isServerAlive());
}

TEST_F(CoachAgentTest, UnsupportedMessagesAreReported) {
  Session s;
  registerLeft(s);
  for (const char* m : {"(see_globalx 3)", "(foo bar)", "see_global 3", "(hear)"}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(
        lumo_test::stderrOf([&] { s.deliver({m}); }),
        std::string("DRAVIN_base coach: [-1, 0] received unsupported Message : [") + m + "]\n");
  }
}

// Garbled bytes are not echoed raw (a terminal would act on escape sequences, a line end would
// split the report): the message is refused with one line showing them as \xHH.
TEST_F(CoachAgentTest, UnprintableMessagesAreRefusedWithOneEscapedLine) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"(hear 3 referee \x1b[2Jplay_on)", "(hear 3 referee \\x1B[2Jplay_on)"},
      {"(error a\nb)", "(error a\\x0Ab)"},
      {"\xff\xfe(think)\\", "\\xFF\\xFE(think)\\x5C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Session s;
    registerLeft(s);
    EXPECT_EQ(lumo_test::stderrOf([&] {
                s.deliver({c.message, "(think)"});
              }),
              "DRAVIN_base coach: [-1, 0] received unprintable Message : [" + c.shown + "]\n");
    EXPECT_EQ(s.agent().decisions.size(), 1u);  // the think after it still counts
  }
  // The team_names reply ends with a line end of its own and is read as usual.
  Session s;
  registerLeft(s);
  lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
  s.deliver({"(ok team_names (team l DRAVIN_base) (team r RIVAL))\n"});
  capture.stop();
  EXPECT_EQ(capture.err(), "");
  EXPECT_NE(capture.out().find(" recv (ok team_names"), std::string::npos);
  EXPECT_EQ(s.agent().world().teamNameRight(), "RIVAL");
}

TEST_F(CoachAgentTest, MalformedTimesAreReportedAndChangeNothing) {
  Session s;
  registerLeft(s);
  s.deliver({goaliesView(0)});
  for (const char* m : {"(see_global x)", "(hear  )", "(hear referee play_on)",
                        "(hear 99999999999999999999 referee play_on)", "(see_global -3 )"}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(
        lumo_test::stderrOf([&] { s.deliver({m}); }),
        std::string("DRAVIN_base coach:[0, 1] ***ERROR*** failed to parse time msg=[") + m + "]\n");
  }
  s.deliver({"(think)"});
  EXPECT_EQ(s.agent().decisions, std::vector<GameTime>{GameTime(0, 1)});
}

TEST_F(CoachAgentTest, CycleNumbersAreReadAsTheCLibraryScansThem) {
  // The clock stands at (0, 1); a hear message with another cycle shows the number it read.
  const struct {
    std::string hear;
    long cycle;
  } cases[] = {
      {"(hear 12 referee play_on)", 12},
      {"(hear \t+0012 referee play_on)", 12},
      {"(hear 7)", 7},
      {"(hear 3(p \"RIVAL\" 2) \"w\")", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hear);
    Session s;
    registerLeft(s);
    s.deliver({goaliesView(0)});
    const std::string err = lumo_test::stderrOf([&] { s.deliver({c.hear}); });
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              "coach: server cycle stopped mode: previous server time is incorrect?? [0, 1] -> " +
                  std::to_string(c.cycle) + "\n");
  }
}

TEST_F(CoachAgentTest, HelpAndUnsupportedVersionsStopBeforeConnecting) {
  const struct {
    Messages args;
    bool ok;
  } cases[] = {
      {{"--help"}, false},    {{"--version", "15"}, false}, {{"-v", "0.5"}, false},
      {{"-v", "nan"}, false}, {{"-v", "14.99"}, true},      {{"-v", "1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    lumo::BasicClient client;
    RecordingAgent agent;
    const lumo_test::ArgVector argv(c.args);
    lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
    EXPECT_EQ(agent.init(&client, argv.argc(), argv.argv()), c.ok);
    capture.stop();
    const std::string err = capture.err();
    if (c.args.front() == "--help" || c.ok) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(err, "Unsupported client version: " + c.args.back() + "\n");
    }
  }
}

}  // namespace
