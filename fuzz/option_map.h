// A registry holding one option of every kind, for the command-line and configuration-file
// targets.
#ifndef LUMO_FUZZ_OPTION_MAP_H
#define LUMO_FUZZ_OPTION_MAP_H

#include <string>

#include "lumo/param/param_map.h"

namespace lumo_fuzz {

struct OptionValues {
  bool help = false;
  bool quiet = true;
  bool verbose = false;
  bool offline = true;
  int port = 6002;
  double version = 14.0;
  std::string host = "localhost";
  std::string config;
};

// Registers options named like the coach's own, long and short, of every kind.
inline void registerOptions(lumo::ParamMap& map, OptionValues& v) {
  map.add()("help", "", lumo::BoolSwitch(&v.help), "print help message.")(
      "quiet", "q", lumo::NegateSwitch(&v.quiet), "be quiet.")(
      "verbose", "v", &v.verbose, "talk a lot.")("offline", "", lumo::NegateBool(&v.offline),
                                                 "play without a server.")(
      "port", "p", &v.port, "server port.")("version", "", &v.version, "client version.")(
      "host", "h", &v.host, "server host.")("coach-config", "c", &v.config,
                                            "specifies coach config file.");
}

}  // namespace lumo_fuzz

#endif
