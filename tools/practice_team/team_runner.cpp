/*
 * Runs one match in a single loop: a round sends an init that is due, waits briefly in poll, reads
 * the sockets that have something, then tests for refusal, time over and silence. Data flows
 * through readClient, which parses a message, hands it to that client's agent and sends the
 * answers back on the same link. It also leaves two marks for the loop, M_last_heard and M_failed.
 * The order of M_clients, eleven players and then the coach, is relied on throughout, so openAll
 * must have succeeded before the other steps run.
 */
#include "tools/practice_team/team_runner.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "tools/practice_team/messages.h"

namespace practice_team {
namespace {

// Bounds the wait in poll, so the stop flag, init repeats and timeouts are still looked at when
// nothing arrives.
constexpr int POLL_MSEC = 20;

double secondsBetween(std::chrono::steady_clock::time_point a,
                      std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

TeamRunner::TeamRunner(const Options& options, std::ostream& out, std::ostream& err)
    : M_options(options), M_out(out), M_err(err) {}

// A client joins M_clients only once its socket is open. On failure the ones already added stay
// there, and run returns without a bye since no init has gone out.
bool TeamRunner::openAll() {
  sockaddr_in players{};
  sockaddr_in coach{};
  std::string error;
  if (!tool_common::resolveHost(M_options.host, M_options.port, &players, &error) ||
      !tool_common::resolveHost(M_options.host, M_options.coach_port, &coach, &error)) {
    M_err << "practice_team: " << error << std::endl;
    return false;
  }
  for (int i = 1; i <= 11; ++i) {
    auto c = std::make_unique<Client>();
    PlayerSettings settings;
    settings.brain.tiring = M_options.tiring;
    settings.brain.no_shooting = M_options.no_shooting;
    settings.brain.missed_kick_chance = M_options.missed_kick_chance;
    settings.say_period = M_options.say_period;
    c->player =
        std::make_unique<PlayerAgent>(M_options.team, M_options.version, i == 1,
                                      playerSeed(M_options.seed, M_options.team, i), settings);
    if (!c->link.openClient(players, &error)) {
      M_err << "practice_team: " << error << std::endl;
      return false;
    }
    M_clients.push_back(std::move(c));
  }
  if (M_options.coach) {
    auto c = std::make_unique<Client>();
    if (!c->link.openClient(coach, &error)) {
      M_err << "practice_team: " << error << std::endl;
      return false;
    }
    M_clients.push_back(std::move(c));
    M_coach = std::make_unique<CoachAgent>(M_options.team, M_options.version, M_options.plan);
  }
  return true;
}

// Indexes the first eleven entries directly, so it needs a completed openAll; the coach does not
// count.
bool TeamRunner::allPlayersConnected() const {
  for (std::size_t i = 0; i < 11; ++i) {
    if (!M_clients[i]->player->connected()) {
      return false;
    }
  }
  return true;
}

// Called once a round and sends at most one init. True means carry on, whether or not everyone is
// connected yet; false ends the run.
bool TeamRunner::connectStep(Clock::time_point now) {
  // The players one at a time, so the server numbers them in order; the coach after them,
  // since it can only register with a team that exists.
  Client* next = nullptr;
  for (std::size_t i = 0; i < M_clients.size(); ++i) {
    Client& c = *M_clients[i];
    const bool done =
        c.player ? c.player->connected() : (M_coach->registered() || M_coach->refused());
    if (!done) {
      next = &c;
      break;
    }
  }
  if (next == nullptr) {
    return true;
  }
  // Measured from the first init, not the latest, so repeats do not extend the deadline. With a
  // wait of 5 s, inits go out at about 0, 1, 2, 3 and 4 s before the client is given up.
  if (next->init_sent && secondsBetween(next->first_init_at, now) > M_options.wait_seconds) {
    const bool is_coach = next->player == nullptr;
    M_err << "practice_team: no answer from a simulator at " << M_options.host << ":"
          << (is_coach ? M_options.coach_port : M_options.port) << " within "
          << M_options.wait_seconds << " s (" << (is_coach ? "coach" : "player") << " init)"
          << std::endl;
    if (is_coach) {
      // The players are in and play on without their coach.
      M_coach->giveUp();
      return true;
    }
    return false;
  }
  if (!next->init_sent || secondsBetween(next->last_init_at, now) >= INIT_REPEAT_SECONDS) {
    if (!next->init_sent) {
      next->first_init_at = now;
    }
    next->init_sent = true;
    next->last_init_at = now;
    // Done again at each repeat, so the coach starts from the mode and time player 1 knows at that
    // moment.
    if (next->player == nullptr) {
      // The coach is not told the play mode; the players know it.
      const PlayerAgent& p = *M_clients[0]->player;
      M_coach->setStartMode(p.mode(), p.time());
    }
    send(*next, next->player ? next->player->initCommand() : M_coach->initCommand());
  }
  return true;
}

// A failed send is only noted; the caller is not told and the match goes on.
void TeamRunner::send(Client& client, const std::string& text) {
  std::string error;
  if (!client.link.send(text, &error)) {
    note(client, error);
  }
}

// M_noted is shared by the whole team and keyed by the text alone: a warning that reaches eleven
// players is printed once, under the name of the first to get it. Verbose prints each one.
void TeamRunner::note(const Client& client, const std::string& text) {
  const std::string who =
      client.player ? "player " + std::to_string(client.player->unum()) : std::string("coach");
  if (M_options.verbose || M_noted.insert(text).second) {
    M_err << "practice_team: " << M_options.team << " " << who << ": " << text << std::endl;
  }
}

void TeamRunner::readClient(std::size_t index, Clock::time_point now) {
  Client& c = *M_clients[index];
  std::string text;
  std::vector<std::string> out;
  std::vector<std::string> lines;
  // Empties the socket, answering each message before reading the next. A message to any client,
  // the coach included, restarts the silence clock.
  while (c.link.receive(&text)) {
    M_last_heard = now;
    const ServerMessage m = readServerMessage(text);
    out.clear();
    lines.clear();
    if (c.player) {
      // Taken before handle, which may itself connect the player. An ERROR before that point is a
      // refusal and ends the run; a later one is just a note.
      const bool was_connected = c.player->connected();
      c.player->handle(m, &out, &lines);
      if (!was_connected && (m.kind == ServerMessage::ERROR)) {
        // The player has no uniform number yet, so its place in the connection order is printed
        // instead.
        M_err << "practice_team: the server refuses player " << index + 1 << " of "
              << M_options.team << ": " << m.text << std::endl;
        M_failed = true;
        return;
      }
      for (const std::string& l : lines) {
        note(c, l);
      }
      if (!was_connected && c.player->connected() && !M_announced && allPlayersConnected()) {
        M_announced = true;
        M_out << "practice_team: " << M_options.team << ": 11 players connected on side "
              << c.player->side() << std::endl;
      }
    } else {
      if (M_options.verbose) {
        M_out << "practice_team: coach " << M_options.team << " hears " << trimMessage(text)
              << std::endl;
      }
      M_coach->handle(m, &out, &lines);
      for (const std::string& l : lines) {
        M_out << l << std::endl;
      }
    }
    // Order matters: a player's command has to leave before the "(done)" that closes its think.
    for (const std::string& o : out) {
      send(c, o);
    }
  }
}

// One player is enough, so a message that some of the others missed does not hide the kick-off.
bool TeamRunner::matchStarted() const {
  for (const auto& c : M_clients) {
    if (c->player && c->player->matchStarted()) {
      return true;
    }
  }
  return false;
}

bool TeamRunner::timeOver() const {
  for (const auto& c : M_clients) {
    if (c->player && c->player->timeOver()) {
      return true;
    }
  }
  return M_coach && M_coach->timeOver();
}

long TeamRunner::lastTime() const {
  long t = 0;
  for (const auto& c : M_clients) {
    if (c->player) {
      t = std::max(t, c->player->time());
    }
  }
  return t;
}

// Clients that never registered get no bye, and with none registered the wait below is skipped
// too.
void TeamRunner::byeAll() {
  bool any = false;
  for (auto& c : M_clients) {
    const bool connected = c->player ? c->player->connected() : M_coach->registered();
    if (connected) {
      send(*c, "(bye)");
      any = true;
    }
  }
  if (!any) {
    return;
  }
  // The sockets stay open a moment, taking in what still comes. Closed at once, the next
  // message from the server would bounce, and the server would see that error on its socket
  // before our "(bye)" waiting behind it, and drop the bye.
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(BYE_LINGER_MSEC);
  std::string ignored;
  // The poll without descriptors is just a 10 ms sleep, so 200 ms allows about 20 rounds of
  // draining.
  while (Clock::now() < until) {
    ::poll(nullptr, 0, 10);
    for (auto& c : M_clients) {
      while (c->link.receive(&ignored)) {
      }
    }
  }
}

void TeamRunner::printSummary(const std::string& why) {
  long sent[6] = {0, 0, 0, 0, 0, 0};
  // Stays '?' when no player ever connected.
  char side = '?';
  for (const auto& c : M_clients) {
    if (!c->player) {
      continue;
    }
    if (c->player->connected()) {
      side = c->player->side();
    }
    for (int k = 0; k < 6; ++k) {
      sent[k] += c->player->sent(static_cast<Command::Kind>(k));
    }
  }
  M_out << "practice_team: " << M_options.team << " (" << side << ") ends at cycle " << lastTime()
        << " (" << why << "); its players sent " << sent[Command::DASH] << " dash, "
        << sent[Command::TURN] << " turn, " << sent[Command::KICK] << " kick, "
        << sent[Command::CATCH] << " catch, " << sent[Command::MOVE] << " move" << std::endl;
}

// Once the sockets are open, each way out goes through byeAll, so the server is told even after an
// error or a signal.
int TeamRunner::run(const volatile std::sig_atomic_t* stop) {
  if (!openAll()) {
    return 1;
  }
  // Without this start value the silence test would measure from the clock's epoch.
  M_last_heard = Clock::now();
  // Built once, as M_clients no longer changes after openAll; fds[i] and M_clients[i] are the same
  // client.
  std::vector<pollfd> fds(M_clients.size());
  for (std::size_t i = 0; i < M_clients.size(); ++i) {
    fds[i].fd = M_clients[i]->link.fd();
    fds[i].events = POLLIN;
  }
  while (true) {
    if (*stop != 0) {
      byeAll();
      M_err << "practice_team: " << M_options.team << " stopped by a signal" << std::endl;
      return 1;
    }
    const Clock::time_point now = Clock::now();
    if (!connectStep(now)) {
      byeAll();
      return 1;
    }
    const int ready = ::poll(fds.data(), fds.size(), POLL_MSEC);
    // A signal makes poll fail with EINTR. That is let through: the read loop is skipped as ready
    // is negative, and the next round sees the stop flag.
    if (ready < 0 && errno != EINTR) {
      M_err << "practice_team: poll: " << std::strerror(errno) << std::endl;
      byeAll();
      return 1;
    }
    const Clock::time_point after = Clock::now();
    // The coach (last) first: a type change it sends at a think should reach the server
    // before the kicks its players send at the same think, which may end the set play.
    for (std::size_t k = 0; ready > 0 && k < fds.size(); ++k) {
      // Rotates the order by one: with 12 clients, k = 0 gives index 11, the coach, and k = 1
      // gives index 0. Without a coach the eleventh player merely comes first.
      const std::size_t i = (k + fds.size() - 1) % fds.size();
      if ((fds[i].revents & (POLLIN | POLLERR)) != 0) {
        readClient(i, after);
      }
    }
    if (M_failed) {
      byeAll();
      return 1;
    }
    if (timeOver()) {
      byeAll();
      printSummary("time over");
      return 0;
    }
    // Applies only once the players are in; until then connectStep keeps the deadline. Silence
    // after kick-off counts as a normal end with status 0, before it as a failure.
    if (secondsBetween(M_last_heard, after) > M_options.wait_seconds && allPlayersConnected()) {
      byeAll();
      if (matchStarted()) {
        std::ostringstream why;
        why << "the server has been silent for " << M_options.wait_seconds << " s";
        printSummary(why.str());
        return 0;
      }
      M_err << "practice_team: the server went silent before kick-off" << std::endl;
      return 1;
    }
  }
}

}  // namespace practice_team
