// The coach's two option groups, built as the coach agent builds them: "System options"
// (help, coach-config) and "Coach options" (every field of CoachConfig).
#ifndef LUMO_FUZZ_COACH_OPTIONS_H
#define LUMO_FUZZ_COACH_OPTIONS_H

#include <string>

#include "lumo/coach/coach_config.h"
#include "lumo/param/param_map.h"

namespace lumo_fuzz {

struct CoachOptions {
  bool help = false;
  std::string config_file;
  lumo::CoachConfig config;
  lumo::ParamMap system_map{"System options"};
  lumo::ParamMap coach_map{"Coach options"};

  CoachOptions() {
    system_map.add()("help", "", lumo::BoolSwitch(&help), "print help message.")(
        "coach-config", "", &config_file, "specifies coach config file.");
    config.createParamMap(coach_map);
  }
};

}  // namespace lumo_fuzz

#endif
