// The team coach's rules, driven through a fake server on loopback, and its announcements of
// the opponents' types in the replay of a real game checked against the game's ground truth.
#include "team/korvel_coach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/audio/audio_codec.h"
#include "lumo/client/basic_client.h"
#include "lumo/coach/player_type_requests.h"
#include "lumo/params/player_param.h"
#include "lumo/params/server_param.h"
#include "tests/support/coach_fixtures.h"
#include "tests/support/coach_session.h"
#include "tests/support/json_value.h"
#include "tests/support/offline_replay.h"
#include "tests/support/output_capture.h"
#include "tests/support/parameters.h"
#include "tests/support/scratch_dir.h"

namespace {

using Messages = std::vector<std::string>;

class TeamCoach : public KorvelCoach {
 public:
  using KorvelCoach::handleExit;
  using KorvelCoach::handleMessagesEnd;
  using KorvelCoach::handleMessageText;
  using KorvelCoach::handleStart;
  using KorvelCoach::handleTimeout;

  // Books a type for an opponent, as the world model does when its analyzer determined one.
  void setOpponentType(int unum, int type) {
    mutableWorld().setPlayerType(world().ourSide() == lumo::LEFT ? lumo::RIGHT : lumo::LEFT, unum,
                                 type);
  }
};

using Session = lumo_test::CoachSession<TeamCoach>;

// Every test leaves the process-wide parameter sets as it found them at start.
class KorvelCoachTest : public testing::Test {
 protected:
  void TearDown() override { lumo_test::resetParameters(); }
};

const char* const TRANSCRIPT = "game14_left_v14.ocl";

// The real game's start: the init reply, the parameters and the 18 player types.
Messages game14Start() {
  Messages lines = lumo_test::readDataLines(TRANSCRIPT);
  lines.resize(21);
  return lines;
}

// A global view with both teams; the listed teammates are left out.
std::string view(long cycle, const std::set<int>& missing = {}) {
  std::ostringstream os;
  os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0)";
  for (int unum = 1; unum <= 11; ++unum) {
    if (missing.count(unum) == 0) {
      os << " ((p \"DRAVIN_base\" " << unum << (unum == 1 ? " goalie" : "") << ") " << -unum * 4
         << " 0 0 0 0 0)";
    }
  }
  for (int unum = 1; unum <= 11; ++unum) {
    os << " ((p \"RIVAL\" " << unum << (unum == 1 ? " goalie" : "") << ") " << unum * 4
       << " 10 0 0 180 0)";
  }
  os << ')';
  return os.str();
}

// A session of the team coach registered on the left with the real game's parameters.
void startGame(Session& s) {
  ASSERT_TRUE(s.started());
  lumo_test::stdoutOf([&] { s.deliver(game14Start()); });
  s.sent();
}

// The first substitution of the real game's 18 types (pt_max 1, no extra default type), worked
// out by hand from the rule over the type table the coach prints (id, real top speed, dashes to
// reach it, stamina cost):
//    0 1.000 6 55.0 |  4 0.938 6 54.3 | 11 0.921 7 55.2 |  3 0.917 6 56.5 |  9 0.892 5 55.3
//   12 0.873 5 57.7 | 13 0.868 5 52.4 | 16 0.850 5 52.5 | 15 0.841 5 52.8 |  1 0.814 6 49.0
//   14 0.812 5 56.7 | 17 0.810 5 55.0 | 10 0.808 5 51.7 |  7 0.782 4 52.3 |  8 0.772 4 56.4
//    2 0.762 5 48.7 |  6 0.759 5 49.0 |  5 0.757 5 50.2
// The goalie's 0 leaves the list. Each pick scans the types within 0.01 of the current choice:
// 4 (3 is 0.021 slower); 3 (11, within 0.005, needs more dashes); 11; 9; 13 (as quick as 12,
// cheaper); 12; 16 (15 as quick, dearer); 15; 10 (the cheapest of 14, 17, 10, which are as
// quick as each other and quicker than 1); 17 (cheaper than 14).
const std::vector<int> FIRST_SUBSTITUTION_TYPES = {4, 3, 11, 9, 13, 12, 16, 15, 10, 17};
// The available types before any change: the same list with the default type 0, the fastest,
// in front.
const std::vector<int> LATE_SUBSTITUTION_TYPES = {0, 4, 3};

std::string change(int unum, int type) {
  return "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")";
}

TEST_F(KorvelCoachTest, FirstSubstitutionRunsOnceAfterTenStoppedSteps) {
  Session s;
  startGame(s);
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  for (int i = 1; i <= 10; ++i) {
    s.deliver({view(0), "(think)"});
  }
  EXPECT_EQ(s.sent(), Messages(10, "(done)"));  // nothing yet at (0, 10)

  s.deliver({view(0), "(think)"});
  Messages commands = s.sent();
  EXPECT_EQ(commands.size(), 12u);  // the goalie, ten field players, "(done)"
  EXPECT_EQ(commands.front(), change(1, 0));

  s.deliver({view(0), "(think)"});
  EXPECT_EQ(s.sent(), Messages{"(done)"});
}

// Before the kick-off a first-substitution request that heard nothing back in its flight
// (lost on the way, or both its answers were) goes out again, once per flight; one the server
// answered in any way does not, nor anything after the kick-off is called.
TEST_F(KorvelCoachTest, AFirstSubstitutionRequestWithoutAnswerIsSentAgainBeforeKickOff) {
  const int flight = static_cast<int>(lumo::PlayerTypeRequests::FLIGHT_DECISIONS);
  // Player 5's request (the rule's pick for him, FIRST_SUBSTITUTION_TYPES[6]) and what comes
  // back for it with the answers to the others.
  const int type5 = FIRST_SUBSTITUTION_TYPES[6];
  const struct {
    const char* name;
    Messages answers;  // besides both answers to every other request
    Messages later;    // delivered just before the flight is over
    int resent;        // how often the request goes out again in three flights
  } cases[] = {
      {"nothing comes back", {}, {}, 3},
      {"the reply alone", {"(ok change_player_type 5 16)"}, {}, 0},
      {"the notice alone", {"(change_player_type 5 16)"}, {}, 0},
      {"refused", {"(warning max_of_that_type_on_field)"}, {}, 0},
      {"the kick-off called", {}, {"(hear 0 referee kick_off_l)"}, 0},
  };
  ASSERT_EQ(type5, 16);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    startGame(s);
    const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
    for (int i = 1; i <= 11; ++i) {
      s.deliver({view(0), "(think)"});
    }
    ASSERT_EQ(s.sent().size(), 22u) << "ten times (done), the first substitution and (done)";

    Messages answers = c.answers;
    for (int unum = 1; unum <= 11; ++unum) {
      const int type =
          unum == 1 ? 0 : FIRST_SUBSTITUTION_TYPES[static_cast<std::size_t>(11 - unum)];
      if (unum != 5) {
        answers.push_back("(ok change_player_type " + std::to_string(unum) + " " +
                          std::to_string(type) + ")");
        answers.push_back(change(unum, type));
      }
    }
    s.deliver(answers);

    Messages requests;
    std::vector<int> steps;  // the decisions after the first request at which it went again
    for (int d = 1; d <= 3 * flight; ++d) {
      if (d == flight - 1) {
        s.deliver(c.later);
      }
      s.deliver({view(0), "(think)"});
      for (const std::string& m : s.sent()) {
        if (m != "(done)") {
          requests.push_back(m);
          steps.push_back(d);
        }
      }
    }
    EXPECT_EQ(requests, Messages(static_cast<std::size_t>(c.resent), change(5, type5)));
    std::vector<int> expected_steps;
    for (int i = 1; i <= c.resent; ++i) {
      expected_steps.push_back(i * flight);
    }
    EXPECT_EQ(steps, expected_steps);
  }

  // Both copies of a request sent again arrive after all: the change is booked once, its type
  // taken from the types left once (pt_max 2: two copies of each).
  lumo_test::resetParameters();
  Session s;
  startGame(s);
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  s.deliver({"(player_param (allow_mult_default_type 0)(pt_max 2)(player_types 18))"});
  Messages requests;
  for (int i = 1; i <= 11 + flight; ++i) {
    s.deliver({view(0), "(think)"});
    for (const std::string& m : s.sent()) {
      if (m.rfind("(change_player_type 5 ", 0) == 0) {
        requests.push_back(m);
      }
    }
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], requests[1]);
  int type = -1;
  ASSERT_EQ(std::sscanf(requests[0].c_str(), "(change_player_type 5 %d)", &type), 1);
  const auto copies = [&s, type] {
    const std::vector<int>& left = s.agent().world().availablePlayerTypeId();
    return std::count(left.begin(), left.end(), type);
  };
  ASSERT_EQ(copies(), 2);
  const std::string reply = "(ok change_player_type 5 " + std::to_string(type) + ")";
  s.deliver({reply, change(5, type), reply, change(5, type)});
  EXPECT_EQ(s.agent().world().playerTypeId(lumo::LEFT, 5), type);
  EXPECT_EQ(copies(), 1);
}

TEST_F(KorvelCoachTest, FirstSubstitutionGivesTheFastestTypesFromElevenDown) {
  const struct {
    const char* version;
    bool goalie_changed;
  } cases[] = {{"14", true}, {"13", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Session s({"--version", c.version});
    startGame(s);
    s.deliver({view(0)});

    lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
    s.agent().doFirstSubstitute();
    capture.stop();
    const std::string out = capture.out();
    const std::string err = capture.err();

    // The table of the 18 types on the error stream.
    const Messages table = lumo_test::splitLines(err);
    ASSERT_EQ(table.size(), 19u) << err;
    EXPECT_EQ(table[0], "id speed step inc  power  stam  karea");
    const std::regex row(
        R"( \d+ -?\d+\.\d{3}  [ -]?\d+  -?\d+\.\d -?[ \d]{2}\d\.\d -?[ \d]{2}\d\.\d  \d+\.\d{3})");
    for (std::size_t i = 1; i < table.size(); ++i) {
      EXPECT_TRUE(std::regex_match(table[i], row)) << table[i];
    }

    // One entry of type 0 is the goalie's; the others go to 11, 10, ..., 2 in the rule's order.
    Messages expected;
    if (c.goalie_changed) {
      expected.push_back(change(1, 0));
    }
    std::ostringstream lines;
    if (c.goalie_changed) {
      lines << "DRAVIN_base coach: change player 1 to type 0\n";
    }
    for (int unum = 11; unum >= 2; --unum) {
      const int type = FIRST_SUBSTITUTION_TYPES[11 - unum];
      expected.push_back(change(unum, type));
      lines << "DRAVIN_base coach: change player " << unum << " to type " << type << "\n";
    }
    EXPECT_EQ(s.sent(), expected);
    EXPECT_EQ(out, lines.str());
  }
}

TEST_F(KorvelCoachTest, MissingTeammateIsSkippedAndItsTypeGoesToTheNext) {
  Session s;
  startGame(s);
  s.deliver({view(0, {7})});

  lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
  s.agent().doFirstSubstitute();
  capture.stop();
  const std::string err = capture.err();
  EXPECT_NE(err.find("DRAVIN_base coach:  teammate 7 does not exist. skip first substitution.\n"),
            std::string::npos)
      << err;

  // Number 7's turn is skipped: it takes nothing, and every later number gets the type of the
  // number before it.
  Messages expected = {change(1, 0)};
  int pick = 0;
  for (int unum : {11, 10, 9, 8, 6, 5, 4, 3, 2}) {
    expected.push_back(change(unum, FIRST_SUBSTITUTION_TYPES[pick++]));
  }
  EXPECT_EQ(s.sent(), expected);
}

TEST_F(KorvelCoachTest, FastestTypeRule) {
  // Candidates as (id, real speed max, cycles to reach it, stamina cost).
  const struct {
    const char* name;
    std::vector<TypeSpeed> candidates;
    int chosen;
    std::vector<int> order_after;  // ids left, in sorted order
  } cases[] = {
      {"about equal speed: fewer cycles first and chosen",
       {{1, 1.200, 8, 50}, {2, 1.196, 6, 50}},
       2,
       {1}},
      {"clearly faster first and chosen; the scan stops at the slower",
       {{2, 1.189, 6, 50}, {1, 1.200, 8, 50}},
       1,
       {2}},
      {"equal cycles within 0.01: lower stamina cost",
       {{1, 1.200, 6, 55}, {2, 1.192, 6, 49}},
       2,
       {1}},
      {"equal cycles and cost: the earlier stays", {{1, 1.200, 6, 50}, {2, 1.192, 6, 50}}, 1, {2}},
      {"the scan moves down while types get quicker",
       {{1, 1.200, 9, 50}, {2, 1.192, 7, 50}, {3, 1.184, 5, 50}, {4, 1.100, 1, 50}},
       3,
       {1, 2, 4}},
      {"nothing below -0.01", {{1, -0.02, 5, 50}}, -1, {1}},
      {"empty", {}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TypeSpeed> candidates = c.candidates;
    EXPECT_EQ(pickFastestType(candidates, [](const TypeSpeed& t) { return t; }), c.chosen);
    std::vector<int> left;
    for (const TypeSpeed& t : candidates) {
      left.push_back(t.id);
    }
    EXPECT_EQ(left, c.order_after);
  }
}

TEST_F(KorvelCoachTest, FastestTypeRuleSurvivesNonTransitiveOrders) {
  // Speeds in steps just below 0.005 make "about equal" chain across the whole list, with reach
  // times that contradict the speed order: no strict weak ordering exists.
  std::vector<TypeSpeed> candidates;
  for (int i = 0; i < 40; ++i) {
    candidates.push_back({i, 1.0 + 0.0049 * (i % 7), 10 - (i % 7), 50.0 - i});
  }
  std::set<int> chosen;
  while (!candidates.empty()) {
    const std::size_t before = candidates.size();
    const int id = pickFastestType(candidates, [](const TypeSpeed& t) { return t; });
    ASSERT_NE(id, -1);
    EXPECT_TRUE(chosen.insert(id).second);
    EXPECT_EQ(candidates.size(), before - 1);
  }
}

// Encodes a recovery rate report so that the heard recovery is recover_init - drop: the rate
// is the codec's value of one character; recover_min is set to make that rate mean the drop.
struct RecoveryReport {
  char rate_char;
  std::string recover_min;  // server_param text
};

RecoveryReport recoveryReport(double drop) {
  const lumo::AudioCodec& codec = lumo::AudioCodec::i();
  const char c = codec.encodePercentageToChar(0.9);
  const double rate = codec.decodeCharToPercentage(c);
  const double recover_init = lumo::ServerParam::instance().recoverInit();
  std::ostringstream os;
  os << std::setprecision(17) << recover_init - drop / (1.0 - rate);
  return {c, os.str()};
}

TEST_F(KorvelCoachTest, TiredPlayersAreReplacedLateWhilePlayIsStopped) {
  const struct {
    const char* name;
    long cycle;
    const char* mode;
    double drop;
    std::vector<int> tired;
    std::vector<int> replaced;
  } cases[] = {
      {"before the last 2000 cycles", 3999, "kick_in_l", 0.003, {5}, {}},
      {"in a kick-in", 4000, "kick_in_l", 0.003, {5}, {5}},
      {"just above the threshold", 4000, "kick_in_l", 0.0015, {5}, {}},
      {"during play_on", 4000, "play_on", 0.003, {5}, {}},
      {"during a penalty shoot-out", 4000, "penalty_setup_l", 0.003, {5}, {}},
      {"no more than subs_max", 4500, "free_kick_r", 0.003, {2, 3, 4, 5, 6}, {2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    startGame(s);
    const RecoveryReport report = recoveryReport(c.drop);
    Messages messages = {
        "(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)"
        "(recover_min " +
            report.recover_min + "))",
        std::string("(hear ") + std::to_string(c.cycle) + " referee " + c.mode + ")",
        view(c.cycle)};
    for (int unum : c.tired) {
      messages.push_back("(hear " + std::to_string(c.cycle) + " (p \"DRAVIN_base\" " +
                         std::to_string(unum) + ") \"r" + report.rate_char + "\")");
    }
    messages.push_back("(think)");
    {
      const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
      s.deliver(messages);
    }

    // The rule's choices from the available types, in the order of the tired numbers.
    Messages expected;
    for (std::size_t i = 0; i < c.replaced.size(); ++i) {
      expected.push_back(change(c.replaced[i], LATE_SUBSTITUTION_TYPES[i]));
    }
    expected.push_back("(done)");
    EXPECT_EQ(s.sent(), expected);
  }
}

// On the real simulator the players answer the same "(think)" as the coach: what they say of
// their recovery arrives after the coach's decision of that step, and is taken at the next.
TEST_F(KorvelCoachTest, ARecoveryHeardAfterTheDecisionOfItsStepCountsAtTheNext) {
  Session s;
  startGame(s);
  const RecoveryReport report = recoveryReport(0.003);
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  s.deliver({"(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)(recover_min " +
                 report.recover_min + "))",
             "(hear 4000 referee kick_in_l)", view(4000), "(think)"});
  EXPECT_EQ(s.sent(), Messages{"(done)"});
  s.deliver({std::string("(hear 4000 (p \"DRAVIN_base\" 5) \"r") + report.rate_char + "\")",
             view(4001), "(think)"});
  EXPECT_EQ(s.sent(), (Messages{change(5, LATE_SUBSTITUTION_TYPES[0]), "(done)"}));
}

// A tired player replaced at a stoppage over a network that loses, repeats and reorders the
// server's answers: the change is booked once by whichever confirmation arrives first, and a
// request is neither repeated while in flight nor after a refusal until what the refusal
// depends on has changed.
TEST_F(KorvelCoachTest, ATiredPlayersChangeIsAskedForOnceUnderLossAndReordering) {
  // "@ok" and "@notice" stand for the reply and the notice of the change of player 5 to the
  // first choice, "@next" for the view of the next cycle and "(think)" (the kick-in goes on:
  // the server's clock runs), "@stoppage" for another stoppage at the next cycle; in the
  // expectations "T" is the first choice and "T2" the second one.
  const Messages decide = {"@next"};
  const Messages next_stoppage = {"@stoppage"};
  const struct {
    const char* name;
    std::vector<Messages> steps;  // each delivered at once, after the first request
    Messages expected;            // the change requests of the steps
    bool booked;                  // player 5 has the first choice and one substitution counted
  } cases[] = {
      {"the reply, the notice lost", {decide, {"@ok"}, decide, decide}, {}, true},
      {"the notice, then the reply", {{"@notice"}, decide, {"@ok"}, decide}, {}, true},
      {"reply, notice and a repeat of each",
       {{"@ok", "@notice", "@notice", "@ok"}, decide},
       {},
       true},
      {"reordered: (think), reply, (think)", {{"(think)"}, {"@ok"}, {"(think)"}, decide}, {}, true},
      {"no type of that kind left",
       {{"(warning no_left_of_that_type)"}, decide, decide},
       {"T2"},
       false},
      {"refused during play",
       {{"(warning cannot_sub_while_playon)"}, decide, decide, next_stoppage},
       {"T"},
       false},
      {"no substitutions left",
       {{"(warning no_subs_left)"}, decide, decide, next_stoppage},
       {},
       false},
      {"nothing comes back",
       {decide, decide, decide, decide, decide, decide, decide, decide, decide, decide},
       {"T"},
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Session s;
    startGame(s);
    const RecoveryReport report = recoveryReport(0.003);
    const Messages start = {
        "(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)(recover_min " +
            report.recover_min + "))",
        "(hear 4000 referee kick_in_l)", view(4000),
        std::string("(hear 4000 (p \"DRAVIN_base\" 5) \"r") + report.rate_char + "\")", "(think)"};
    {
      const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
      s.deliver(start);
    }
    // The rule's first and second choices from the types left after the first substitution.
    const int first = LATE_SUBSTITUTION_TYPES[0];
    const int second = LATE_SUBSTITUTION_TYPES[1];
    ASSERT_EQ(s.sent(), (Messages{change(5, first), "(done)"}));

    Messages sent;
    long cycle = 4000;
    for (const Messages& step : k.steps) {
      Messages messages;
      for (const std::string& m : step) {
        if (m == "@next") {
          messages.insert(messages.end(), {view(++cycle), "(think)"});
        } else if (m == "@stoppage") {
          ++cycle;
          messages.insert(
              messages.end(),
              {"(hear " + std::to_string(cycle) + " referee free_kick_l)", view(cycle), "(think)"});
        } else if (m == "@ok") {
          messages.push_back("(ok change_player_type 5 " + std::to_string(first) + ")");
        } else if (m == "@notice") {
          messages.push_back(change(5, first));
        } else {
          messages.push_back(m);
        }
      }
      const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
      s.deliver(messages);
      for (const std::string& m : s.sent()) {
        if (m != "(done)") {
          sent.push_back(m);
        }
      }
    }
    Messages expected;
    for (const std::string& e : k.expected) {
      expected.push_back(change(5, e == "T" ? first : second));
    }
    EXPECT_EQ(sent, expected);
    if (k.booked) {
      EXPECT_EQ(s.agent().world().playerTypeId(lumo::LEFT, 5), first);
      EXPECT_EQ(s.agent().world().substituteCountLeft(), 1);
    }
  }
}

// Changes asked for and not answered yet count against subs_max: at the next decision the
// other tired players wait.
TEST_F(KorvelCoachTest, ChangesInFlightCountAgainstTheSubstitutionLimit) {
  Session s;
  startGame(s);
  const RecoveryReport report = recoveryReport(0.003);
  Messages messages = {
      "(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)(recover_min " +
          report.recover_min + "))",
      "(hear 4000 referee kick_in_l)", view(4000)};
  for (int unum = 2; unum <= 6; ++unum) {
    messages.push_back("(hear 4000 (p \"DRAVIN_base\" " + std::to_string(unum) + ") \"r" +
                       report.rate_char + "\")");
  }
  messages.push_back("(think)");
  const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
  s.deliver(messages);
  EXPECT_EQ(s.sent().size(), 4u) << "three changes (subs_max) and (done)";
  s.deliver({view(4001), "(think)"});
  s.deliver({view(4002), "(think)"});
  EXPECT_EQ(s.sent(), (Messages{"(done)", "(done)"}));
}

// A view that does not parse is dropped whole: the players and what they said of their
// recovery survive it, and the tired player is still replaced at the next stoppage.
TEST_F(KorvelCoachTest, AGarbledViewCostsNothingButItself) {
  Session s;
  startGame(s);
  const RecoveryReport report = recoveryReport(0.003);
  std::string garbled = view(3999);
  const std::string ball = "((b) 0 0 0 0)";
  garbled.replace(garbled.find(ball), ball.size(), "((b) 0 0 0)");
  {
    const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
    s.deliver({"(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)(recover_min " +
                   report.recover_min + "))",
               "(hear 3998 referee play_on)", view(3998),
               std::string("(hear 3998 (p \"DRAVIN_base\" 5) \"r") + report.rate_char + "\")",
               "(think)"});
  }
  const lumo::GlobalPlayerObject* five = s.agent().world().teammate(5);
  ASSERT_NE(five, nullptr);
  ASSERT_NEAR(five->recovery(), 0.997, 1e-9);

  lumo_test::OutputCapture err(lumo_test::OutputCapture::BOTH);
  s.deliver({garbled, "(think)"});
  err.stop();
  EXPECT_NE(err.err().find("invalide message(2)"), std::string::npos) << err.err();
  EXPECT_EQ(s.agent().world().teammates().size(), 11u);
  ASSERT_NE(s.agent().world().teammate(5), nullptr);
  EXPECT_NEAR(s.agent().world().teammate(5)->recovery(), 0.997, 1e-9);

  {
    const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
    s.deliver({"(hear 4000 referee kick_in_l)", view(4000), "(think)"});
  }
  EXPECT_EQ(s.sent(),
            (Messages{"(done)", "(done)", change(5, LATE_SUBSTITUTION_TYPES[0]), "(done)"}));
}

// What a player said before his change of type, overtaken on the way by the change, does not
// make the fresh player look tired (and replaced again).
TEST_F(KorvelCoachTest, ALateSayDoesNotMakeAFreshPlayerTired) {
  Session s;
  startGame(s);
  const RecoveryReport report = recoveryReport(0.003);
  const std::string say =
      std::string("(hear 4000 (p \"DRAVIN_base\" 5) \"r") + report.rate_char + "\")";
  {
    const lumo_test::OutputCapture quiet(lumo_test::OutputCapture::BOTH);
    s.deliver({"(server_param (half_time 300)(nr_normal_halfs 2)(recover_init 1)(recover_min " +
                   report.recover_min + "))",
               "(hear 4000 referee kick_in_l)", view(4000), "(think)"});
    s.deliver({view(4001), change(5, 3), "(think)"});
    s.deliver({view(4002), say, "(think)"});
  }
  ASSERT_NE(s.agent().world().teammate(5), nullptr);
  EXPECT_DOUBLE_EQ(s.agent().world().teammate(5)->recovery(), 1.0);
  EXPECT_EQ(s.sent(), (Messages{"(done)", "(done)", "(done)"}));
}

TEST_F(KorvelCoachTest, SubstitutionLimitIsKeptAfterKickOff) {
  Session s;
  startGame(s);
  s.deliver({view(0), "(hear 0 referee kick_off_l)", view(1), "(hear 1 referee kick_in_l)",
             "(change_player_type 2 3)", "(change_player_type 3 4)", "(change_player_type 4 6)"});
  EXPECT_EQ(s.agent().world().substituteCountLeft(), 3);

  EXPECT_EQ(lumo_test::stderrOf([&] {
              s.agent().substituteTo(5, 7);
              s.agent().substituteTo(5, 3);
            }),
            "***Warning*** DRAVIN_base coach: over the substitution max. cannot change the "
            "player 5 to type 7\n"
            "***Warning*** DRAVIN_base coach: over the substitution max. cannot change the "
            "player 5 to type 3\n");
  EXPECT_TRUE(s.sent().empty());
}

TEST_F(KorvelCoachTest, OnlyAvailableTypesAreRequested) {
  Session s;
  startGame(s);
  s.deliver({view(0), "(change_player_type 2 3)"});  // before kick-off: no substitution counted

  lumo_test::OutputCapture capture(lumo_test::OutputCapture::BOTH);
  s.agent().substituteTo(5, 3);
  s.agent().substituteTo(5, 4);
  capture.stop();
  EXPECT_EQ(capture.err(),
            "***ERROR*** DRAVIN_base coach:  cannot change the player 5 to type 3\n");
  EXPECT_EQ(capture.out(), "DRAVIN_base coach: change player 5 to type 4\n");
  EXPECT_EQ(s.sent(), Messages{change(5, 4)});
}

// With allow_mult_default_type on the available types hold no copy of the default type; the
// coach's own choice of it must still go out (it used to be refused with an error line).
TEST_F(KorvelCoachTest, TheDefaultTypeIsNotRefusedWhileAnyNumberMayKeepIt) {
  Session s;
  startGame(s);
  s.deliver({"(player_param (allow_mult_default_type 1)(pt_max 2)(player_types 18))", view(0)});
  ASSERT_TRUE(lumo::PlayerParam::instance().allowMultDefaultType());

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  s.agent().substituteTo(5, 0);
  s.agent().substituteTo(6, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "DRAVIN_base coach: change player 5 to type 0\n"
            "DRAVIN_base coach: change player 6 to type 0\n");
  EXPECT_EQ(s.sent(), (Messages{change(5, 0), change(6, 0)}));
}

TEST_F(KorvelCoachTest, ARefusedCommandOrAnnouncementIsNotReportedAsDone) {
  Session s;
  startGame(s);
  s.deliver({view(0)});

  // The agent refuses the uniform number: no "change player" line for it.
  lumo_test::OutputCapture refused(lumo_test::OutputCapture::BOTH);
  s.agent().substituteTo(12, 4);
  refused.stop();
  EXPECT_EQ(refused.out(), "");
  EXPECT_EQ(refused.err(),
            "DRAVIN_basecoach: [0, 1] (doChangePlayerType) Illegal player number = 12\n");
  EXPECT_TRUE(s.sent().empty());

  // A refused announcement is not stored as told: it goes out once the message may be sent.
  lumo_test::overrideServerParam("(server_param (say_coach_msg_size 10))");
  s.agent().setOpponentType(4, 7);
  lumo_test::OutputCapture too_long(lumo_test::OutputCapture::BOTH);
  s.agent().sayPlayerTypes();
  too_long.stop();
  EXPECT_EQ(too_long.out(), "");
  EXPECT_TRUE(s.sent().empty());

  lumo_test::overrideServerParam("(server_param (say_coach_msg_size 128))");
  const std::string text =
      "(player_types (1 0)(2 0)(3 0)(4 7)(5 0)(6 0)(7 0)(8 0)(9 0)(10 0)(11 0))";
  EXPECT_EQ(lumo_test::stdoutOf([&] { s.agent().sayPlayerTypes(); }),
            "DRAVIN_base coach: [0, 1] sent freeform " + text + "\n");
  EXPECT_EQ(s.sent(), Messages{"(say (freeform \"" + text + "\"))"});
}

TEST_F(KorvelCoachTest, OpponentTypesAreAnnouncedOncePerChange) {
  Session s;
  startGame(s);
  s.deliver({view(0)});

  s.agent().setOpponentType(4, 7);
  const std::string out = lumo_test::stdoutOf([&] {
    s.agent().sayPlayerTypes();
    s.agent().sayPlayerTypes();  // the same state: nothing new to tell
  });
  const std::string text =
      "(player_types (1 0)(2 0)(3 0)(4 7)(5 0)(6 0)(7 0)(8 0)(9 0)(10 0)(11 0))";
  EXPECT_EQ(out, "DRAVIN_base coach: [0, 1] sent freeform " + text + "\n");
  EXPECT_EQ(s.sent(), Messages{"(say (freeform \"" + text + "\"))"});

  // A substituted opponent is unknown until determined again: stored, not announced.
  s.agent().setOpponentType(4, -1);
  s.agent().sayPlayerTypes();
  EXPECT_TRUE(s.sent().empty());
  s.agent().setOpponentType(4, 7);
  s.agent().setOpponentType(9, 12);
  lumo_test::stdoutOf([&] { s.agent().sayPlayerTypes(); });
  EXPECT_EQ(s.sent(),
            Messages{"(say (freeform \"(player_types (1 0)(2 0)(3 0)(4 7)(5 0)(6 0)(7 0)(8 0)"
                     "(9 12)(10 0)(11 0))\"))"});
}

TEST_F(KorvelCoachTest, NoAnnouncementWithoutFreeform) {
  Session s({"--use_freeform", "off"});
  startGame(s);
  s.deliver({view(0)});
  s.agent().setOpponentType(4, 7);
  s.agent().sayPlayerTypes();
  EXPECT_TRUE(s.sent().empty());
}

TEST_F(KorvelCoachTest, LogoTilesAreSentUntilAcknowledged) {
  Session s({"--use_team_graphic", "on", "--max_team_graphic_per_cycle", "32"});
  ASSERT_EQ(s.agent().teamGraphic().tiles().size(), 64u);
  EXPECT_TRUE(s.agent().teamGraphic().isValid());
  startGame(s);

  const auto tilesSent = [](const Messages& commands) {
    std::vector<std::pair<int, int>> tiles;
    for (const std::string& c : commands) {
      int x = -1;
      int y = -1;
      if (std::sscanf(c.c_str(), "(team_graphic (%d %d \"8 8 ", &x, &y) == 2) {
        tiles.emplace_back(x, y);
      }
    }
    return tiles;
  };

  // First decision: 32 tiles from the last position down, i.e. columns 7 to 4.
  EXPECT_EQ(lumo_test::stdoutOf([&] {
              s.deliver({view(0), "(think)"});
            }),
            "DRAVIN_base coach: [0, 1] send team_graphic 32 tiles\n");
  std::vector<std::pair<int, int>> first = tilesSent(s.sent());
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.front(), std::make_pair(7, 7));
  EXPECT_EQ(first.back(), std::make_pair(4, 0));

  // Acknowledged tiles are skipped: the next decision sends the other 32 and then stops.
  Messages acks;
  for (const auto& t : first) {
    acks.push_back("(ok team_graphic " + std::to_string(t.first) + " " + std::to_string(t.second) +
                   ")");
  }
  acks.push_back("(ok team_graphic 0 0)");
  EXPECT_EQ(lumo_test::stdoutOf([&] {
              s.deliver(acks);
              s.deliver({view(0), "(think)"});
            }),
            "DRAVIN_base coach: [0, 2] send team_graphic 31 tiles\n");
  std::vector<std::pair<int, int>> second = tilesSent(s.sent());
  ASSERT_EQ(second.size(), 31u);
  EXPECT_EQ(second.front(), std::make_pair(3, 7));
  EXPECT_EQ(second.back(), std::make_pair(0, 1));

  for (const auto& t : second) {
    s.deliver(
        {"(ok team_graphic " + std::to_string(t.first) + " " + std::to_string(t.second) + ")"});
  }
  s.deliver({view(0), "(think)"});
  EXPECT_EQ(s.sent(), Messages{"(done)"});
}

TEST_F(KorvelCoachTest, LogoFromAFileOrNone) {
  const lumo_test::ScratchDir scratch;
  const std::string& dir = scratch.path();
  std::ofstream xpm(dir + "/logo.xpm");
  xpm << "/* XPM */\nstatic char * logo[] = {\n\"16 8 2 1\",\n\"a c #000000\",\n\"b c None\",\n";
  for (int row = 0; row < 8; ++row) {
    xpm << "\"aaaaaaaabbbbbbbb\",\n";
  }
  xpm << "};\n";
  xpm.close();

  Session from_file({"--use_team_graphic", "on", "--team_graphic_file", dir + "/logo.xpm"});
  EXPECT_EQ(from_file.agent().teamGraphic().tiles().size(), 2u);

  Session off({"--team_graphic_file", dir + "/logo.xpm"});
  EXPECT_TRUE(off.agent().teamGraphic().tiles().empty());
}

//
// The replay of the real game, checked against the ground truth of the opponents' types.
//

// Right-side type changes of the game: uniform number, new type and the transcript line of the
// notice (game14_truth.json, "changes").
struct TruthChange {
  int unum;
  int type;
  int line;
};

std::vector<TruthChange> rightSideChanges() {
  bool ok = false;
  const lumo_test::JsonValue truth =
      lumo_test::JsonValue::readFile(lumo_test::dataPath("game14_truth.json"), &ok);
  EXPECT_TRUE(ok) << "game14_truth.json";
  std::vector<TruthChange> changes;
  for (const lumo_test::JsonValue& c : truth["changes"].items()) {
    if (c["side"].str() == "r") {
      changes.push_back({c["unum"].integer(), c["type"].integer(), c["left_line"].integer()});
    }
  }
  return changes;
}

// Follows the replay line by line: keeps the true types of the opponents as of the line just
// read, and checks every announcement against them.
class ReplayCoach : public KorvelCoach {
 public:
  ReplayCoach(std::vector<TruthChange> changes, std::vector<int> nonempty_index)
      : M_changes(std::move(changes)), M_nonempty_index(std::move(nonempty_index)) {
    M_truth.fill(0);
    M_announced.fill(0);
  }

  int announcements = 0;
  int announced = 0;  // (number, type) pairs newly told, type known
  int right = 0;
  std::vector<std::string> wrong;
  std::vector<std::pair<int, int>> told;  // (number, type), as announced

 protected:
  void handleMessageOffline(const std::string& text) override {
    KorvelCoach::handleMessageOffline(text);
    ++M_lines_read;
  }

  void actionImpl() override {
    // The "(think)" being handled is the next line; every notice up to it has been read.
    const int current = M_lines_read + 1;
    for (const TruthChange& c : M_changes) {
      if (M_nonempty_index[static_cast<std::size_t>(c.line)] <= current) {
        M_truth[static_cast<std::size_t>(c.unum - 1)] = c.type;
      }
    }

    const int sent_before = world().freeformSendCount();
    KorvelCoach::actionImpl();
    if (world().freeformSendCount() == sent_before) {
      return;
    }
    ++announcements;
    for (int unum = 1; unum <= 11; ++unum) {
      const int type = world().playerTypeId(lumo::RIGHT, unum);
      const std::size_t i = static_cast<std::size_t>(unum - 1);
      if (type == -1 || type == M_announced[i]) {
        M_announced[i] = type;
        continue;
      }
      M_announced[i] = type;
      ++announced;
      told.emplace_back(unum, type);
      if (type == M_truth[i]) {
        ++right;
      } else {
        std::ostringstream os;
        os << world().time() << " number " << unum << " announced " << type << " truth "
           << M_truth[i];
        wrong.push_back(os.str());
      }
    }
  }

 private:
  std::vector<TruthChange> M_changes;
  std::vector<int> M_nonempty_index;  // physical line -> index among non-empty lines
  std::array<int, 11> M_truth;
  std::array<int, 11> M_announced;
  int M_lines_read = 0;
};

TEST_F(KorvelCoachTest, ReplayAnnouncesOnlyTheOpponentsTrueTypes) {
  const std::vector<TruthChange> changes = rightSideChanges();
  ASSERT_EQ(changes.size(), 13u);

  const lumo_test::OfflineReplay replay = lumo_test::OfflineReplay::ofDataFile(TRANSCRIPT);
  const Messages& lines = replay.lines();
  std::vector<int> nonempty_index(lines.size() + 1, 0);
  int n = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty()) {
      ++n;
    }
    nonempty_index[i + 1] = n;
  }

  ReplayCoach coach(changes, nonempty_index);
  const lumo_test::ReplayResult r = replay.runInProcess(coach);
  ASSERT_EQ(r.exit_status, 0) << r.err;

  EXPECT_NE(r.out.find("DRAVIN_base coach: finished.\n"), std::string::npos);
  EXPECT_EQ(r.announcements().size(), static_cast<std::size_t>(coach.announcements));
  EXPECT_GT(coach.announcements, 0);
  EXPECT_GT(coach.right, 0);
  EXPECT_TRUE(coach.wrong.empty()) << ::testing::PrintToString(coach.wrong);
  // Every type told is one the analyzer determined and printed.
  std::set<std::pair<int, int>> determined;
  for (const lumo_test::Determination& d : r.determinations()) {
    determined.emplace(d.unum, d.type);
  }
  for (const auto& t : coach.told) {
    EXPECT_EQ(determined.count(t), 1u) << "number " << t.first << " type " << t.second;
  }
  std::printf("replay: %d announcements, %d types announced, %d right, %zu wrong\n",
              coach.announcements, coach.announced, coach.right, coach.wrong.size());
}

}  // namespace
