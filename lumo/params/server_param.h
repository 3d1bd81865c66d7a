// The simulator server's parameters: field geometry, the motion and stamina models, action
// limits, timing, the coach's message limits and the server's switches.
// One process-wide instance, created with the built-in defaults on the first call of
// instance() and overwritten by the server's server_param messages; it owns its parameter
// registry. Single-threaded: shared by every part of the program without locking.
#ifndef LUMO_PARAMS_SERVER_PARAM_H
#define LUMO_PARAMS_SERVER_PARAM_H

#include <memory>
#include <string>

namespace lumo {

class ParamMap;
struct server_params_t;

class ServerParam {
 public:
  // Fixed constants of the field, never announced by the server.
  static constexpr int DEFAULT_MAX_PLAYER = 11;
  static constexpr double DEFAULT_PITCH_LENGTH = 105.0;
  static constexpr double DEFAULT_PITCH_WIDTH = 68.0;
  static constexpr double DEFAULT_PITCH_MARGIN = 5.0;
  static constexpr double DEFAULT_CENTER_CIRCLE_R = 9.15;
  static constexpr double DEFAULT_PENALTY_AREA_LENGTH = 16.5;
  static constexpr double DEFAULT_PENALTY_AREA_WIDTH = 40.32;
  static constexpr double DEFAULT_PENALTY_CIRCLE_R = 9.15;
  static constexpr double DEFAULT_PENALTY_SPOT_DIST = 11.0;
  static constexpr double DEFAULT_GOAL_AREA_LENGTH = 5.5;
  static constexpr double DEFAULT_GOAL_AREA_WIDTH = 18.32;
  static constexpr double DEFAULT_GOAL_DEPTH = 2.44;
  static constexpr double DEFAULT_CORNER_ARC_R = 1.0;
  static constexpr double DEFAULT_GOAL_POST_RADIUS = 0.06;
  static constexpr double DEFAULT_WIND_WEIGHT = 10000.0;

  // Built-in defaults of the announced parameters, in registration order. The newest
  // parameters carry no DEFAULT_ prefix. min_catch_probability and reliable_catch_area_l have
  // no default: they read 0 until the server sets them.
  static constexpr double DEFAULT_GOAL_WIDTH = 14.02;
  static constexpr double DEFAULT_INERTIA_MOMENT = 5.0;
  static constexpr double DEFAULT_PLAYER_SIZE = 0.3;
  static constexpr double DEFAULT_PLAYER_DECAY = 0.4;
  static constexpr double DEFAULT_PLAYER_RAND = 0.05;
  static constexpr double DEFAULT_PLAYER_WEIGHT = 60.0;
  static constexpr double DEFAULT_PLAYER_SPEED_MAX = 1.2;
  static constexpr double DEFAULT_PLAYER_ACCEL_MAX = 1.0;
  static constexpr double DEFAULT_STAMINA_MAX = 4000.0;
  static constexpr double DEFAULT_STAMINA_INC_MAX = 45.0;
  static constexpr double DEFAULT_RECOVER_INIT = 1.0;
  static constexpr double DEFAULT_RECOVER_DEC_THR = 0.3;
  static constexpr double DEFAULT_RECOVER_MIN = 0.5;
  static constexpr double DEFAULT_RECOVER_DEC = 0.002;
  static constexpr double DEFAULT_EFFORT_INIT = 1.0;
  static constexpr double DEFAULT_EFFORT_DEC_THR = 0.3;
  static constexpr double DEFAULT_EFFORT_MIN = 0.6;
  static constexpr double DEFAULT_EFFORT_DEC = 0.005;
  static constexpr double DEFAULT_EFFORT_INC_THR = 0.6;
  static constexpr double DEFAULT_EFFORT_INC = 0.01;
  static constexpr double DEFAULT_KICK_RAND = 0.0;
  static constexpr bool DEFAULT_TEAM_ACTUATOR_NOISE = false;
  static constexpr double DEFAULT_PRAND_FACTOR_L = 1.0;
  static constexpr double DEFAULT_PRAND_FACTOR_R = 1.0;
  static constexpr double DEFAULT_KICK_RAND_FACTOR_L = 1.0;
  static constexpr double DEFAULT_KICK_RAND_FACTOR_R = 1.0;
  static constexpr double DEFAULT_BALL_SIZE = 0.085;
  static constexpr double DEFAULT_BALL_DECAY = 0.94;
  static constexpr double DEFAULT_BALL_RAND = 0.05;
  static constexpr double DEFAULT_BALL_WEIGHT = 0.2;
  static constexpr double DEFAULT_BALL_SPEED_MAX = 2.7;
  static constexpr double DEFAULT_BALL_ACCEL_MAX = 2.7;
  static constexpr double DEFAULT_DASH_POWER_RATE = 0.006;
  static constexpr double DEFAULT_KICK_POWER_RATE = 0.027;
  static constexpr double DEFAULT_KICKABLE_MARGIN = 0.7;
  static constexpr double DEFAULT_CONTROL_RADIUS = 2.0;
  static constexpr double DEFAULT_MAXPOWER = 100.0;
  static constexpr double DEFAULT_MINPOWER = -100.0;
  static constexpr double DEFAULT_MAXMOMENT = 180.0;
  static constexpr double DEFAULT_MINMOMENT = -180.0;
  static constexpr double DEFAULT_MAXNECKMOMENT = 180.0;
  static constexpr double DEFAULT_MINNECKMOMENT = -180.0;
  static constexpr double DEFAULT_MAXNECKANG = 90.0;
  static constexpr double DEFAULT_MINNECKANG = -90.0;
  static constexpr double DEFAULT_VISIBLE_ANGLE = 90.0;
  static constexpr double DEFAULT_VISIBLE_DISTANCE = 3.0;
  static constexpr double DEFAULT_WIND_DIR = 0.0;
  static constexpr double DEFAULT_WIND_FORCE = 0.0;
  static constexpr double DEFAULT_WIND_ANG = 0.0;
  static constexpr double DEFAULT_WIND_RAND = 0.0;
  static constexpr double DEFAULT_CATCHABLE_AREA_L = 2.0;
  static constexpr double DEFAULT_CATCHABLE_AREA_W = 1.0;
  static constexpr double DEFAULT_CATCH_PROBABILITY = 1.0;
  static constexpr int DEFAULT_GOALIE_MAX_MOVES = 2;
  static constexpr double DEFAULT_CKICK_MARGIN = 1.0;
  static constexpr double DEFAULT_OFFSIDE_ACTIVE_AREA_SIZE = 2.5;
  static constexpr bool DEFAULT_WIND_NONE = false;
  static constexpr bool DEFAULT_WIND_RANDOM = false;
  static constexpr int DEFAULT_SAY_COACH_CNT_MAX = 128;
  static constexpr int DEFAULT_SAY_COACH_MSG_SIZE = 128;
  static constexpr int DEFAULT_CLANG_WIN_SIZE = 300;
  static constexpr int DEFAULT_CLANG_DEFINE_WIN = 1;
  static constexpr int DEFAULT_CLANG_META_WIN = 1;
  static constexpr int DEFAULT_CLANG_ADVICE_WIN = 1;
  static constexpr int DEFAULT_CLANG_INFO_WIN = 1;
  static constexpr int DEFAULT_CLANG_MESS_DELAY = 50;
  static constexpr int DEFAULT_CLANG_MESS_PER_CYCLE = 1;
  static constexpr int DEFAULT_HALF_TIME = 300;
  static constexpr int DEFAULT_SIMULATOR_STEP = 100;
  static constexpr int DEFAULT_SEND_STEP = 150;
  static constexpr int DEFAULT_RECV_STEP = 10;
  static constexpr int DEFAULT_SENSE_BODY_STEP = 100;
  static constexpr int DEFAULT_SAY_MSG_SIZE = 10;
  static constexpr int DEFAULT_HEAR_MAX = 1;
  static constexpr int DEFAULT_HEAR_INC = 1;
  static constexpr int DEFAULT_HEAR_DECAY = 1;
  static constexpr int DEFAULT_CATCH_BAN_CYCLE = 5;
  static constexpr int DEFAULT_SLOW_DOWN_FACTOR = 1;
  static constexpr bool DEFAULT_USE_OFFSIDE = true;
  static constexpr bool DEFAULT_FORBID_KICK_OFF_OFFSIDE = true;
  static constexpr double DEFAULT_OFFSIDE_KICK_MARGIN = 9.15;
  static constexpr double DEFAULT_AUDIO_CUT_DIST = 50.0;
  static constexpr double DEFAULT_QUANTIZE_STEP = 0.1;
  static constexpr double DEFAULT_QUANTIZE_STEP_L = 0.01;
  static constexpr bool DEFAULT_COACH = false;
  static constexpr bool DEFAULT_COACH_W_REFEREE = false;
  static constexpr bool DEFAULT_OLD_COACH_HEAR = false;
  static constexpr double DEFAULT_SLOWNESS_ON_TOP_FOR_LEFT_TEAM = 1.0;
  static constexpr double DEFAULT_SLOWNESS_ON_TOP_FOR_RIGHT_TEAM = 1.0;
  static constexpr int DEFAULT_START_GOAL_L = 0;
  static constexpr int DEFAULT_START_GOAL_R = 0;
  static constexpr bool DEFAULT_FULLSTATE_L = false;
  static constexpr bool DEFAULT_FULLSTATE_R = false;
  static constexpr int DEFAULT_DROP_BALL_TIME = 100;
  static constexpr bool DEFAULT_SYNCH_MODE = false;
  static constexpr int DEFAULT_SYNCH_OFFSET = 60;
  static constexpr int DEFAULT_SYNCH_MICRO_SLEEP = 1;
  static constexpr int DEFAULT_POINT_TO_BAN = 5;
  static constexpr int DEFAULT_POINT_TO_DURATION = 20;
  static constexpr int DEFAULT_PORT = 6000;
  static constexpr int DEFAULT_COACH_PORT = 6001;
  static constexpr int DEFAULT_ONLINE_COACH_PORT = 6002;
  static constexpr bool DEFAULT_VERBOSE = false;
  static constexpr int DEFAULT_SEND_VI_STEP = 100;
  static constexpr const char* DEFAULT_REPLAY = "";
  static constexpr const char* DEFAULT_LANDMARK_FILE = "~/.rcssserver-landmark.xml";
  static constexpr bool DEFAULT_SEND_COMMS = false;
  static constexpr bool DEFAULT_TEXT_LOGGING = true;
  static constexpr bool DEFAULT_GAME_LOGGING = true;
  static constexpr int DEFAULT_GAME_LOG_VERSION = 5;
  static constexpr const char* DEFAULT_TEXT_LOG_DIR = "./";
  static constexpr const char* DEFAULT_GAME_LOG_DIR = "./";
  static constexpr const char* DEFAULT_TEXT_LOG_FIXED_NAME = "rcssserver";
  static constexpr const char* DEFAULT_GAME_LOG_FIXED_NAME = "rcssserver";
  static constexpr bool DEFAULT_TEXT_LOG_FIXED = false;
  static constexpr bool DEFAULT_GAME_LOG_FIXED = false;
  static constexpr bool DEFAULT_TEXT_LOG_DATED = true;
  static constexpr bool DEFAULT_GAME_LOG_DATED = true;
  static constexpr const char* DEFAULT_LOG_DATE_FORMAT = "%Y%m%d%H%M-";
  static constexpr bool DEFAULT_LOG_TIMES = false;
  static constexpr bool DEFAULT_RECORD_MESSAGES = false;
  static constexpr int DEFAULT_TEXT_LOG_COMPRESSION = 0;
  static constexpr int DEFAULT_GAME_LOG_COMPRESSION = 0;
  static constexpr bool DEFAULT_PROFILE = false;
  static constexpr double DEFAULT_TACKLE_DIST = 2.0;
  static constexpr double DEFAULT_TACKLE_BACK_DIST = 0.0;
  static constexpr double DEFAULT_TACKLE_WIDTH = 1.25;
  static constexpr double DEFAULT_TACKLE_EXPONENT = 6.0;
  static constexpr int DEFAULT_TACKLE_CYCLES = 10;
  static constexpr double DEFAULT_TACKLE_POWER_RATE = 0.027;
  static constexpr int DEFAULT_FREEFORM_WAIT_PERIOD = 600;
  static constexpr int DEFAULT_FREEFORM_SEND_PERIOD = 20;
  static constexpr bool DEFAULT_FREE_KICK_FAULTS = true;
  static constexpr bool DEFAULT_BACK_PASSES = true;
  static constexpr bool DEFAULT_PROPER_GOAL_KICKS = false;
  static constexpr double DEFAULT_STOPPED_BALL_VEL = 0.01;
  static constexpr int DEFAULT_MAX_GOAL_KICKS = 3;
  static constexpr int DEFAULT_CLANG_DEL_WIN = 1;
  static constexpr int DEFAULT_CLANG_RULE_WIN = 1;
  static constexpr bool DEFAULT_AUTO_MODE = false;
  static constexpr int DEFAULT_KICK_OFF_WAIT = 100;
  static constexpr int DEFAULT_CONNECT_WAIT = 300;
  static constexpr int DEFAULT_GAME_OVER_WAIT = 100;
  static constexpr const char* DEFAULT_TEAM_L_START = "";
  static constexpr const char* DEFAULT_TEAM_R_START = "";
  static constexpr bool DEFAULT_KEEPAWAY = false;
  static constexpr double DEFAULT_KEEPAWAY_LENGTH = 20.0;
  static constexpr double DEFAULT_KEEPAWAY_WIDTH = 20.0;
  static constexpr bool DEFAULT_KEEPAWAY_LOGGING = true;
  static constexpr const char* DEFAULT_KEEPAWAY_LOG_DIR = "./";
  static constexpr const char* DEFAULT_KEEPAWAY_LOG_FIXED_NAME = "rcssserver";
  static constexpr bool DEFAULT_KEEPAWAY_LOG_FIXED = false;
  static constexpr bool DEFAULT_KEEPAWAY_LOG_DATED = true;
  static constexpr int DEFAULT_KEEPAWAY_START = -1;
  static constexpr int DEFAULT_NR_NORMAL_HALFS = 2;
  static constexpr int DEFAULT_NR_EXTRA_HALFS = 2;
  static constexpr bool DEFAULT_PENALTY_SHOOT_OUTS = true;
  static constexpr int DEFAULT_PEN_BEFORE_SETUP_WAIT = 10;
  static constexpr int DEFAULT_PEN_SETUP_WAIT = 70;
  static constexpr int DEFAULT_PEN_READY_WAIT = 10;
  static constexpr int DEFAULT_PEN_TAKEN_WAIT = 150;
  static constexpr int DEFAULT_PEN_NR_KICKS = 5;
  static constexpr int DEFAULT_PEN_MAX_EXTRA_KICKS = 5;
  static constexpr double DEFAULT_PEN_DIST_X = 42.5;
  static constexpr bool DEFAULT_PEN_RANDOM_WINNER = false;
  static constexpr double DEFAULT_PEN_MAX_GOALIE_DIST_X = 14.0;
  static constexpr bool DEFAULT_PEN_ALLOW_MULT_KICKS = true;
  static constexpr bool DEFAULT_PEN_COACH_MOVES_PLAYERS = true;
  static constexpr const char* DEFAULT_MODULE_DIR = "";
  static constexpr double DEFAULT_BALL_STUCK_AREA = 3.0;
  static constexpr double DEFAULT_MAX_TACKLE_POWER = 100.0;
  static constexpr double DEFAULT_MAX_BACK_TACKLE_POWER = 0.0;
  static constexpr double DEFAULT_PLAYER_SPEED_MAX_MIN = 0.75;
  static constexpr double DEFAULT_EXTRA_STAMINA = 0.0;
  static constexpr int DEFAULT_SYNCH_SEE_OFFSET = 0;
  static constexpr int DEFAULT_MAX_MONITORS = -1;
  static constexpr int EXTRA_HALF_TIME = 100;
  static constexpr double STAMINA_CAPACITY = -1.0;
  static constexpr double MAX_DASH_ANGLE = 0.0;
  static constexpr double MIN_DASH_ANGLE = 0.0;
  static constexpr double DASH_ANGLE_STEP = 180.0;
  static constexpr double SIDE_DASH_RATE = 0.25;
  static constexpr double BACK_DASH_RATE = 0.5;
  static constexpr double MAX_DASH_POWER = 100.0;
  static constexpr double MIN_DASH_POWER = -100.0;
  static constexpr double TACKLE_RAND_FACTOR = 2.0;
  static constexpr double FOUL_DETECT_PROBABILITY = 0.5;
  static constexpr double FOUL_EXPONENT = 10.0;
  static constexpr int FOUL_CYCLES = 5;
  static constexpr int RANDOM_SEED = -1;
  static constexpr bool GOLDEN_GOAL = false;

  // The process-wide instance, created on first use.
  static ServerParam& instance();

  ServerParam(const ServerParam&) = delete;
  ServerParam& operator=(const ServerParam&) = delete;
  ~ServerParam();

  // Reads a server_param message: the named form when version is 8 or more, the positional
  // form below 8. Returns true when the message was read. The derived values are recomputed
  // in every case.
  bool parse(const char* msg, double version);

  // Reads the positional (version 7) form. Returns false when a value fails to read; the
  // values read before it are kept, the later ones keep their previous values.
  bool parseV7(const char* msg);

  // Gives every parameter its built-in default and recomputes the derived values.
  void setDefaultParam();
  // Recomputes the kickable area, the catchable area, the control radius width and the
  // default type's real maximum speed from the current values.
  void setAdditionalParam();
  // Registers the 194 announced parameters; called once by the constructor.
  void createMap();

  // Factor in [0.00001, 1] by which a dash in direction dir (degrees, relative to the body)
  // is weakened.
  double dashDirRate(double dir) const;

  // All registered values as one text in the named message form, sorted by name.
  std::string toStr() const;

  // Copies the values into and out of the game-log record.
  void convertTo(server_params_t& rec) const;
  void convertFrom(const server_params_t& rec);

  // The registry of the announced parameters ("server_param").
  ParamMap& paramMap() { return *M_param_map; }
  const ParamMap& paramMap() const { return *M_param_map; }

  int maxPlayer() const { return DEFAULT_MAX_PLAYER; }
  double pitchLength() const { return DEFAULT_PITCH_LENGTH; }
  double pitchWidth() const { return DEFAULT_PITCH_WIDTH; }
  double pitchMargin() const { return DEFAULT_PITCH_MARGIN; }
  double centerCircleR() const { return DEFAULT_CENTER_CIRCLE_R; }
  double penaltyAreaLength() const { return DEFAULT_PENALTY_AREA_LENGTH; }
  double penaltyAreaWidth() const { return DEFAULT_PENALTY_AREA_WIDTH; }
  double penaltyCircleR() const { return DEFAULT_PENALTY_CIRCLE_R; }
  double penaltySpotDist() const { return DEFAULT_PENALTY_SPOT_DIST; }
  double goalAreaLength() const { return DEFAULT_GOAL_AREA_LENGTH; }
  double goalAreaWidth() const { return DEFAULT_GOAL_AREA_WIDTH; }
  double goalDepth() const { return DEFAULT_GOAL_DEPTH; }
  double cornerArcR() const { return DEFAULT_CORNER_ARC_R; }
  double goalPostRadius() const { return DEFAULT_GOAL_POST_RADIUS; }
  double windWeight() const { return DEFAULT_WIND_WEIGHT; }

  double goalWidth() const { return M_goal_width; }
  double inertiaMoment() const { return M_inertia_moment; }
  double playerSize() const { return M_player_size; }
  double playerDecay() const { return M_player_decay; }
  double playerRand() const { return M_player_rand; }
  double playerWeight() const { return M_player_weight; }
  double playerSpeedMax() const { return M_player_speed_max; }
  double playerAccelMax() const { return M_player_accel_max; }
  double staminaMax() const { return M_stamina_max; }
  double staminaIncMax() const { return M_stamina_inc_max; }
  double recoverInit() const { return M_recover_init; }
  double recoverDecThr() const { return M_recover_dec_thr; }
  double recoverMin() const { return M_recover_min; }
  double recoverDec() const { return M_recover_dec; }
  double effortInit() const { return M_effort_init; }
  double effortDecThr() const { return M_effort_dec_thr; }
  double effortMin() const { return M_effort_min; }
  double effortDec() const { return M_effort_dec; }
  double effortIncThr() const { return M_effort_inc_thr; }
  double effortInc() const { return M_effort_inc; }
  double kickRand() const { return M_kick_rand; }
  bool teamActuatorNoise() const { return M_team_actuator_noise; }
  double prandFactorL() const { return M_prand_factor_l; }
  double prandFactorR() const { return M_prand_factor_r; }
  double kickRandFactorL() const { return M_kick_rand_factor_l; }
  double kickRandFactorR() const { return M_kick_rand_factor_r; }
  double ballSize() const { return M_ball_size; }
  double ballDecay() const { return M_ball_decay; }
  double ballRand() const { return M_ball_rand; }
  double ballWeight() const { return M_ball_weight; }
  double ballSpeedMax() const { return M_ball_speed_max; }
  double ballAccelMax() const { return M_ball_accel_max; }
  double dashPowerRate() const { return M_dash_power_rate; }
  double kickPowerRate() const { return M_kick_power_rate; }
  double kickableMargin() const { return M_kickable_margin; }
  double controlRadius() const { return M_control_radius; }
  double maxPower() const { return M_maxpower; }
  double minPower() const { return M_minpower; }
  double maxMoment() const { return M_maxmoment; }
  double minMoment() const { return M_minmoment; }
  double maxNeckMoment() const { return M_maxneckmoment; }
  double minNeckMoment() const { return M_minneckmoment; }
  double maxNeckAng() const { return M_maxneckang; }
  double minNeckAng() const { return M_minneckang; }
  double visibleAngle() const { return M_visible_angle; }
  double visibleDistance() const { return M_visible_distance; }
  double windDir() const { return M_wind_dir; }
  double windForce() const { return M_wind_force; }
  double windAng() const { return M_wind_ang; }
  double windRand() const { return M_wind_rand; }
  double catchableAreaL() const { return M_catchable_area_l; }
  double catchableAreaW() const { return M_catchable_area_w; }
  double catchProbability() const { return M_catch_probability; }
  int goalieMaxMoves() const { return M_goalie_max_moves; }
  double ckickMargin() const { return M_ckick_margin; }
  double offsideActiveAreaSize() const { return M_offside_active_area_size; }
  bool windNone() const { return M_wind_none; }
  bool windRandom() const { return M_wind_random; }
  int sayCoachCntMax() const { return M_say_coach_cnt_max; }
  int sayCoachMsgSize() const { return M_say_coach_msg_size; }
  int clangWinSize() const { return M_clang_win_size; }
  int clangDefineWin() const { return M_clang_define_win; }
  int clangMetaWin() const { return M_clang_meta_win; }
  int clangAdviceWin() const { return M_clang_advice_win; }
  int clangInfoWin() const { return M_clang_info_win; }
  int clangMessDelay() const { return M_clang_mess_delay; }
  int clangMessPerCycle() const { return M_clang_mess_per_cycle; }
  int halfTime() const { return M_half_time; }
  int simulatorStep() const { return M_simulator_step; }
  int sendStep() const { return M_send_step; }
  int recvStep() const { return M_recv_step; }
  int senseBodyStep() const { return M_sense_body_step; }
  int sayMsgSize() const { return M_say_msg_size; }
  int hearMax() const { return M_hear_max; }
  int hearInc() const { return M_hear_inc; }
  int hearDecay() const { return M_hear_decay; }
  int catchBanCycle() const { return M_catch_ban_cycle; }
  int slowDownFactor() const { return M_slow_down_factor; }
  bool useOffside() const { return M_use_offside; }
  bool forbidKickOffOffside() const { return M_forbid_kick_off_offside; }
  double offsideKickMargin() const { return M_offside_kick_margin; }
  double audioCutDist() const { return M_audio_cut_dist; }
  double quantizeStep() const { return M_quantize_step; }
  double quantizeStepL() const { return M_quantize_step_l; }
  bool coach() const { return M_coach; }
  bool coachWReferee() const { return M_coach_w_referee; }
  bool oldCoachHear() const { return M_old_coach_hear; }
  double slownessOnTopForLeftTeam() const { return M_slowness_on_top_for_left_team; }
  double slownessOnTopForRightTeam() const { return M_slowness_on_top_for_right_team; }
  int startGoalL() const { return M_start_goal_l; }
  int startGoalR() const { return M_start_goal_r; }
  bool fullstateL() const { return M_fullstate_l; }
  bool fullstateR() const { return M_fullstate_r; }
  int dropBallTime() const { return M_drop_ball_time; }
  bool synchMode() const { return M_synch_mode; }
  int synchOffset() const { return M_synch_offset; }
  int synchMicroSleep() const { return M_synch_micro_sleep; }
  int pointToBan() const { return M_point_to_ban; }
  int pointToDuration() const { return M_point_to_duration; }
  int port() const { return M_port; }
  int coachPort() const { return M_coach_port; }
  int olcoachPort() const { return M_olcoach_port; }
  bool verbose() const { return M_verbose; }
  int sendViStep() const { return M_send_vi_step; }
  const std::string& replay() const { return M_replay; }
  const std::string& landmarkFile() const { return M_landmark_file; }
  bool sendComms() const { return M_send_comms; }
  bool textLogging() const { return M_text_logging; }
  bool gameLogging() const { return M_game_logging; }
  int gameLogVersion() const { return M_game_log_version; }
  const std::string& textLogDir() const { return M_text_log_dir; }
  const std::string& gameLogDir() const { return M_game_log_dir; }
  const std::string& textLogFixedName() const { return M_text_log_fixed_name; }
  const std::string& gameLogFixedName() const { return M_game_log_fixed_name; }
  bool textLogFixed() const { return M_text_log_fixed; }
  bool gameLogFixed() const { return M_game_log_fixed; }
  bool textLogDated() const { return M_text_log_dated; }
  bool gameLogDated() const { return M_game_log_dated; }
  const std::string& logDateFormat() const { return M_log_date_format; }
  bool logTimes() const { return M_log_times; }
  bool recordMessages() const { return M_record_messages; }
  int textLogCompression() const { return M_text_log_compression; }
  int gameLogCompression() const { return M_game_log_compression; }
  bool profile() const { return M_profile; }
  double tackleDist() const { return M_tackle_dist; }
  double tackleBackDist() const { return M_tackle_back_dist; }
  double tackleWidth() const { return M_tackle_width; }
  double tackleExponent() const { return M_tackle_exponent; }
  int tackleCycles() const { return M_tackle_cycles; }
  double tacklePowerRate() const { return M_tackle_power_rate; }
  int freeformWaitPeriod() const { return M_freeform_wait_period; }
  int freeformSendPeriod() const { return M_freeform_send_period; }
  bool freeKickFaults() const { return M_free_kick_faults; }
  bool backPasses() const { return M_back_passes; }
  bool properGoalKicks() const { return M_proper_goal_kicks; }
  double stoppedBallVel() const { return M_stopped_ball_vel; }
  int maxGoalKicks() const { return M_max_goal_kicks; }
  int clangDelWin() const { return M_clang_del_win; }
  int clangRuleWin() const { return M_clang_rule_win; }
  bool autoMode() const { return M_auto_mode; }
  int kickOffWait() const { return M_kick_off_wait; }
  int connectWait() const { return M_connect_wait; }
  int gameOverWait() const { return M_game_over_wait; }
  const std::string& teamLStart() const { return M_team_l_start; }
  const std::string& teamRStart() const { return M_team_r_start; }
  bool keepaway() const { return M_keepaway; }
  double keepawayLength() const { return M_keepaway_length; }
  double keepawayWidth() const { return M_keepaway_width; }
  bool keepawayLogging() const { return M_keepaway_logging; }
  const std::string& keepawayLogDir() const { return M_keepaway_log_dir; }
  const std::string& keepawayLogFixedName() const { return M_keepaway_log_fixed_name; }
  bool keepawayLogFixed() const { return M_keepaway_log_fixed; }
  bool keepawayLogDated() const { return M_keepaway_log_dated; }
  int keepawayStart() const { return M_keepaway_start; }
  int nrNormalHalfs() const { return M_nr_normal_halfs; }
  int nrExtraHalfs() const { return M_nr_extra_halfs; }
  bool penaltyShootOuts() const { return M_penalty_shoot_outs; }
  int penBeforeSetupWait() const { return M_pen_before_setup_wait; }
  int penSetupWait() const { return M_pen_setup_wait; }
  int penReadyWait() const { return M_pen_ready_wait; }
  int penTakenWait() const { return M_pen_taken_wait; }
  int penNrKicks() const { return M_pen_nr_kicks; }
  int penMaxExtraKicks() const { return M_pen_max_extra_kicks; }
  double penDistX() const { return M_pen_dist_x; }
  bool penRandomWinner() const { return M_pen_random_winner; }
  bool penAllowMultKicks() const { return M_pen_allow_mult_kicks; }
  double penMaxGoalieDistX() const { return M_pen_max_goalie_dist_x; }
  bool penCoachMovesPlayers() const { return M_pen_coach_moves_players; }
  const std::string& moduleDir() const { return M_module_dir; }
  double ballStuckArea() const { return M_ball_stuck_area; }
  const std::string& coachMsgFile() const { return M_coach_msg_file; }
  double maxTacklePower() const { return M_max_tackle_power; }
  double maxBackTacklePower() const { return M_max_back_tackle_power; }
  double playerSpeedMaxMin() const { return M_player_speed_max_min; }
  double extraStamina() const { return M_extra_stamina; }
  int synchSeeOffset() const { return M_synch_see_offset; }
  int extraHalfTime() const { return M_extra_half_time; }
  double staminaCapacity() const { return M_stamina_capacity; }
  double maxDashAngle() const { return M_max_dash_angle; }
  double minDashAngle() const { return M_min_dash_angle; }
  double dashAngleStep() const { return M_dash_angle_step; }
  double sideDashRate() const { return M_side_dash_rate; }
  double backDashRate() const { return M_back_dash_rate; }
  double maxDashPower() const { return M_max_dash_power; }
  double minDashPower() const { return M_min_dash_power; }
  double tackleRandFactor() const { return M_tackle_rand_factor; }
  double foulDetectProbability() const { return M_foul_detect_probability; }
  double foulExponent() const { return M_foul_exponent; }
  int foulCycles() const { return M_foul_cycles; }
  int randomSeed() const { return M_random_seed; }
  bool goldenGoal() const { return M_golden_goal; }
  int maxMonitors() const { return M_max_monitors; }
  double minCatchProbability() const { return M_min_catch_probability; }
  double reliableCatchAreaL() const { return M_reliable_catch_area_l; }

  // Derived values (setAdditionalParam).
  double controlRadiusWidth() const { return M_control_radius_width; }
  double kickableArea() const { return M_kickable_area; }
  double catchableArea() const { return M_catchable_area; }
  double defaultRealSpeedMax() const { return M_default_real_speed_max; }

  // Values carried only by the positional message; nothing else reads them.
  int v7ReservedStep() const { return M_v7_reserved_step; }
  double v7QuantizeStep(int i) const { return M_v7_quantize_step[i]; }

 private:
  ServerParam();

  std::unique_ptr<ParamMap> M_param_map;

  double M_goal_width;
  double M_inertia_moment;
  double M_player_size;
  double M_player_decay;
  double M_player_rand;
  double M_player_weight;
  double M_player_speed_max;
  double M_player_accel_max;
  double M_stamina_max;
  double M_stamina_inc_max;
  double M_recover_init;
  double M_recover_dec_thr;
  double M_recover_min;
  double M_recover_dec;
  double M_effort_init;
  double M_effort_dec_thr;
  double M_effort_min;
  double M_effort_dec;
  double M_effort_inc_thr;
  double M_effort_inc;
  double M_kick_rand;
  bool M_team_actuator_noise;
  double M_prand_factor_l;
  double M_prand_factor_r;
  double M_kick_rand_factor_l;
  double M_kick_rand_factor_r;
  double M_ball_size;
  double M_ball_decay;
  double M_ball_rand;
  double M_ball_weight;
  double M_ball_speed_max;
  double M_ball_accel_max;
  double M_dash_power_rate;
  double M_kick_power_rate;
  double M_kickable_margin;
  double M_control_radius;
  // control_radius - player_size
  double M_control_radius_width;
  double M_maxpower;
  double M_minpower;
  double M_maxmoment;
  double M_minmoment;
  double M_maxneckmoment;
  double M_minneckmoment;
  double M_maxneckang;
  double M_minneckang;
  double M_visible_angle;
  double M_visible_distance;
  double M_wind_dir;
  double M_wind_force;
  double M_wind_ang;
  double M_wind_rand;
  // player_size + kickable_margin + ball_size
  double M_kickable_area;
  double M_catchable_area_l;
  double M_catchable_area_w;
  double M_catch_probability;
  int M_goalie_max_moves;
  double M_ckick_margin;
  double M_offside_active_area_size;
  bool M_wind_none;
  bool M_wind_random;
  int M_say_coach_cnt_max;
  int M_say_coach_msg_size;
  int M_clang_win_size;
  int M_clang_define_win;
  int M_clang_meta_win;
  int M_clang_advice_win;
  int M_clang_info_win;
  int M_clang_mess_delay;
  int M_clang_mess_per_cycle;
  int M_half_time;
  int M_simulator_step;
  int M_send_step;
  int M_recv_step;
  int M_sense_body_step;
  // only carried by the positional (version 7) message
  int M_v7_reserved_step;
  int M_say_msg_size;
  int M_hear_max;
  int M_hear_inc;
  int M_hear_decay;
  int M_catch_ban_cycle;
  int M_slow_down_factor;
  bool M_use_offside;
  bool M_forbid_kick_off_offside;
  double M_offside_kick_margin;
  double M_audio_cut_dist;
  double M_quantize_step;
  double M_quantize_step_l;
  // only carried by the positional (version 7) message
  double M_v7_quantize_step[7];
  bool M_coach;
  bool M_coach_w_referee;
  bool M_old_coach_hear;
  double M_slowness_on_top_for_left_team;
  double M_slowness_on_top_for_right_team;
  int M_start_goal_l;
  int M_start_goal_r;
  bool M_fullstate_l;
  bool M_fullstate_r;
  int M_drop_ball_time;
  bool M_synch_mode;
  int M_synch_offset;
  int M_synch_micro_sleep;
  int M_point_to_ban;
  int M_point_to_duration;
  int M_port;
  int M_coach_port;
  int M_olcoach_port;
  bool M_verbose;
  int M_send_vi_step;
  std::string M_replay;
  std::string M_landmark_file;
  bool M_send_comms;
  bool M_text_logging;
  bool M_game_logging;
  int M_game_log_version;
  std::string M_text_log_dir;
  std::string M_game_log_dir;
  std::string M_text_log_fixed_name;
  std::string M_game_log_fixed_name;
  bool M_text_log_fixed;
  bool M_game_log_fixed;
  bool M_text_log_dated;
  bool M_game_log_dated;
  std::string M_log_date_format;
  bool M_log_times;
  bool M_record_messages;
  int M_text_log_compression;
  int M_game_log_compression;
  bool M_profile;
  double M_tackle_dist;
  double M_tackle_back_dist;
  double M_tackle_width;
  double M_tackle_exponent;
  int M_tackle_cycles;
  double M_tackle_power_rate;
  int M_freeform_wait_period;
  int M_freeform_send_period;
  bool M_free_kick_faults;
  bool M_back_passes;
  bool M_proper_goal_kicks;
  double M_stopped_ball_vel;
  int M_max_goal_kicks;
  int M_clang_del_win;
  int M_clang_rule_win;
  bool M_auto_mode;
  int M_kick_off_wait;
  int M_connect_wait;
  int M_game_over_wait;
  std::string M_team_l_start;
  std::string M_team_r_start;
  bool M_keepaway;
  double M_keepaway_length;
  double M_keepaway_width;
  bool M_keepaway_logging;
  std::string M_keepaway_log_dir;
  std::string M_keepaway_log_fixed_name;
  bool M_keepaway_log_fixed;
  bool M_keepaway_log_dated;
  int M_keepaway_start;
  int M_nr_normal_halfs;
  int M_nr_extra_halfs;
  bool M_penalty_shoot_outs;
  int M_pen_before_setup_wait;
  int M_pen_setup_wait;
  int M_pen_ready_wait;
  int M_pen_taken_wait;
  int M_pen_nr_kicks;
  int M_pen_max_extra_kicks;
  double M_pen_dist_x;
  bool M_pen_random_winner;
  bool M_pen_allow_mult_kicks;
  double M_pen_max_goalie_dist_x;
  bool M_pen_coach_moves_players;
  std::string M_module_dir;
  double M_ball_stuck_area;
  std::string M_coach_msg_file;
  double M_max_tackle_power;
  double M_max_back_tackle_power;
  double M_player_speed_max_min;
  double M_extra_stamina;
  int M_synch_see_offset;
  int M_extra_half_time;
  double M_stamina_capacity;
  double M_max_dash_angle;
  double M_min_dash_angle;
  double M_dash_angle_step;
  double M_side_dash_rate;
  double M_back_dash_rate;
  double M_max_dash_power;
  double M_min_dash_power;
  double M_tackle_rand_factor;
  double M_foul_detect_probability;
  double M_foul_exponent;
  int M_foul_cycles;
  int M_random_seed;
  bool M_golden_goal;
  int M_max_monitors;
  double M_min_catch_probability;
  double M_reliable_catch_area_l;
  double M_catchable_area;
  // real top speed of the default player type
  double M_default_real_speed_max;
};

}  // namespace lumo

#endif
