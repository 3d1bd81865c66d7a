// The parameters with which the simulator server generates the heterogeneous player types:
// how many types there are, how many substitutions a coach may make, how many players of one
// type a team may field, and the ranges of each type's deviations from the default type.
// One process-wide instance, created with the built-in defaults on the first call of
// instance() and overwritten by the server's player_param message; it owns its parameter
// registry. Single-threaded: shared without locking.
#ifndef LUMO_PARAMS_PLAYER_PARAM_H
#define LUMO_PARAMS_PLAYER_PARAM_H

#include <memory>
#include <string>

namespace lumo {

class ParamMap;
struct player_params_t;

class PlayerParam {
 public:
  // Built-in defaults, in registration order.
  static constexpr int DEFAULT_PLAYER_TYPES = 7;
  static constexpr int DEFAULT_SUBS_MAX = 3;
  static constexpr int DEFAULT_PT_MAX = 3;
  static constexpr bool DEFAULT_ALLOW_MULT_DEFAULT_TYPE = true;
  static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX = 0.0;
  static constexpr double DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR = 0.0;
  static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MAX = 0.2;
  static constexpr double DEFAULT_INERTIA_MOMENT_DELTA_FACTOR = 25.0;
  static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MAX = 0.0;
  static constexpr double DEFAULT_PLAYER_SIZE_DELTA_FACTOR = -100.0;
  static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MAX = 0.2;
  static constexpr double DEFAULT_KICK_RAND_DELTA_FACTOR = 0.5;
  static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MAX = 100.0;
  static constexpr double DEFAULT_EFFORT_MAX_DELTA_FACTOR = -0.002;
  static constexpr double DEFAULT_EFFORT_MIN_DELTA_FACTOR = -0.002;
  static constexpr int DEFAULT_RANDOM_SEED = -1;
  static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX = 0.002;
  static constexpr double DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR = -10000.0;
  static constexpr double DEFAULT_KICK_POWER_RATE_DELTA_MIN = 0.0;
  static constexpr double DEFAULT_KICK_POWER_RATE_DELTA_MAX = 0.0;
  static constexpr double DEFAULT_FOUL_DETECT_PROBABILITY_DELTA_FACTOR = 0.0;
  static constexpr double DEFAULT_CATCHABLE_AREA_L_STRETCH_MIN = 1.0;
  static constexpr double DEFAULT_CATCHABLE_AREA_L_STRETCH_MAX = 1.3;

  // Largest player_types, subs_max and pt_max a message may set (their field in the server's
  // binary record is a 16-bit integer).
  static constexpr int MAX_COUNT = 32767;

  // The process-wide instance, created on first use.
  static PlayerParam& instance();

  PlayerParam(const PlayerParam&) = delete;
  PlayerParam& operator=(const PlayerParam&) = delete;
  ~PlayerParam();

  // Reads a player_param message: the named form when version is 8 or more, the positional
  // form below 8. Returns true when the message was read. A player_types, subs_max or pt_max
  // outside 0..MAX_COUNT is reported and refused: the previous value stays, the result is false.
  bool parse(const char* msg, double version);

  // Reads the positional (version 7) form: player_types, subs_max, pt_max and the sixteen
  // ranges from player_speed_max_delta_min through effort_min_delta_factor. Returns false
  // when a value fails to read; the values read before it are kept.
  bool parseV7(const char* msg);

  // Gives every parameter its built-in default.
  void setDefaultParam();
  // Registers the parameters; called once by the constructor.
  void createMap();

  // All registered values as one text in the named message form, sorted by name.
  std::string toStr() const;

  // Copies the values into and out of the game-log record.
  void convertTo(player_params_t& rec) const;
  void convertFrom(const player_params_t& rec);

  // The registry of the announced parameters ("player_param").
  ParamMap& paramMap() { return *M_param_map; }
  const ParamMap& paramMap() const { return *M_param_map; }

  int playerTypes() const { return M_player_types; }
  int subsMax() const { return M_subs_max; }
  int ptMax() const { return M_pt_max; }
  bool allowMultDefaultType() const { return M_allow_mult_default_type; }
  double playerSpeedMaxDeltaMin() const { return M_player_speed_max_delta_min; }
  double playerSpeedMaxDeltaMax() const { return M_player_speed_max_delta_max; }
  double staminaIncMaxDeltaFactor() const { return M_stamina_inc_max_delta_factor; }
  double playerDecayDeltaMin() const { return M_player_decay_delta_min; }
  double playerDecayDeltaMax() const { return M_player_decay_delta_max; }
  double inertiaMomentDeltaFactor() const { return M_inertia_moment_delta_factor; }
  double dashPowerRateDeltaMin() const { return M_dash_power_rate_delta_min; }
  double dashPowerRateDeltaMax() const { return M_dash_power_rate_delta_max; }
  double playerSizeDeltaFactor() const { return M_player_size_delta_factor; }
  double kickableMarginDeltaMin() const { return M_kickable_margin_delta_min; }
  double kickableMarginDeltaMax() const { return M_kickable_margin_delta_max; }
  double kickRandDeltaFactor() const { return M_kick_rand_delta_factor; }
  double extraStaminaDeltaMin() const { return M_extra_stamina_delta_min; }
  double extraStaminaDeltaMax() const { return M_extra_stamina_delta_max; }
  double effortMaxDeltaFactor() const { return M_effort_max_delta_factor; }
  double effortMinDeltaFactor() const { return M_effort_min_delta_factor; }
  int randomSeed() const { return M_random_seed; }
  double newDashPowerRateDeltaMin() const { return M_new_dash_power_rate_delta_min; }
  double newDashPowerRateDeltaMax() const { return M_new_dash_power_rate_delta_max; }
  double newStaminaIncMaxDeltaFactor() const { return M_new_stamina_inc_max_delta_factor; }
  double kickPowerRateDeltaMin() const { return M_kick_power_rate_delta_min; }
  double kickPowerRateDeltaMax() const { return M_kick_power_rate_delta_max; }
  double foulDetectProbabilityDeltaFactor() const { return M_foul_detect_probability_delta_factor; }
  double catchableAreaLStretchMin() const { return M_catchable_area_l_stretch_min; }
  double catchableAreaLStretchMax() const { return M_catchable_area_l_stretch_max; }

 private:
  PlayerParam();

  std::unique_ptr<ParamMap> M_param_map;

  int M_player_types;
  int M_subs_max;
  int M_pt_max;
  bool M_allow_mult_default_type;
  double M_player_speed_max_delta_min;
  double M_player_speed_max_delta_max;
  double M_stamina_inc_max_delta_factor;
  double M_player_decay_delta_min;
  double M_player_decay_delta_max;
  double M_inertia_moment_delta_factor;
  double M_dash_power_rate_delta_min;
  double M_dash_power_rate_delta_max;
  double M_player_size_delta_factor;
  double M_kickable_margin_delta_min;
  double M_kickable_margin_delta_max;
  double M_kick_rand_delta_factor;
  double M_extra_stamina_delta_min;
  double M_extra_stamina_delta_max;
  double M_effort_max_delta_factor;
  double M_effort_min_delta_factor;
  int M_random_seed;
  double M_new_dash_power_rate_delta_min;
  double M_new_dash_power_rate_delta_max;
  double M_new_stamina_inc_max_delta_factor;
  double M_kick_power_rate_delta_min;
  double M_kick_power_rate_delta_max;
  double M_foul_detect_probability_delta_factor;
  double M_catchable_area_l_stretch_min;
  double M_catchable_area_l_stretch_max;
};

}  // namespace lumo

#endif
