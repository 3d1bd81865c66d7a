#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/practice_team/coach_agent.h"
#include "tools/practice_team/player_agent.h"

namespace practice_team {
namespace {

// The only player listed is right player 2, the side and number that the test's init message gives
// the agent.
const char* const FULLSTATE_BEFORE_KICK_OFF =
    "(fullstate 0 (pmode before_kick_off) (vmode high normal) (score 0 0) ((b) 0 0 0 0) "
    "((p r 2 0) 3 -37 0 0 0 0 (stamina 8000 1 1 130600)))";
// Ball and player are 20 and 30 apart on the two axes, about 36 in all, so the player is far out
// of kicking range and has to answer with a dash or a turn.
const char* const FULLSTATE_PLAY_ON =
    "(fullstate 20 (pmode play_on) (vmode high normal) (score 0 0) ((b) 10 10 0 0) "
    "((p r 2 0) 30 -20 0 0 0 0 (stamina 8000 1 1 130600)))";

// What one message produced: out holds the commands for the server, notes the lines for whoever
// watches the run.
struct Exchange {
  std::vector<std::string> out;
  std::vector<std::string> notes;
};

// Players that keep their stamina to themselves: exactly one command per cycle.
PlayerSettings quiet() {
  PlayerSettings settings;
  settings.say_period = 0;
  return settings;
}

// Each call starts from empty lists, so a size checked in a test counts the answer to that one
// message; only the agent carries anything over.
Exchange feed(PlayerAgent* agent, const std::string& text) {
  Exchange e;
  agent->handle(readServerMessage(text), &e.out, &e.notes);
  return e;
}

Exchange feed(CoachAgent* coach, const std::string& text) {
  Exchange e;
  coach->handle(readServerMessage(text), &e.out, &e.notes);
  return e;
}

TEST(PlayerAgentTest, SynchronousModeAnswersEachThinkWithOneCommandAndDone) {
  PlayerAgent agent("RIVAL", 14, false, 1, quiet());
  EXPECT_EQ(agent.initCommand(), "(init RIVAL (version 14))");
  EXPECT_TRUE(feed(&agent, "(init r 2 before_kick_off)").out.empty());
  EXPECT_TRUE(agent.connected());
  EXPECT_EQ(agent.side(), 'r');
  EXPECT_EQ(agent.unum(), 2);
  EXPECT_FALSE(agent.matchStarted());
  // The think that follows the first full state gets its command.
  EXPECT_TRUE(feed(&agent, FULLSTATE_BEFORE_KICK_OFF).out.empty());
  const Exchange think = feed(&agent, "(think)");
  ASSERT_EQ(think.out.size(), 2u);
  EXPECT_TRUE(think.out[0].rfind("(move ", 0) == 0) << think.out[0];
  EXPECT_EQ(think.out[1], "(done)");
  EXPECT_TRUE(agent.synchronous());
  // From now on only thinks get commands.
  EXPECT_TRUE(feed(&agent, "(hear 0 referee kick_off_l)").out.empty());
  EXPECT_TRUE(agent.matchStarted());
  EXPECT_TRUE(feed(&agent, FULLSTATE_PLAY_ON).out.empty());
  const long dashes_and_turns = agent.sent(Command::DASH) + agent.sent(Command::TURN);
  const Exchange play = feed(&agent, "(think)");
  ASSERT_EQ(play.out.size(), 2u);
  EXPECT_TRUE(play.out[0].rfind("(dash ", 0) == 0 || play.out[0].rfind("(turn ", 0) == 0)
      << play.out[0];
  EXPECT_EQ(agent.sent(Command::DASH) + agent.sent(Command::TURN), dashes_and_turns + 1);
  EXPECT_EQ(agent.sent(Command::MOVE), 1);
  // The end: the referee's time_over, then only "(done)" until the caller says bye.
  feed(&agent, "(hear 600 referee time_up)");
  EXPECT_TRUE(agent.timeOver());
  EXPECT_EQ(feed(&agent, "(think)").out, (std::vector<std::string>{"(done)"}));
}

TEST(PlayerAgentTest, RealTimeModeActsOnEachFullState) {
  PlayerAgent agent("T", 14, true, 1, quiet());
  EXPECT_EQ(agent.initCommand(), "(init T (version 14) (goalie))");
  feed(&agent, "(init l 1 before_kick_off)");
  // The first full state might be followed by a think; from the second on each gets a command.
  for (int i = 0; i < 4; ++i) {
    const Exchange e = feed(&agent,
                            "(fullstate 5 (pmode play_on) ((b) 10 10 0 0) "
                            "((p l 1 g 0) -30 -20 0 0 0 0 (stamina 8000 1 1 130600)))");
    EXPECT_EQ(e.out.size(), i == 0 ? 0u : 1u) << i;
  }
  EXPECT_FALSE(agent.synchronous());
  // Messages it does not know change nothing.
  for (const char* other : {"(see 5 ((b) 10 0))", "(score 5 0 0)", "(clang (ver 7 8))", ")("}) {
    const Exchange e = feed(&agent, other);
    EXPECT_TRUE(e.out.empty() && e.notes.empty()) << other;
  }
}

// A full state with only the receiver, player 2 of the left team.
std::string ownFullState(long time, const std::string& mode, double stamina, int type = 0) {
  return "(fullstate " + std::to_string(time) + " (pmode " + mode + ") ((b) 10 10 0 0) ((p l 2 " +
         std::to_string(type) + ") -30 -20 0 0 0 0 (stamina " + std::to_string(stamina) +
         " 1 1 130600)))";
}

TEST(PlayerAgentTest, SaysItsStaminaAndRecoveryEveryTenCommandsAtItsOwnTurn) {
  // stamina_max 2000 (threshold 600), halves of 100 cycles; the characters worked out by hand.
  PlayerAgent agent("T", 14, false, 1);
  feed(&agent, "(server_param (stamina_max 2000) (half_time 10) (simulator_step 100))");
  feed(&agent, "(init l 2 before_kick_off)");
  std::vector<std::pair<int, std::string>> says;  // (command count, say)
  const auto cycle = [&](int n, const std::string& fullstate) {
    feed(&agent, fullstate);
    for (const std::string& o : feed(&agent, "(think)").out) {
      if (o.rfind("(say ", 0) == 0) {
        says.emplace_back(n, o);
      }
    }
  };
  int n = 0;
  cycle(++n, ownFullState(0, "before_kick_off", 2000));
  // Below the threshold: recovery drops by 0.002 a cycle from the second full state on.
  for (long t = 1; n < 12; ++t) {
    cycle(++n, ownFullState(t, "play_on", 500));
  }
  // The second half's kick-off refills the player: recovery back to 1.
  cycle(++n, ownFullState(100, "before_kick_off", 500));
  cycle(++n, ownFullState(100, "kick_off_r", 2000));
  for (long t = 101; n < 22; ++t) {
    cycle(++n, ownFullState(t, "play_on", 2000));
  }
  // So does a new type, here after nine cycles below the threshold.
  for (long t = 110; n < 31; ++t) {
    cycle(++n, ownFullState(t, "play_on", 500));
  }
  cycle(++n, ownFullState(119, "play_on", 2000, 5));
  const std::vector<std::pair<int, std::string>> expected = {
      {2, "(say \"sir_\")"},   // 500 / 2000 -> 18.25 -> i; recovery 0.998 -> 72.7 -> _
      {12, "(say \"sir?\")"},  // recovery 0.978 -> rate 0.956 -> 69.8 -> ?
      {22, "(say \"s_r_\")"},  // refilled
      {32, "(say \"s_r_\")"},  // a new type: 0.982 -> 1
  };
  EXPECT_EQ(says, expected);
  EXPECT_EQ(agent.says(), 4);
  EXPECT_DOUBLE_EQ(agent.stamina().recovery(), 1.0);
}

TEST(PlayerAgentTest, ItsOwnChangeToAnotherCopyOfItsTypeRefillsIt) {
  // With pt_max 2 a player may be changed to the type he has: the full state shows the same
  // type, the notice of his change tells of the refill (the server restores recovery to 1).
  PlayerAgent agent("T", 14, false, 1);
  feed(&agent, "(server_param (stamina_max 2000) (half_time 10) (simulator_step 100))");
  feed(&agent, "(init l 2 before_kick_off)");
  feed(&agent, ownFullState(0, "before_kick_off", 2000));
  for (long t = 1; t < 5; ++t) {
    feed(&agent, ownFullState(t, "play_on", 500));
  }
  ASSERT_LT(agent.stamina().recovery(), 1.0);
  feed(&agent, "(change_player_type 3 0)");  // a teammate's change
  EXPECT_LT(agent.stamina().recovery(), 1.0);
  feed(&agent, "(change_player_type 2 0)");
  EXPECT_DOUBLE_EQ(agent.stamina().recovery(), 1.0);
}

TEST(PlayerAgentTest, NotesServerComplaintsAndAMissingFullState) {
  PlayerAgent agent("T", 14, false, 1);
  feed(&agent, "(init r 4 before_kick_off)");
  EXPECT_EQ(feed(&agent, "(warning moving_to_opponent_field)").notes,
            (std::vector<std::string>{"(warning moving_to_opponent_field)"}));
  std::vector<std::string> notes;
  // Twice the patience is fed on purpose: a counter that started again after its note would report
  // twice, and exactly one note is expected.
  for (int i = 0; i < 2 * PlayerAgent::FULLSTATE_PATIENCE; ++i) {
    const Exchange e = feed(&agent, "(sense_body " + std::to_string(i) + " (stamina 8000 1 1))");
    notes.insert(notes.end(), e.notes.begin(), e.notes.end());
  }
  ASSERT_EQ(notes.size(), 1u);
  // The _r in the option name comes from the side in the init reply.
  EXPECT_NE(notes[0].find("server::fullstate_r=true"), std::string::npos) << notes[0];
}

TEST(CoachAgentTest, CarriesOutThePlanAtTheRightMoments) {
  std::vector<PlanEvent> plan;
  std::string error;
  // Moments are separated by semicolons and changes by commas; 4=11 means player 4 gets type 11,
  // and @100 is the first cycle from which a stoppage counts.
  ASSERT_TRUE(
      parseCoachPlan("before_kick_off:4=11,3=12;stoppage@100:7=16;half_time:6=3", &plan, &error));
  CoachAgent coach("RIVAL", 14, plan);
  EXPECT_EQ(coach.initCommand(), "(init RIVAL (version 14))");
  // The coach's init reply is just a side and "ok", with no play mode as in a player's, so the
  // mode and cycle have to be given from outside before it.
  coach.setStartMode("before_kick_off", 0);
  EXPECT_EQ(feed(&coach, "(init r ok)").out, (std::vector<std::string>{"(eye on)"}));
  feed(&coach, "(server_param (audio_cut_dist 50))");
  feed(&coach, "(ok eye on)");
  // Before kick-off: at the first see_global (real time and synchronous mode look alike here).
  const Exchange first = feed(&coach, "(see_global 0 ((b) 0 0 0 0))");
  // No think has come yet, so there is no "(done)" here. The think that follows gets only
  // "(done)", because the changes are already asked for.
  EXPECT_EQ(first.out,
            (std::vector<std::string>{"(change_player_type 4 11)", "(change_player_type 3 12)"}));
  ASSERT_EQ(first.notes.size(), 2u);
  EXPECT_EQ(first.notes[0], "practice_team: coach RIVAL asks (change_player_type 4 11) at cycle 0");
  EXPECT_EQ(feed(&coach, "(think)").out, (std::vector<std::string>{"(done)"}));
  feed(&coach, "(change_player_type 4 11)");
  const Exchange ok = feed(&coach, "(ok change_player_type 4 11)");
  EXPECT_EQ(ok.notes,
            (std::vector<std::string>{
                "practice_team: coach RIVAL gets (ok change_player_type 4 11) at cycle 0"}));
  // Two changes were asked: the ok settled the first and this warning settles the second, so none
  // is pending. Unlike cannot_sub_while_playon below, this refusal does not lead to another try.
  feed(&coach, "(warning max_of_that_type_on_field)");
  EXPECT_EQ(coach.pending(), 0u);

  // A stoppage before cycle 100 and a kick-off after it are not the planned stoppage.
  const std::pair<long, const char*> before[] = {{0, "kick_off_l"}, {1, "play_on"},
                                                 {90, "kick_in_l"}, {92, "play_on"},
                                                 {101, "goal_l_1"}, {150, "kick_off_r"}};
  for (const auto& [time, word] : before) {
    const std::string t = std::to_string(time);
    feed(&coach, "(hear " + t + " referee " + word + ")");
    feed(&coach, "(see_global " + t + " ((b) 0 0 0 0))");
    EXPECT_EQ(feed(&coach, "(think)").out, (std::vector<std::string>{"(done)"})) << word;
  }
  feed(&coach, "(hear 151 referee play_on)");
  feed(&coach, "(hear 164 referee goalie_catch_ball_l)");
  feed(&coach, "(hear 164 referee free_kick_l)");
  EXPECT_TRUE(feed(&coach, "(see_global 164 ((b) 0 0 0 0))").out.empty());  // synchronous now
  // Two stoppage words came in cycle 164, yet the change is asked once, and ahead of "(done)".
  const Exchange stop = feed(&coach, "(think)");
  EXPECT_EQ(stop.out, (std::vector<std::string>{"(change_player_type 7 16)", "(done)"}));
  // Play went on before the server read it: asked again at the next stoppage.
  feed(&coach, "(hear 165 referee play_on)");
  feed(&coach, "(warning cannot_sub_while_playon)");
  EXPECT_EQ(feed(&coach, "(think)").out, (std::vector<std::string>{"(done)"}));
  feed(&coach, "(hear 190 referee corner_kick_r)");
  EXPECT_EQ(feed(&coach, "(think)").out,
            (std::vector<std::string>{"(change_player_type 7 16)", "(done)"}));
  feed(&coach, "(ok change_player_type 7 16)");

  // before_kick_off follows in the same cycle, before any think, so the half_time entry must still
  // be carried out although the mode has already moved on.
  feed(&coach, "(hear 300 referee half_time)");
  feed(&coach, "(hear 300 referee before_kick_off)");
  EXPECT_EQ(feed(&coach, "(think)").out,
            (std::vector<std::string>{"(change_player_type 6 3)", "(done)"}));
  EXPECT_FALSE(coach.timeOver());
  feed(&coach, "(hear 600 referee time_up)");
  EXPECT_TRUE(coach.timeOver());
}

TEST(CoachAgentTest, ALateCoachSkipsBeforeKickOffAndARefusalIsReported) {
  std::vector<PlanEvent> plan;
  std::string error;
  ASSERT_TRUE(parseCoachPlan("before_kick_off:4=11;stoppage@0:5=6", &plan, &error));
  CoachAgent late("T", 14, plan);
  // The coach joins at cycle 40 with play running, so its before_kick_off entry can no longer
  // apply and must not block the stoppage entry.
  late.setStartMode("play_on", 40);
  feed(&late, "(init l ok)");
  feed(&late, "(hear 44 referee kick_in_r)");
  const Exchange e = feed(&late, "(think)");
  EXPECT_EQ(e.out, (std::vector<std::string>{"(change_player_type 5 6)", "(done)"}));
  ASSERT_FALSE(e.notes.empty());
  EXPECT_NE(e.notes[0].find("skips its before_kick_off"), std::string::npos) << e.notes[0];

  CoachAgent refused("T", 14, plan);
  // The error comes in place of the init reply, so the coach ends up refused without ever having
  // been registered.
  const Exchange r = feed(&refused, "(error already_have_coach)");
  EXPECT_TRUE(refused.refused());
  EXPECT_FALSE(refused.registered());
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].find("already_have_coach"), std::string::npos);
}

}  // namespace
}  // namespace practice_team
