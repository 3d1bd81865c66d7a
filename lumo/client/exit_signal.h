// Deferred handling of the termination signals (SIGINT, SIGTERM, SIGHUP).
//
// A signal handler may only do async-signal-safe work, so the handler merely records the
// signal with recordExitSignal(). The event loop polls exitSignal(): it ends the run at
// once, treats an interrupted wait as expected (no "select" report), writes
// "Killed. Exiting..." and runs the agent's exit hook once (see BasicClient::run).
//
// The program's part: installExitSignalHandlers() before anything else; after run, end with
// status 1 when exitSignal() is not 0. Output files are then closed by the normal return from
// main.
#ifndef LUMO_CLIENT_EXIT_SIGNAL_H
#define LUMO_CLIENT_EXIT_SIGNAL_H

namespace lumo {

// Records sig as the pending termination signal. Async-signal-safe: usable as the handler
// itself (sa_handler) or called from one.
void recordExitSignal(int sig);

// Installs handler (recordExitSignal or a handler calling it) for SIGINT, SIGTERM and SIGHUP,
// in this order, with sigaction, no flags and an empty mask. Returns false, with errno as the
// failed sigaction left it, at the first signal that could not be set (the handlers installed
// before it stay); reports nothing, so that the program words the failure.
[[nodiscard]] bool installExitSignalHandlers(void (*handler)(int) = &recordExitSignal);

// The termination signal recorded last, 0 when none.
int exitSignal();

// Forgets a recorded signal (before a new run in the same process, e.g. in tests).
void clearExitSignal();

}  // namespace lumo

#endif
