/*
 * Holds the latest termination signal in one process-wide variable, written by the handler and
 * polled by the loops.
 */
#include "lumo/client/exit_signal.h"

#include <csignal>

namespace lumo {

namespace {

volatile std::sig_atomic_t exit_signal_number = 0;

}  // namespace

void recordExitSignal(int sig) { exit_signal_number = sig; }

int exitSignal() { return exit_signal_number; }

void clearExitSignal() { exit_signal_number = 0; }

}  // namespace lumo
