/*
 * Keeps the last termination signal in one process-wide flag, set by the handler and polled by the
 * event loop.
 */
#include "lumo/client/exit_signal.h"

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace lumo {

namespace {

volatile std::sig_atomic_t exit_signal_number = 0;

}  // namespace

void recordExitSignal(int sig) { exit_signal_number = sig; }

int exitSignal() { return exit_signal_number; }

void clearExitSignal() { exit_signal_number = 0; }

bool installExitSignalHandlers(void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = handler;
  // Without SA_RESTART, a blocking call cut short by a signal can fail with EINTR instead of
  // resuming.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigaction(sig, &action, nullptr) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace lumo
