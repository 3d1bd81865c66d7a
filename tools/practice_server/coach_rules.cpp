/*
 * Decides how the practice server answers coach commands. Roster keeps one team's types: check
 * judges a change without altering anything, apply makes it, and kickOff switches from counting
 * types on the field to counting every use of a type. FreeformGate counts the messages it
 * accepted, while the remaining functions keep no state and judge a tile, a choice of types or an
 * announcement from their arguments alone.
 */
#include "tools/practice_server/coach_rules.h"

#include <cstdio>

#include "tools/practice_server/sexpr.h"

namespace practice {

Roster::Roster(const TypeLimits& limits) : M_limits(limits) {
  M_types.fill(0);
  M_changed.fill(false);
  // At least one slot, because every player starts as type 0 and kickOff uses the types as
  // indices.
  M_used.assign(static_cast<std::size_t>(std::max(limits.player_types, 1)), 0);
}

int Roster::countOthers(int unum, int type) const {
  int n = 0;
  for (int u = 1; u <= 11; ++u) {
    if (u != unum && M_types[u - 1] == type) {
      ++n;
    }
  }
  return n;
}

std::string Roster::check(int unum, int type, SubPhase phase) const {
  // The order of the tests decides which reply is sent when several apply. The two range tests
  // also guard the array accesses further down.
  if (type < 0 || type >= M_limits.player_types) {
    return "(error out_of_range_player_type)";
  }
  if (unum < 1 || unum > 11) {
    return "(warning no_such_player)";
  }
  if (phase == SubPhase::PLAY_ON) {
    return "(warning cannot_sub_while_playon)";
  }
  if (phase == SubPhase::GAME_OVER) {
    return "(warning cannot_sub_while_penalty_shootouts)";
  }
  // Changes before kick-off are not counted and have no limit.
  if (M_kicked_off && M_subs >= M_limits.subs_max) {
    return "(warning no_subs_left)";
  }
  if (type == 0 && (M_limits.allow_mult_default_type || !M_kicked_off)) {
    return "";
  }
  if (!M_kicked_off) {
    // Counting only the others lets a player ask again for the type he already has.
    if (countOthers(unum, type) >= M_limits.pt_max) {
      return "(warning max_of_that_type_on_field)";
    }
    return "";
  }
  const int others_now = countOthers(unum, type);
  // A type stays used after its player changes away. With pt_max 1, once number 7 goes from type 4
  // to 6, type 4 is refused to all, number 7 included. The subtraction lets a player keep his
  // present type, which still costs a substitution.
  const int used = M_used[type] - (M_types[unum - 1] == type ? 1 : 0);
  if (used >= M_limits.pt_max || others_now >= M_limits.pt_max) {
    return "(warning no_left_of_that_type)";
  }
  return "";
}

// Does no checks of its own, so call it only after check returned the empty text for the same
// arguments.
void Roster::apply(int unum, int type) {
  if (M_kicked_off) {
    ++M_subs;
    // Must compare before the type is overwritten below, or no new use would be counted.
    if (M_types[unum - 1] != type) {
      ++M_used[type];
    }
  }
  M_types[unum - 1] = type;
  M_changed[unum - 1] = true;
}

std::vector<std::pair<int, int>> Roster::kickOff() {
  std::vector<std::pair<int, int>> changes;
  if (M_kicked_off) {
    return changes;
  }
  // Types chosen by the coach are reserved first, so the automatic ones work around them whatever
  // the uniform numbers.
  std::vector<int> on_field(M_used.size(), 0);
  for (int u = 1; u <= 11; ++u) {
    if (M_changed[u - 1]) {
      ++on_field[M_types[u - 1]];
    }
  }
  if (!M_limits.allow_mult_default_type) {
    for (int u = 1; u <= 11; ++u) {
      if (M_changed[u - 1]) {
        continue;
      }
      int t = 0;
      // With the default limits and numbers 2 to 4 changed to types 1 to 3, number 1 keeps type 0
      // and numbers 5 to 11 get types 4 to 10. Only those seven are returned.
      while (t < M_limits.player_types && on_field[t] >= M_limits.pt_max) {
        ++t;
      }
      if (t >= M_limits.player_types) {
        t = 0;  // more players than types: the rest keep the default type
      }
      ++on_field[t];
      if (t != M_types[u - 1]) {
        M_types[u - 1] = t;
        changes.emplace_back(u, t);
      }
    }
  }
  // Counts uses after the automatic types are settled, so those are used up as well.
  for (int u = 1; u <= 11; ++u) {
    ++M_used[M_types[u - 1]];
  }
  M_kicked_off = true;
  return changes;
}

FreeformGate::FreeformGate(int count_max, int size_max, int wait_period, int send_period)
    : M_count_max(count_max), M_size_max(size_max), M_wait(wait_period), M_send(send_period) {}

std::string FreeformGate::say(const std::string& text, bool play_on, long cycle, long play_on_start,
                              bool extra_time) {
  if (play_on) {
    const long elapsed = cycle - play_on_start;
    // With a wait of 600 and a send period of 20, messages pass at 601 to 619 cycles after play_on
    // began, then at 1200 to 1219. The test for a positive wait also prevents a modulo by zero.
    const bool window = M_wait > 0 && elapsed > M_wait && elapsed % M_wait < M_send;
    if (!window) {
      return "(error cannot_say_freeform_while_playon)";
    }
  }
  // A negative maximum means no limit; extra time doubles the total, not the count since it began.
  // Refused messages are not counted.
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

std::vector<std::string> checkTile(long x, long y, const std::vector<std::string>& strings,
                                   bool* acknowledged) {
  std::vector<std::string> replies;
  *acknowledged = false;
  int width = 0;
  int height = 0;
  int colors = 0;
  int cpp = 0;
  char extra = 0;
  // Exactly four numbers are wanted: the trailing %c makes the result 5 when anything but white
  // space follows them.
  if (strings.empty() ||
      std::sscanf(strings[0].c_str(), "%d %d %d %d %c", &width, &height, &colors, &cpp, &extra) !=
          4 ||
      width <= 0 || height <= 0 || colors <= 0 || cpp <= 0 || width > 256 || height > 256 ||
      colors > 256 || cpp > 2) {
    replies.push_back("(error invalid_xpm_data)");
    return replies;
  }
  // One header, then the colors, then the rows: "8 8 3 1" needs 1 + 3 + 8 = 12 strings.
  if (strings.size() != static_cast<std::size_t>(1 + colors + height)) {
    replies.push_back("(error invalid_xpm_data)");
    return replies;
  }
  for (int i = 1; i <= colors; ++i) {
    if (strings[i].size() < static_cast<std::size_t>(cpp) + 2) {
      replies.push_back("(error invalid_xpm_data)");
      return replies;
    }
  }
  for (int r = 0; r < height; ++r) {
    // Each pixel takes cpp characters, so a row of 8 pixels with cpp 2 has 16.
    if (strings[1 + colors + r].size() != static_cast<std::size_t>(width * cpp)) {
      replies.push_back("(error invalid_xpm_data)");
      return replies;
    }
  }
  // Only well-formed data gets this far, so a valid image of another size draws a warning instead
  // of an error.
  if (width != 8 || height != 8) {
    replies.push_back("(warning invalid_tile_size)");
    return replies;
  }
  if (x < 0 || x >= 32 || y < 0 || y >= 8) {
    replies.push_back("(warning invalid_tile_location)");
  }
  replies.push_back("(ok team_graphic " + std::to_string(x) + " " + std::to_string(y) + ")");
  *acknowledged = true;
  return replies;
}

bool fastestTypesChosen(const std::array<int, 11>& types, const std::vector<double>& real_speed) {
  constexpr double TOLERANCE = 0.01;
  std::vector<bool> chosen(real_speed.size(), false);
  // Starts at 2 because number 1 is not judged. This loop also proves the types valid as indices
  // into `real_speed` for the next one.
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
    // Compares neighbours: 1.05 followed by 1.045 passes, 1.05 followed by 1.03 fails.
    if (u > 2 && real_speed[types[u - 1]] + TOLERANCE < real_speed[types[u - 2]]) {
      return false;  // a higher number got a slower type
    }
  }
  // Starts at 1 to leave out the default type, which may be faster without spoiling the choice.
  for (std::size_t t = 1; t < real_speed.size(); ++t) {
    if (!chosen[t] && real_speed[t] >= slowest_chosen + TOLERANCE) {
      return false;
    }
  }
  return true;
}

bool parsePlayerTypesAnnouncement(const std::string& text, std::array<int, 11>* types) {
  // Set before parsing, so a failed read does not leave old values behind; pairs read before a bad
  // one do stay.
  types->fill(-2);
  SExpr e;
  if (!parseSExpr(text, &e) || !e.isCall("player_types")) {
    return false;
  }
  // Item 0 is the word player_types. When a number appears twice, the later pair wins.
  for (std::size_t i = 1; i < e.items.size(); ++i) {
    const SExpr& pair = e.items[i];
    long unum = 0;
    long type = 0;
    if (!pair.isList() || pair.items.size() != 2 || !pair.items[0].toInt(&unum) ||
        !pair.items[1].toInt(&type) || unum < 1 || unum > 11) {
      return false;
    }
    (*types)[unum - 1] = static_cast<int>(type);
  }
  return true;
}

}  // namespace practice
