/*
 * Works out the answers to a coach's substitutions, free-form messages and logo tiles, and judges
 * a choice of player types. Roster keeps counters per type beside each player's type; apply() does
 * not test its arguments, so the caller must do that first, as check() does for a coach's request.
 * kickOff() recounts once and hands out other types where too many players share one. FreeformGate
 * carries its count of accepted messages from call to call.
 */
#include "tools/practice_server/coach_rules.h"

#include <cstdio>

#include "tools/common/sexpr.h"
#include "tools/practice_server/coach_commands.h"

namespace practice {

Roster::Roster(const TypeLimits& limits) : M_limits(limits) {
  M_types.fill(0);
  M_substituted.fill(false);
  // One counter more than there are types, and at least one, so that index 0 exists even when
  // player_types is 0 or less.
  const std::size_t slots = static_cast<std::size_t>(std::max(limits.player_types, 0) + 1);
  M_count.assign(slots, 0);
  M_used.assign(slots, 0);
  M_count[0] = 11;
  M_used[0] = 11;
}

// The order of the tests decides which reply is given when several apply, and the range tests must
// precede the lookups they guard. An empty string means the change is allowed.
std::string Roster::check(int unum, int type, SubPhase phase) const {
  if (phase == SubPhase::PLAY_ON) {
    return "(warning cannot_sub_while_playon)";
  }
  if (phase == SubPhase::GAME_OVER) {
    return "(warning cannot_sub_while_penalty_shootouts)";
  }
  if (M_subs >= M_limits.subs_max) {
    return "(warning no_subs_left)";
  }
  if (type < 0 || type >= M_limits.player_types) {
    return "(error out_of_range_player_type)";
  }
  const bool shared_default = type == 0 && M_limits.allow_mult_default_type;
  // apply() never lowers M_used, so with pt_max 1 a type given in a counted change stays used up
  // even after that player moves on. The test against 0 lets an unused type past when pt_max is 0;
  // the on-field test below then decides.
  if (!shared_default && M_used[slot(type)] >= M_limits.pt_max && M_used[slot(type)] > 0) {
    return "(warning no_left_of_that_type)";
  }
  if (unum < 1 || unum > M_joined) {
    return "(warning no_such_player)";
  }
  // A player may stay at the type it was changed to, however many share it.
  const bool keeps = M_substituted[unum - 1] && M_types[unum - 1] == type;
  if (!shared_default && M_count[slot(type)] >= M_limits.pt_max && !keeps) {
    return "(warning max_of_that_type_on_field)";
  }
  return "";
}

bool Roster::apply(int unum, int type, bool counted) {
  // Taken before the type is overwritten, so that the old counter is the one lowered. If that
  // counter is empty, nothing changes and the result is false, the same as for a player who
  // already had the type.
  const std::size_t from = slot(countedType(unum));
  if (M_count[from] <= 0) {
    return false;
  }
  --M_count[from];
  ++M_count[slot(type)];
  const bool changed = M_types[unum - 1] != type;
  M_types[unum - 1] = type;
  M_substituted[unum - 1] = true;
  // A counted change spends a substitution and a use of the type even when the player's type stays
  // the same.
  if (counted) {
    ++M_subs;
    ++M_used[slot(type)];
  }
  return changed;
}

std::vector<std::pair<int, int>> Roster::kickOff(int goalie_unum) {
  std::vector<std::pair<int, int>> changes;
  if (M_kicked_off) {
    return changes;
  }
  M_kicked_off = true;
  // Earlier uses are forgotten: both counters restart from the types the joined players count
  // under now.
  std::fill(M_count.begin(), M_count.end(), 0);
  std::fill(M_used.begin(), M_used.end(), 0);
  for (int u = 1; u <= M_joined; ++u) {
    ++M_count[slot(countedType(u))];
    ++M_used[slot(countedType(u))];
  }
  if (M_limits.allow_mult_default_type) {
    return changes;
  }
  std::vector<int> order;
  if (goalie_unum >= 1 && goalie_unum <= M_joined) {
    order.push_back(goalie_unum);
  }
  for (int u = 1; u <= M_joined; ++u) {
    if (u != goalie_unum) {
      order.push_back(u);
    }
  }
  for (const int u : order) {
    const int old = countedType(u);
    // Players move only while their type is overfull: with pt_max 1 and three players counted
    // under type 4, the first two in `order` go to the lowest types with room and the third stays.
    // If no type has room, the player is left as it is.
    if (old >= 0 && M_used[slot(old)] <= M_limits.pt_max) {
      continue;
    }
    for (int t = 0; t < M_limits.player_types; ++t) {
      if (M_used[slot(t)] >= M_limits.pt_max) {
        continue;
      }
      ++M_count[slot(t)];
      ++M_used[slot(t)];
      --M_count[slot(old)];
      --M_used[slot(old)];
      // A player already of the type is not substituted: it keeps counting as never changed.
      if (M_types[u - 1] != t) {
        M_types[u - 1] = t;
        M_substituted[u - 1] = true;
        changes.emplace_back(u, t);
      }
      break;
    }
  }
  return changes;
}

FreeformGate::FreeformGate(int count_max, int size_max, int wait_period, int send_period)
    : M_count_max(count_max), M_size_max(size_max), M_wait(wait_period), M_send(send_period) {}

std::string FreeformGate::say(const std::string& text, bool play_on, long cycle, long play_on_start,
                              bool extra_time) {
  if (play_on) {
    const long elapsed = cycle - play_on_start;
    // With a wait of 600 and a send of 20, elapsed 601 to 619 and 1200 to 1219 are open; 600 is
    // not, as the first comparison is strict. Testing M_wait first keeps the remainder from
    // dividing by zero.
    const bool window = M_wait > 0 && elapsed > M_wait && elapsed % M_wait < M_send;
    if (!window) {
      return "(error cannot_say_freeform_while_playon)";
    }
  }
  // Extra time doubles the total: a count_max of 2 allows 4 in all, earlier ones included. A
  // negative count_max means no limit, and refused messages are not counted.
  const int allowed = M_count_max < 0 ? -1 : M_count_max * (extra_time ? 2 : 1);
  if (allowed >= 0 && M_accepted >= allowed) {
    return "(error said_too_many_freeform_messages)";
  }
  if (static_cast<int>(text.size()) > M_size_max) {
    return "(error said_too_long_message)";
  }
  ++M_accepted;
  return "(ok say)";
}

std::vector<std::string> checkTile(const std::string& command, unsigned int* x, unsigned int* y,
                                   bool* acknowledged) {
  std::vector<std::string> replies;
  *acknowledged = false;
  if (!readTileLocation(command, x, y)) {
    replies.push_back("(error illegal_command_form)");
    return replies;
  }
  // Only a warning: the image is still read, and a good one is acknowledged, so two replies can
  // result. A negative coordinate arrives here wrapped to a huge value.
  if (*x >= 32 || *y >= 8) {
    replies.push_back("(warning invalid_tile_location)");
  }
  const XpmImage image = readXpm(command);
  if (!image.valid) {
    replies.push_back("(error invalid_xpm_data)");
    return replies;
  }
  if (image.width != 8 || image.height != 8) {
    replies.push_back("(warning invalid_tile_size)");
    return replies;
  }
  replies.push_back("(ok team_graphic " + std::to_string(*x) + " " + std::to_string(*y) + ")");
  *acknowledged = true;
  return replies;
}

bool fastestTypesChosen(const std::array<int, 11>& types, const std::vector<double>& real_speed) {
  constexpr double TOLERANCE = 0.01;
  std::vector<bool> chosen(real_speed.size(), false);
  // Player 1 is left out; players 2 to 11 need ten different types, none of them 0.
  for (int u = 2; u <= 11; ++u) {
    const int t = types[u - 1];
    if (t <= 0 || t >= static_cast<int>(real_speed.size()) || chosen[t]) {
      return false;
    }
    chosen[t] = true;
  }
  double slowest_chosen = 1.0e9;
  for (int u = 2; u <= 11; ++u) {
    slowest_chosen = std::min(slowest_chosen, real_speed[types[u - 1]]);
    // A small drop is tolerated: 1.050 after 1.055 passes, 1.050 after 1.070 fails. Player 2 has
    // no one to be compared with.
    if (u > 2 && real_speed[types[u - 1]] + TOLERANCE < real_speed[types[u - 2]]) {
      return false;  // a higher number got a slower type
    }
  }
  for (std::size_t t = 1; t < real_speed.size(); ++t) {
    // A type left out must not beat the slowest chosen one by 0.01 or more; a near tie is
    // accepted.
    if (!chosen[t] && real_speed[t] >= slowest_chosen + TOLERANCE) {
      return false;
    }
  }
  return true;
}

bool parsePlayerTypesAnnouncement(const std::string& text, std::array<int, 11>* types) {
  // -2 marks a number without a pair: (player_types (1 0) (2 5)) gives 0 and 5, then -2 for the
  // rest. A repeated number keeps its last type.
  types->fill(-2);
  tool_common::Sexpr e;
  if (!tool_common::parseSexpr(text, &e) || !e.isCall("player_types")) {
    return false;
  }
  for (std::size_t i = 1; i < e.items.size(); ++i) {
    const tool_common::Sexpr& pair = e.items[i];
    long unum = 0;
    long type = 0;
    if (!pair.isList() || pair.items.size() != 2 || !pair.items[0].toLong(&unum) ||
        !pair.items[1].toLong(&type) || unum < 1 || unum > 11) {
      return false;
    }
    (*types)[unum - 1] = static_cast<int>(type);
  }
  return true;
}

}  // namespace practice
