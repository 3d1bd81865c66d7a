// practice_server: a stand-in for the simulator server, for coaching a match on one machine.
#include <signal.h>

#include <cstring>
#include <iostream>

#include "tools/practice_server/options.h"
#include "tools/practice_server/server.h"

namespace {

void onSignal(int) { practice::PracticeServer::requestStop(); }

}  // namespace

int main(int argc, char** argv) {
  practice::Options options;
  std::string error;
  if (!practice::parseOptions(argc, argv, &options, &error)) {
    std::cerr << "practice_server: " << error << "\n" << practice::usage();
    return 1;
  }
  if (options.help) {
    std::cout << practice::usage();
    return 0;
  }
  // The zeroed structure leaves SA_RESTART unset, so a blocking call interrupted by one of these
  // signals can return with EINTR instead of resuming.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof(sa));
  sa.sa_handler = onSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // Writing to a closed pipe then fails with an error instead of ending the process before the
  // scorecard is out.
  signal(SIGPIPE, SIG_IGN);

  practice::PracticeServer server(options);
  if (!server.start(&error)) {
    std::cerr << "practice_server: " << error << "\n";
    return 1;
  }
  // Status lines go to stderr, which keeps them apart from the scorecard on stdout. The port is
  // asked of the started server, as the option may be 0.
  std::cerr << "practice_server: listening on " << options.host << ":" << server.listenPort()
            << " (" << (options.sync ? "synchronous" : "real-time") << " mode)\n";
  if (server.playerPort() > 0) {
    std::cerr << "practice_server: players at " << options.host << ":" << server.playerPort()
              << "\n";
  }
  server.run();
  server.scorecard().printText(std::cout);
  return 0;
}
