/*
 * Fills one shared set of simulator settings from built-in defaults, a server message or a
 * game-log record, and writes them back out as text or a record. The table macro drives defaults,
 * registration and record copying, so the three run over the same rows; the positional message has
 * its own hand-written order. Named messages are parsed through the registry built in the
 * constructor. Areas and top speed derived from these settings are stored, not computed on demand,
 * so setAdditionalParam must follow a change to their inputs.
 */
#include "lumo/params/server_param.h"

#include <cmath>
#include <sstream>

#include "lumo/param/param_map.h"
#include "lumo/param/rcss_param_parser.h"
#include "lumo/params/param_record.h"
#include "lumo/params/param_text.h"
#include "lumo/params/rcg_records.h"

namespace lumo {

namespace {

using param_text::readValues;

}  // namespace

ServerParam& ServerParam::instance() {
  static ServerParam s_instance;
  return s_instance;
}

ServerParam::ServerParam() : M_param_map(std::make_unique<ParamMap>("server_param")) {
  setDefaultParam();
  createMap();
}

// Defined here because the header only forward-declares ParamMap, and unique_ptr needs the
// complete type to delete it.
ServerParam::~ServerParam() = default;

void ServerParam::setDefaultParam() {
  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_SET_DEFAULT, LUMO_PARAM_SET_DEFAULT)

  M_v7_reserved_step = 300;
  // Like M_v7_reserved_step, these values have no table row, so defaults and record copies handle
  // them by hand.
  M_v7_quantize_step[0] = 0.1;
  M_v7_quantize_step[1] = 0.1;
  M_v7_quantize_step[2] = 0.1;
  M_v7_quantize_step[3] = 0.01;
  M_v7_quantize_step[4] = 0.01;
  M_v7_quantize_step[5] = 0.1;
  M_v7_quantize_step[6] = 0.1;

  setAdditionalParam();
}

void ServerParam::createMap() {
  // The table expands directly after add(), so its rows continue one expression, ended by the
  // single semicolon.
  M_param_map->add() LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_REGISTER, LUMO_PARAM_REGISTER);
}

void ServerParam::setAdditionalParam() {
  M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
  M_catchable_area =
      std::sqrt(std::pow(M_catchable_area_l, 2) + std::pow(0.5 * M_catchable_area_w, 2));
  M_control_radius_width = M_control_radius - M_player_size;
  // Speed settles where each dash replaces what decay removes, at acceleration / (1 - decay). The
  // defaults give 100 * 0.006 * 1.0 / 0.6 = 1.0, below the 1.2 cap.
  M_default_real_speed_max =
      M_max_dash_power * M_dash_power_rate * M_effort_init / (1.0 - M_player_decay);
  if (M_default_real_speed_max > M_player_speed_max) {
    M_default_real_speed_max = M_player_speed_max;
  }
}

bool ServerParam::parse(const char* msg, double version) {
  bool result = false;
  if (msg) {
    if (version >= 8.0) {
      RCSSParamParser parser(msg);
      result = parser.parse(*M_param_map);
    } else {
      result = parseV7(msg);
    }
  }
  // Needed even after a failed read, which may have changed some inputs. It also replaces the
  // kickable area and control radius width that a positional message carries.
  setAdditionalParam();
  return result;
}

bool ServerParam::parseV7(const char* msg) {
  std::istringstream in(msg ? msg : "");
  std::string type_word;
  if (!(in >> type_word)) {
    return false;
  }
  // Arguments follow the message order, not the table's: M_send_vi_step precedes M_start_goal_l
  // here. Moving one would assign values to the wrong members.
  return readValues(
      in, M_goal_width, M_inertia_moment, M_player_size, M_player_decay, M_player_rand,
      M_player_weight, M_player_speed_max, M_player_accel_max, M_stamina_max, M_stamina_inc_max,
      M_recover_init, M_recover_dec_thr, M_recover_min, M_recover_dec, M_effort_init,
      M_effort_dec_thr, M_effort_min, M_effort_dec, M_effort_inc_thr, M_effort_inc, M_kick_rand,
      M_team_actuator_noise, M_prand_factor_l, M_prand_factor_r, M_kick_rand_factor_l,
      M_kick_rand_factor_r, M_ball_size, M_ball_decay, M_ball_rand, M_ball_weight, M_ball_speed_max,
      M_ball_accel_max, M_dash_power_rate, M_kick_power_rate, M_kickable_margin, M_control_radius,
      M_control_radius_width, M_maxpower, M_minpower, M_maxmoment, M_minmoment, M_maxneckmoment,
      M_minneckmoment, M_maxneckang, M_minneckang, M_visible_angle, M_visible_distance, M_wind_dir,
      M_wind_force, M_wind_ang, M_wind_rand, M_kickable_area, M_catchable_area_l,
      M_catchable_area_w, M_catch_probability, M_goalie_max_moves, M_ckick_margin,
      M_offside_active_area_size, M_wind_none, M_wind_random, M_say_coach_cnt_max,
      M_say_coach_msg_size, M_clang_win_size, M_clang_define_win, M_clang_meta_win,
      M_clang_advice_win, M_clang_info_win, M_clang_mess_delay, M_clang_mess_per_cycle, M_half_time,
      M_simulator_step, M_send_step, M_recv_step, M_sense_body_step, M_v7_reserved_step,
      M_say_msg_size, M_hear_max, M_hear_inc, M_hear_decay, M_catch_ban_cycle, M_slow_down_factor,
      M_use_offside, M_forbid_kick_off_offside, M_offside_kick_margin, M_audio_cut_dist,
      M_quantize_step, M_quantize_step_l, M_v7_quantize_step[0], M_v7_quantize_step[1],
      M_v7_quantize_step[2], M_v7_quantize_step[3], M_v7_quantize_step[4], M_v7_quantize_step[5],
      M_v7_quantize_step[6], M_coach, M_coach_w_referee, M_old_coach_hear, M_send_vi_step,
      M_start_goal_l, M_start_goal_r, M_fullstate_l, M_fullstate_r, M_drop_ball_time);
}

double ServerParam::dashDirRate(double dir) const {
  if (dir < M_min_dash_angle) {
    dir = M_min_dash_angle;
  } else if (dir > M_max_dash_angle) {
    dir = M_max_dash_angle;
  }
  // A step near zero skips the snapping and so avoids a division by zero.
  if (M_dash_angle_step >= 1.0e-10) {
    // nearbyint rounds halves to even in the default rounding mode.
    dir = M_dash_angle_step * std::nearbyint(dir / M_dash_angle_step);
  }
  const double a = std::fabs(dir);
  double rate = 0.0;
  // Linear between front (1), side and back rates. With rates 0.25 and 0.5, 45 degrees gives
  // 0.625, 90 gives 0.25 and 135 gives 0.375.
  if (a > 90.0) {
    rate = M_back_dash_rate - (M_back_dash_rate - M_side_dash_rate) * (1.0 - (a - 90.0) / 90.0);
  } else {
    rate = (1.0 - M_side_dash_rate) * (1.0 - a / 90.0) + M_side_dash_rate;
  }
  if (rate > 1.0) {
    rate = 1.0;
  }
  if (rate <= 1.0e-5) {
    rate = 1.0e-5;
  }
  return rate;
}

std::string ServerParam::toStr() const { return paramsToStr("server_param", *M_param_map); }

void ServerParam::convertTo(server_params_t& rec) const {
  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_TO_RECORD, LUMO_PARAM_TO_RECORD)
  param_table::toRecord(&rec.control_radius_width, M_control_radius_width);
  param_table::toRecord(&rec.kickable_area, M_kickable_area);
  param_table::toRecord(&rec.v7_reserved_step, M_v7_reserved_step);
  for (int i = 0; i < 7; ++i) {
    param_table::toRecord(&rec.v7_quantize_step[i], M_v7_quantize_step[i]);
  }
}

void ServerParam::convertFrom(const server_params_t& rec) {
  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_FROM_RECORD, LUMO_PARAM_FROM_RECORD)
  param_table::fromRecord(rec.control_radius_width, &M_control_radius_width);
  param_table::fromRecord(rec.kickable_area, &M_kickable_area);
  param_table::fromRecord(rec.v7_reserved_step, &M_v7_reserved_step);
  for (int i = 0; i < 7; ++i) {
    param_table::fromRecord(rec.v7_quantize_step[i], &M_v7_quantize_step[i]);
  }
  // The record has no maximum dash power, so the top speed combines the record's values with the
  // current M_max_dash_power.
  setAdditionalParam();
}

}  // namespace lumo
