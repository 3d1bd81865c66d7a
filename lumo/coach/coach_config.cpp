/*
 * Gives the option record its defaults and binds its fields to named options in a parameter
 * registry. The constructor applies the defaults first. createParamMap then passes out field
 * addresses without changing a value, so an option that nobody sets keeps its default. Whatever
 * the registry later reads is written straight into the record, and the accessors see it at once.
 * The path helper uses no record state and joins the parts it is given into a file name.
 */
#include "lumo/coach/coach_config.h"

#include "lumo/param/param_map.h"

namespace lumo {

// The numeric and bool fields have no initialisers in the class, so this call is what gives them a
// defined value. A new option needs a line in setDefaultParam, or it would be read uninitialised.
CoachConfig::CoachConfig() { setDefaultParam(); }

// Assigns field by field and leaves the object in place, so addresses already registered by
// createParamMap stay valid. Calling it after the options were read discards what was read.
void CoachConfig::setDefaultParam() {
  M_team_name = "DRAVIN_base";
  M_coach_name = "Coach_base";
  M_version = 14.0;
  M_use_coach_name = false;
  // This wait is in milliseconds while the next one is in seconds: 5 seconds of silence equal 100
  // waits of 50 ms.
  M_interval_msec = 50;
  M_server_wait_seconds = 5;
  M_host = "localhost";
  M_port = 6002;
  // -1 lies outside 1 to 9, so by default no compression is asked for.
  M_compression = -1;
  M_use_eye = true;
  M_hear_say = true;
  M_analyze_player_type = true;
  M_motion_type_analysis = true;
  M_use_advise = true;
  M_use_freeform = true;
  M_use_hetero = true;
  M_use_team_graphic = false;
  M_team_graphic_file.clear();
  // Limits the upload rate, not the logo size: a logo of 100 tiles needs at least four cycles (32
  // + 32 + 32 + 4).
  M_max_team_graphic_per_cycle = 32;

  M_debug = false;
  M_log_dir = "/tmp";
  M_debug_server_connect = false;
  M_debug_server_logging = false;
  M_debug_server_host = "localhost";
  // Differs from the online-coach port 6002, so both servers can run on the same host, as the two
  // "localhost" defaults suppose.
  M_debug_server_port = 6032;
  M_offline_logging = false;
  // Extensions include their dot, because coachFilePath adds none.
  M_offline_log_ext = ".ocl";
  M_offline_client_mode = false;
  M_debug_log_ext = ".log";

  // With all levels off, turning on "debug" alone enables no level; a level switch has to be set
  // as well.
  M_debug_system = false;
  M_debug_sensor = false;
  M_debug_world = false;
  M_debug_action = false;
  M_debug_intercept = false;
  M_debug_kick = false;
  M_debug_hold = false;
  M_debug_dribble = false;
  M_debug_pass = false;
  M_debug_cross = false;
  M_debug_shoot = false;
  M_debug_clear = false;
  M_debug_block = false;
  M_debug_mark = false;
  M_debug_positioning = false;
  M_debug_role = false;
  M_debug_plan = false;
  M_debug_team = false;
  M_debug_communication = false;
  M_debug_analyzer = false;
  M_debug_action_chain = false;
}

// The registry receives addresses, not values. If the record is copied after this call, options
// read later still go to the original and the copy does not change. The pointer type is also what
// tells the registry how to read a value, so changing a field's type changes the accepted input.
void CoachConfig::createParamMap(ParamMap& param_map) {
  ParamMap::Registrar& add = param_map.add();
  // The one-letter names in use are t, v, h and p. Here h means the host, not help, so a new short
  // name must avoid all four.
  add("team_name", "t", &M_team_name, "team name to register with.");
  add("version", "v", &M_version, "protocol version of the server messages (1 to below 15).");
  add("coach_name", "", &M_coach_name, "coach name sent with init when use_coach_name is on.");
  add("use_coach_name", "", &M_use_coach_name, "send the coach name with init.");
  add("interval_msec", "", &M_interval_msec, "wait for server messages, in milliseconds.");
  add("server_wait_seconds", "", &M_server_wait_seconds,
      "seconds of server silence before giving up.");
  add("host", "h", &M_host, "server host name.");
  add("port", "p", &M_port, "server online-coach port.");
  add("compression", "", &M_compression, "compression level to ask for (1 to 9; others: none).");
  add("use_eye", "", &M_use_eye, "ask for a global view every cycle.");
  add("hear_say", "", &M_hear_say, "decode the say messages of our players.");
  add("analyze_player_type", "", &M_analyze_player_type, "stored only; not read by this coach.");
  add("motion_type_analysis", "", &M_motion_type_analysis,
      "also find opponent types from the motion law.");
  add("use_advise", "", &M_use_advise, "stored only; not read by this coach.");
  add("use_freeform", "", &M_use_freeform, "announce opponent player types in free-form.");
  add("use_hetero", "", &M_use_hetero, "stored only; not read by this coach.");
  add("use_team_graphic", "", &M_use_team_graphic, "upload the team logo.");
  add("team_graphic_file", "", &M_team_graphic_file,
      "XPM file of the team logo (empty: built-in logo).");
  add("max_team_graphic_per_cycle", "", &M_max_team_graphic_per_cycle,
      "logo tiles sent per cycle at most.");
  // The wrapper gives the registry a different type from the plain bool pointers used above, such
  // as use_eye, so it can tell the two kinds apart. All the wrapped options default to false.
  add("debug", "", BoolSwitch(&M_debug), "write the debug log.");
  add("log_dir", "", &M_log_dir, "directory of the log files.");
  add("debug_server_connect", "", BoolSwitch(&M_debug_server_connect),
      "connect to the debug server.");
  add("debug_server_logging", "", BoolSwitch(&M_debug_server_logging),
      "write the debug server records to a file.");
  add("debug_server_host", "", &M_debug_server_host, "debug server host name.");
  add("debug_server_port", "", &M_debug_server_port, "debug server port.");
  add("offline_logging", "", BoolSwitch(&M_offline_logging), "write the offline client log.");
  add("offline_log_ext", "", &M_offline_log_ext, "extension of the offline client log.");
  add("offline_client_mode", "", BoolSwitch(&M_offline_client_mode),
      "replay an offline client log instead of connecting.");
  add("debug_log_ext", "", &M_debug_log_ext, "extension of the debug log.");
  // A new level needs a field, an accessor, a default in setDefaultParam and an entry here.
  add("debug_system", "", BoolSwitch(&M_debug_system), "debug log level: system.");
  add("debug_sensor", "", BoolSwitch(&M_debug_sensor), "debug log level: sensor.");
  add("debug_world", "", BoolSwitch(&M_debug_world), "debug log level: world.");
  add("debug_action", "", BoolSwitch(&M_debug_action), "debug log level: action.");
  add("debug_intercept", "", BoolSwitch(&M_debug_intercept), "debug log level: intercept.");
  add("debug_kick", "", BoolSwitch(&M_debug_kick), "debug log level: kick.");
  add("debug_hold", "", BoolSwitch(&M_debug_hold), "debug log level: hold.");
  add("debug_dribble", "", BoolSwitch(&M_debug_dribble), "debug log level: dribble.");
  add("debug_pass", "", BoolSwitch(&M_debug_pass), "debug log level: pass.");
  add("debug_cross", "", BoolSwitch(&M_debug_cross), "debug log level: cross.");
  add("debug_shoot", "", BoolSwitch(&M_debug_shoot), "debug log level: shoot.");
  add("debug_clear", "", BoolSwitch(&M_debug_clear), "debug log level: clear.");
  add("debug_block", "", BoolSwitch(&M_debug_block), "debug log level: block.");
  add("debug_mark", "", BoolSwitch(&M_debug_mark), "debug log level: mark.");
  add("debug_positioning", "", BoolSwitch(&M_debug_positioning), "debug log level: positioning.");
  add("debug_role", "", BoolSwitch(&M_debug_role), "debug log level: role.");
  add("debug_plan", "", BoolSwitch(&M_debug_plan), "debug log level: plan.");
  add("debug_team", "", BoolSwitch(&M_debug_team), "debug log level: team.");
  add("debug_communication", "", BoolSwitch(&M_debug_communication),
      "debug log level: communication.");
  add("debug_analyzer", "", BoolSwitch(&M_debug_analyzer), "debug log level: analyzer.");
  add("debug_action_chain", "", BoolSwitch(&M_debug_action_chain),
      "debug log level: action chain.");
}

// Joins text only: it neither creates the directory nor checks that it exists. With the defaults,
// "/tmp", "DRAVIN_base" and ".log" give "/tmp/DRAVIN_base-coach.log".
std::string coachFilePath(const std::string& dir, const std::string& team_name,
                          const std::string& ext) {
  std::string path = dir;
  // The empty test must come first, since back() is undefined on an empty string. It also keeps an
  // empty dir relative to the working directory; adding a slash there would point to the root.
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path += team_name;
  path += "-coach";
  path += ext;
  return path;
}

}  // namespace lumo
