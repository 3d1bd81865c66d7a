// The program entry of korvel_coach, the online coach of the team.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "lumo/client/basic_client.h"
#include "lumo/client/exit_signal.h"
#include "team/korvel_coach.h"

namespace {

// Records the termination signal. The event loop notices it at once and performs the exit
// from the main flow: "Killed. Exiting...", the goodbye to a live server, the finished line
// and exit status 1.
void sigExitHandle(int sig) { lumo::recordExitSignal(sig); }

void printStartBanner(const KorvelCoach& agent) {
  std::cout << "******************************************************************\n"
            << " korvel_coach: the online coach of the " << agent.config().teamName() << " team\n"
            << " server " << agent.config().host() << ':' << agent.config().port()
            << ", protocol version " << agent.config().version() << '\n'
            << "******************************************************************" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  if (!lumo::installExitSignalHandlers(&sigExitHandle)) {
    std::cerr << "main_coach: " << __LINE__
              << ": could not set signal handler: " << std::strerror(errno) << std::endl;
    std::exit(1);
  }

  // The team coach lives in main's scope, so it is gone before any object at namespace scope
  // (the debug logger among them) is destroyed.
  lumo::BasicClient client;
  KorvelCoach agent;

  if (!agent.init(&client, argc, argv)) {
    return 1;
  }

  printStartBanner(agent);

  client.run(&agent);

  return lumo::exitSignal() != 0 ? 1 : 0;
}
