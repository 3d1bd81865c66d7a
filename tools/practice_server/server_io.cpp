#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tools/practice_server/server.h"
#include "tools/practice_server/server_internal.h"
#include "tools/practice_server/zlib_codec.h"

// The practice server's datagrams: reading and registering coaches, sending with compression
// and the misbehaviour switches.
namespace practice {

// Returns false on a timeout or a failed poll, including one interrupted by a signal. fds and
// owners grow together, so an index means the same socket in both; a null owner marks a socket
// that belongs to no coach session.
bool PracticeServer::pollOnce(int timeout_ms) {
  std::vector<pollfd>& fds = M_poll_fds;
  std::vector<CoachSession*>& owners = M_poll_owners;
  fds.clear();
  owners.clear();
  fds.push_back({M_listen.fd(), POLLIN, 0});
  owners.push_back(nullptr);
  for (auto& s : M_sessions) {
    // Sessions of departed coaches stay in the poll, so that readSession can drain and count what
    // they still send.
    if (s->socket) {
      fds.push_back({s->socket->fd(), POLLIN, 0});
      owners.push_back(s.get());
    }
  }
  const bool foreign = M_foreign_port.fd() >= 0;
  if (foreign) {
    fds.push_back({M_foreign_port.fd(), POLLIN, 0});
    owners.push_back(nullptr);
  }
  // The player port and the players' own sockets come last.
  const std::size_t coach_fds = fds.size();
  if (M_player_listen.fd() >= 0) {
    fds.push_back({M_player_listen.fd(), POLLIN, 0});
    owners.push_back(nullptr);
  }
  for (auto& ps : M_player_sessions) {
    if (ps->socket) {
      fds.push_back({ps->socket->fd(), POLLIN, 0});
      owners.push_back(nullptr);
    }
  }
  const int n = ::poll(fds.data(), fds.size(), timeout_ms);
  if (n <= 0) {
    return false;
  }
  // A coach registered here is not in fds yet and is first read after the next poll. The pointers
  // in owners survive the growth of M_sessions because the vector holds unique_ptrs, not the
  // sessions themselves.
  if (fds[0].revents & POLLIN) {
    readListen();
  }
  std::size_t next = coach_fds;
  // The increment happens only when there is a player port, since the first test short-circuits.
  // With two coaches, a player port and no foreign port, entries 0 to 2 are the coach side, 3 is
  // the player port, and next ends at 4, the first player.
  if (M_player_listen.fd() >= 0 && (fds[next++].revents & POLLIN)) {
    readPlayerListen();
  }
  // A player that registered just now has no entry in this poll yet.
  const std::size_t polled_players = fds.size() - next;
  for (std::size_t k = 0; k < polled_players && k < M_player_sessions.size(); ++k) {
    if (fds[next + k].revents & POLLIN) {
      readPlayer(*M_player_sessions[k]);
    }
  }
  for (std::size_t i = 1; i < coach_fds; ++i) {
    if (!(fds[i].revents & POLLIN)) {
      continue;
    }
    if (owners[i]) {
      readSession(*owners[i], *owners[i]->socket);
    } else if (foreign && fds[i].fd == M_foreign_port.fd()) {
      // A coach that followed the foreign port sends its commands here.
      sockaddr_in from{};
      long len;
      // Reads until receive returns a negative length, which empties the socket; a datagram of
      // length zero does not end the loop.
      while ((len = M_foreign_port.receive(&M_recv_buffer[0], detail::RECV_SIZE, &from)) >= 0) {
        for (auto& s : M_sessions) {
          if (s->active && sameAddress(s->address, from)) {
            // Counted before decoding, so a misdirected datagram that cannot be inflated is
            // counted as well. One that can is carried out like any other command.
            ++M_card.coaches[s->card].misdirected;
            std::string text;
            if (!decodeCommand(*s, len, &text)) {
              continue;
            }
            const std::size_t zero = text.find('\0');
            if (zero != std::string::npos) {
              text.resize(zero);
            }
            dispatch(*s, text);
          }
        }
      }
    }
  }
  return true;
}

bool PracticeServer::decodeCommand(CoachSession& s, long len, std::string* text) {
  // Only a view into the shared buffer; both branches below give the caller a text of its own,
  // which outlives the next receive.
  const std::string_view data(M_recv_buffer.data(), static_cast<std::size_t>(len));
  if (s.compression < 0) {
    text->assign(data);
    return true;
  }
  // A coach must compress once it asked for compression; a plain datagram is dropped.
  if (!inflateMessage(data, text)) {
    ++M_card.coaches[s.card].undecodable;
    return false;
  }
  return true;
}

// Sorts senders by address into three cases: a coach from protocol 8 on is turned away, an older
// one has its command carried out, and anyone else is treated as asking to register. Only active
// sessions match, so a coach that said bye falls into the last case.
void PracticeServer::readListen() {
  sockaddr_in from{};
  long len;
  while ((len = M_listen.receive(&M_recv_buffer[0], detail::RECV_SIZE, &from)) >= 0) {
    CoachSession* registered = nullptr;
    for (auto& s : M_sessions) {
      if (s->active && sameAddress(s->address, from)) {
        registered = s.get();
      }
    }
    if (registered && registered->version >= 8.0) {
      // A registered coach must use its own port from protocol 8 on; older ones may not.
      send(*registered, "(error only_init_allowed_on_init_port)");
      continue;
    }
    if (registered) {
      std::string text;
      if (decodeCommand(*registered, len, &text)) {
        // Without a zero byte find returns npos, and substr then keeps the whole text.
        dispatch(*registered, text.substr(0, text.find('\0')));
      }
      continue;
    }
    std::string text(M_recv_buffer.data(), static_cast<std::size_t>(len));
    text = text.substr(0, text.find('\0'));
    handleInit(text, from);
  }
}

void PracticeServer::readSession(CoachSession& s, UdpEndpoint& socket) {
  sockaddr_in from{};
  long len;
  while ((len = socket.receive(&M_recv_buffer[0], detail::RECV_SIZE, &from)) >= 0) {
    if (!sameAddress(from, s.address)) {
      continue;  // not this coach
    }
    CoachCard& card = M_card.coaches[s.card];
    if (!s.active) {
      // Gone: counted, not answered.
      ++card.after_bye;
      std::string text;
      if (s.compression < 0 ||
          !inflateMessage(std::string_view(M_recv_buffer.data(), static_cast<std::size_t>(len)),
                          &text)) {
        text.assign(M_recv_buffer.data(), static_cast<std::size_t>(len));
      }
      card.byes += text.compare(0, 5, "(bye)") == 0;
      continue;
    }
    std::string text;
    if (!decodeCommand(s, len, &text)) {
      continue;
    }
    // Only the last byte is looked at; the command is the text up to the first zero byte.
    if (text.empty() || text.back() != '\0') {
      if (s.version >= 8.0) {
        send(s, "(warning message_not_null_terminated)");
      }
    }
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) {
      text.resize(zero);
    }
    dispatch(s, text);
  }
}

void PracticeServer::handleInit(const std::string& text, const sockaddr_in& from) {
  const auto refuse = [this, &from](const char* why) {
    if (!M_silent) {
      M_listen.sendTo(from, std::string(why) + '\0');
    }
  };
  if (detail::commandHead(text) != "init") {
    refuse("(error illegal_command_form)");
    return;
  }
  Sexpr e;
  if (!parseSexpr(text, &e)) {
    refuse("(error illegal_client_version)");
    return;
  }
  if (e.items.size() < 2 || !e.items[1].isAtom()) {
    refuse("(error illegal_command_form)");
    return;
  }
  double version = 0.0;
  const Sexpr& last = e.items.back();
  if (e.items.size() < 3 || e.items.size() > 4 || !last.isCall("version") ||
      last.items.size() != 2 || !last.items[1].toDouble(&version) || version < 5.0) {
    refuse("(error illegal_client_version)");
    return;
  }
  const std::string team(e.items[1].text);
  int side = -1;
  if (team == M_names.left) {
    side = LEFT;
  } else if (team == M_names.right) {
    side = RIGHT;
  }
  if (side < 0 || !teamExists(side)) {
    refuse("(error no_such_team)");
    return;
  }
  for (const auto& s : M_sessions) {
    if (s->active && s->side == side) {
      refuse("(error already_have_coach)");
      return;
    }
  }
  if (M_team_left_coach[side]) {
    refuse("(error connection_failed)");
    return;
  }

  auto s = std::make_unique<CoachSession>();
  s->card = static_cast<int>(M_card.coaches.size());
  s->side = side;
  s->team = team;
  s->version = version;
  s->address = from;
  s->socket = std::make_unique<UdpEndpoint>();
  std::string error;
  if (!s->socket->open(M_opts.host, 0, &error)) {
    std::cerr << "practice_server: cannot open a coach socket: " << error << "\n";
    refuse("(error connection_failed)");
    return;
  }
  s->active = true;
  s->freeform = std::make_unique<FreeformGate>(
      M_params.intValue("say_coach_cnt_max"), M_params.intValue("say_coach_msg_size"),
      M_params.intValue("freeform_wait_period"), M_params.intValue("freeform_send_period"));
  CoachCard card;
  card.team = team;
  card.side = sideLetter(side);
  card.version = version;
  card.registered = true;
  card.registered_cycle = M_referee->cycle();
  card.kick_off_types.fill(0);
  M_card.coaches.push_back(card);
  M_sessions.push_back(std::move(s));
  std::cerr << "practice_server: coach of " << team << " registered (side " << sideLetter(side)
            << ", protocol " << version << ") from " << addressText(from) << "\n";
  sendStartUp(*M_sessions.back());
}

bool PracticeServer::faultsActive() const { return M_referee->cycle() >= M_opts.faults.from_cycle; }

// Adds no zero byte, compression or random fault, so the caller must supply the datagram exactly
// as it should arrive.
void PracticeServer::sendRaw(CoachSession& s, const std::string& bytes) {
  if (s.active && !M_silent) {
    s.socket->sendTo(s.address, bytes);
  }
}

void PracticeServer::send(CoachSession& s, const std::string& text) {
  if (!s.active || M_silent) {
    return;
  }
  // The zero byte is added before compression and so travels inside the compressed data.
  std::string bytes = text;
  bytes.push_back('\0');
  if (s.compression >= 0) {
    std::string z;
    // A message that cannot be compressed is dropped rather than sent plain, since the coach
    // expects compressed data by now.
    if (!deflateMessage(bytes, s.compression, &z)) {
      return;
    }
    bytes.swap(z);
  }
  if (faultsActive()) {
    const FaultOptions& f = M_opts.faults;
    FaultCounts& counts = M_card.faults;
    // Testing the probability first means a disabled fault draws no random number and leaves the
    // sequence of the others unchanged. Dropping ends the send, and a duplicate repeats the bytes
    // as already truncated.
    if (f.drop > 0.0 && M_fault_rng.chance(f.drop)) {
      ++counts.dropped;
      return;
    }
    if (f.truncate > 0.0 && bytes.size() > 1 && M_fault_rng.chance(f.truncate)) {
      // Keeps at least one byte and removes at least one: a datagram of 10 bytes ends up with 1 to
      // 9. With compression on, the cut falls in the compressed data.
      bytes.resize(
          static_cast<std::size_t>(M_fault_rng.range(1, static_cast<int>(bytes.size()) - 1)));
      ++counts.truncated;
    }
    if (f.duplicate > 0.0 && M_fault_rng.chance(f.duplicate)) {
      s.socket->sendTo(s.address, bytes);
      ++counts.duplicated;
    }
  }
  s.socket->sendTo(s.address, bytes);
}

// Each coach gets its own compression and its own fault draws, so one broadcast may reach one
// coach and be dropped for another.
void PracticeServer::broadcast(const std::string& text) {
  for (auto& s : M_sessions) {
    send(*s, text);
  }
}

// Order matters here: the player types go out before the notices that refer to them by number.
void PracticeServer::sendStartUp(CoachSession& s) {
  send(s, std::string("(init ") + sideLetter(s.side) + " ok)");
  send(s, M_params.serverParamMessage(s.version));
  send(s, M_params.playerParamMessage(s.version));
  for (const HeteroType& t : M_types) {
    send(s, t.message(s.version));
  }
  // Players whose type is not the default one any more, left team first.
  for (const Player& p : M_world->players()) {
    if (p.type_id == 0) {
      continue;
    }
    noticeTypeChange(s, p.side, p.unum, p.type_id, 0, "before_registration");
  }
  if (s.version >= 8.0) {
    // The clang versions players announced: two of the server's own players say so before
    // the coaches connect; player clients when they send "(clang (ver A B))".
    for (int side = LEFT; side <= RIGHT; ++side) {
      const int own = side == LEFT ? 2 : 3;
      for (int u = 1; u <= 11; ++u) {
        int lo = 0;
        int hi = 0;
        // Players driven by clients start at 0 and 0 and take their versions from their session
        // below. A pair still at zero is not announced.
        if (!M_external[side * 11 + u - 1]) {
          lo = u == own ? 7 : 0;
          hi = u == own ? 8 : 0;
        }
        for (const auto& ps : M_player_sessions) {
          if (ps->index == side * 11 + u - 1) {
            lo = ps->clang_min;
            hi = ps->clang_max;
          }
        }
        if (lo > 0 || hi > 0) {
          send(s, "(clang (ver (p \"" + M_names.of(side) + "\" " + std::to_string(u) + ") " +
                      std::to_string(lo) + " " + std::to_string(hi) + "))");
        }
      }
    }
  }
}

void PracticeServer::sendSays() {
  if (M_opts.say_every <= 0 || M_referee->isGameOver()) {
    return;
  }
  const double rmin = M_params.value("recover_min");
  const double rinit = M_params.value("recover_init");
  const double smax = M_params.value("stamina_max");
  const long cycle = M_referee->cycle();
  for (int i = 0; i < 22; ++i) {
    // Adding the player index spreads the says over the steps: with say_every at 10, step 3 lets
    // the players at 7 and 17 speak. Players driven by clients are left out.
    if ((M_steps + i) % M_opts.say_every != 0 || M_external[i]) {
      continue;
    }
    const Player& p = M_world->players()[i];
    // Places recovery between its limits: with limits 0.5 and 1.0, a recovery of 0.75 gives 0.5.
    // When the limits leave no range, 1.0 avoids a division by zero.
    const double rate = rinit > rmin ? (p.recovery - rmin) / (rinit - rmin) : 1.0;
    const char rc = percentageChar(rate);
    const char sc = percentageChar(smax > 0.0 ? p.stamina / smax : 1.0);
    const int index = static_cast<int>(std::strchr(SAY_ALPHABET, rc) - SAY_ALPHABET);
    // Stores the value the letter stands for, not the exact recovery. Index 0 gives recover_min
    // and 73 gives recover_init; with limits 0.5 and 1.0, index 36 gives about 0.747.
    M_heard_recovery[i] = rmin + (rinit - rmin) * index / 73.0;
    const std::string text = std::string("r") + rc + "s" + sc;
    broadcast(hearPlayer(cycle, M_names.of(p.side), p.unum, text, p.goalie));
  }
}

// Datagrams from the foreign senders to a coach, each sent with its fault's probability (or
// always). The text is --fault-foreign-text or, without it, a
// rotation of messages the coach would act on if it believed them.
void PracticeServer::sendForeign(CoachSession& s, bool always) {
  const FaultOptions& f = M_opts.faults;
  static const char* const ROTATION[] = {
      "(hear %ld referee time_over)",
      "(change_player_type 5 3)",
      "(init r ok)",
      "(ok compression 9)",
      "(see_global %ld ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))",
      "(think)"};
  // Each call advances the rotation, so text is built only when a message really goes out, and two
  // sends in one call use successive messages.
  const auto text = [&]() {
    std::string t = f.foreign_text.empty() ? ROTATION[M_foreign_rotation++ % 6] : f.foreign_text;
    // A plain replacement of the first "%ld", not a printf format, so other percent signs in a
    // text from the options pass through unchanged.
    const std::size_t at = t.find("%ld");
    if (at != std::string::npos) {
      t.replace(at, 3, std::to_string(M_referee->cycle()));
    }
    t.push_back('\0');
    return t;
  };
  // always skips the random draw, but the fault must still have a probability above zero and its
  // socket must be open.
  if (f.foreign_address > 0.0 && M_foreign_address.fd() >= 0 &&
      (always || M_fault_rng.chance(f.foreign_address))) {
    M_foreign_address.sendTo(s.address, text());
    ++M_card.faults.foreign_address;
  }
  if (f.foreign_port > 0.0 && M_foreign_port.fd() >= 0 &&
      (always || M_fault_rng.chance(f.foreign_port))) {
    M_foreign_port.sendTo(s.address, text());
    ++M_card.faults.foreign_port;
  }
}

void PracticeServer::injectStepFaults() {
  if (!faultsActive()) {
    return;
  }
  const FaultOptions& f = M_opts.faults;
  const long cycle = M_referee->cycle();
  for (auto& s : M_sessions) {
    if (!s->active || M_silent) {
      continue;
    }
    if (f.garbage > 0.0 && M_fault_rng.chance(f.garbage)) {
      std::string junk;
      // Half of the garbage is 1 to 300 random bytes; the other half is a real global view cut
      // short, with unbalanced parentheses or an open quote added, which gets further into a
      // parser.
      if (M_fault_rng.chance(0.5)) {
        const int n = M_fault_rng.range(1, 300);
        for (int i = 0; i < n; ++i) {
          junk.push_back(static_cast<char>(M_fault_rng.range(0, 255)));
        }
      } else {
        const std::string view = seeGlobal(*M_world, M_names, cycle, s->version);
        junk = view.substr(
            0, static_cast<std::size_t>(M_fault_rng.range(1, static_cast<int>(view.size()) - 1)));
        junk += M_fault_rng.chance(0.5) ? "((((((" : ")))) ( \"";
        junk.push_back('\0');
      }
      // Sent raw, so garbage arrives uncompressed even at a coach that has switched compression
      // on.
      sendRaw(*s, junk);
      ++M_card.faults.garbage;
    }
    sendForeign(*s, false);
    // Waits until the coach has asked for compression, as the bomb has no effect on one that does
    // not inflate, and bombed limits it to one per session.
    if (f.bomb_at >= 0 && cycle >= f.bomb_at && s->compression >= 0 && !s->bombed) {
      sendRaw(*s, M_bomb);
      s->bombed = true;
      ++M_card.faults.bombs;
    }
  }
}

}  // namespace practice
