/*
 * Loads the two embedded named messages into ordered name and text entries, and writes those
 * entries back out in the form a client's protocol version expects. The splitter feeds the
 * constructor, set replaces an entry's text in place, and the message builders copy the texts
 * unchanged, so a value goes out spelled as it was loaded or set. From version 8 on the output is
 * named pairs filtered by exclusion sets; below 8 it is a fixed list of positions, some of them
 * computed. The numeric readers parse the text at each call, so nothing needs refreshing after
 * set.
 */
#include "tools/practice_server/param_table.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "tools/common/command_line.h"
#include "tools/practice_server/param_data.h"

namespace practice {
namespace {

// Names the server leaves out of server_param below protocol 14 and below 13.
const std::set<std::string> SERVER_NOT_IN_V13 = {
    "foul_cycles", "foul_detect_probability", "foul_exponent", "golden_goal", "tackle_rand_factor"};
// Applies to the named form of versions from 8 up to but not including 13, since
// serverParamMessage tests for a version below 13. The positional form does not consult this set:
// recover_init is listed here and still has a slot in SERVER_V7_ORDER.
const std::set<std::string> SERVER_NOT_IN_V8 = {"auto_mode",
                                                "back_dash_rate",
                                                "ball_stuck_area",
                                                "connect_wait",
                                                "dash_angle_step",
                                                "extra_half_time",
                                                "extra_stamina",
                                                "game_over_wait",
                                                "keepaway",
                                                "keepaway_length",
                                                "keepaway_log_dated",
                                                "keepaway_log_dir",
                                                "keepaway_log_fixed",
                                                "keepaway_log_fixed_name",
                                                "keepaway_logging",
                                                "keepaway_start",
                                                "keepaway_width",
                                                "kick_off_wait",
                                                "max_back_tackle_power",
                                                "max_dash_angle",
                                                "max_dash_power",
                                                "max_tackle_power",
                                                "min_dash_angle",
                                                "min_dash_power",
                                                "nr_extra_halfs",
                                                "nr_normal_halfs",
                                                "pen_allow_mult_kicks",
                                                "pen_before_setup_wait",
                                                "pen_coach_moves_players",
                                                "pen_dist_x",
                                                "pen_max_extra_kicks",
                                                "pen_max_goalie_dist_x",
                                                "pen_nr_kicks",
                                                "pen_random_winner",
                                                "pen_ready_wait",
                                                "pen_setup_wait",
                                                "pen_taken_wait",
                                                "penalty_shoot_outs",
                                                "player_speed_max_min",
                                                "recover_init",
                                                "side_dash_rate",
                                                "stamina_capacity",
                                                "synch_see_offset",
                                                "team_l_start",
                                                "team_r_start"};
// Left out of the named player_param below 14. allow_mult_default_type is tested on its own
// because its limit is 13: version 13 sends that name but none of these, and version 12 sends
// neither.
const std::set<std::string> PLAYER_NOT_IN_V13 = {
    "catchable_area_l_stretch_max", "catchable_area_l_stretch_min",
    "foul_detect_probability_delta_factor", "kick_power_rate_delta_max",
    "kick_power_rate_delta_min"};

// The positional server_param of protocol 7: 103 values. Names beginning with '#' are slots
// the server fills with values that are not parameters of their own.
const char* const SERVER_V7_ORDER[] = {"goal_width",
                                       "inertia_moment",
                                       "player_size",
                                       "player_decay",
                                       "player_rand",
                                       "player_weight",
                                       "player_speed_max",
                                       "player_accel_max",
                                       "stamina_max",
                                       "stamina_inc_max",
                                       "recover_init",
                                       "recover_dec_thr",
                                       "recover_min",
                                       "recover_dec",
                                       "effort_init",
                                       "effort_dec_thr",
                                       "effort_min",
                                       "effort_dec",
                                       "effort_inc_thr",
                                       "effort_inc",
                                       "kick_rand",
                                       "team_actuator_noise",
                                       "prand_factor_l",
                                       "prand_factor_r",
                                       "kick_rand_factor_l",
                                       "kick_rand_factor_r",
                                       "ball_size",
                                       "ball_decay",
                                       "ball_rand",
                                       "ball_weight",
                                       "ball_speed_max",
                                       "ball_accel_max",
                                       "dash_power_rate",
                                       "kick_power_rate",
                                       "kickable_margin",
                                       "control_radius",
                                       "#control_radius_width",
                                       "maxpower",
                                       "minpower",
                                       "maxmoment",
                                       "minmoment",
                                       "maxneckmoment",
                                       "minneckmoment",
                                       "maxneckang",
                                       "minneckang",
                                       "visible_angle",
                                       "visible_distance",
                                       "wind_dir",
                                       "wind_force",
                                       "wind_ang",
                                       "wind_rand",
                                       "#kickable_area",
                                       "catchable_area_l",
                                       "catchable_area_w",
                                       "catch_probability",
                                       "goalie_max_moves",
                                       "ckick_margin",
                                       "offside_active_area_size",
                                       "wind_none",
                                       "wind_random",
                                       "say_coach_cnt_max",
                                       "say_coach_msg_size",
                                       "clang_win_size",
                                       "clang_define_win",
                                       "clang_meta_win",
                                       "clang_advice_win",
                                       "clang_info_win",
                                       "clang_mess_delay",
                                       "clang_mess_per_cycle",
                                       "#half_time_steps",
                                       "simulator_step",
                                       "send_step",
                                       "recv_step",
                                       "sense_body_step",
                                       "#lcm_step",
                                       "say_msg_size",
                                       "hear_max",
                                       "hear_inc",
                                       "hear_decay",
                                       "catch_ban_cycle",
                                       "slow_down_factor",
                                       "use_offside",
                                       "forbid_kick_off_offside",
                                       "offside_kick_margin",
                                       "audio_cut_dist",
                                       "quantize_step",
                                       "quantize_step_l",
                                       "#unused",
                                       "#unused",
                                       "#unused",
                                       "#unused",
                                       "#unused",
                                       "#unused",
                                       "#unused",
                                       "coach",
                                       "coach_w_referee",
                                       "old_coach_hear",
                                       "send_vi_step",
                                       "start_goal_l",
                                       "start_goal_r",
                                       "fullstate_l",
                                       "fullstate_r",
                                       "drop_ball_time"};

// The positional player_param of protocol 7: 19 values.
const char* const PLAYER_V7_ORDER[] = {"player_types",
                                       "subs_max",
                                       "pt_max",
                                       "player_speed_max_delta_min",
                                       "player_speed_max_delta_max",
                                       "stamina_inc_max_delta_factor",
                                       "player_decay_delta_min",
                                       "player_decay_delta_max",
                                       "inertia_moment_delta_factor",
                                       "dash_power_rate_delta_min",
                                       "dash_power_rate_delta_max",
                                       "player_size_delta_factor",
                                       "kickable_margin_delta_min",
                                       "kickable_margin_delta_max",
                                       "kick_rand_delta_factor",
                                       "extra_stamina_delta_min",
                                       "extra_stamina_delta_max",
                                       "effort_max_delta_factor",
                                       "effort_min_delta_factor"};

}  // namespace

// Trailing zeros are dropped, so 1.0850 becomes "1.085" and 3000.0 becomes "3000". From about a
// million on the result turns to exponent form: 1234567 becomes "1.23457e+06".
std::string formatNumber(double value) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%g", value);
  return buf;
}

// A single pass in which pos rests on the opening parenthesis of the next pair. For (h (a 1)(b "x
// y")) the head is h, the first pair ends at index 7, the second is read from index 8, and pos
// stops at 17, the last of 18 characters, which gives true. On false, pairs may already hold those
// read before the bad spot, so use the outputs only on true.
bool splitNamedParams(const std::string& message, std::string* head,
                      std::vector<std::pair<std::string, std::string>>* pairs) {
  pairs->clear();
  // The length test comes first so that an empty message is never indexed.
  if (message.size() < 2 || message[0] != '(') {
    return false;
  }
  std::size_t pos = message.find(' ');
  if (pos == std::string::npos) {
    return false;
  }
  // The head lies between the opening parenthesis and the first blank. Since index 0 is the
  // parenthesis, pos is at least 1 here and the length cannot wrap below zero.
  head->assign(message, 1, pos - 1);
  ++pos;
  // A message with a head and a blank but no pairs, such as "(h )", skips the loop and still
  // counts as well formed.
  while (pos < message.size() && message[pos] == '(') {
    const std::size_t blank = message.find(' ', pos);
    if (blank == std::string::npos) {
      return false;
    }
    std::string name = message.substr(pos + 1, blank - pos - 1);
    std::size_t end;
    // A quoted value is scanned to its closing quote rather than to the next parenthesis, so a
    // text may hold blanks and parentheses. There is no escape character: the next double quote
    // ends the text.
    if (blank + 1 < message.size() && message[blank + 1] == '"') {
      const std::size_t quote = message.find('"', blank + 2);
      if (quote == std::string::npos) {
        return false;
      }
      end = quote + 1;
    } else {
      end = message.find(')', blank + 1);
      if (end == std::string::npos) {
        return false;
      }
    }
    // This matters for quoted values, where the closing quote must be followed directly by the
    // parenthesis. For plain values end already points at one.
    if (end >= message.size() || message[end] != ')') {
      return false;
    }
    // The quotes stay part of the value, because set later tells a text from a number by the
    // leading quote.
    pairs->emplace_back(std::move(name), message.substr(blank + 1, end - blank - 1));
    pos = end + 1;
  }
  // Exactly one closing parenthesis must remain, as the last character, so even a trailing newline
  // makes the result false. If pos has run past the end, the size comparison fails first and the
  // character is not read.
  return pos + 1 == message.size() && message[pos] == ')';
}

// Entries keep the order of the embedded messages, and the named messages are later sent in that
// same order; nothing here sorts them.
ParamTable::ParamTable() {
  std::string head;
  std::vector<std::pair<std::string, std::string>> pairs;
  splitNamedParams(SERVER_PARAM_V14, &head, &pairs);
  for (auto& p : pairs) {
    M_server.push_back({p.first, p.second});
  }
  // Reusing pairs is fine because splitNamedParams clears it first; otherwise the server entries
  // would land in M_player as well.
  splitNamedParams(PLAYER_PARAM_V14, &head, &pairs);
  for (auto& p : pairs) {
    M_player.push_back({p.first, p.second});
  }
}

// A linear search by exact name, server list first, so a name present in both lists always
// resolves to the server entry, for reading and for set alike. The pointer aims into a vector and
// stays good because only the constructor adds entries.
const ParamTable::Entry* ParamTable::find(const std::string& name) const {
  for (const auto& e : M_server) {
    if (e.name == name) {
      return &e;
    }
  }
  for (const auto& e : M_player) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

ParamTable::Entry* ParamTable::find(const std::string& name) {
  // The cast to const picks the other overload; without it this function would call itself
  // forever. Casting the result back is allowed because the object is not const here.
  return const_cast<Entry*>(static_cast<const ParamTable*>(this)->find(name));
}

bool ParamTable::has(const std::string& name) const { return find(name) != nullptr; }

// The kind of a parameter is decided by its present text, not by the new value: a leading double
// quote means text, anything else means number. A refused value leaves the entry as it was, and
// error is written only on failure.
bool ParamTable::set(const std::string& name, const std::string& value, std::string* error) {
  Entry* e = find(name);
  if (!e) {
    *error = "unknown parameter " + name;
    return false;
  }
  if (!e->text.empty() && e->text[0] == '"') {
    // The value is about to be put between quotes in a message, where a double quote of its own
    // would end the text early for a reader such as splitNamedParams.
    if (value.find('"') != std::string::npos || value.find(')') != std::string::npos) {
      *error = "a text parameter may not contain a double quote or a parenthesis: " + name;
      return false;
    }
    // Callers pass the bare text and the quotes are put back here. An empty value is stored as two
    // quotes, so the entry is still recognised as text at the next set.
    e->text = "\"" + value + "\"";
    return true;
  }
  double v = 0.0;
  // The parsed number serves only as a check and is then dropped.
  if (!tool_common::readNumber(value, &v)) {
    *error = "not a number for " + name + ": " + value;
    return false;
  }
  // Keeps the caller's spelling: a value given as 0.50 is sent as 0.50, not as 0.5.
  e->text = value;
  return true;
}

// A result of 0 does not tell a missing parameter from one that is really zero; has makes that
// distinction.
double ParamTable::value(const std::string& name) const {
  const Entry* e = find(name);
  double v = 0.0;
  if (!e || !tool_common::readNumber(e->text, &v)) {
    return 0.0;
  }
  return v;
}

int ParamTable::intValue(const std::string& name) const {
  // Rounds to the nearest integer with halves away from zero, so 2.9999 gives 3 where a plain cast
  // would give 2, and -2.5 gives -3.
  return static_cast<int>(std::lround(value(name)));
}

// For the named form, version 14 sends every entry, version 13 drops SERVER_NOT_IN_V13, and
// versions 8 to 12 drop both sets. One blank follows the head and the pairs touch each other, the
// layout splitNamedParams reads.
std::string ParamTable::serverParamMessage(double version) const {
  std::string msg = "(server_param";
  if (version >= 8.0) {
    msg += ' ';
    for (const auto& e : M_server) {
      if (version < 13.0 && SERVER_NOT_IN_V8.count(e.name)) {
        continue;
      }
      if (version < 14.0 && SERVER_NOT_IN_V13.count(e.name)) {
        continue;
      }
      msg += '(' + e.name + ' ' + e.text + ')';
    }
    msg += ')';
    return msg;
  }
  // A positional value is known only by its place, so each name in the list must yield exactly one
  // value. Skipping one would shift every later value by a place.
  for (const char* name : SERVER_V7_ORDER) {
    std::string text;
    const std::string n = name;
    if (n == "#control_radius_width") {
      // Computed from the current entries, so an override of either radius shows up here. A
      // control_radius of 2 and a player_size of 0.3 give 1.7.
      text = formatNumber(value("control_radius") - value("player_size"));
    } else if (n == "#kickable_area") {
      // The kicking reach from the player's centre to the ball's centre: 0.3 + 0.7 + 0.085 is sent
      // as 1.085.
      text = formatNumber(value("player_size") + value("kickable_margin") + value("ball_size"));
    } else if (n == "#half_time_steps") {
      // The old form counts the half in simulator steps rather than seconds.
      const double step = value("simulator_step") > 0.0 ? value("simulator_step") : 100.0;
      // Seconds become milliseconds and are divided by the step length, with 0.5 added before
      // floor to round to the nearest count: 300 seconds at a step of 100 give 3000. A step that
      // is zero or negative is replaced by 100 above, which keeps the division defined.
      text = formatNumber(std::floor(value("half_time") * 1000.0 / step + 0.5));
    } else if (n == "#lcm_step") {
      // A constant, not recalculated when the step parameters are overridden through set.
      text = "300";
    } else if (n == "#unused") {
      // The run of fillers holds coach and the names after it at their positions.
      text = "-1";
    } else {
      const Entry* e = find(n);
      // A name absent from the loaded messages still fills its slot, with 0.
      text = e ? e->text : "0";
    }
    msg += ' ' + text;
  }
  msg += ')';
  return msg;
}

// Works as serverParamMessage does, over M_player: filtered pairs in stored order from version 8
// on, otherwise one value for each name in PLAYER_V7_ORDER.
std::string ParamTable::playerParamMessage(double version) const {
  std::string msg = "(player_param";
  if (version >= 8.0) {
    msg += ' ';
    for (const auto& e : M_player) {
      if (version < 13.0 && e.name == "allow_mult_default_type") {
        continue;
      }
      if (version < 14.0 && PLAYER_NOT_IN_V13.count(e.name)) {
        continue;
      }
      msg += '(' + e.name + ' ' + e.text + ')';
    }
    msg += ')';
    return msg;
  }
  for (const char* name : PLAYER_V7_ORDER) {
    const Entry* e = find(name);
    // None of the player slots is computed; a name that find does not know is sent as 0 to keep
    // the later positions in place.
    msg += ' ' + (e ? e->text : std::string("0"));
  }
  msg += ')';
  return msg;
}

}  // namespace practice
