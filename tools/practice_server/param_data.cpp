// The parameter messages of the real simulator (protocol 14) that the practice server starts
// from: values, names and their order as the server sends them.
#include "tools/practice_server/param_data.h"

namespace practice {

// Holds the texts that ParamTable's constructor cuts into named entries, plus one message for each
// player type. Every constant is a run of raw string pieces that the compiler joins, so a message
// is one unbroken string although it spans many source lines. The pieces use __ as delimiter,
// which lets quotes and parentheses stand unescaped; the last parenthesis before each closing __
// belongs to the delimiter, not to the text. Including the header matters: its extern declarations
// give these const pointers external linkage, which namespace-scope constants otherwise lack.
const char* const SERVER_PARAM_V14 =
    R"__((server_param (audio_cut_dist 50)(auto_mode 1)(back_dash_rate 0.7)(back_passes 1))__"
    R"__((ball_accel_max 2.7)(ball_decay 0.94)(ball_rand 0.05)(ball_size 0.085)(ball_speed_max 3))__"
    R"__((ball_stuck_area 3)(ball_weight 0.2)(catch_ban_cycle 5)(catch_probability 1))__"
    R"__((catchable_area_l 1.2)(catchable_area_w 1)(ckick_margin 1)(clang_advice_win 1))__"
    R"__((clang_define_win 1)(clang_del_win 1)(clang_info_win 1)(clang_mess_delay 50))__"
    R"__((clang_mess_per_cycle 1)(clang_meta_win 1)(clang_rule_win 1)(clang_win_size 300))__"
    R"__((coach 0)(coach_port 6001)(coach_w_referee 0)(connect_wait 600)(control_radius 2))__"
    R"__((dash_angle_step 1)(dash_power_rate 0.006)(drop_ball_time 100)(effort_dec 0.005))__"
    R"__((effort_dec_thr 0.3)(effort_inc 0.01)(effort_inc_thr 0.6)(effort_init 1)(effort_min 0.6))__"
    R"__((extra_half_time 100)(extra_stamina 50)(forbid_kick_off_offside 1)(foul_cycles 5))__"
    R"__((foul_detect_probability 0.5)(foul_exponent 10)(free_kick_faults 1))__"
    R"__((freeform_send_period 20)(freeform_wait_period 600)(fullstate_l 0)(fullstate_r 0))__"
    R"__((game_log_compression 0)(game_log_dated 0)(game_log_dir "/var/log/rcssserver"))__"
    R"__((game_log_fixed 1)(game_log_fixed_name "server")(game_log_version 5)(game_logging 1))__"
    R"__((game_over_wait 20)(goal_width 14.02)(goalie_max_moves 2)(golden_goal 0)(half_time 30))__"
    R"__((hear_decay 1)(hear_inc 1)(hear_max 1)(inertia_moment 5)(keepaway 0)(keepaway_length 20))__"
    R"__((keepaway_log_dated 1)(keepaway_log_dir "./")(keepaway_log_fixed 0))__"
    R"__((keepaway_log_fixed_name "rcssserver")(keepaway_logging 0)(keepaway_start -1))__"
    R"__((keepaway_width 20)(kick_off_wait 50)(kick_power_rate 0.027)(kick_rand 0.1))__"
    R"__((kick_rand_factor_l 1)(kick_rand_factor_r 1)(kickable_margin 0.7))__"
    R"__((landmark_file "~/.rcssserver-landmark.xml")(log_date_format "%Y%m%d%H%M%S-"))__"
    R"__((log_times 0)(max_back_tackle_power 0)(max_dash_angle 180)(max_dash_power 100))__"
    R"__((max_goal_kicks 3)(max_tackle_power 100)(maxmoment 180)(maxneckang 90))__"
    R"__((maxneckmoment 180)(maxpower 100)(min_dash_angle -180)(min_dash_power 0)(minmoment -180))__"
    R"__((minneckang -90)(minneckmoment -180)(minpower -100)(nr_extra_halfs 0)(nr_normal_halfs 2))__"
    R"__((offside_active_area_size 2.5)(offside_kick_margin 9.15)(olcoach_port 6002))__"
    R"__((old_coach_hear 0)(pen_allow_mult_kicks 1)(pen_before_setup_wait 10))__"
    R"__((pen_coach_moves_players 1)(pen_dist_x 42.5)(pen_max_extra_kicks 5))__"
    R"__((pen_max_goalie_dist_x 14)(pen_nr_kicks 5)(pen_random_winner 0)(pen_ready_wait 10))__"
    R"__((pen_setup_wait 70)(pen_taken_wait 150)(penalty_shoot_outs 0)(player_accel_max 1))__"
    R"__((player_decay 0.4)(player_rand 0.1)(player_size 0.3)(player_speed_max 1.05))__"
    R"__((player_speed_max_min 0.75)(player_weight 60)(point_to_ban 5)(point_to_duration 20))__"
    R"__((port 6000)(prand_factor_l 1)(prand_factor_r 1)(profile 0)(proper_goal_kicks 0))__"
    R"__((quantize_step 0.1)(quantize_step_l 0.01)(record_messages 1)(recover_dec 0.002))__"
    R"__((recover_dec_thr 0.3)(recover_init 1)(recover_min 0.5)(recv_step 10))__"
    R"__((say_coach_cnt_max 128)(say_coach_msg_size 128)(say_msg_size 10)(send_comms 0))__"
    R"__((send_step 150)(send_vi_step 100)(sense_body_step 100)(side_dash_rate 0.4))__"
    R"__((simulator_step 100)(slow_down_factor 1)(slowness_on_top_for_left_team 1))__"
    R"__((slowness_on_top_for_right_team 1)(stamina_capacity 130600)(stamina_inc_max 45))__"
    R"__((stamina_max 8000)(start_goal_l 0)(start_goal_r 0)(stopped_ball_vel 0.01))__"
    R"__((synch_micro_sleep 1)(synch_mode 1)(synch_offset 60)(synch_see_offset 0))__"
    R"__((tackle_back_dist 0)(tackle_cycles 10)(tackle_dist 2)(tackle_exponent 6))__"
    R"__((tackle_power_rate 0.027)(tackle_rand_factor 2)(tackle_width 1.25))__"
    R"__((team_actuator_noise 0)(team_l_start "")(team_r_start "")(text_log_compression 0))__"
    R"__((text_log_dated 0)(text_log_dir "/var/log/rcssserver")(text_log_fixed 1))__"
    R"__((text_log_fixed_name "server")(text_logging 1)(use_offside 1)(verbose 0))__"
    R"__((visible_angle 90)(visible_distance 3)(wind_ang 0)(wind_dir 0)(wind_force 0))__"
    R"__((wind_none 0)(wind_rand 0)(wind_random 0)))__";

// Same layout as the server message: head, one blank, pairs with nothing between them, and one
// extra parenthesis at the end. splitNamedParams stops at the first character after a pair that is
// not an opening parenthesis, so a blank or line break between pairs would cut the table short
// there. The order counts too, since the named form sends the pairs in the order they stand here.
// player_types is 18 and has to agree with the length of the array below.
const char* const PLAYER_PARAM_V14 =
    R"__((player_param (allow_mult_default_type 0)(catchable_area_l_stretch_max 1.3))__"
    R"__((catchable_area_l_stretch_min 1)(dash_power_rate_delta_max 0))__"
    R"__((dash_power_rate_delta_min 0)(effort_max_delta_factor -0.004))__"
    R"__((effort_min_delta_factor -0.004)(extra_stamina_delta_max 50)(extra_stamina_delta_min 0))__"
    R"__((foul_detect_probability_delta_factor 0)(inertia_moment_delta_factor 25))__"
    R"__((kick_power_rate_delta_max 0)(kick_power_rate_delta_min 0)(kick_rand_delta_factor 1))__"
    R"__((kickable_margin_delta_max 0.1)(kickable_margin_delta_min -0.1))__"
    R"__((new_dash_power_rate_delta_max 0.0008)(new_dash_power_rate_delta_min -0.0012))__"
    R"__((new_stamina_inc_max_delta_factor -6000)(player_decay_delta_max 0.1))__"
    R"__((player_decay_delta_min -0.1)(player_size_delta_factor -100))__"
    R"__((player_speed_max_delta_max 0)(player_speed_max_delta_min 0)(player_types 18)(pt_max 1))__"
    R"__((random_seed 20240611)(stamina_inc_max_delta_factor 0)(subs_max 3)))__";

// Element i carries id i, and type 0 repeats the server_param values. The other types hold linked
// values, so change them together. In type 1, player_decay is 0.041032 above 0.4, and times
// inertia_moment_delta_factor 25 that lifts inertia_moment from 5 to 6.0258; extra_stamina is
// 22.8384 above 50, and times -0.004 that lowers effort_max from 1 to 0.908646. Only the comma
// after a closing piece separates two types: without it the compiler would join both into one
// string and leave the last element null.
const char* const PLAYER_TYPES_V14[18] = {
    R"__((player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay 0.4))__"
    R"__((inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7))__"
    R"__((kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1)))__",
    R"__((player_type (id 1)(player_speed_max 1.05)(stamina_inc_max 50.9591))__"
    R"__((player_decay 0.441032)(inertia_moment 6.0258)(dash_power_rate 0.00500681))__"
    R"__((player_size 0.3)(kickable_margin 0.797414)(kick_rand 0.197414)(extra_stamina 72.8384))__"
    R"__((effort_max 0.908646)(effort_min 0.508646)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.29343)))__",
    R"__((player_type (id 2)(player_speed_max 1.05)(stamina_inc_max 51.2897))__"
    R"__((player_decay 0.375072)(inertia_moment 4.37679)(dash_power_rate 0.00495172))__"
    R"__((player_size 0.3)(kickable_margin 0.627689)(kick_rand 0.0276891)(extra_stamina 59.4283))__"
    R"__((effort_max 0.962287)(effort_min 0.562287)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.29302)))__",
    R"__((player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 43.512))__"
    R"__((player_decay 0.440913)(inertia_moment 6.02282)(dash_power_rate 0.00624801))__"
    R"__((player_size 0.3)(kickable_margin 0.631326)(kick_rand 0.0313263)(extra_stamina 94.89))__"
    R"__((effort_max 0.82044)(effort_min 0.42044)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.06785)))__",
    R"__((player_type (id 4)(player_speed_max 1.05)(stamina_inc_max 45.6528))__"
    R"__((player_decay 0.439151)(inertia_moment 5.97877)(dash_power_rate 0.0058912))__"
    R"__((player_size 0.3)(kickable_margin 0.695533)(kick_rand 0.0955329)(extra_stamina 76.6952))__"
    R"__((effort_max 0.893219)(effort_min 0.493219)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.04724)))__",
    R"__((player_type (id 5)(player_speed_max 1.05)(stamina_inc_max 49.8391))__"
    R"__((player_decay 0.366095)(inertia_moment 4.15238)(dash_power_rate 0.00519349))__"
    R"__((player_size 0.3)(kickable_margin 0.691664)(kick_rand 0.0916643)(extra_stamina 68.939))__"
    R"__((effort_max 0.924244)(effort_min 0.524244)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.01025)))__",
    R"__((player_type (id 6)(player_speed_max 1.05)(stamina_inc_max 51.0336))__"
    R"__((player_decay 0.396917)(inertia_moment 4.92292)(dash_power_rate 0.0049944))__"
    R"__((player_size 0.3)(kickable_margin 0.645106)(kick_rand 0.0451059)(extra_stamina 70.8687))__"
    R"__((effort_max 0.916525)(effort_min 0.516525)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.15958)))__",
    R"__((player_type (id 7)(player_speed_max 1.05)(stamina_inc_max 47.6868))__"
    R"__((player_decay 0.314654)(inertia_moment 2.86636)(dash_power_rate 0.0055522))__"
    R"__((player_size 0.3)(kickable_margin 0.626332)(kick_rand 0.0263317)(extra_stamina 58.814))__"
    R"__((effort_max 0.964744)(effort_min 0.564744)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.13736)))__",
    R"__((player_type (id 8)(player_speed_max 1.05)(stamina_inc_max 43.6237))__"
    R"__((player_decay 0.314515)(inertia_moment 2.86289)(dash_power_rate 0.00622939))__"
    R"__((player_size 0.3)(kickable_margin 0.658617)(kick_rand 0.0586169)(extra_stamina 87.674))__"
    R"__((effort_max 0.849304)(effort_min 0.449304)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.05982)))__",
    R"__((player_type (id 9)(player_speed_max 1.05)(stamina_inc_max 44.6554))__"
    R"__((player_decay 0.375437)(inertia_moment 4.38592)(dash_power_rate 0.00605744))__"
    R"__((player_size 0.3)(kickable_margin 0.762806)(kick_rand 0.162806)(extra_stamina 70.1912))__"
    R"__((effort_max 0.919235)(effort_min 0.519235)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.07184)))__",
    R"__((player_type (id 10)(player_speed_max 1.05)(stamina_inc_max 48.2958))__"
    R"__((player_decay 0.360996)(inertia_moment 4.02489)(dash_power_rate 0.0054507))__"
    R"__((player_size 0.3)(kickable_margin 0.717799)(kick_rand 0.117799)(extra_stamina 63.0855))__"
    R"__((effort_max 0.947658)(effort_min 0.547658)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.29283)))__",
    R"__((player_type (id 11)(player_speed_max 1.05)(stamina_inc_max 44.8436))__"
    R"__((player_decay 0.475102)(inertia_moment 6.87755)(dash_power_rate 0.00602607))__"
    R"__((player_size 0.3)(kickable_margin 0.740232)(kick_rand 0.140232)(extra_stamina 99.4787))__"
    R"__((effort_max 0.802085)(effort_min 0.402085)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.11353)))__",
    R"__((player_type (id 12)(player_speed_max 1.05)(stamina_inc_max 42.3242))__"
    R"__((player_decay 0.369084)(inertia_moment 4.22711)(dash_power_rate 0.00644597))__"
    R"__((player_size 0.3)(kickable_margin 0.748463)(kick_rand 0.148463)(extra_stamina 86.4909))__"
    R"__((effort_max 0.854036)(effort_min 0.454036)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.18174)))__",
    R"__((player_type (id 13)(player_speed_max 1.05)(stamina_inc_max 47.6244))__"
    R"__((player_decay 0.367893)(inertia_moment 4.19733)(dash_power_rate 0.0055626))__"
    R"__((player_size 0.3)(kickable_margin 0.789925)(kick_rand 0.189925)(extra_stamina 53.4885))__"
    R"__((effort_max 0.986046)(effort_min 0.586046)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.0273)))__",
    R"__((player_type (id 14)(player_speed_max 1.05)(stamina_inc_max 43.2889))__"
    R"__((player_decay 0.376729)(inertia_moment 4.41823)(dash_power_rate 0.00628518))__"
    R"__((player_size 0.3)(kickable_margin 0.636969)(kick_rand 0.0369691)(extra_stamina 98.6203))__"
    R"__((effort_max 0.805519)(effort_min 0.405519)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.07727)))__",
    R"__((player_type (id 15)(player_speed_max 1.05)(stamina_inc_max 47.2028))__"
    R"__((player_decay 0.394488)(inertia_moment 4.86221)(dash_power_rate 0.00563286))__"
    R"__((player_size 0.3)(kickable_margin 0.628003)(kick_rand 0.028003)(extra_stamina 73.9122))__"
    R"__((effort_max 0.904351)(effort_min 0.504351)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.08476)))__",
    R"__((player_type (id 16)(player_speed_max 1.05)(stamina_inc_max 47.528))__"
    R"__((player_decay 0.407165)(inertia_moment 5.17912)(dash_power_rate 0.00557866))__"
    R"__((player_size 0.3)(kickable_margin 0.667384)(kick_rand 0.0673841)(extra_stamina 74.3016))__"
    R"__((effort_max 0.902794)(effort_min 0.502794)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.236)))__",
    R"__((player_type (id 17)(player_speed_max 1.05)(stamina_inc_max 44.9582))__"
    R"__((player_decay 0.352644)(inertia_moment 3.81609)(dash_power_rate 0.00600697))__"
    R"__((player_size 0.3)(kickable_margin 0.695457)(kick_rand 0.095457)(extra_stamina 81.717))__"
    R"__((effort_max 0.873132)(effort_min 0.473132)(kick_power_rate 0.027))__"
    R"__((foul_detect_probability 0.5)(catchable_area_l_stretch 1.05832)))__",
};

}  // namespace practice
