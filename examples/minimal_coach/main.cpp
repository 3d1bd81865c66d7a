// The program entry of minimal_coach: the same options as korvel_coach (--help lists them).
#include <cerrno>
#include <cstring>
#include <iostream>

#include "lumo/client/basic_client.h"
#include "lumo/client/exit_signal.h"
#include "minimal_coach.h"

int main(int argc, char** argv) {
  // The event loop notices a recorded termination signal and ends the run through the
  // agent's exit hook.
  if (!lumo::installExitSignalHandlers()) {
    std::cerr << "minimal_coach: could not set signal handler: " << std::strerror(errno)
              << std::endl;
    return 1;
  }

  lumo::BasicClient client;
  MinimalCoach agent;
  if (!agent.init(&client, argc, argv)) {
    return 1;  // bad options, or only --help was asked for
  }
  client.run(&agent);
  return lumo::exitSignal() != 0 ? 1 : 0;
}
