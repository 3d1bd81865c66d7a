/*
 * Checks a coach's options from three sides: the defaults of a fresh CoachConfig, the names and
 * kinds it registers, and the values that the command line and a configuration file put into it.
 * In the parsing tests createParamMap ties one config object to a ParamMap, a parser works on that
 * map, and the config's accessors show the result. Parsers run one after another on one map
 * overwrite each other, so their order decides which value stays. The table kOptionOrder is shared
 * by several tests, and its order matters as much as its content.
 */
#include "lumo/coach/coach_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/param/cmd_line_parser.h"
#include "lumo/param/conf_file_parser.h"
#include "lumo/param/param_map.h"
#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo::CmdLineParser;
using lumo::CoachConfig;
using lumo::ConfFileParser;
using lumo::ParamMap;

using lumo_test::OutputCapture;

// Positions count here, not only names. Index 29 (debug_system) to 49 (debug_action_chain) holds
// the 21 debug level switches, and the general options come before them. Two tests use the literal
// 29 as that border, so an option added before debug_system needs the number changed in both, and
// the sample configuration file must list its options in the same order.
const char* const kOptionOrder[] = {
    "team_name",
    "version",
    "coach_name",
    "use_coach_name",
    "interval_msec",
    "server_wait_seconds",
    "host",
    "port",
    "compression",
    "use_eye",
    "hear_say",
    "analyze_player_type",
    "motion_type_analysis",
    "use_advise",
    "use_freeform",
    "use_hetero",
    "use_team_graphic",
    "team_graphic_file",
    "max_team_graphic_per_cycle",
    "debug",
    "log_dir",
    "debug_server_connect",
    "debug_server_logging",
    "debug_server_host",
    "debug_server_port",
    "offline_logging",
    "offline_log_ext",
    "offline_client_mode",
    "debug_log_ext",
    "debug_system",
    "debug_sensor",
    "debug_world",
    "debug_action",
    "debug_intercept",
    "debug_kick",
    "debug_hold",
    "debug_dribble",
    "debug_pass",
    "debug_cross",
    "debug_shoot",
    "debug_clear",
    "debug_block",
    "debug_mark",
    "debug_positioning",
    "debug_role",
    "debug_plan",
    "debug_team",
    "debug_communication",
    "debug_analyzer",
    "debug_action_chain",
};

// Reads the arguments into a fresh registry of `config`.
void readArgs(CoachConfig& config, const std::list<std::string>& args) {
  // The map lives only inside this helper, yet the parsed values outlast it because they end up in
  // `config` itself. A failed parse is reported without ending the test, so the caller's own
  // checks still run.
  ParamMap map("Coach options");
  config.createParamMap(map);
  CmdLineParser parser(args);
  EXPECT_TRUE(parser.parse(map));
}

// Nothing is registered or parsed here, so the values come from construction alone. A changed
// default has to be changed here and in the sample configuration file, which another test compares
// with a fresh CoachConfig.
TEST(CoachConfigTest, DefaultsWithoutOptions) {
  const CoachConfig c;
  EXPECT_EQ(c.teamName(), "DRAVIN_base");
  EXPECT_EQ(c.coachName(), "Coach_base");
  EXPECT_EQ(c.version(), 14.0);
  EXPECT_FALSE(c.useCoachName());
  EXPECT_EQ(c.intervalMSec(), 50);
  EXPECT_EQ(c.serverWaitSeconds(), 5);
  EXPECT_EQ(c.host(), "localhost");
  EXPECT_EQ(c.port(), 6002);
  EXPECT_EQ(c.compression(), -1);
  EXPECT_TRUE(c.useEye());
  EXPECT_TRUE(c.hearSay());
  EXPECT_TRUE(c.analyzePlayerType());
  EXPECT_TRUE(c.useAdvise());
  EXPECT_TRUE(c.motionTypeAnalysis());
  EXPECT_TRUE(c.useFreeform());
  EXPECT_TRUE(c.useHetero());
  EXPECT_FALSE(c.useTeamGraphic());
  EXPECT_EQ(c.teamGraphicFile(), "");
  EXPECT_EQ(c.maxTeamGraphicPerCycle(), 32);
  EXPECT_FALSE(c.debug());
  EXPECT_EQ(c.logDir(), "/tmp");
  EXPECT_FALSE(c.debugServerConnect());
  EXPECT_FALSE(c.debugServerLogging());
  EXPECT_EQ(c.debugServerHost(), "localhost");
  EXPECT_EQ(c.debugServerPort(), 6032);
  EXPECT_FALSE(c.offlineLogging());
  EXPECT_EQ(c.offlineLogExt(), ".ocl");
  EXPECT_FALSE(c.offlineClientMode());
  EXPECT_EQ(c.debugLogExt(), ".log");

  // The accessors follow kOptionOrder from index 29 on, so that a failure names the right option:
  // levels[5], debugKick(), pairs with kOptionOrder[34], "debug_kick".
  const bool levels[] = {c.debugSystem(),        c.debugSensor(),    c.debugWorld(),
                         c.debugAction(),        c.debugIntercept(), c.debugKick(),
                         c.debugHold(),          c.debugDribble(),   c.debugPass(),
                         c.debugCross(),         c.debugShoot(),     c.debugClear(),
                         c.debugBlock(),         c.debugMark(),      c.debugPositioning(),
                         c.debugRole(),          c.debugPlan(),      c.debugTeam(),
                         c.debugCommunication(), c.debugAnalyzer(),  c.debugActionChain()};
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    EXPECT_FALSE(levels[i]) << kOptionOrder[29 + i];
  }
}

TEST(CoachConfigTest, RegistersEveryOptionInHelpOrder) {
  CoachConfig c;
  ParamMap map("Coach options");
  c.createParamMap(map);

  const auto& params = map.parameters();
  // Fatal on purpose: the loop below uses the positions in `params` as indexes into kOptionOrder,
  // and a longer list would read past the end of the table.
  ASSERT_EQ(params.size(), std::size(kOptionOrder));
  // A switch is given by its name alone, while other boolean options such as use_eye take a value.
  // These five are the switches before index 29; the loop covers the debug levels with `i >= 29`.
  const std::set<std::string> switches = {"debug", "debug_server_connect", "debug_server_logging",
                                          "offline_logging", "offline_client_mode"};
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string name = kOptionOrder[i];
    EXPECT_EQ(params[i]->longName(), name) << i;
    const bool is_switch = switches.count(name) != 0 || i >= 29;
    EXPECT_EQ(params[i]->isSwitch(), is_switch) << name;
  }

  const std::pair<const char*, const char*> shorts[] = {
      {"t", "team_name"}, {"v", "version"}, {"h", "host"}, {"p", "port"}};
  // Counting the options that have a short name catches an unexpected fifth one. The lookups
  // further down would miss it, since they only prove that the four expected names exist.
  std::size_t with_short = 0;
  for (const auto& p : params) {
    with_short += p->shortName().empty() ? 0 : 1;
  }
  EXPECT_EQ(with_short, std::size(shorts));
  for (const auto& s : shorts) {
    // Has to be fatal, because the next line dereferences the result of the same lookup.
    ASSERT_TRUE(map.findShortName(s.first)) << s.first;
    EXPECT_EQ(map.findShortName(s.first)->longName(), s.second);
  }
}

TEST(CoachConfigTest, ShortAndLongNamesSetTheSameField) {
  struct Case {
    std::list<std::string> args;
    std::string team;
    double version;
    std::string host;
    int port;
  };
  // The first two cases differ only in spelling and must give the same values. The third names one
  // option twice, first short and then long: the later "B" replaces "A", and the options it leaves
  // out stay at 14.0, localhost and 6002.
  const Case cases[] = {
      {{"-t", "RIVAL", "-v", "13.5", "-h", "10.0.0.1", "-p", "6001"},
       "RIVAL",
       13.5,
       "10.0.0.1",
       6001},
      {{"--team_name", "RIVAL", "--version", "13.5", "--host", "10.0.0.1", "--port", "6001"},
       "RIVAL",
       13.5,
       "10.0.0.1",
       6001},
      {{"-t", "A", "--team_name", "B"}, "B", 14.0, "localhost", 6002},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps "RIVAL" and its companions out of the third case, which
    // expects defaults.
    CoachConfig config;
    readArgs(config, c.args);
    EXPECT_EQ(config.teamName(), c.team) << c.args.front();
    EXPECT_EQ(config.version(), c.version) << c.args.front();
    EXPECT_EQ(config.host(), c.host) << c.args.front();
    EXPECT_EQ(config.port(), c.port) << c.args.front();
  }
}

TEST(CoachConfigTest, SwitchesAndBoolValues) {
  CoachConfig config;
  // Switches and options with values are mixed deliberately. "--debug_kick" is followed at once by
  // another option, so a parser that took the next argument as its value would lose
  // "--offline_logging". The values also show that on and off work as well as true and false.
  readArgs(config, {"--debug_kick", "--offline_logging", "--use_eye", "false", "--use_team_graphic",
                    "on", "--debug_action_chain", "--motion_type_analysis", "off"});
  // A level switch is stored even without "debug"; the agent applies levels only with it.
  EXPECT_TRUE(config.debugKick());
  EXPECT_TRUE(config.debugActionChain());
  EXPECT_FALSE(config.debug());
  EXPECT_TRUE(config.offlineLogging());
  EXPECT_FALSE(config.useEye());
  EXPECT_TRUE(config.useTeamGraphic());
  EXPECT_FALSE(config.motionTypeAnalysis());

  // The reset must work in both directions: a switch that was turned on goes back to false, and
  // options that were turned off go back to true.
  config.setDefaultParam();
  EXPECT_FALSE(config.debugKick());
  EXPECT_TRUE(config.useEye());
  EXPECT_TRUE(config.motionTypeAnalysis());
}

TEST(CoachConfigTest, CommandLineOverridesConfigurationFile) {
  const lumo_test::ScratchDir scratch;
  // Each line separates name and value differently: by a colon, an equals sign and a blank. The
  // blank is not among the ":=" given to the parser, yet it must split too. "debug on" also shows
  // a switch written with a value, unlike on the command line.
  const std::string path =
      scratch.write("coach.conf", "port: 6001\nteam_name=FILE_TEAM\ndebug on\n");

  CoachConfig config;
  ParamMap map("Coach options");
  config.createParamMap(map);
  // The file has to be read before the command line, since both write through the same map and the
  // last writer wins: port goes from 6002 to 6001 and then to 6003. team_name appears only in the
  // file and so keeps the file's value.
  ASSERT_TRUE(ConfFileParser(path, ":=").parse(map));
  CmdLineParser cmd(std::list<std::string>{"--port", "6003"});
  EXPECT_TRUE(cmd.parse(map));

  EXPECT_EQ(config.port(), 6003);
  EXPECT_EQ(config.teamName(), "FILE_TEAM");
  EXPECT_TRUE(config.debug());
  EXPECT_EQ(config.version(), 14.0);
}

TEST(CoachConfigTest, SampleConfigurationListsEveryOptionWithItsDefault) {
  const std::string path = std::string(LUMO_SOURCE_DIR) + "/conf/coach.conf";

  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    // Only a '#' in the first column marks a comment; an indented one would be taken for an option
    // name.
    if (line.empty() || line[0] == '#') {
      continue;
    }
    // The name is the text before the first colon. A line without a colon is kept whole, because
    // substr then gets npos as its length, and so a line like "port=6002" fails the comparison
    // below.
    names.push_back(line.substr(0, line.find(':')));
  }
  // Comparing whole vectors finds a missing, extra, repeated or misplaced option in one step.
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kOptionOrder), std::end(kOptionOrder)));

  // Every value is changed first so that reading the file must restore each default.
  CoachConfig config;
  ParamMap map("Coach options");
  config.createParamMap(map);
  CmdLineParser cmd(std::list<std::string>{"-t",
                                           "X",
                                           "-v",
                                           "9",
                                           "--coach_name",
                                           "Y",
                                           "--use_coach_name",
                                           "true",
                                           "--interval_msec",
                                           "1",
                                           "--server_wait_seconds",
                                           "1",
                                           "-h",
                                           "x",
                                           "-p",
                                           "1",
                                           "--compression",
                                           "3",
                                           "--use_eye",
                                           "false",
                                           "--hear_say",
                                           "false",
                                           "--analyze_player_type",
                                           "false",
                                           "--motion_type_analysis",
                                           "false",
                                           "--use_advise",
                                           "false",
                                           "--use_freeform",
                                           "false",
                                           "--use_hetero",
                                           "false",
                                           "--use_team_graphic",
                                           "true",
                                           "--team_graphic_file",
                                           "logo.xpm",
                                           "--max_team_graphic_per_cycle",
                                           "1",
                                           "--debug",
                                           "--log_dir",
                                           "/var",
                                           "--debug_server_connect",
                                           "--debug_server_logging",
                                           "--debug_server_host",
                                           "x",
                                           "--debug_server_port",
                                           "1",
                                           "--offline_logging",
                                           "--offline_log_ext",
                                           ".x",
                                           "--offline_client_mode",
                                           "--debug_log_ext",
                                           ".y",
                                           "--debug_system",
                                           "--debug_team",
                                           "--debug_action_chain"});
  // If this parse failed, values could still be at their defaults and the final comparison would
  // prove nothing about the file.
  ASSERT_TRUE(cmd.parse(map));

  // Capturing starts before the file is read, so a complaint that does not make parse() fail still
  // breaks the test.
  OutputCapture err;
  ASSERT_TRUE(ConfFileParser(path, ":=").parse(map));
  EXPECT_EQ(err.err(), "");

  // The expected text is made from a fresh object by the same registration and printing, not from
  // literals. One string comparison then covers the registered options together.
  const CoachConfig defaults;
  CoachConfig copy = defaults;
  ParamMap default_map("Coach options");
  copy.createParamMap(default_map);
  std::ostringstream expected;
  std::ostringstream read;
  default_map.printValues(expected);
  map.printValues(read);
  EXPECT_EQ(read.str(), expected.str());
}

}  // namespace
