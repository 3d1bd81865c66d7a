// Every option the online coach understands, with its default value.
//
// `CoachConfig` is a plain value record owned by the coach agent; the command line and the
// configuration file set it through the registry that `createParamMap` fills, which holds
// pointers into this record (so the record must outlive that registry). Copyable;
// single-threaded.
#ifndef LUMO_COACH_COACH_CONFIG_H
#define LUMO_COACH_COACH_CONFIG_H

#include <string>

namespace lumo {

class ParamMap;

class CoachConfig {
 public:
  CoachConfig();

  // Restores every option to its default.
  void setDefaultParam();

  // Registers every option in `param_map` in the order of the help listing.
  void createParamMap(ParamMap& param_map);

  const std::string& teamName() const { return M_team_name; }
  const std::string& coachName() const { return M_coach_name; }
  double version() const { return M_version; }
  bool useCoachName() const { return M_use_coach_name; }
  int intervalMSec() const { return M_interval_msec; }
  int serverWaitSeconds() const { return M_server_wait_seconds; }
  const std::string& host() const { return M_host; }
  int port() const { return M_port; }
  // The compression level to ask for after init; only 1 to 9 are asked for.
  int compression() const { return M_compression; }
  bool useEye() const { return M_use_eye; }
  bool hearSay() const { return M_hear_say; }
  bool analyzePlayerType() const { return M_analyze_player_type; }
  // Whether opponent types are also looked for by the motion law (MotionTypeAnalysis).
  bool motionTypeAnalysis() const { return M_motion_type_analysis; }
  bool useAdvise() const { return M_use_advise; }
  bool useFreeform() const { return M_use_freeform; }
  bool useHetero() const { return M_use_hetero; }
  bool useTeamGraphic() const { return M_use_team_graphic; }
  // The logo file; empty selects the built-in logo.
  const std::string& teamGraphicFile() const { return M_team_graphic_file; }
  int maxTeamGraphicPerCycle() const { return M_max_team_graphic_per_cycle; }

  bool debug() const { return M_debug; }
  const std::string& logDir() const { return M_log_dir; }
  bool debugServerConnect() const { return M_debug_server_connect; }
  bool debugServerLogging() const { return M_debug_server_logging; }
  const std::string& debugServerHost() const { return M_debug_server_host; }
  int debugServerPort() const { return M_debug_server_port; }
  bool offlineLogging() const { return M_offline_logging; }
  const std::string& offlineLogExt() const { return M_offline_log_ext; }
  bool offlineClientMode() const { return M_offline_client_mode; }
  const std::string& debugLogExt() const { return M_debug_log_ext; }

  // The debug level switches; each enables one debug logger flag when "debug" is on.
  bool debugSystem() const { return M_debug_system; }
  bool debugSensor() const { return M_debug_sensor; }
  bool debugWorld() const { return M_debug_world; }
  bool debugAction() const { return M_debug_action; }
  bool debugIntercept() const { return M_debug_intercept; }
  bool debugKick() const { return M_debug_kick; }
  bool debugHold() const { return M_debug_hold; }
  bool debugDribble() const { return M_debug_dribble; }
  bool debugPass() const { return M_debug_pass; }
  bool debugCross() const { return M_debug_cross; }
  bool debugShoot() const { return M_debug_shoot; }
  bool debugClear() const { return M_debug_clear; }
  bool debugBlock() const { return M_debug_block; }
  bool debugMark() const { return M_debug_mark; }
  bool debugPositioning() const { return M_debug_positioning; }
  bool debugRole() const { return M_debug_role; }
  bool debugPlan() const { return M_debug_plan; }
  bool debugTeam() const { return M_debug_team; }
  bool debugCommunication() const { return M_debug_communication; }
  bool debugAnalyzer() const { return M_debug_analyzer; }
  bool debugActionChain() const { return M_debug_action_chain; }

 private:
  std::string M_team_name;
  std::string M_coach_name;
  double M_version;
  bool M_use_coach_name;
  int M_interval_msec;
  int M_server_wait_seconds;
  std::string M_host;
  int M_port;
  int M_compression;
  bool M_use_eye;
  bool M_hear_say;
  bool M_analyze_player_type;
  bool M_motion_type_analysis;
  bool M_use_advise;
  bool M_use_freeform;
  bool M_use_hetero;
  bool M_use_team_graphic;
  std::string M_team_graphic_file;
  int M_max_team_graphic_per_cycle;

  bool M_debug;
  std::string M_log_dir;
  bool M_debug_server_connect;
  bool M_debug_server_logging;
  std::string M_debug_server_host;
  int M_debug_server_port;
  bool M_offline_logging;
  std::string M_offline_log_ext;
  bool M_offline_client_mode;
  std::string M_debug_log_ext;

  bool M_debug_system;
  bool M_debug_sensor;
  bool M_debug_world;
  bool M_debug_action;
  bool M_debug_intercept;
  bool M_debug_kick;
  bool M_debug_hold;
  bool M_debug_dribble;
  bool M_debug_pass;
  bool M_debug_cross;
  bool M_debug_shoot;
  bool M_debug_clear;
  bool M_debug_block;
  bool M_debug_mark;
  bool M_debug_positioning;
  bool M_debug_role;
  bool M_debug_plan;
  bool M_debug_team;
  bool M_debug_communication;
  bool M_debug_analyzer;
  bool M_debug_action_chain;
};

// The path of one of the coach's files: "<dir>/<team_name>-coach<ext>" (no slash added after
// an empty dir or one that ends with a slash).
std::string coachFilePath(const std::string& dir, const std::string& team_name,
                          const std::string& ext);

}  // namespace lumo

#endif
