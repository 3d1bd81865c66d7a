// The one description of the player parameters announced by the simulator (player_param),
// included by player_param.h: type, name, accessor, default constant and default, the kind of
// registration and whether the game-log record carries the value, in registration order.
// param_table.h tells how to read a row.
#ifndef LUMO_PARAMS_PLAYER_PARAM_LIST_H
#define LUMO_PARAMS_PLAYER_PARAM_LIST_H

// clang-format off
#define LUMO_PLAYER_PARAM_TABLE(P, U) \
  P(int, player_types, playerTypes, DEFAULT_PLAYER_TYPES, 7, value, rec) \
  P(int, subs_max, subsMax, DEFAULT_SUBS_MAX, 3, value, rec) \
  P(int, pt_max, ptMax, DEFAULT_PT_MAX, 3, value, rec) \
  P(bool, allow_mult_default_type, allowMultDefaultType, \
    DEFAULT_ALLOW_MULT_DEFAULT_TYPE, true, value, rec) \
  P(double, player_speed_max_delta_min, playerSpeedMaxDeltaMin, \
    DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN, 0.0, value, rec) \
  P(double, player_speed_max_delta_max, playerSpeedMaxDeltaMax, \
    DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX, 0.0, value, rec) \
  P(double, stamina_inc_max_delta_factor, staminaIncMaxDeltaFactor, \
    DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR, 0.0, value, rec) \
  P(double, player_decay_delta_min, playerDecayDeltaMin, \
    DEFAULT_PLAYER_DECAY_DELTA_MIN, 0.0, value, rec) \
  P(double, player_decay_delta_max, playerDecayDeltaMax, \
    DEFAULT_PLAYER_DECAY_DELTA_MAX, 0.2, value, rec) \
  P(double, inertia_moment_delta_factor, inertiaMomentDeltaFactor, \
    DEFAULT_INERTIA_MOMENT_DELTA_FACTOR, 25.0, value, rec) \
  P(double, dash_power_rate_delta_min, dashPowerRateDeltaMin, \
    DEFAULT_DASH_POWER_RATE_DELTA_MIN, 0.0, value, rec) \
  P(double, dash_power_rate_delta_max, dashPowerRateDeltaMax, \
    DEFAULT_DASH_POWER_RATE_DELTA_MAX, 0.0, value, rec) \
  P(double, player_size_delta_factor, playerSizeDeltaFactor, \
    DEFAULT_PLAYER_SIZE_DELTA_FACTOR, -100.0, value, rec) \
  P(double, kickable_margin_delta_min, kickableMarginDeltaMin, \
    DEFAULT_KICKABLE_MARGIN_DELTA_MIN, 0.0, value, rec) \
  P(double, kickable_margin_delta_max, kickableMarginDeltaMax, \
    DEFAULT_KICKABLE_MARGIN_DELTA_MAX, 0.2, value, rec) \
  P(double, kick_rand_delta_factor, kickRandDeltaFactor, \
    DEFAULT_KICK_RAND_DELTA_FACTOR, 0.5, value, rec) \
  P(double, extra_stamina_delta_min, extraStaminaDeltaMin, \
    DEFAULT_EXTRA_STAMINA_DELTA_MIN, 0.0, value, rec) \
  P(double, extra_stamina_delta_max, extraStaminaDeltaMax, \
    DEFAULT_EXTRA_STAMINA_DELTA_MAX, 100.0, value, rec) \
  P(double, effort_max_delta_factor, effortMaxDeltaFactor, \
    DEFAULT_EFFORT_MAX_DELTA_FACTOR, -0.002, value, rec) \
  P(double, effort_min_delta_factor, effortMinDeltaFactor, \
    DEFAULT_EFFORT_MIN_DELTA_FACTOR, -0.002, value, rec) \
  P(int, random_seed, randomSeed, DEFAULT_RANDOM_SEED, -1, value, rec) \
  P(double, new_dash_power_rate_delta_min, newDashPowerRateDeltaMin, \
    DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN, 0.0, value, rec) \
  P(double, new_dash_power_rate_delta_max, newDashPowerRateDeltaMax, \
    DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX, 0.002, value, rec) \
  P(double, new_stamina_inc_max_delta_factor, newStaminaIncMaxDeltaFactor, \
    DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR, -10000.0, value, rec) \
  P(double, kick_power_rate_delta_min, kickPowerRateDeltaMin, \
    DEFAULT_KICK_POWER_RATE_DELTA_MIN, 0.0, value, rec) \
  P(double, kick_power_rate_delta_max, kickPowerRateDeltaMax, \
    DEFAULT_KICK_POWER_RATE_DELTA_MAX, 0.0, value, rec) \
  P(double, foul_detect_probability_delta_factor, foulDetectProbabilityDeltaFactor, \
    DEFAULT_FOUL_DETECT_PROBABILITY_DELTA_FACTOR, 0.0, value, rec) \
  P(double, catchable_area_l_stretch_min, catchableAreaLStretchMin, \
    DEFAULT_CATCHABLE_AREA_L_STRETCH_MIN, 1.0, value, rec) \
  P(double, catchable_area_l_stretch_max, catchableAreaLStretchMax, \
    DEFAULT_CATCHABLE_AREA_L_STRETCH_MAX, 1.3, value, rec)
// clang-format on

#endif
