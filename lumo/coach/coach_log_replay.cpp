/*
 * Drives a coach agent from logged lines instead of a socket. Both constructors end in start(),
 * which initialises the agent and stores the outcome as the client's server-alive flag; feed()
 * tests that flag before and after handing over a line. Hooks, play mode and clock live in the
 * agent's M_impl.
 */
#include "lumo/coach/coach_log_replay.h"

#include <utility>

#include "lumo/coach/coach_agent.h"
#include "lumo/coach/coach_agent_impl.h"

namespace lumo {

namespace {

// A coach agent without a coaching policy.
class WatchingAgent : public CoachAgent {
 protected:
  void actionImpl() override {}
};

}  // namespace

// M_own_agent is declared before M_agent, so it already holds the agent when the reference binds
// to it.
CoachLogReplay::CoachLogReplay(const std::vector<std::string>& options)
    : M_own_agent(std::make_unique<WatchingAgent>()),
      M_agent(*M_own_agent),
      M_ok(false),
      M_line_number(0) {
  start(options);
}

CoachLogReplay::CoachLogReplay(CoachAgent& agent, const std::vector<std::string>& options)
    : M_agent(agent), M_ok(false), M_line_number(0) {
  start(options);
}

void CoachLogReplay::start(const std::vector<std::string>& options) {
  std::vector<std::string> args;
  args.reserve(options.size() + 2);
  args.emplace_back("coach");
  args.insert(args.end(), options.begin(), options.end());
  args.emplace_back("--offline_client_mode");
  std::vector<const char*> argv;
  argv.reserve(args.size());
  // The pointers refer into the strings of args, so they are taken once args is complete; options
  // {"--version", "8"} give an argc of 4.
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  M_client.setClientMode(BasicClient::OFFLINE);
  M_ok = M_agent.init(&M_client, static_cast<int>(argv.size()), argv.data());
  M_client.setServerAlive(M_ok);
}

// A given agent outlives the replay, so its hooks are emptied here.
CoachLogReplay::~CoachLogReplay() {
  M_agent.M_impl->M_on_view = nullptr;
  M_agent.M_impl->M_on_opponent_change = nullptr;
}

void CoachLogReplay::onView(std::function<void()> hook) {
  M_agent.M_impl->M_on_view = std::move(hook);
}

void CoachLogReplay::onOpponentChange(std::function<void(int unum)> hook) {
  M_agent.M_impl->M_on_opponent_change = std::move(hook);
}

bool CoachLogReplay::feed(const std::string& line) {
  // Empty lines count too, keeping the number equal to the position in the log.
  ++M_line_number;
  if (!M_client.isServerAlive()) {
    return false;
  }
  if (!line.empty()) {
    M_agent.handleMessageOffline(line);
  }
  return M_client.isServerAlive();
}

bool CoachLogReplay::feedAll(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    if (!feed(line)) {
      return false;
    }
  }
  return true;
}

const GlobalWorldModel& CoachLogReplay::world() const { return M_agent.world(); }

const GameMode& CoachLogReplay::mode() const { return M_agent.M_impl->M_game_mode; }

const GameTime& CoachLogReplay::now() const { return M_agent.M_impl->M_current_time; }

}  // namespace lumo
