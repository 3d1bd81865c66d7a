// Deferred handling of the termination signals (SIGINT, SIGTERM, SIGHUP).
//
// A signal handler may only do async-signal-safe work, so the handler merely records the
// signal with recordExitSignal(). The event loop polls exitSignal(): it ends the run at
// once, treats an interrupted wait as expected (no "select" report), writes
// "Killed. Exiting..." and runs the agent's exit hook once (see BasicClient::run).
//
// The program's part: install recordExitSignal (or a handler calling it) with sigaction and
// no flags for the three signals; after init, if exitSignal() is set, write the same
// "Killed. Exiting..." line and finalize the agent; after run, end with status 1 when
// exitSignal() is not 0. Output files are then closed by the normal return from main.
#ifndef LUMO_CLIENT_EXIT_SIGNAL_H
#define LUMO_CLIENT_EXIT_SIGNAL_H

namespace lumo {

// Records sig as the pending termination signal. Async-signal-safe: usable as the handler
// itself (sa_handler) or called from one.
void recordExitSignal(int sig);

// The termination signal recorded last, 0 when none.
int exitSignal();

// Forgets a recorded signal (before a new run in the same process, e.g. in tests).
void clearExitSignal();

}  // namespace lumo

#endif
