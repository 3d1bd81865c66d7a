// The real simulator's command line for a match of practice teams in the tests.
#ifndef TESTS_PRACTICE_TEAM_PRACTICE_MATCH_H
#define TESTS_PRACTICE_TEAM_PRACTICE_MATCH_H

#include <string>
#include <vector>

#include "tools/real_match/match_runner.h"

namespace practice_match {

// The simulator on `ports` with a private HOME in `dir` (it writes its configuration files
// there), its logs in `dir`, the kick-off after 10 steps, halves of `half_cycles` and the
// given seed; `extra` settings come last (a later setting overrides an earlier one).
inline std::vector<std::string> simulatorCommand(const std::string& simulator,
                                                 const std::string& dir,
                                                 const real_match::SimulatorPorts& ports,
                                                 int half_cycles, int seed,
                                                 const std::vector<std::string>& extra = {}) {
  real_match::MatchSetup setup;
  setup.rcssserver = simulator;
  setup.out_dir = dir;
  setup.kick_off_wait = 10;
  setup.half_time = half_cycles / 10;
  setup.seed = seed;
  std::vector<std::string> args = {"/usr/bin/env", "HOME=" + dir};
  for (const std::string& a : real_match::simulatorArgs(setup, ports)) {
    args.push_back(a);
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

}  // namespace practice_match

#endif
