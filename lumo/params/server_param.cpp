#include "lumo/params/server_param.h"

#include <cmath>
#include <sstream>

#include "lumo/geometry/fixed_point.h"
#include "lumo/param/param_map.h"
#include "lumo/param/rcss_param_parser.h"
#include "lumo/params/param_text.h"
#include "lumo/params/rcg_records.h"

namespace lumo {

namespace {

using param_text::fromInt16Net;
using param_text::int16Net;
using param_text::readValues;

}  // namespace

ServerParam& ServerParam::instance() {
  static ServerParam s_instance;
  return s_instance;
}

ServerParam::ServerParam()
    : M_param_map(std::make_unique<ParamMap>("server_param")),
      M_coach_msg_file(),
      M_min_catch_probability(0.0),
      M_reliable_catch_area_l(0.0) {
  setDefaultParam();
  createMap();
}

ServerParam::~ServerParam() = default;

void ServerParam::setDefaultParam() {
  M_goal_width = DEFAULT_GOAL_WIDTH;
  M_inertia_moment = DEFAULT_INERTIA_MOMENT;
  M_player_size = DEFAULT_PLAYER_SIZE;
  M_player_decay = DEFAULT_PLAYER_DECAY;
  M_player_rand = DEFAULT_PLAYER_RAND;
  M_player_weight = DEFAULT_PLAYER_WEIGHT;
  M_player_speed_max = DEFAULT_PLAYER_SPEED_MAX;
  M_player_accel_max = DEFAULT_PLAYER_ACCEL_MAX;
  M_stamina_max = DEFAULT_STAMINA_MAX;
  M_stamina_inc_max = DEFAULT_STAMINA_INC_MAX;
  M_recover_init = DEFAULT_RECOVER_INIT;
  M_recover_dec_thr = DEFAULT_RECOVER_DEC_THR;
  M_recover_min = DEFAULT_RECOVER_MIN;
  M_recover_dec = DEFAULT_RECOVER_DEC;
  M_effort_init = DEFAULT_EFFORT_INIT;
  M_effort_dec_thr = DEFAULT_EFFORT_DEC_THR;
  M_effort_min = DEFAULT_EFFORT_MIN;
  M_effort_dec = DEFAULT_EFFORT_DEC;
  M_effort_inc_thr = DEFAULT_EFFORT_INC_THR;
  M_effort_inc = DEFAULT_EFFORT_INC;
  M_kick_rand = DEFAULT_KICK_RAND;
  M_team_actuator_noise = DEFAULT_TEAM_ACTUATOR_NOISE;
  M_prand_factor_l = DEFAULT_PRAND_FACTOR_L;
  M_prand_factor_r = DEFAULT_PRAND_FACTOR_R;
  M_kick_rand_factor_l = DEFAULT_KICK_RAND_FACTOR_L;
  M_kick_rand_factor_r = DEFAULT_KICK_RAND_FACTOR_R;
  M_ball_size = DEFAULT_BALL_SIZE;
  M_ball_decay = DEFAULT_BALL_DECAY;
  M_ball_rand = DEFAULT_BALL_RAND;
  M_ball_weight = DEFAULT_BALL_WEIGHT;
  M_ball_speed_max = DEFAULT_BALL_SPEED_MAX;
  M_ball_accel_max = DEFAULT_BALL_ACCEL_MAX;
  M_dash_power_rate = DEFAULT_DASH_POWER_RATE;
  M_kick_power_rate = DEFAULT_KICK_POWER_RATE;
  M_kickable_margin = DEFAULT_KICKABLE_MARGIN;
  M_control_radius = DEFAULT_CONTROL_RADIUS;
  M_maxpower = DEFAULT_MAXPOWER;
  M_minpower = DEFAULT_MINPOWER;
  M_maxmoment = DEFAULT_MAXMOMENT;
  M_minmoment = DEFAULT_MINMOMENT;
  M_maxneckmoment = DEFAULT_MAXNECKMOMENT;
  M_minneckmoment = DEFAULT_MINNECKMOMENT;
  M_maxneckang = DEFAULT_MAXNECKANG;
  M_minneckang = DEFAULT_MINNECKANG;
  M_visible_angle = DEFAULT_VISIBLE_ANGLE;
  M_visible_distance = DEFAULT_VISIBLE_DISTANCE;
  M_wind_dir = DEFAULT_WIND_DIR;
  M_wind_force = DEFAULT_WIND_FORCE;
  M_wind_ang = DEFAULT_WIND_ANG;
  M_wind_rand = DEFAULT_WIND_RAND;
  M_catchable_area_l = DEFAULT_CATCHABLE_AREA_L;
  M_catchable_area_w = DEFAULT_CATCHABLE_AREA_W;
  M_catch_probability = DEFAULT_CATCH_PROBABILITY;
  M_goalie_max_moves = DEFAULT_GOALIE_MAX_MOVES;
  M_ckick_margin = DEFAULT_CKICK_MARGIN;
  M_offside_active_area_size = DEFAULT_OFFSIDE_ACTIVE_AREA_SIZE;
  M_wind_none = DEFAULT_WIND_NONE;
  M_wind_random = DEFAULT_WIND_RANDOM;
  M_say_coach_cnt_max = DEFAULT_SAY_COACH_CNT_MAX;
  M_say_coach_msg_size = DEFAULT_SAY_COACH_MSG_SIZE;
  M_clang_win_size = DEFAULT_CLANG_WIN_SIZE;
  M_clang_define_win = DEFAULT_CLANG_DEFINE_WIN;
  M_clang_meta_win = DEFAULT_CLANG_META_WIN;
  M_clang_advice_win = DEFAULT_CLANG_ADVICE_WIN;
  M_clang_info_win = DEFAULT_CLANG_INFO_WIN;
  M_clang_mess_delay = DEFAULT_CLANG_MESS_DELAY;
  M_clang_mess_per_cycle = DEFAULT_CLANG_MESS_PER_CYCLE;
  M_half_time = DEFAULT_HALF_TIME;
  M_simulator_step = DEFAULT_SIMULATOR_STEP;
  M_send_step = DEFAULT_SEND_STEP;
  M_recv_step = DEFAULT_RECV_STEP;
  M_sense_body_step = DEFAULT_SENSE_BODY_STEP;
  M_say_msg_size = DEFAULT_SAY_MSG_SIZE;
  M_hear_max = DEFAULT_HEAR_MAX;
  M_hear_inc = DEFAULT_HEAR_INC;
  M_hear_decay = DEFAULT_HEAR_DECAY;
  M_catch_ban_cycle = DEFAULT_CATCH_BAN_CYCLE;
  M_slow_down_factor = DEFAULT_SLOW_DOWN_FACTOR;
  M_use_offside = DEFAULT_USE_OFFSIDE;
  M_forbid_kick_off_offside = DEFAULT_FORBID_KICK_OFF_OFFSIDE;
  M_offside_kick_margin = DEFAULT_OFFSIDE_KICK_MARGIN;
  M_audio_cut_dist = DEFAULT_AUDIO_CUT_DIST;
  M_quantize_step = DEFAULT_QUANTIZE_STEP;
  M_quantize_step_l = DEFAULT_QUANTIZE_STEP_L;
  M_coach = DEFAULT_COACH;
  M_coach_w_referee = DEFAULT_COACH_W_REFEREE;
  M_old_coach_hear = DEFAULT_OLD_COACH_HEAR;
  M_slowness_on_top_for_left_team = DEFAULT_SLOWNESS_ON_TOP_FOR_LEFT_TEAM;
  M_slowness_on_top_for_right_team = DEFAULT_SLOWNESS_ON_TOP_FOR_RIGHT_TEAM;
  M_start_goal_l = DEFAULT_START_GOAL_L;
  M_start_goal_r = DEFAULT_START_GOAL_R;
  M_fullstate_l = DEFAULT_FULLSTATE_L;
  M_fullstate_r = DEFAULT_FULLSTATE_R;
  M_drop_ball_time = DEFAULT_DROP_BALL_TIME;
  M_synch_mode = DEFAULT_SYNCH_MODE;
  M_synch_offset = DEFAULT_SYNCH_OFFSET;
  M_synch_micro_sleep = DEFAULT_SYNCH_MICRO_SLEEP;
  M_point_to_ban = DEFAULT_POINT_TO_BAN;
  M_point_to_duration = DEFAULT_POINT_TO_DURATION;
  M_port = DEFAULT_PORT;
  M_coach_port = DEFAULT_COACH_PORT;
  M_olcoach_port = DEFAULT_ONLINE_COACH_PORT;
  M_verbose = DEFAULT_VERBOSE;
  M_send_vi_step = DEFAULT_SEND_VI_STEP;
  M_replay = DEFAULT_REPLAY;
  M_landmark_file = DEFAULT_LANDMARK_FILE;
  M_send_comms = DEFAULT_SEND_COMMS;
  M_text_logging = DEFAULT_TEXT_LOGGING;
  M_game_logging = DEFAULT_GAME_LOGGING;
  M_game_log_version = DEFAULT_GAME_LOG_VERSION;
  M_text_log_dir = DEFAULT_TEXT_LOG_DIR;
  M_game_log_dir = DEFAULT_GAME_LOG_DIR;
  M_text_log_fixed_name = DEFAULT_TEXT_LOG_FIXED_NAME;
  M_game_log_fixed_name = DEFAULT_GAME_LOG_FIXED_NAME;
  M_text_log_fixed = DEFAULT_TEXT_LOG_FIXED;
  M_game_log_fixed = DEFAULT_GAME_LOG_FIXED;
  M_text_log_dated = DEFAULT_TEXT_LOG_DATED;
  M_game_log_dated = DEFAULT_GAME_LOG_DATED;
  M_log_date_format = DEFAULT_LOG_DATE_FORMAT;
  M_log_times = DEFAULT_LOG_TIMES;
  M_record_messages = DEFAULT_RECORD_MESSAGES;
  M_text_log_compression = DEFAULT_TEXT_LOG_COMPRESSION;
  M_game_log_compression = DEFAULT_GAME_LOG_COMPRESSION;
  M_profile = DEFAULT_PROFILE;
  M_tackle_dist = DEFAULT_TACKLE_DIST;
  M_tackle_back_dist = DEFAULT_TACKLE_BACK_DIST;
  M_tackle_width = DEFAULT_TACKLE_WIDTH;
  M_tackle_exponent = DEFAULT_TACKLE_EXPONENT;
  M_tackle_cycles = DEFAULT_TACKLE_CYCLES;
  M_tackle_power_rate = DEFAULT_TACKLE_POWER_RATE;
  M_freeform_wait_period = DEFAULT_FREEFORM_WAIT_PERIOD;
  M_freeform_send_period = DEFAULT_FREEFORM_SEND_PERIOD;
  M_free_kick_faults = DEFAULT_FREE_KICK_FAULTS;
  M_back_passes = DEFAULT_BACK_PASSES;
  M_proper_goal_kicks = DEFAULT_PROPER_GOAL_KICKS;
  M_stopped_ball_vel = DEFAULT_STOPPED_BALL_VEL;
  M_max_goal_kicks = DEFAULT_MAX_GOAL_KICKS;
  M_clang_del_win = DEFAULT_CLANG_DEL_WIN;
  M_clang_rule_win = DEFAULT_CLANG_RULE_WIN;
  M_auto_mode = DEFAULT_AUTO_MODE;
  M_kick_off_wait = DEFAULT_KICK_OFF_WAIT;
  M_connect_wait = DEFAULT_CONNECT_WAIT;
  M_game_over_wait = DEFAULT_GAME_OVER_WAIT;
  M_team_l_start = DEFAULT_TEAM_L_START;
  M_team_r_start = DEFAULT_TEAM_R_START;
  M_keepaway = DEFAULT_KEEPAWAY;
  M_keepaway_length = DEFAULT_KEEPAWAY_LENGTH;
  M_keepaway_width = DEFAULT_KEEPAWAY_WIDTH;
  M_keepaway_logging = DEFAULT_KEEPAWAY_LOGGING;
  M_keepaway_log_dir = DEFAULT_KEEPAWAY_LOG_DIR;
  M_keepaway_log_fixed_name = DEFAULT_KEEPAWAY_LOG_FIXED_NAME;
  M_keepaway_log_fixed = DEFAULT_KEEPAWAY_LOG_FIXED;
  M_keepaway_log_dated = DEFAULT_KEEPAWAY_LOG_DATED;
  M_keepaway_start = DEFAULT_KEEPAWAY_START;
  M_nr_normal_halfs = DEFAULT_NR_NORMAL_HALFS;
  M_nr_extra_halfs = DEFAULT_NR_EXTRA_HALFS;
  M_penalty_shoot_outs = DEFAULT_PENALTY_SHOOT_OUTS;
  M_pen_before_setup_wait = DEFAULT_PEN_BEFORE_SETUP_WAIT;
  M_pen_setup_wait = DEFAULT_PEN_SETUP_WAIT;
  M_pen_ready_wait = DEFAULT_PEN_READY_WAIT;
  M_pen_taken_wait = DEFAULT_PEN_TAKEN_WAIT;
  M_pen_nr_kicks = DEFAULT_PEN_NR_KICKS;
  M_pen_max_extra_kicks = DEFAULT_PEN_MAX_EXTRA_KICKS;
  M_pen_dist_x = DEFAULT_PEN_DIST_X;
  M_pen_random_winner = DEFAULT_PEN_RANDOM_WINNER;
  M_pen_max_goalie_dist_x = DEFAULT_PEN_MAX_GOALIE_DIST_X;
  M_pen_allow_mult_kicks = DEFAULT_PEN_ALLOW_MULT_KICKS;
  M_pen_coach_moves_players = DEFAULT_PEN_COACH_MOVES_PLAYERS;
  M_module_dir = DEFAULT_MODULE_DIR;
  M_ball_stuck_area = DEFAULT_BALL_STUCK_AREA;
  M_max_tackle_power = DEFAULT_MAX_TACKLE_POWER;
  M_max_back_tackle_power = DEFAULT_MAX_BACK_TACKLE_POWER;
  M_player_speed_max_min = DEFAULT_PLAYER_SPEED_MAX_MIN;
  M_extra_stamina = DEFAULT_EXTRA_STAMINA;
  M_synch_see_offset = DEFAULT_SYNCH_SEE_OFFSET;
  M_max_monitors = DEFAULT_MAX_MONITORS;
  M_extra_half_time = EXTRA_HALF_TIME;
  M_stamina_capacity = STAMINA_CAPACITY;
  M_max_dash_angle = MAX_DASH_ANGLE;
  M_min_dash_angle = MIN_DASH_ANGLE;
  M_dash_angle_step = DASH_ANGLE_STEP;
  M_side_dash_rate = SIDE_DASH_RATE;
  M_back_dash_rate = BACK_DASH_RATE;
  M_max_dash_power = MAX_DASH_POWER;
  M_min_dash_power = MIN_DASH_POWER;
  M_tackle_rand_factor = TACKLE_RAND_FACTOR;
  M_foul_detect_probability = FOUL_DETECT_PROBABILITY;
  M_foul_exponent = FOUL_EXPONENT;
  M_foul_cycles = FOUL_CYCLES;
  M_random_seed = RANDOM_SEED;
  M_golden_goal = GOLDEN_GOAL;
  M_min_catch_probability = 0.0;
  M_reliable_catch_area_l = 0.0;

  M_v7_reserved_step = 300;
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
  // clang-format off
  M_param_map->add()
      ("goal_width", "", &M_goal_width)
      ("inertia_moment", "", &M_inertia_moment)
      ("player_size", "", &M_player_size)
      ("player_decay", "", &M_player_decay)
      ("player_rand", "", &M_player_rand)
      ("player_weight", "", &M_player_weight)
      ("player_speed_max", "", &M_player_speed_max)
      ("player_accel_max", "", &M_player_accel_max)
      ("stamina_max", "", &M_stamina_max)
      ("stamina_inc_max", "", &M_stamina_inc_max)
      ("recover_init", "", &M_recover_init)
      ("recover_dec_thr", "", &M_recover_dec_thr)
      ("recover_min", "", &M_recover_min)
      ("recover_dec", "", &M_recover_dec)
      ("effort_init", "", &M_effort_init)
      ("effort_dec_thr", "", &M_effort_dec_thr)
      ("effort_min", "", &M_effort_min)
      ("effort_dec", "", &M_effort_dec)
      ("effort_inc_thr", "", &M_effort_inc_thr)
      ("effort_inc", "", &M_effort_inc)
      ("kick_rand", "", &M_kick_rand)
      ("team_actuator_noise", "", &M_team_actuator_noise)
      ("prand_factor_l", "", &M_prand_factor_l)
      ("prand_factor_r", "", &M_prand_factor_r)
      ("kick_rand_factor_l", "", &M_kick_rand_factor_l)
      ("kick_rand_factor_r", "", &M_kick_rand_factor_r)
      ("ball_size", "", &M_ball_size)
      ("ball_decay", "", &M_ball_decay)
      ("ball_rand", "", &M_ball_rand)
      ("ball_weight", "", &M_ball_weight)
      ("ball_speed_max", "", &M_ball_speed_max)
      ("ball_accel_max", "", &M_ball_accel_max)
      ("dash_power_rate", "", &M_dash_power_rate)
      ("kick_power_rate", "", &M_kick_power_rate)
      ("kickable_margin", "", &M_kickable_margin)
      ("control_radius", "", &M_control_radius)
      ("maxpower", "", &M_maxpower)
      ("minpower", "", &M_minpower)
      ("maxmoment", "", &M_maxmoment)
      ("minmoment", "", &M_minmoment)
      ("maxneckmoment", "", &M_maxneckmoment)
      ("minneckmoment", "", &M_minneckmoment)
      ("maxneckang", "", &M_maxneckang)
      ("minneckang", "", &M_minneckang)
      ("visible_angle", "", &M_visible_angle)
      ("visible_distance", "", &M_visible_distance)
      ("wind_dir", "", &M_wind_dir)
      ("wind_force", "", &M_wind_force)
      ("wind_ang", "", &M_wind_ang)
      ("wind_rand", "", &M_wind_rand)
      ("catchable_area_l", "", &M_catchable_area_l)
      ("catchable_area_w", "", &M_catchable_area_w)
      ("catch_probability", "", &M_catch_probability)
      ("goalie_max_moves", "", &M_goalie_max_moves)
      ("ckick_margin", "", &M_ckick_margin)
      ("offside_active_area_size", "", &M_offside_active_area_size)
      ("wind_none", "", BoolSwitch(&M_wind_none))
      ("wind_random", "", BoolSwitch(&M_wind_random))
      ("say_coach_cnt_max", "", &M_say_coach_cnt_max)
      ("say_coach_msg_size", "", &M_say_coach_msg_size)
      ("clang_win_size", "", &M_clang_win_size)
      ("clang_define_win", "", &M_clang_define_win)
      ("clang_meta_win", "", &M_clang_meta_win)
      ("clang_advice_win", "", &M_clang_advice_win)
      ("clang_info_win", "", &M_clang_info_win)
      ("clang_mess_delay", "", &M_clang_mess_delay)
      ("clang_mess_per_cycle", "", &M_clang_mess_per_cycle)
      ("half_time", "", &M_half_time)
      ("simulator_step", "", &M_simulator_step)
      ("send_step", "", &M_send_step)
      ("recv_step", "", &M_recv_step)
      ("sense_body_step", "", &M_sense_body_step)
      ("say_msg_size", "", &M_say_msg_size)
      ("hear_max", "", &M_hear_max)
      ("hear_inc", "", &M_hear_inc)
      ("hear_decay", "", &M_hear_decay)
      ("catch_ban_cycle", "", &M_catch_ban_cycle)
      ("slow_down_factor", "", &M_slow_down_factor)
      ("use_offside", "", &M_use_offside)
      ("forbid_kick_off_offside", "", &M_forbid_kick_off_offside)
      ("offside_kick_margin", "", &M_offside_kick_margin)
      ("audio_cut_dist", "", &M_audio_cut_dist)
      ("quantize_step", "", &M_quantize_step)
      ("quantize_step_l", "", &M_quantize_step_l)
      ("coach", "", BoolSwitch(&M_coach))
      ("coach_w_referee", "", BoolSwitch(&M_coach_w_referee))
      ("old_coach_hear", "", BoolSwitch(&M_old_coach_hear))
      ("slowness_on_top_for_left_team", "", &M_slowness_on_top_for_left_team)
      ("slowness_on_top_for_right_team", "", &M_slowness_on_top_for_right_team)
      ("start_goal_l", "", &M_start_goal_l)
      ("start_goal_r", "", &M_start_goal_r)
      ("fullstate_l", "", &M_fullstate_l)
      ("fullstate_r", "", &M_fullstate_r)
      ("drop_ball_time", "", &M_drop_ball_time)
      ("synch_mode", "", &M_synch_mode)
      ("synch_offset", "", &M_synch_offset)
      ("synch_micro_sleep", "", &M_synch_micro_sleep)
      ("point_to_ban", "", &M_point_to_ban)
      ("point_to_duration", "", &M_point_to_duration)
      ("port", "", &M_port)
      ("coach_port", "", &M_coach_port)
      ("olcoach_port", "", &M_olcoach_port)
      ("verbose", "", &M_verbose)
      ("send_vi_step", "", &M_send_vi_step)
      ("replay", "", &M_replay)
      ("landmark_file", "", &M_landmark_file)
      ("send_comms", "", &M_send_comms)
      ("text_logging", "", &M_text_logging)
      ("game_logging", "", &M_game_logging)
      ("game_log_version", "", &M_game_log_version)
      ("text_log_dir", "", &M_text_log_dir)
      ("game_log_dir", "", &M_game_log_dir)
      ("text_log_fixed_name", "", &M_text_log_fixed_name)
      ("game_log_fixed_name", "", &M_game_log_fixed_name)
      ("text_log_fixed", "", &M_text_log_fixed)
      ("game_log_fixed", "", &M_game_log_fixed)
      ("text_log_dated", "", &M_text_log_dated)
      ("game_log_dated", "", &M_game_log_dated)
      ("log_date_format", "", &M_log_date_format)
      ("log_times", "", &M_log_times)
      ("record_messages", "", &M_record_messages)
      ("text_log_compression", "", &M_text_log_compression)
      ("game_log_compression", "", &M_game_log_compression)
      ("profile", "", &M_profile)
      ("tackle_dist", "", &M_tackle_dist)
      ("tackle_back_dist", "", &M_tackle_back_dist)
      ("tackle_width", "", &M_tackle_width)
      ("tackle_exponent", "", &M_tackle_exponent)
      ("tackle_cycles", "", &M_tackle_cycles)
      ("tackle_power_rate", "", &M_tackle_power_rate)
      ("freeform_wait_period", "", &M_freeform_wait_period)
      ("freeform_send_period", "", &M_freeform_send_period)
      ("free_kick_faults", "", &M_free_kick_faults)
      ("back_passes", "", &M_back_passes)
      ("proper_goal_kicks", "", &M_proper_goal_kicks)
      ("stopped_ball_vel", "", &M_stopped_ball_vel)
      ("max_goal_kicks", "", &M_max_goal_kicks)
      ("clang_del_win", "", &M_clang_del_win)
      ("clang_rule_win", "", &M_clang_rule_win)
      ("auto_mode", "", &M_auto_mode)
      ("kick_off_wait", "", &M_kick_off_wait)
      ("connect_wait", "", &M_connect_wait)
      ("game_over_wait", "", &M_game_over_wait)
      ("team_l_start", "", &M_team_l_start)
      ("team_r_start", "", &M_team_r_start)
      ("keepaway", "", &M_keepaway)
      ("keepaway_length", "", &M_keepaway_length)
      ("keepaway_width", "", &M_keepaway_width)
      ("keepaway_logging", "", &M_keepaway_logging)
      ("keepaway_log_dir", "", &M_keepaway_log_dir)
      ("keepaway_log_fixed_name", "", &M_keepaway_log_fixed_name)
      ("keepaway_log_fixed", "", &M_keepaway_log_fixed)
      ("keepaway_log_dated", "", &M_keepaway_log_dated)
      ("keepaway_start", "", &M_keepaway_start)
      ("nr_normal_halfs", "", &M_nr_normal_halfs)
      ("nr_extra_halfs", "", &M_nr_extra_halfs)
      ("penalty_shoot_outs", "", &M_penalty_shoot_outs)
      ("pen_before_setup_wait", "", &M_pen_before_setup_wait)
      ("pen_setup_wait", "", &M_pen_setup_wait)
      ("pen_ready_wait", "", &M_pen_ready_wait)
      ("pen_taken_wait", "", &M_pen_taken_wait)
      ("pen_nr_kicks", "", &M_pen_nr_kicks)
      ("pen_max_extra_kicks", "", &M_pen_max_extra_kicks)
      ("pen_dist_x", "", &M_pen_dist_x)
      ("pen_random_winner", "", &M_pen_random_winner)
      ("pen_max_goalie_dist_x", "", &M_pen_max_goalie_dist_x)
      ("pen_allow_mult_kicks", "", &M_pen_allow_mult_kicks)
      ("pen_coach_moves_players", "", &M_pen_coach_moves_players)
      ("module_dir", "", &M_module_dir)
      ("ball_stuck_area", "", &M_ball_stuck_area)
      ("coach_msg_file", "", &M_coach_msg_file)
      ("max_tackle_power", "", &M_max_tackle_power)
      ("max_back_tackle_power", "", &M_max_back_tackle_power)
      ("player_speed_max_min", "", &M_player_speed_max_min)
      ("extra_stamina", "", &M_extra_stamina)
      ("synch_see_offset", "", &M_synch_see_offset)
      ("max_monitors", "", &M_max_monitors)
      ("extra_half_time", "", &M_extra_half_time)
      ("stamina_capacity", "", &M_stamina_capacity)
      ("max_dash_angle", "", &M_max_dash_angle)
      ("min_dash_angle", "", &M_min_dash_angle)
      ("dash_angle_step", "", &M_dash_angle_step)
      ("side_dash_rate", "", &M_side_dash_rate)
      ("back_dash_rate", "", &M_back_dash_rate)
      ("max_dash_power", "", &M_max_dash_power)
      ("min_dash_power", "", &M_min_dash_power)
      ("tackle_rand_factor", "", &M_tackle_rand_factor)
      ("foul_detect_probability", "", &M_foul_detect_probability)
      ("foul_exponent", "", &M_foul_exponent)
      ("foul_cycles", "", &M_foul_cycles)
      ("random_seed", "", &M_random_seed)
      ("golden_goal", "", &M_golden_goal)
      ("min_catch_probability", "", &M_min_catch_probability)
      ("reliable_catch_area_l", "", &M_reliable_catch_area_l);
  // clang-format on
}

void ServerParam::setAdditionalParam() {
  M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
  M_catchable_area =
      std::sqrt(std::pow(M_catchable_area_l, 2) + std::pow(0.5 * M_catchable_area_w, 2));
  M_control_radius_width = M_control_radius - M_player_size;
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
  setAdditionalParam();
  return result;
}

bool ServerParam::parseV7(const char* msg) {
  std::istringstream in(msg ? msg : "");
  std::string type_word;
  if (!(in >> type_word)) {
    return false;
  }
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
  if (M_dash_angle_step >= 1.0e-10) {
    // nearbyint rounds halves to even in the default rounding mode.
    dir = M_dash_angle_step * std::nearbyint(dir / M_dash_angle_step);
  }
  const double a = std::fabs(dir);
  double rate = 0.0;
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
  rec.goal_width = toFixed32Net(M_goal_width);
  rec.inertia_moment = toFixed32Net(M_inertia_moment);
  rec.player_size = toFixed32Net(M_player_size);
  rec.player_decay = toFixed32Net(M_player_decay);
  rec.player_rand = toFixed32Net(M_player_rand);
  rec.player_weight = toFixed32Net(M_player_weight);
  rec.player_speed_max = toFixed32Net(M_player_speed_max);
  rec.player_accel_max = toFixed32Net(M_player_accel_max);
  rec.stamina_max = toFixed32Net(M_stamina_max);
  rec.stamina_inc_max = toFixed32Net(M_stamina_inc_max);
  rec.recover_init = toFixed32Net(M_recover_init);
  rec.recover_dec_thr = toFixed32Net(M_recover_dec_thr);
  rec.recover_min = toFixed32Net(M_recover_min);
  rec.recover_dec = toFixed32Net(M_recover_dec);
  rec.effort_init = toFixed32Net(M_effort_init);
  rec.effort_dec_thr = toFixed32Net(M_effort_dec_thr);
  rec.effort_min = toFixed32Net(M_effort_min);
  rec.effort_dec = toFixed32Net(M_effort_dec);
  rec.effort_inc_thr = toFixed32Net(M_effort_inc_thr);
  rec.effort_inc = toFixed32Net(M_effort_inc);
  rec.kick_rand = toFixed32Net(M_kick_rand);
  rec.team_actuator_noise = int16Net(M_team_actuator_noise ? 1 : 0);
  rec.prand_factor_l = toFixed32Net(M_prand_factor_l);
  rec.prand_factor_r = toFixed32Net(M_prand_factor_r);
  rec.kick_rand_factor_l = toFixed32Net(M_kick_rand_factor_l);
  rec.kick_rand_factor_r = toFixed32Net(M_kick_rand_factor_r);
  rec.ball_size = toFixed32Net(M_ball_size);
  rec.ball_decay = toFixed32Net(M_ball_decay);
  rec.ball_rand = toFixed32Net(M_ball_rand);
  rec.ball_weight = toFixed32Net(M_ball_weight);
  rec.ball_speed_max = toFixed32Net(M_ball_speed_max);
  rec.ball_accel_max = toFixed32Net(M_ball_accel_max);
  rec.dash_power_rate = toFixed32Net(M_dash_power_rate);
  rec.kick_power_rate = toFixed32Net(M_kick_power_rate);
  rec.kickable_margin = toFixed32Net(M_kickable_margin);
  rec.control_radius = toFixed32Net(M_control_radius);
  rec.control_radius_width = toFixed32Net(M_control_radius_width);
  rec.maxpower = toFixed32Net(M_maxpower);
  rec.minpower = toFixed32Net(M_minpower);
  rec.maxmoment = toFixed32Net(M_maxmoment);
  rec.minmoment = toFixed32Net(M_minmoment);
  rec.maxneckmoment = toFixed32Net(M_maxneckmoment);
  rec.minneckmoment = toFixed32Net(M_minneckmoment);
  rec.maxneckang = toFixed32Net(M_maxneckang);
  rec.minneckang = toFixed32Net(M_minneckang);
  rec.visible_angle = toFixed32Net(M_visible_angle);
  rec.visible_distance = toFixed32Net(M_visible_distance);
  rec.wind_dir = toFixed32Net(M_wind_dir);
  rec.wind_force = toFixed32Net(M_wind_force);
  rec.wind_ang = toFixed32Net(M_wind_ang);
  rec.wind_rand = toFixed32Net(M_wind_rand);
  rec.kickable_area = toFixed32Net(M_kickable_area);
  rec.catchable_area_l = toFixed32Net(M_catchable_area_l);
  rec.catchable_area_w = toFixed32Net(M_catchable_area_w);
  rec.catch_probability = toFixed32Net(M_catch_probability);
  rec.goalie_max_moves = int16Net(M_goalie_max_moves);
  rec.ckick_margin = toFixed32Net(M_ckick_margin);
  rec.offside_active_area_size = toFixed32Net(M_offside_active_area_size);
  rec.wind_none = int16Net(M_wind_none ? 1 : 0);
  rec.wind_random = int16Net(M_wind_random ? 1 : 0);
  rec.say_coach_cnt_max = int16Net(M_say_coach_cnt_max);
  rec.say_coach_msg_size = int16Net(M_say_coach_msg_size);
  rec.clang_win_size = int16Net(M_clang_win_size);
  rec.clang_define_win = int16Net(M_clang_define_win);
  rec.clang_meta_win = int16Net(M_clang_meta_win);
  rec.clang_advice_win = int16Net(M_clang_advice_win);
  rec.clang_info_win = int16Net(M_clang_info_win);
  rec.clang_mess_delay = int16Net(M_clang_mess_delay);
  rec.clang_mess_per_cycle = int16Net(M_clang_mess_per_cycle);
  rec.half_time = int16Net(M_half_time);
  rec.simulator_step = int16Net(M_simulator_step);
  rec.send_step = int16Net(M_send_step);
  rec.recv_step = int16Net(M_recv_step);
  rec.sense_body_step = int16Net(M_sense_body_step);
  rec.v7_reserved_step = int16Net(M_v7_reserved_step);
  rec.say_msg_size = int16Net(M_say_msg_size);
  rec.hear_max = int16Net(M_hear_max);
  rec.hear_inc = int16Net(M_hear_inc);
  rec.hear_decay = int16Net(M_hear_decay);
  rec.catch_ban_cycle = int16Net(M_catch_ban_cycle);
  rec.slow_down_factor = int16Net(M_slow_down_factor);
  rec.use_offside = int16Net(M_use_offside ? 1 : 0);
  rec.forbid_kick_off_offside = int16Net(M_forbid_kick_off_offside ? 1 : 0);
  rec.offside_kick_margin = toFixed32Net(M_offside_kick_margin);
  rec.audio_cut_dist = toFixed32Net(M_audio_cut_dist);
  rec.quantize_step = toFixed32Net(M_quantize_step);
  rec.quantize_step_l = toFixed32Net(M_quantize_step_l);
  rec.v7_quantize_step[0] = toFixed32Net(M_v7_quantize_step[0]);
  rec.v7_quantize_step[1] = toFixed32Net(M_v7_quantize_step[1]);
  rec.v7_quantize_step[2] = toFixed32Net(M_v7_quantize_step[2]);
  rec.v7_quantize_step[3] = toFixed32Net(M_v7_quantize_step[3]);
  rec.v7_quantize_step[4] = toFixed32Net(M_v7_quantize_step[4]);
  rec.v7_quantize_step[5] = toFixed32Net(M_v7_quantize_step[5]);
  rec.v7_quantize_step[6] = toFixed32Net(M_v7_quantize_step[6]);
  rec.coach = int16Net(M_coach ? 1 : 0);
  rec.coach_w_referee = int16Net(M_coach_w_referee ? 1 : 0);
  rec.old_coach_hear = int16Net(M_old_coach_hear ? 1 : 0);
  rec.send_vi_step = int16Net(M_send_vi_step);
  rec.slowness_on_top_for_left_team = toFixed32Net(M_slowness_on_top_for_left_team);
  rec.slowness_on_top_for_right_team = toFixed32Net(M_slowness_on_top_for_right_team);
  rec.keepaway_length = toFixed32Net(M_keepaway_length);
  rec.keepaway_width = toFixed32Net(M_keepaway_width);
  rec.ball_stuck_area = toFixed32Net(M_ball_stuck_area);
  rec.max_tackle_power = toFixed32Net(M_max_tackle_power);
  rec.max_back_tackle_power = toFixed32Net(M_max_back_tackle_power);
  rec.tackle_dist = toFixed32Net(M_tackle_dist);
  rec.tackle_back_dist = toFixed32Net(M_tackle_back_dist);
  rec.tackle_width = toFixed32Net(M_tackle_width);
  rec.start_goal_l = int16Net(M_start_goal_l);
  rec.start_goal_r = int16Net(M_start_goal_r);
  rec.fullstate_l = int16Net(M_fullstate_l ? 1 : 0);
  rec.fullstate_r = int16Net(M_fullstate_r ? 1 : 0);
  rec.drop_ball_time = int16Net(M_drop_ball_time);
  rec.synch_mode = int16Net(M_synch_mode ? 1 : 0);
  rec.synch_offset = int16Net(M_synch_offset);
  rec.synch_micro_sleep = int16Net(M_synch_micro_sleep);
  rec.point_to_ban = int16Net(M_point_to_ban);
  rec.point_to_duration = int16Net(M_point_to_duration);
}

void ServerParam::convertFrom(const server_params_t& rec) {
  M_goal_width = fromFixed32Net(rec.goal_width);
  M_inertia_moment = fromFixed32Net(rec.inertia_moment);
  M_player_size = fromFixed32Net(rec.player_size);
  M_player_decay = fromFixed32Net(rec.player_decay);
  M_player_rand = fromFixed32Net(rec.player_rand);
  M_player_weight = fromFixed32Net(rec.player_weight);
  M_player_speed_max = fromFixed32Net(rec.player_speed_max);
  M_player_accel_max = fromFixed32Net(rec.player_accel_max);
  M_stamina_max = fromFixed32Net(rec.stamina_max);
  M_stamina_inc_max = fromFixed32Net(rec.stamina_inc_max);
  M_recover_init = fromFixed32Net(rec.recover_init);
  M_recover_dec_thr = fromFixed32Net(rec.recover_dec_thr);
  M_recover_min = fromFixed32Net(rec.recover_min);
  M_recover_dec = fromFixed32Net(rec.recover_dec);
  M_effort_init = fromFixed32Net(rec.effort_init);
  M_effort_dec_thr = fromFixed32Net(rec.effort_dec_thr);
  M_effort_min = fromFixed32Net(rec.effort_min);
  M_effort_dec = fromFixed32Net(rec.effort_dec);
  M_effort_inc_thr = fromFixed32Net(rec.effort_inc_thr);
  M_effort_inc = fromFixed32Net(rec.effort_inc);
  M_kick_rand = fromFixed32Net(rec.kick_rand);
  M_team_actuator_noise = fromInt16Net(rec.team_actuator_noise) != 0;
  M_prand_factor_l = fromFixed32Net(rec.prand_factor_l);
  M_prand_factor_r = fromFixed32Net(rec.prand_factor_r);
  M_kick_rand_factor_l = fromFixed32Net(rec.kick_rand_factor_l);
  M_kick_rand_factor_r = fromFixed32Net(rec.kick_rand_factor_r);
  M_ball_size = fromFixed32Net(rec.ball_size);
  M_ball_decay = fromFixed32Net(rec.ball_decay);
  M_ball_rand = fromFixed32Net(rec.ball_rand);
  M_ball_weight = fromFixed32Net(rec.ball_weight);
  M_ball_speed_max = fromFixed32Net(rec.ball_speed_max);
  M_ball_accel_max = fromFixed32Net(rec.ball_accel_max);
  M_dash_power_rate = fromFixed32Net(rec.dash_power_rate);
  M_kick_power_rate = fromFixed32Net(rec.kick_power_rate);
  M_kickable_margin = fromFixed32Net(rec.kickable_margin);
  M_control_radius = fromFixed32Net(rec.control_radius);
  M_control_radius_width = fromFixed32Net(rec.control_radius_width);
  M_maxpower = fromFixed32Net(rec.maxpower);
  M_minpower = fromFixed32Net(rec.minpower);
  M_maxmoment = fromFixed32Net(rec.maxmoment);
  M_minmoment = fromFixed32Net(rec.minmoment);
  M_maxneckmoment = fromFixed32Net(rec.maxneckmoment);
  M_minneckmoment = fromFixed32Net(rec.minneckmoment);
  M_maxneckang = fromFixed32Net(rec.maxneckang);
  M_minneckang = fromFixed32Net(rec.minneckang);
  M_visible_angle = fromFixed32Net(rec.visible_angle);
  M_visible_distance = fromFixed32Net(rec.visible_distance);
  M_wind_dir = fromFixed32Net(rec.wind_dir);
  M_wind_force = fromFixed32Net(rec.wind_force);
  M_wind_ang = fromFixed32Net(rec.wind_ang);
  M_wind_rand = fromFixed32Net(rec.wind_rand);
  M_kickable_area = fromFixed32Net(rec.kickable_area);
  M_catchable_area_l = fromFixed32Net(rec.catchable_area_l);
  M_catchable_area_w = fromFixed32Net(rec.catchable_area_w);
  M_catch_probability = fromFixed32Net(rec.catch_probability);
  M_goalie_max_moves = fromInt16Net(rec.goalie_max_moves);
  M_ckick_margin = fromFixed32Net(rec.ckick_margin);
  M_offside_active_area_size = fromFixed32Net(rec.offside_active_area_size);
  M_wind_none = fromInt16Net(rec.wind_none) != 0;
  M_wind_random = fromInt16Net(rec.wind_random) != 0;
  M_say_coach_cnt_max = fromInt16Net(rec.say_coach_cnt_max);
  M_say_coach_msg_size = fromInt16Net(rec.say_coach_msg_size);
  M_clang_win_size = fromInt16Net(rec.clang_win_size);
  M_clang_define_win = fromInt16Net(rec.clang_define_win);
  M_clang_meta_win = fromInt16Net(rec.clang_meta_win);
  M_clang_advice_win = fromInt16Net(rec.clang_advice_win);
  M_clang_info_win = fromInt16Net(rec.clang_info_win);
  M_clang_mess_delay = fromInt16Net(rec.clang_mess_delay);
  M_clang_mess_per_cycle = fromInt16Net(rec.clang_mess_per_cycle);
  M_half_time = fromInt16Net(rec.half_time);
  M_simulator_step = fromInt16Net(rec.simulator_step);
  M_send_step = fromInt16Net(rec.send_step);
  M_recv_step = fromInt16Net(rec.recv_step);
  M_sense_body_step = fromInt16Net(rec.sense_body_step);
  M_v7_reserved_step = fromInt16Net(rec.v7_reserved_step);
  M_say_msg_size = fromInt16Net(rec.say_msg_size);
  M_hear_max = fromInt16Net(rec.hear_max);
  M_hear_inc = fromInt16Net(rec.hear_inc);
  M_hear_decay = fromInt16Net(rec.hear_decay);
  M_catch_ban_cycle = fromInt16Net(rec.catch_ban_cycle);
  M_slow_down_factor = fromInt16Net(rec.slow_down_factor);
  M_use_offside = fromInt16Net(rec.use_offside) != 0;
  M_forbid_kick_off_offside = fromInt16Net(rec.forbid_kick_off_offside) != 0;
  M_offside_kick_margin = fromFixed32Net(rec.offside_kick_margin);
  M_audio_cut_dist = fromFixed32Net(rec.audio_cut_dist);
  M_quantize_step = fromFixed32Net(rec.quantize_step);
  M_quantize_step_l = fromFixed32Net(rec.quantize_step_l);
  M_v7_quantize_step[0] = fromFixed32Net(rec.v7_quantize_step[0]);
  M_v7_quantize_step[1] = fromFixed32Net(rec.v7_quantize_step[1]);
  M_v7_quantize_step[2] = fromFixed32Net(rec.v7_quantize_step[2]);
  M_v7_quantize_step[3] = fromFixed32Net(rec.v7_quantize_step[3]);
  M_v7_quantize_step[4] = fromFixed32Net(rec.v7_quantize_step[4]);
  M_v7_quantize_step[5] = fromFixed32Net(rec.v7_quantize_step[5]);
  M_v7_quantize_step[6] = fromFixed32Net(rec.v7_quantize_step[6]);
  M_coach = fromInt16Net(rec.coach) != 0;
  M_coach_w_referee = fromInt16Net(rec.coach_w_referee) != 0;
  M_old_coach_hear = fromInt16Net(rec.old_coach_hear) != 0;
  M_send_vi_step = fromInt16Net(rec.send_vi_step);
  M_slowness_on_top_for_left_team = fromFixed32Net(rec.slowness_on_top_for_left_team);
  M_slowness_on_top_for_right_team = fromFixed32Net(rec.slowness_on_top_for_right_team);
  M_keepaway_length = fromFixed32Net(rec.keepaway_length);
  M_keepaway_width = fromFixed32Net(rec.keepaway_width);
  M_ball_stuck_area = fromFixed32Net(rec.ball_stuck_area);
  M_max_tackle_power = fromFixed32Net(rec.max_tackle_power);
  M_max_back_tackle_power = fromFixed32Net(rec.max_back_tackle_power);
  M_tackle_dist = fromFixed32Net(rec.tackle_dist);
  M_tackle_back_dist = fromFixed32Net(rec.tackle_back_dist);
  M_tackle_width = fromFixed32Net(rec.tackle_width);
  M_start_goal_l = fromInt16Net(rec.start_goal_l);
  M_start_goal_r = fromInt16Net(rec.start_goal_r);
  M_fullstate_l = fromInt16Net(rec.fullstate_l) != 0;
  M_fullstate_r = fromInt16Net(rec.fullstate_r) != 0;
  M_drop_ball_time = fromInt16Net(rec.drop_ball_time);
  M_synch_mode = fromInt16Net(rec.synch_mode) != 0;
  M_synch_offset = fromInt16Net(rec.synch_offset);
  M_synch_micro_sleep = fromInt16Net(rec.synch_micro_sleep);
  M_point_to_ban = fromInt16Net(rec.point_to_ban);
  M_point_to_duration = fromInt16Net(rec.point_to_duration);
  setAdditionalParam();
}

}  // namespace lumo
