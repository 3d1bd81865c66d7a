// The bookkeeping of the coach's own type changes: confirmations in either order and repeats,
// refusals taken for every request in flight, and what ends each refusal (the simulator's
// conditions in OnlineCoach::change_player_type).
#include "lumo/coach/player_type_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumo::PlayerTypeChangeState;
using lumo::PlayerTypeRequests;

PlayerTypeChangeState someState() {
  PlayerTypeChangeState state;
  state.play_mode_serial = 4;
  state.substitute_count = 1;
  state.available_types = {0, 1, 3, 5, 14};
  state.our_types.fill(0);
  return state;
}

TEST(PlayerTypeRequestsTest, EachRefusalLastsUntilWhatItDependsOnChanged) {
  // What changes after the refusal of a request (7, 14), and whether (7, 14), (8, 14) and
  // (7, 3) are then held back.
  const struct {
    const char* reply;
    const char* change;  // "mode", "subs", "types" or ""
    bool same, same_type_other_player, other_type_same_player;
  } cases[] = {
      {"(warning cannot_sub_while_playon)", "", true, true, true},
      {"(warning cannot_sub_while_playon)", "subs", true, true, true},
      {"(warning cannot_sub_while_playon)", "mode", false, false, false},
      {"(warning no_subs_left)", "", true, true, true},
      {"(warning no_subs_left)", "mode", true, true, true},
      {"(warning no_subs_left)", "subs", false, false, false},
      {"(warning no_left_of_that_type)", "", true, true, false},
      {"(warning no_left_of_that_type)", "mode", true, true, false},
      {"(warning no_left_of_that_type)", "types", false, false, false},
      {"(warning max_of_that_type_on_field)", "subs", true, true, false},
      {"(warning max_of_that_type_on_field)", "types", false, false, false},
      {"(warning no_such_player)", "", true, false, true},
      {"(warning no_such_player)", "mode", false, false, false},
      {"(warning cannot_sub_while_penalty_shootouts)", "mode", true, true, true},
      {"(error out_of_range_player_type)", "types", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reply) + " then " + c.change);
    PlayerTypeRequests requests;
    PlayerTypeChangeState state = someState();
    requests.countDecision();
    requests.sent(7, 14);
    EXPECT_TRUE(requests.refused(c.reply, state));
    const std::string change = c.change;
    if (change == "mode") {
      ++state.play_mode_serial;
    } else if (change == "subs") {
      ++state.substitute_count;
    } else if (change == "types") {
      state.available_types.pop_back();
      state.our_types[5] = 14;
    }
    EXPECT_EQ(requests.held(7, 14, state), c.same);
    EXPECT_EQ(requests.held(8, 14, state), c.same_type_other_player);
    EXPECT_EQ(requests.held(7, 3, state), c.other_type_same_player);
  }
}

TEST(PlayerTypeRequestsTest, OtherRepliesAreNoRefusalOfAChange) {
  PlayerTypeRequests requests;
  const PlayerTypeChangeState state = someState();
  requests.sent(7, 14);
  for (const char* reply : {"(warning no_more_team_graphic)", "(error illegal_command_form)",
                            "(error said_too_many_freeform_messages)", "(warning no_subs_left",
                            "(ok change_player_type 7 14)"}) {
    EXPECT_FALSE(requests.refused(reply, state)) << reply;
  }
  EXPECT_TRUE(requests.held(7, 14, state)) << "still in flight";
  EXPECT_FALSE(requests.held(8, 14, state));
}

TEST(PlayerTypeRequestsTest, EitherConfirmationBooksTheChangeOnce) {
  PlayerTypeRequests requests;
  requests.sent(7, 14);
  requests.sent(8, 3);
  EXPECT_TRUE(requests.confirmedByNotice(8, 3));
  EXPECT_FALSE(requests.confirmedByReply(8, 3));
  EXPECT_TRUE(requests.confirmedByReply(7, 14));
  EXPECT_FALSE(requests.confirmedByNotice(7, 14));
  EXPECT_FALSE(requests.confirmedByNotice(7, 14)) << "a repeat";
  EXPECT_FALSE(requests.confirmedByReply(8, 3)) << "a repeat";
  EXPECT_TRUE(requests.inFlight().empty());

  // A change nobody here asked for (the trainer's) is news once.
  EXPECT_TRUE(requests.confirmedByNotice(4, 2));
  EXPECT_FALSE(requests.confirmedByNotice(4, 2));
  // A new request for a player confirmed before is news again.
  requests.sent(7, 5);
  EXPECT_TRUE(requests.confirmedByReply(7, 5));
}

TEST(PlayerTypeRequestsTest, ARefusalOvertakingAnAcceptanceHoldsBackOnlyTheRefusedRequest) {
  // (7, 14) and (8, 3) go out; the server accepts the first and refuses the second, but the
  // refusal arrives first and is taken for both.
  PlayerTypeRequests requests;
  const PlayerTypeChangeState state = someState();
  requests.countDecision();
  requests.sent(7, 14);
  requests.sent(8, 3);
  EXPECT_EQ(requests.inFlight(), (std::vector<std::pair<int, int>>{{7, 14}, {8, 3}}));
  EXPECT_TRUE(requests.refused("(warning max_of_that_type_on_field)", state));
  EXPECT_TRUE(requests.inFlight().empty());
  EXPECT_TRUE(requests.held(9, 14, state));
  EXPECT_TRUE(requests.held(9, 3, state));

  EXPECT_TRUE(requests.confirmedByReply(7, 14)) << "refused or not, the server made it";
  EXPECT_FALSE(requests.held(9, 14, state));
  EXPECT_TRUE(requests.held(9, 3, state));
}

TEST(PlayerTypeRequestsTest, AnUnansweredRequestMayGoAgainAfterItsFlight) {
  PlayerTypeRequests requests;
  const PlayerTypeChangeState state = someState();
  requests.countDecision();
  requests.sent(7, 14);
  for (int d = 1; d < PlayerTypeRequests::FLIGHT_DECISIONS; ++d) {
    requests.countDecision();
    EXPECT_TRUE(requests.held(7, 14, state)) << d;
    EXPECT_TRUE(requests.held(7, 3, state)) << d;
    EXPECT_FALSE(requests.held(6, 14, state)) << d;
  }
  requests.countDecision();
  EXPECT_FALSE(requests.held(7, 14, state));
  EXPECT_TRUE(requests.inFlight().empty());
}

// Only a request that heard nothing back in its whole flight counts as unanswered, and only
// the latest of its player; sent again, it is one request that the answers to both copies
// confirm once.
TEST(PlayerTypeRequestsTest, AnUnansweredRequestSentAgainIsConfirmedOnce) {
  using Pairs = std::vector<std::pair<int, int>>;
  PlayerTypeRequests requests;
  const PlayerTypeChangeState state = someState();
  requests.countDecision();
  for (const auto& [unum, type] : Pairs{{2, 1}, {3, 5}, {4, 14}, {5, 3}, {6, 0}, {6, 8}}) {
    requests.sent(unum, type);
  }
  EXPECT_TRUE(requests.confirmedByReply(2, 1));
  EXPECT_TRUE(requests.confirmedByNotice(3, 5));
  requests.countDecision();
  requests.sent(7, 9);  // a decision later
  EXPECT_TRUE(requests.unanswered().empty()) << "all in flight or answered";

  for (int d = 1; d < PlayerTypeRequests::FLIGHT_DECISIONS; ++d) {
    requests.countDecision();
  }
  EXPECT_EQ(requests.unanswered(), (Pairs{{4, 14}, {5, 3}, {6, 8}}));
  // A refusal that comes after the flight answers nothing in it.
  EXPECT_TRUE(requests.refused("(warning no_left_of_that_type)", state));
  EXPECT_EQ(requests.unanswered(), (Pairs{{4, 14}, {5, 3}, {6, 8}}));

  requests.sent(4, 14);
  EXPECT_EQ(requests.inFlight(), (Pairs{{4, 14}}));
  EXPECT_EQ(requests.unanswered(), (Pairs{{5, 3}, {6, 8}}));
  // Both copies reached the server: two replies and two notices, one change.
  EXPECT_TRUE(requests.confirmedByReply(4, 14));
  EXPECT_FALSE(requests.confirmedByNotice(4, 14));
  EXPECT_FALSE(requests.confirmedByReply(4, 14));
  EXPECT_FALSE(requests.confirmedByNotice(4, 14));
  EXPECT_TRUE(requests.inFlight().empty());

  // Another type for the player is a new request that replaces the unanswered one.
  requests.sent(5, 12);
  EXPECT_EQ(requests.unanswered(), (Pairs{{6, 8}}));
  EXPECT_TRUE(requests.confirmedByReply(5, 12));
}

}  // namespace
