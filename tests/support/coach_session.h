// A coach agent connected to a fake server on loopback, driven hook by hook from a test.
// Header only.
#ifndef LUMO_TESTS_SUPPORT_COACH_SESSION_H
#define LUMO_TESTS_SUPPORT_COACH_SESSION_H

#include <optional>
#include <string>
#include <vector>

#include "lumo/client/basic_client.h"
#include "tests/support/loopback_udp.h"

namespace lumo_test {

// The argument vector of a coach started with args after the program name.
class ArgVector {
 public:
  explicit ArgVector(const std::vector<std::string>& args) : M_args(args) {
    M_args.insert(M_args.begin(), "korvel_coach");
    for (const std::string& a : M_args) {
      M_argv.push_back(a.c_str());
    }
  }
  int argc() const { return static_cast<int>(M_argv.size()); }
  const char* const* argv() const { return M_argv.data(); }

 private:
  std::vector<std::string> M_args;
  std::vector<const char*> M_argv;
};

// Agent must make the hooks handleStart, handleMessage, handleTimeout and handleExit public.
// The constructor reads the options (the server's host and port first, then options) and
// connects; started() tells whether the server received an init command. The process-wide
// parameter sets are left as they are: a test resets them (resetParameters) before it sets
// what its session needs.
template <typename Agent>
class CoachSession {
 public:
  explicit CoachSession(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"--host", "127.0.0.1", "--port",
                                     std::to_string(M_server.port())};
    args.insert(args.end(), options.begin(), options.end());
    const ArgVector argv(args);
    if (M_server.ok() && M_agent.init(&M_client, argv.argc(), argv.argv()) &&
        M_agent.handleStart()) {
      std::optional<std::string> init = M_server.acceptClient();
      if (init) {
        M_init_command = text(*init);
      }
    }
  }

  bool started() const { return !M_init_command.empty(); }
  const std::string& initCommand() const { return M_init_command; }

  // Sends the messages from the server's dedicated port, then lets the agent drain them.
  void deliver(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) {
      M_server.sendText(m);
    }
    M_agent.handleMessage();
  }

  // Every datagram the agent has sent to the dedicated port since the last call, as text up to
  // its zero byte.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    while (M_server.dedicated().hasPending()) {
      std::optional<Datagram> d = M_server.dedicated().receive();
      if (!d) {
        break;
      }
      out.push_back(text(d->bytes));
    }
    return out;
  }

  static std::string text(const std::string& datagram) {
    return datagram.substr(0, datagram.find('\0'));
  }

  Agent& agent() { return M_agent; }
  lumo::BasicClient& client() { return M_client; }
  FakeServer& server() { return M_server; }

 private:
  FakeServer M_server;
  lumo::BasicClient M_client;
  Agent M_agent;
  std::string M_init_command;
};

// A global view of the given cycle with the ball at the centre and only the two goalies.
inline std::string goaliesView(long cycle) {
  return "(see_global " + std::to_string(cycle) +
         " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"DRAVIN_base\" 1 goalie) -50 0 0 0 "
         "0 0) ((p \"RIVAL\" 1 goalie) 50 0 0 0 180 0))";
}

// The same view in the grammar of protocol 6.
inline std::string goaliesViewV6(long cycle) {
  return "(see_global " + std::to_string(cycle) +
         " ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 0 0 0 0) ((player DRAVIN_base 1 goalie) "
         "-50 0 0 0 0 0) ((player RIVAL 1 goalie) 50 0 0 0 180 0))";
}

}  // namespace lumo_test

#endif
