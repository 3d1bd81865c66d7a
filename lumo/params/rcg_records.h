// Records of the simulator's binary game log (rcg) that carry the parameter sets.
// Plain structs of fixed-width fields, each holding its value in network (big-endian) byte
// order: reals as 32-bit integers of the value times 65536, integers and flags as 16-bit
// integers. The structs own nothing and are copyable.
#ifndef LUMO_PARAMS_RCG_RECORDS_H
#define LUMO_PARAMS_RCG_RECORDS_H

#include <cstdint>

namespace lumo {

// The server parameters: the positional (version 7) order up to old_coach_hear, then the
// values added to the record later.
struct server_params_t {
  std::int32_t goal_width;
  std::int32_t inertia_moment;
  std::int32_t player_size;
  std::int32_t player_decay;
  std::int32_t player_rand;
  std::int32_t player_weight;
  std::int32_t player_speed_max;
  std::int32_t player_accel_max;
  std::int32_t stamina_max;
  std::int32_t stamina_inc_max;
  std::int32_t recover_init;
  std::int32_t recover_dec_thr;
  std::int32_t recover_min;
  std::int32_t recover_dec;
  std::int32_t effort_init;
  std::int32_t effort_dec_thr;
  std::int32_t effort_min;
  std::int32_t effort_dec;
  std::int32_t effort_inc_thr;
  std::int32_t effort_inc;
  std::int32_t kick_rand;
  std::int16_t team_actuator_noise;
  std::int32_t prand_factor_l;
  std::int32_t prand_factor_r;
  std::int32_t kick_rand_factor_l;
  std::int32_t kick_rand_factor_r;
  std::int32_t ball_size;
  std::int32_t ball_decay;
  std::int32_t ball_rand;
  std::int32_t ball_weight;
  std::int32_t ball_speed_max;
  std::int32_t ball_accel_max;
  std::int32_t dash_power_rate;
  std::int32_t kick_power_rate;
  std::int32_t kickable_margin;
  std::int32_t control_radius;
  std::int32_t control_radius_width;
  std::int32_t maxpower;
  std::int32_t minpower;
  std::int32_t maxmoment;
  std::int32_t minmoment;
  std::int32_t maxneckmoment;
  std::int32_t minneckmoment;
  std::int32_t maxneckang;
  std::int32_t minneckang;
  std::int32_t visible_angle;
  std::int32_t visible_distance;
  std::int32_t wind_dir;
  std::int32_t wind_force;
  std::int32_t wind_ang;
  std::int32_t wind_rand;
  std::int32_t kickable_area;
  std::int32_t catchable_area_l;
  std::int32_t catchable_area_w;
  std::int32_t catch_probability;
  std::int16_t goalie_max_moves;
  std::int32_t ckick_margin;
  std::int32_t offside_active_area_size;
  std::int16_t wind_none;
  std::int16_t wind_random;
  std::int16_t say_coach_cnt_max;
  std::int16_t say_coach_msg_size;
  std::int16_t clang_win_size;
  std::int16_t clang_define_win;
  std::int16_t clang_meta_win;
  std::int16_t clang_advice_win;
  std::int16_t clang_info_win;
  std::int16_t clang_mess_delay;
  std::int16_t clang_mess_per_cycle;
  std::int16_t half_time;
  std::int16_t simulator_step;
  std::int16_t send_step;
  std::int16_t recv_step;
  std::int16_t sense_body_step;
  std::int16_t v7_reserved_step;
  std::int16_t say_msg_size;
  std::int16_t hear_max;
  std::int16_t hear_inc;
  std::int16_t hear_decay;
  std::int16_t catch_ban_cycle;
  std::int16_t slow_down_factor;
  std::int16_t use_offside;
  std::int16_t forbid_kick_off_offside;
  std::int32_t offside_kick_margin;
  std::int32_t audio_cut_dist;
  std::int32_t quantize_step;
  std::int32_t quantize_step_l;
  std::int32_t v7_quantize_step[7];
  std::int16_t coach;
  std::int16_t coach_w_referee;
  std::int16_t old_coach_hear;
  std::int16_t send_vi_step;
  std::int32_t slowness_on_top_for_left_team;
  std::int32_t slowness_on_top_for_right_team;
  std::int32_t keepaway_length;
  std::int32_t keepaway_width;
  std::int32_t ball_stuck_area;
  std::int32_t max_tackle_power;
  std::int32_t max_back_tackle_power;
  std::int32_t tackle_dist;
  std::int32_t tackle_back_dist;
  std::int32_t tackle_width;
  std::int16_t start_goal_l;
  std::int16_t start_goal_r;
  std::int16_t fullstate_l;
  std::int16_t fullstate_r;
  std::int16_t drop_ball_time;
  std::int16_t synch_mode;
  std::int16_t synch_offset;
  std::int16_t synch_micro_sleep;
  std::int16_t point_to_ban;
  std::int16_t point_to_duration;
};

// The parameters from which the server generates the heterogeneous player types.
struct player_params_t {
  std::int16_t player_types;
  std::int16_t subs_max;
  std::int16_t pt_max;
  std::int32_t player_speed_max_delta_min;
  std::int32_t player_speed_max_delta_max;
  std::int32_t stamina_inc_max_delta_factor;
  std::int32_t player_decay_delta_min;
  std::int32_t player_decay_delta_max;
  std::int32_t inertia_moment_delta_factor;
  std::int32_t dash_power_rate_delta_min;
  std::int32_t dash_power_rate_delta_max;
  std::int32_t player_size_delta_factor;
  std::int32_t kickable_margin_delta_min;
  std::int32_t kickable_margin_delta_max;
  std::int32_t kick_rand_delta_factor;
  std::int32_t extra_stamina_delta_min;
  std::int32_t extra_stamina_delta_max;
  std::int32_t effort_max_delta_factor;
  std::int32_t effort_min_delta_factor;
  std::int32_t random_seed;  // a plain 32-bit integer, not scaled
  std::int32_t new_dash_power_rate_delta_min;
  std::int32_t new_dash_power_rate_delta_max;
  std::int32_t new_stamina_inc_max_delta_factor;
  std::int32_t kick_power_rate_delta_min;
  std::int32_t kick_power_rate_delta_max;
  std::int32_t foul_detect_probability_delta_factor;
  std::int32_t catchable_area_l_stretch_min;
  std::int32_t catchable_area_l_stretch_max;
  std::int32_t reserved;  // neither written nor read
  std::int16_t allow_mult_default_type;
};

// One heterogeneous player type: its id, then the fourteen announced values.
struct player_type_t {
  std::int16_t id;  // a plain 16-bit integer, not scaled
  std::int32_t player_speed_max;
  std::int32_t stamina_inc_max;
  std::int32_t player_decay;
  std::int32_t inertia_moment;
  std::int32_t dash_power_rate;
  std::int32_t player_size;
  std::int32_t kickable_margin;
  std::int32_t kick_rand;
  std::int32_t extra_stamina;
  std::int32_t effort_max;
  std::int32_t effort_min;
  std::int32_t kick_power_rate;
  std::int32_t foul_detect_probability;
  std::int32_t catchable_area_l_stretch;
};

}  // namespace lumo

#endif
