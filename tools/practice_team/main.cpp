// practice_team: the 11 players of one practice team (and optionally its online coach) for a
// soccer simulator. See tools/practice_team/README.md.
#include <csignal>
#include <iostream>
#include <string>

#include "tools/practice_team/options.h"
#include "tools/practice_team/team_runner.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  practice_team::Options options;
  std::string error;
  if (!practice_team::parseOptions(argc, argv, &options, &error)) {
    std::cerr << "practice_team: " << error << "; " << practice_team::usageLine() << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << practice_team::helpText();
    return 0;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  practice_team::TeamRunner runner(options, std::cout, std::cerr);
  return runner.run(&g_stop);
}
