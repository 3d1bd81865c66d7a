// The one description of the server parameters announced by the simulator (server_param),
// included by server_param.h: type, name, accessor, default constant and default, the kind of
// registration and whether the game-log record carries the value, in registration order (the
// order of the server's own list). param_table.h tells how to read a row.
#ifndef LUMO_PARAMS_SERVER_PARAM_LIST_H
#define LUMO_PARAMS_SERVER_PARAM_LIST_H

// Fixed constants of the field, never announced by the server: F(type, Accessor, CONSTANT,
// value).
// clang-format off
#define LUMO_SERVER_FIXED_TABLE(F) \
  F(int, maxPlayer, DEFAULT_MAX_PLAYER, 11) \
  F(double, pitchLength, DEFAULT_PITCH_LENGTH, 105.0) \
  F(double, pitchWidth, DEFAULT_PITCH_WIDTH, 68.0) \
  F(double, pitchMargin, DEFAULT_PITCH_MARGIN, 5.0) \
  F(double, centerCircleR, DEFAULT_CENTER_CIRCLE_R, 9.15) \
  F(double, penaltyAreaLength, DEFAULT_PENALTY_AREA_LENGTH, 16.5) \
  F(double, penaltyAreaWidth, DEFAULT_PENALTY_AREA_WIDTH, 40.32) \
  F(double, penaltyCircleR, DEFAULT_PENALTY_CIRCLE_R, 9.15) \
  F(double, penaltySpotDist, DEFAULT_PENALTY_SPOT_DIST, 11.0) \
  F(double, goalAreaLength, DEFAULT_GOAL_AREA_LENGTH, 5.5) \
  F(double, goalAreaWidth, DEFAULT_GOAL_AREA_WIDTH, 18.32) \
  F(double, goalDepth, DEFAULT_GOAL_DEPTH, 2.44) \
  F(double, cornerArcR, DEFAULT_CORNER_ARC_R, 1.0) \
  F(double, goalPostRadius, DEFAULT_GOAL_POST_RADIUS, 0.06) \
  F(double, windWeight, DEFAULT_WIND_WEIGHT, 10000.0)

// The 194 announced parameters. The newest ones name their default constant without the
// DEFAULT_ prefix; coach_msg_file, min_catch_probability and reliable_catch_area_l have no
// default constant (empty, 0 and 0 until the server sets them).
#define LUMO_SERVER_PARAM_TABLE(P, U) \
  P(double, goal_width, goalWidth, DEFAULT_GOAL_WIDTH, 14.02, value, rec) \
  P(double, inertia_moment, inertiaMoment, DEFAULT_INERTIA_MOMENT, 5.0, value, rec) \
  P(double, player_size, playerSize, DEFAULT_PLAYER_SIZE, 0.3, value, rec) \
  P(double, player_decay, playerDecay, DEFAULT_PLAYER_DECAY, 0.4, value, rec) \
  P(double, player_rand, playerRand, DEFAULT_PLAYER_RAND, 0.05, value, rec) \
  P(double, player_weight, playerWeight, DEFAULT_PLAYER_WEIGHT, 60.0, value, rec) \
  P(double, player_speed_max, playerSpeedMax, DEFAULT_PLAYER_SPEED_MAX, 1.2, value, rec) \
  P(double, player_accel_max, playerAccelMax, DEFAULT_PLAYER_ACCEL_MAX, 1.0, value, rec) \
  P(double, stamina_max, staminaMax, DEFAULT_STAMINA_MAX, 4000.0, value, rec) \
  P(double, stamina_inc_max, staminaIncMax, DEFAULT_STAMINA_INC_MAX, 45.0, value, rec) \
  P(double, recover_init, recoverInit, DEFAULT_RECOVER_INIT, 1.0, value, rec) \
  P(double, recover_dec_thr, recoverDecThr, DEFAULT_RECOVER_DEC_THR, 0.3, value, rec) \
  P(double, recover_min, recoverMin, DEFAULT_RECOVER_MIN, 0.5, value, rec) \
  P(double, recover_dec, recoverDec, DEFAULT_RECOVER_DEC, 0.002, value, rec) \
  P(double, effort_init, effortInit, DEFAULT_EFFORT_INIT, 1.0, value, rec) \
  P(double, effort_dec_thr, effortDecThr, DEFAULT_EFFORT_DEC_THR, 0.3, value, rec) \
  P(double, effort_min, effortMin, DEFAULT_EFFORT_MIN, 0.6, value, rec) \
  P(double, effort_dec, effortDec, DEFAULT_EFFORT_DEC, 0.005, value, rec) \
  P(double, effort_inc_thr, effortIncThr, DEFAULT_EFFORT_INC_THR, 0.6, value, rec) \
  P(double, effort_inc, effortInc, DEFAULT_EFFORT_INC, 0.01, value, rec) \
  P(double, kick_rand, kickRand, DEFAULT_KICK_RAND, 0.0, value, rec) \
  P(bool, team_actuator_noise, teamActuatorNoise, DEFAULT_TEAM_ACTUATOR_NOISE, false, value, rec) \
  P(double, prand_factor_l, prandFactorL, DEFAULT_PRAND_FACTOR_L, 1.0, value, rec) \
  P(double, prand_factor_r, prandFactorR, DEFAULT_PRAND_FACTOR_R, 1.0, value, rec) \
  P(double, kick_rand_factor_l, kickRandFactorL, DEFAULT_KICK_RAND_FACTOR_L, 1.0, value, rec) \
  P(double, kick_rand_factor_r, kickRandFactorR, DEFAULT_KICK_RAND_FACTOR_R, 1.0, value, rec) \
  P(double, ball_size, ballSize, DEFAULT_BALL_SIZE, 0.085, value, rec) \
  P(double, ball_decay, ballDecay, DEFAULT_BALL_DECAY, 0.94, value, rec) \
  P(double, ball_rand, ballRand, DEFAULT_BALL_RAND, 0.05, value, rec) \
  P(double, ball_weight, ballWeight, DEFAULT_BALL_WEIGHT, 0.2, value, rec) \
  P(double, ball_speed_max, ballSpeedMax, DEFAULT_BALL_SPEED_MAX, 2.7, value, rec) \
  P(double, ball_accel_max, ballAccelMax, DEFAULT_BALL_ACCEL_MAX, 2.7, value, rec) \
  P(double, dash_power_rate, dashPowerRate, DEFAULT_DASH_POWER_RATE, 0.006, value, rec) \
  P(double, kick_power_rate, kickPowerRate, DEFAULT_KICK_POWER_RATE, 0.027, value, rec) \
  P(double, kickable_margin, kickableMargin, DEFAULT_KICKABLE_MARGIN, 0.7, value, rec) \
  P(double, control_radius, controlRadius, DEFAULT_CONTROL_RADIUS, 2.0, value, rec) \
  P(double, maxpower, maxPower, DEFAULT_MAXPOWER, 100.0, value, rec) \
  P(double, minpower, minPower, DEFAULT_MINPOWER, -100.0, value, rec) \
  P(double, maxmoment, maxMoment, DEFAULT_MAXMOMENT, 180.0, value, rec) \
  P(double, minmoment, minMoment, DEFAULT_MINMOMENT, -180.0, value, rec) \
  P(double, maxneckmoment, maxNeckMoment, DEFAULT_MAXNECKMOMENT, 180.0, value, rec) \
  P(double, minneckmoment, minNeckMoment, DEFAULT_MINNECKMOMENT, -180.0, value, rec) \
  P(double, maxneckang, maxNeckAng, DEFAULT_MAXNECKANG, 90.0, value, rec) \
  P(double, minneckang, minNeckAng, DEFAULT_MINNECKANG, -90.0, value, rec) \
  P(double, visible_angle, visibleAngle, DEFAULT_VISIBLE_ANGLE, 90.0, value, rec) \
  P(double, visible_distance, visibleDistance, DEFAULT_VISIBLE_DISTANCE, 3.0, value, rec) \
  P(double, wind_dir, windDir, DEFAULT_WIND_DIR, 0.0, value, rec) \
  P(double, wind_force, windForce, DEFAULT_WIND_FORCE, 0.0, value, rec) \
  P(double, wind_ang, windAng, DEFAULT_WIND_ANG, 0.0, value, rec) \
  P(double, wind_rand, windRand, DEFAULT_WIND_RAND, 0.0, value, rec) \
  P(double, catchable_area_l, catchableAreaL, DEFAULT_CATCHABLE_AREA_L, 2.0, value, rec) \
  P(double, catchable_area_w, catchableAreaW, DEFAULT_CATCHABLE_AREA_W, 1.0, value, rec) \
  P(double, catch_probability, catchProbability, DEFAULT_CATCH_PROBABILITY, 1.0, value, rec) \
  P(int, goalie_max_moves, goalieMaxMoves, DEFAULT_GOALIE_MAX_MOVES, 2, value, rec) \
  P(double, ckick_margin, ckickMargin, DEFAULT_CKICK_MARGIN, 1.0, value, rec) \
  P(double, offside_active_area_size, offsideActiveAreaSize, \
    DEFAULT_OFFSIDE_ACTIVE_AREA_SIZE, 2.5, value, rec) \
  P(bool, wind_none, windNone, DEFAULT_WIND_NONE, false, switch, rec) \
  P(bool, wind_random, windRandom, DEFAULT_WIND_RANDOM, false, switch, rec) \
  P(int, say_coach_cnt_max, sayCoachCntMax, DEFAULT_SAY_COACH_CNT_MAX, 128, value, rec) \
  P(int, say_coach_msg_size, sayCoachMsgSize, DEFAULT_SAY_COACH_MSG_SIZE, 128, value, rec) \
  P(int, clang_win_size, clangWinSize, DEFAULT_CLANG_WIN_SIZE, 300, value, rec) \
  P(int, clang_define_win, clangDefineWin, DEFAULT_CLANG_DEFINE_WIN, 1, value, rec) \
  P(int, clang_meta_win, clangMetaWin, DEFAULT_CLANG_META_WIN, 1, value, rec) \
  P(int, clang_advice_win, clangAdviceWin, DEFAULT_CLANG_ADVICE_WIN, 1, value, rec) \
  P(int, clang_info_win, clangInfoWin, DEFAULT_CLANG_INFO_WIN, 1, value, rec) \
  P(int, clang_mess_delay, clangMessDelay, DEFAULT_CLANG_MESS_DELAY, 50, value, rec) \
  P(int, clang_mess_per_cycle, clangMessPerCycle, DEFAULT_CLANG_MESS_PER_CYCLE, 1, value, rec) \
  P(int, half_time, halfTime, DEFAULT_HALF_TIME, 300, value, rec) \
  P(int, simulator_step, simulatorStep, DEFAULT_SIMULATOR_STEP, 100, value, rec) \
  P(int, send_step, sendStep, DEFAULT_SEND_STEP, 150, value, rec) \
  P(int, recv_step, recvStep, DEFAULT_RECV_STEP, 10, value, rec) \
  P(int, sense_body_step, senseBodyStep, DEFAULT_SENSE_BODY_STEP, 100, value, rec) \
  P(int, say_msg_size, sayMsgSize, DEFAULT_SAY_MSG_SIZE, 10, value, rec) \
  P(int, hear_max, hearMax, DEFAULT_HEAR_MAX, 1, value, rec) \
  P(int, hear_inc, hearInc, DEFAULT_HEAR_INC, 1, value, rec) \
  P(int, hear_decay, hearDecay, DEFAULT_HEAR_DECAY, 1, value, rec) \
  P(int, catch_ban_cycle, catchBanCycle, DEFAULT_CATCH_BAN_CYCLE, 5, value, rec) \
  P(int, slow_down_factor, slowDownFactor, DEFAULT_SLOW_DOWN_FACTOR, 1, value, rec) \
  P(bool, use_offside, useOffside, DEFAULT_USE_OFFSIDE, true, value, rec) \
  P(bool, forbid_kick_off_offside, forbidKickOffOffside, \
    DEFAULT_FORBID_KICK_OFF_OFFSIDE, true, value, rec) \
  P(double, offside_kick_margin, offsideKickMargin, DEFAULT_OFFSIDE_KICK_MARGIN, 9.15, value, rec) \
  P(double, audio_cut_dist, audioCutDist, DEFAULT_AUDIO_CUT_DIST, 50.0, value, rec) \
  P(double, quantize_step, quantizeStep, DEFAULT_QUANTIZE_STEP, 0.1, value, rec) \
  P(double, quantize_step_l, quantizeStepL, DEFAULT_QUANTIZE_STEP_L, 0.01, value, rec) \
  P(bool, coach, coach, DEFAULT_COACH, false, switch, rec) \
  P(bool, coach_w_referee, coachWReferee, DEFAULT_COACH_W_REFEREE, false, switch, rec) \
  P(bool, old_coach_hear, oldCoachHear, DEFAULT_OLD_COACH_HEAR, false, switch, rec) \
  P(double, slowness_on_top_for_left_team, slownessOnTopForLeftTeam, \
    DEFAULT_SLOWNESS_ON_TOP_FOR_LEFT_TEAM, 1.0, value, rec) \
  P(double, slowness_on_top_for_right_team, slownessOnTopForRightTeam, \
    DEFAULT_SLOWNESS_ON_TOP_FOR_RIGHT_TEAM, 1.0, value, rec) \
  P(int, start_goal_l, startGoalL, DEFAULT_START_GOAL_L, 0, value, rec) \
  P(int, start_goal_r, startGoalR, DEFAULT_START_GOAL_R, 0, value, rec) \
  P(bool, fullstate_l, fullstateL, DEFAULT_FULLSTATE_L, false, value, rec) \
  P(bool, fullstate_r, fullstateR, DEFAULT_FULLSTATE_R, false, value, rec) \
  P(int, drop_ball_time, dropBallTime, DEFAULT_DROP_BALL_TIME, 100, value, rec) \
  P(bool, synch_mode, synchMode, DEFAULT_SYNCH_MODE, false, value, rec) \
  P(int, synch_offset, synchOffset, DEFAULT_SYNCH_OFFSET, 60, value, rec) \
  P(int, synch_micro_sleep, synchMicroSleep, DEFAULT_SYNCH_MICRO_SLEEP, 1, value, rec) \
  P(int, point_to_ban, pointToBan, DEFAULT_POINT_TO_BAN, 5, value, rec) \
  P(int, point_to_duration, pointToDuration, DEFAULT_POINT_TO_DURATION, 20, value, rec) \
  P(int, port, port, DEFAULT_PORT, 6000, value, none) \
  P(int, coach_port, coachPort, DEFAULT_COACH_PORT, 6001, value, none) \
  P(int, olcoach_port, olcoachPort, DEFAULT_ONLINE_COACH_PORT, 6002, value, none) \
  P(bool, verbose, verbose, DEFAULT_VERBOSE, false, value, none) \
  P(int, send_vi_step, sendViStep, DEFAULT_SEND_VI_STEP, 100, value, rec) \
  P(string, replay, replay, DEFAULT_REPLAY, "", value, none) \
  P(string, landmark_file, landmarkFile, \
    DEFAULT_LANDMARK_FILE, "~/.rcssserver-landmark.xml", value, none) \
  P(bool, send_comms, sendComms, DEFAULT_SEND_COMMS, false, value, none) \
  P(bool, text_logging, textLogging, DEFAULT_TEXT_LOGGING, true, value, none) \
  P(bool, game_logging, gameLogging, DEFAULT_GAME_LOGGING, true, value, none) \
  P(int, game_log_version, gameLogVersion, DEFAULT_GAME_LOG_VERSION, 5, value, none) \
  P(string, text_log_dir, textLogDir, DEFAULT_TEXT_LOG_DIR, "./", value, none) \
  P(string, game_log_dir, gameLogDir, DEFAULT_GAME_LOG_DIR, "./", value, none) \
  P(string, text_log_fixed_name, textLogFixedName, \
    DEFAULT_TEXT_LOG_FIXED_NAME, "rcssserver", value, none) \
  P(string, game_log_fixed_name, gameLogFixedName, \
    DEFAULT_GAME_LOG_FIXED_NAME, "rcssserver", value, none) \
  P(bool, text_log_fixed, textLogFixed, DEFAULT_TEXT_LOG_FIXED, false, value, none) \
  P(bool, game_log_fixed, gameLogFixed, DEFAULT_GAME_LOG_FIXED, false, value, none) \
  P(bool, text_log_dated, textLogDated, DEFAULT_TEXT_LOG_DATED, true, value, none) \
  P(bool, game_log_dated, gameLogDated, DEFAULT_GAME_LOG_DATED, true, value, none) \
  P(string, log_date_format, logDateFormat, DEFAULT_LOG_DATE_FORMAT, "%Y%m%d%H%M-", value, none) \
  P(bool, log_times, logTimes, DEFAULT_LOG_TIMES, false, value, none) \
  P(bool, record_messages, recordMessages, DEFAULT_RECORD_MESSAGES, false, value, none) \
  P(int, text_log_compression, textLogCompression, DEFAULT_TEXT_LOG_COMPRESSION, 0, value, none) \
  P(int, game_log_compression, gameLogCompression, DEFAULT_GAME_LOG_COMPRESSION, 0, value, none) \
  P(bool, profile, profile, DEFAULT_PROFILE, false, value, none) \
  P(double, tackle_dist, tackleDist, DEFAULT_TACKLE_DIST, 2.0, value, rec) \
  P(double, tackle_back_dist, tackleBackDist, DEFAULT_TACKLE_BACK_DIST, 0.0, value, rec) \
  P(double, tackle_width, tackleWidth, DEFAULT_TACKLE_WIDTH, 1.25, value, rec) \
  P(double, tackle_exponent, tackleExponent, DEFAULT_TACKLE_EXPONENT, 6.0, value, none) \
  P(int, tackle_cycles, tackleCycles, DEFAULT_TACKLE_CYCLES, 10, value, none) \
  P(double, tackle_power_rate, tacklePowerRate, DEFAULT_TACKLE_POWER_RATE, 0.027, value, none) \
  P(int, freeform_wait_period, freeformWaitPeriod, DEFAULT_FREEFORM_WAIT_PERIOD, 600, value, none) \
  P(int, freeform_send_period, freeformSendPeriod, DEFAULT_FREEFORM_SEND_PERIOD, 20, value, none) \
  P(bool, free_kick_faults, freeKickFaults, DEFAULT_FREE_KICK_FAULTS, true, value, none) \
  P(bool, back_passes, backPasses, DEFAULT_BACK_PASSES, true, value, none) \
  P(bool, proper_goal_kicks, properGoalKicks, DEFAULT_PROPER_GOAL_KICKS, false, value, none) \
  P(double, stopped_ball_vel, stoppedBallVel, DEFAULT_STOPPED_BALL_VEL, 0.01, value, none) \
  P(int, max_goal_kicks, maxGoalKicks, DEFAULT_MAX_GOAL_KICKS, 3, value, none) \
  P(int, clang_del_win, clangDelWin, DEFAULT_CLANG_DEL_WIN, 1, value, none) \
  P(int, clang_rule_win, clangRuleWin, DEFAULT_CLANG_RULE_WIN, 1, value, none) \
  P(bool, auto_mode, autoMode, DEFAULT_AUTO_MODE, false, value, none) \
  P(int, kick_off_wait, kickOffWait, DEFAULT_KICK_OFF_WAIT, 100, value, none) \
  P(int, connect_wait, connectWait, DEFAULT_CONNECT_WAIT, 300, value, none) \
  P(int, game_over_wait, gameOverWait, DEFAULT_GAME_OVER_WAIT, 100, value, none) \
  P(string, team_l_start, teamLStart, DEFAULT_TEAM_L_START, "", value, none) \
  P(string, team_r_start, teamRStart, DEFAULT_TEAM_R_START, "", value, none) \
  P(bool, keepaway, keepaway, DEFAULT_KEEPAWAY, false, value, none) \
  P(double, keepaway_length, keepawayLength, DEFAULT_KEEPAWAY_LENGTH, 20.0, value, rec) \
  P(double, keepaway_width, keepawayWidth, DEFAULT_KEEPAWAY_WIDTH, 20.0, value, rec) \
  P(bool, keepaway_logging, keepawayLogging, DEFAULT_KEEPAWAY_LOGGING, true, value, none) \
  P(string, keepaway_log_dir, keepawayLogDir, DEFAULT_KEEPAWAY_LOG_DIR, "./", value, none) \
  P(string, keepaway_log_fixed_name, keepawayLogFixedName, \
    DEFAULT_KEEPAWAY_LOG_FIXED_NAME, "rcssserver", value, none) \
  P(bool, keepaway_log_fixed, keepawayLogFixed, DEFAULT_KEEPAWAY_LOG_FIXED, false, value, none) \
  P(bool, keepaway_log_dated, keepawayLogDated, DEFAULT_KEEPAWAY_LOG_DATED, true, value, none) \
  P(int, keepaway_start, keepawayStart, DEFAULT_KEEPAWAY_START, -1, value, none) \
  P(int, nr_normal_halfs, nrNormalHalfs, DEFAULT_NR_NORMAL_HALFS, 2, value, none) \
  P(int, nr_extra_halfs, nrExtraHalfs, DEFAULT_NR_EXTRA_HALFS, 2, value, none) \
  P(bool, penalty_shoot_outs, penaltyShootOuts, DEFAULT_PENALTY_SHOOT_OUTS, true, value, none) \
  P(int, pen_before_setup_wait, penBeforeSetupWait, \
    DEFAULT_PEN_BEFORE_SETUP_WAIT, 10, value, none) \
  P(int, pen_setup_wait, penSetupWait, DEFAULT_PEN_SETUP_WAIT, 70, value, none) \
  P(int, pen_ready_wait, penReadyWait, DEFAULT_PEN_READY_WAIT, 10, value, none) \
  P(int, pen_taken_wait, penTakenWait, DEFAULT_PEN_TAKEN_WAIT, 150, value, none) \
  P(int, pen_nr_kicks, penNrKicks, DEFAULT_PEN_NR_KICKS, 5, value, none) \
  P(int, pen_max_extra_kicks, penMaxExtraKicks, DEFAULT_PEN_MAX_EXTRA_KICKS, 5, value, none) \
  P(double, pen_dist_x, penDistX, DEFAULT_PEN_DIST_X, 42.5, value, none) \
  P(bool, pen_random_winner, penRandomWinner, DEFAULT_PEN_RANDOM_WINNER, false, value, none) \
  P(double, pen_max_goalie_dist_x, penMaxGoalieDistX, \
    DEFAULT_PEN_MAX_GOALIE_DIST_X, 14.0, value, none) \
  P(bool, pen_allow_mult_kicks, penAllowMultKicks, \
    DEFAULT_PEN_ALLOW_MULT_KICKS, true, value, none) \
  P(bool, pen_coach_moves_players, penCoachMovesPlayers, \
    DEFAULT_PEN_COACH_MOVES_PLAYERS, true, value, none) \
  P(string, module_dir, moduleDir, DEFAULT_MODULE_DIR, "", value, none) \
  P(double, ball_stuck_area, ballStuckArea, DEFAULT_BALL_STUCK_AREA, 3.0, value, rec) \
  U(string, coach_msg_file, coachMsgFile, _, "", value, none) \
  P(double, max_tackle_power, maxTacklePower, DEFAULT_MAX_TACKLE_POWER, 100.0, value, rec) \
  P(double, max_back_tackle_power, maxBackTacklePower, \
    DEFAULT_MAX_BACK_TACKLE_POWER, 0.0, value, rec) \
  P(double, player_speed_max_min, playerSpeedMaxMin, \
    DEFAULT_PLAYER_SPEED_MAX_MIN, 0.75, value, none) \
  P(double, extra_stamina, extraStamina, DEFAULT_EXTRA_STAMINA, 0.0, value, none) \
  P(int, synch_see_offset, synchSeeOffset, DEFAULT_SYNCH_SEE_OFFSET, 0, value, none) \
  P(int, max_monitors, maxMonitors, DEFAULT_MAX_MONITORS, -1, value, none) \
  P(int, extra_half_time, extraHalfTime, EXTRA_HALF_TIME, 100, value, none) \
  P(double, stamina_capacity, staminaCapacity, STAMINA_CAPACITY, -1.0, value, none) \
  P(double, max_dash_angle, maxDashAngle, MAX_DASH_ANGLE, 0.0, value, none) \
  P(double, min_dash_angle, minDashAngle, MIN_DASH_ANGLE, 0.0, value, none) \
  P(double, dash_angle_step, dashAngleStep, DASH_ANGLE_STEP, 180.0, value, none) \
  P(double, side_dash_rate, sideDashRate, SIDE_DASH_RATE, 0.25, value, none) \
  P(double, back_dash_rate, backDashRate, BACK_DASH_RATE, 0.5, value, none) \
  P(double, max_dash_power, maxDashPower, MAX_DASH_POWER, 100.0, value, none) \
  P(double, min_dash_power, minDashPower, MIN_DASH_POWER, -100.0, value, none) \
  P(double, tackle_rand_factor, tackleRandFactor, TACKLE_RAND_FACTOR, 2.0, value, none) \
  P(double, foul_detect_probability, foulDetectProbability, \
    FOUL_DETECT_PROBABILITY, 0.5, value, none) \
  P(double, foul_exponent, foulExponent, FOUL_EXPONENT, 10.0, value, none) \
  P(int, foul_cycles, foulCycles, FOUL_CYCLES, 5, value, none) \
  P(int, random_seed, randomSeed, RANDOM_SEED, -1, value, none) \
  P(bool, golden_goal, goldenGoal, GOLDEN_GOAL, false, value, none) \
  U(double, min_catch_probability, minCatchProbability, _, 0.0, value, none) \
  U(double, reliable_catch_area_l, reliableCatchAreaL, _, 0.0, value, none)
// clang-format on

#endif
