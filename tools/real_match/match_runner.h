// The match runner: starts the real simulator on free ports in auto mode with its game and
// text logs on, the two practice teams (the other one with its coach plan) and the coach under
// test as the online coach of ours, on the side the setup names, and waits for all of them to
// end.
#ifndef TOOLS_REAL_MATCH_MATCH_RUNNER_H
#define TOOLS_REAL_MATCH_MATCH_RUNNER_H

#include <string>
#include <vector>

#include "tools/real_match/match_setup.h"

namespace real_match {

// The simulator's three ports: players, offline coach, online coach.
struct SimulatorPorts {
  int player = -1;
  int offline_coach = -1;
  int online_coach = -1;
};

// Three distinct free UDP ports, so that simulators can run side by side; all -1 when the
// system has none to give.
SimulatorPorts freeSimulatorPorts();

// The simulator's command line for a setup, ports given.
std::vector<std::string> simulatorArgs(const MatchSetup& setup, const SimulatorPorts& ports);

// Plays the match. The result names the files the programs left in setup.out_dir.
MatchRun runMatch(const MatchSetup& setup);

}  // namespace real_match

#endif
