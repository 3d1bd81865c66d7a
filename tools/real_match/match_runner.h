// The match runner: starts the real simulator on free ports in auto mode with its game and
// text logs on, the two practice teams (the right one with its coach plan) and the coach under
// test as the left team's online coach, and waits for all of them to end.
#ifndef TOOLS_REAL_MATCH_MATCH_RUNNER_H
#define TOOLS_REAL_MATCH_MATCH_RUNNER_H

#include <string>
#include <vector>

#include "tools/real_match/match_setup.h"

namespace real_match {

// The simulator's command line for a setup, ports given.
std::vector<std::string> simulatorArgs(const MatchSetup& setup, int player_port, int coach_port);

// Plays the match. The result names the files the programs left in setup.out_dir.
MatchRun runMatch(const MatchSetup& setup);

}  // namespace real_match

#endif
