#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

#include "tools/practice_server/server.h"
#include "tools/practice_server/server_internal.h"

// The practice server's player port: player clients of protocol 14 register the way they do
// at the simulator, get their senses each step and drive their players.
namespace practice {
namespace {

// The protocol versions whose player messages the practice server writes (those of 14).
constexpr double MIN_PLAYER_VERSION = 14.0;
// The upper bound is exclusive: handlePlayerInit accepts 17.9 and refuses 18.
constexpr double MAX_PLAYER_VERSION = 18.0;
constexpr std::size_t MAX_TEAM_NAME = 15;

// One reply serves three refusals: an unsupported version, a side that already has 11 players, and
// a second goalie.
const char* const NO_MORE_PLAYERS = "(error no_more_player_or_goalie_or_illegal_client_version)";

// A character of a team name as the simulator reads it: letters, digits and the range from
// '+' to '_' of ASCII.
bool teamNameChar(char c) {
  // The range already holds the digits, the capitals and signs such as '-', '.' and '<', so
  // isalnum mainly adds the small letters. Both parentheses lie below '+', so a name ends at them.
  // The cast is needed because isalnum is undefined for negative char values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || (c >= '+' && c <= '_');
}

// Splits a datagram into its top-level "(...)" commands. False when something else is there
// or the parentheses do not match. A say command takes the rest of the datagram.
bool splitCommands(const std::string& text, std::vector<std::string>* out) {
  // On failure the commands found so far stay in out, and dispatchPlayer still carries them out:
  // "(dash 50) x" yields one command and false.
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    if (text[i] != '(') {
      return false;
    }
    // Spoken text may hold unbalanced parentheses or quotes, so it cannot be scanned for its end.
    // A say must therefore come last in its datagram, as whatever follows it becomes part of the
    // message.
    if (text.compare(i, 5, "(say ") == 0) {
      out->push_back(text.substr(i));
      return true;
    }
    // text[i] is '(', so depth becomes 1 at once. For "(a (b))" it runs 1, 2, 1, 0 and the scan
    // stops at the last character. Parentheses between quotes do not count.
    int depth = 0;
    bool quoted = false;
    std::size_t j = i;
    for (; j < text.size(); ++j) {
      const char c = text[j];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c == '(') {
        ++depth;
      } else if (!quoted && c == ')' && --depth == 0) {
        break;
      }
    }
    // Running off the end means that a parenthesis or a quote was left open.
    if (j >= text.size()) {
      return false;
    }
    out->push_back(text.substr(i, j - i + 1));
    i = j + 1;
  }
  // An empty or blank datagram holds no command and counts as malformed.
  return !out->empty();
}

// The message of "(say MSG)" or "(say "MSG")", in the characters a player may say.
bool sayText(const std::string& command, std::string* message) {
  // The prefix "(say " fills positions 0 to 4, so the closing parenthesis must be at 5 or later.
  // For (say "hi") it is at 9, and substr(5, 4) gives the quoted word, whose quotes are then
  // stripped.
  std::size_t end = command.find_last_not_of(" \t\r\n");
  if (end == std::string::npos || command[end] != ')' || end < 5) {
    return false;
  }
  std::string m = command.substr(5, end - 5);
  // Blanks are trimmed before the quotes go, so blanks inside the quotes are kept.
  while (!m.empty() && m.back() == ' ') {
    m.pop_back();
  }
  if (m.size() >= 2 && m.front() == '"' && m.back() == '"') {
    m = m.substr(1, m.size() - 2);
  }
  if (m.empty()) {
    return false;
  }
  // The double quote is not among the permitted characters, so one left inside the message makes
  // the whole say illegal.
  for (char c : m) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && !std::strchr(" ().+-*/?<>_", c)) {
      return false;
    }
  }
  *message = m;
  return true;
}

bool numbers(const Sexpr& e, std::size_t from, std::size_t count, double* out) {
  if (e.items.size() != from + count) {
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (!e.items[from + k].toDouble(&out[k])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A side claimed by clients exists once one has joined. A side still reserved for clients does not
// exist yet, its first player's flag standing for all eleven. Otherwise the side belongs to the
// server's own team, which appears players_join_ms after the start.
bool PracticeServer::teamExists(int side) const {
  if (M_opts.player_port >= 0 && M_side_external[side]) {
    return M_side_joined[side] > 0;
  }
  if (M_opts.player_port >= 0 && M_external[side * 11]) {
    return false;  // its players have not come yet
  }
  return Clock::now() >= M_start + std::chrono::milliseconds(M_opts.players_join_ms);
}

// Returns the side for a team name, or -1 when there is no room. Names already registered are
// looked up first, so a known team can still add players after kick-off, while a new team must
// come before it.
int PracticeServer::sideOfNewTeam(const std::string& team) const {
  for (int side = LEFT; side <= RIGHT; ++side) {
    if (M_side_external[side] && M_names.of(side) == team) {
      return side;
    }
  }
  if (M_referee->kickedOff()) {
    return -1;
  }
  // The first team takes the left side, the second the right one.
  if (!M_side_external[LEFT]) {
    return LEFT;
  }
  // With player_teams other than 2, clients can claim only the left side and the right one stays
  // with the server.
  if (!M_side_external[RIGHT] && M_opts.player_teams == 2) {
    return RIGHT;
  }
  return -1;
}

void PracticeServer::readPlayerListen() {
  sockaddr_in from{};
  long len;
  // The loop drains the socket and ends when receive returns a negative length. A length of 0 is
  // still handled, and handlePlayerInit answers the empty text with unknown_command.
  while ((len = M_player_listen.receive(&M_recv_buffer[0], detail::RECV_SIZE, &from)) >= 0) {
    bool registered = false;
    // Only active sessions block an address, so a client that said bye may register again from the
    // same port as a new player.
    for (auto& ps : M_player_sessions) {
      if (ps->active && sameAddress(ps->address, from)) {
        // A registered player must use its own port.
        sendToPlayer(*ps, "(error only_init_allowed_on_init_port)");
        registered = true;
      }
    }
    if (registered) {
      continue;
    }
    std::string text(M_recv_buffer.data(), static_cast<std::size_t>(len));
    text = text.substr(0, text.find('\0'));
    handlePlayerInit(text, from);
  }
}

void PracticeServer::handlePlayerInit(const std::string& text, const sockaddr_in& from) {
  const auto refuse = [this, &from](const char* why) {
    if (!M_silent) {
      M_player_listen.sendTo(from, std::string(why) + '\0');
    }
  };
  // "(init TEAM [(version V)] [(goalie)])", read the way the simulator reads it.
  std::size_t i = 0;
  const auto skip = [&text, &i]() {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    }
  };
  skip();
  if (text.compare(i, 6, "(init ") != 0) {
    refuse("(error unknown_command)");
    return;
  }
  i += 6;
  skip();
  const std::size_t name_start = i;
  while (i < text.size() && teamNameChar(text[i]) && i - name_start < MAX_TEAM_NAME) {
    ++i;
  }
  const std::string team = text.substr(name_start, i - name_start);
  if (team.empty()) {
    refuse("(error illegal_teamname)");
    return;
  }
  if (i < text.size() && text[i] != '(' && text[i] != ')' &&
      !std::isspace(static_cast<unsigned char>(text[i]))) {
    refuse("(error illegal_teamname_or_too_long_teamname)");
    return;
  }
  double version = 3.0;
  bool goalie = false;
  while (i < text.size() && text[i] != '(' && text[i] != ')') {
    ++i;
  }
  while (i < text.size() && text[i] != ')') {
    const std::size_t close = text.find(')', i);
    Sexpr e;
    if (text[i] != '(' || close == std::string::npos ||
        !parseSexpr(std::string_view(text).substr(i, close - i + 1), &e)) {
      refuse("(error illegal_command_form)");
      return;
    }
    if (e.isCall("version") && e.items.size() == 2 && e.items[1].toDouble(&version)) {
    } else if (e.isCall("goalie") && e.items.size() == 1) {
      goalie = true;
    } else {
      refuse("(error illegal_command_form)");
      return;
    }
    i = close + 1;
    skip();
  }

  const int side = sideOfNewTeam(team);
  if (side < 0) {
    refuse("(error no_more_team)");
    return;
  }
  if (version < MIN_PLAYER_VERSION || version >= MAX_PLAYER_VERSION || M_side_joined[side] >= 11) {
    refuse(NO_MORE_PLAYERS);
    return;
  }
  if (goalie) {
    for (const auto& ps : M_player_sessions) {
      if (ps->side == side && M_world->players()[ps->index].goalie) {
        refuse(NO_MORE_PLAYERS);
        return;
      }
    }
  }
  if (!M_side_external[side]) {
    M_side_external[side] = true;
    M_names.of(side) = team;
    (side == LEFT ? M_card.team_left : M_card.team_right) = team;
  }

  auto ps = std::make_unique<PlayerSession>();
  ps->side = side;
  ps->unum = ++M_side_joined[side];
  M_rosters[side]->setJoined(M_side_joined[side]);
  ps->index = side * 11 + ps->unum - 1;
  ps->version = version;
  ps->address = from;
  ps->socket = std::make_unique<UdpEndpoint>();
  std::string error;
  if (!ps->socket->open(M_opts.host, 0, &error)) {
    std::cerr << "practice_server: cannot open a player socket: " << error << "\n";
    M_rosters[side]->setJoined(--M_side_joined[side]);
    refuse("(error connection_failed)");
    return;
  }
  ps->active = true;
  // On the field where the simulator puts a new player, standing, facing along the x axis.
  Player& p = M_world->players()[ps->index];
  M_world->disable(p);
  p.enabled = true;
  p.goalie = goalie;
  p.body = 0.0;
  p.neck = 0.0;
  p.counts = CommandCounts();
  M_world->recoverAll(p);
  M_player_sessions.push_back(std::move(ps));
  PlayerSession& s = *M_player_sessions.back();
  std::cerr << "practice_server: player " << team << " " << s.unum << (goalie ? " (goalie)" : "")
            << " connected (side " << sideLetter(side) << ", protocol " << version << ") from "
            << addressText(from) << "\n";

  sendToPlayer(s, std::string("(init ") + sideLetter(side) + " " + std::to_string(s.unum) + " " +
                      Referee::playModeWord(M_referee->mode(), M_referee->modeSide()) + ")");
  sendToPlayer(s, M_params.serverParamMessage(14.0));
  sendToPlayer(s, M_params.playerParamMessage(14.0));
  for (const HeteroType& t : M_types) {
    sendToPlayer(s, t.message(14.0));
  }
  for (const Player& o : M_world->players()) {
    if (o.type_id != 0) {
      sendToPlayer(s, "(change_player_type " + std::to_string(o.unum) +
                          (o.side == side ? " " + std::to_string(o.type_id) : "") + ")");
    }
  }
  updatePlayersReady();
}

// A side is complete when clients claimed it and 11 have joined. The referee is told that the
// players are ready once at least player_teams sides are complete.
void PracticeServer::updatePlayersReady() {
  int complete = 0;
  for (int side = LEFT; side <= RIGHT; ++side) {
    complete += M_side_external[side] && M_side_joined[side] >= 11;
  }
  M_referee->setPlayersReady(complete >= M_opts.player_teams);
}

void PracticeServer::restoreOwnTeams() {
  if (M_opts.player_port < 0) {
    return;
  }
  for (int side = LEFT; side <= RIGHT; ++side) {
    if (M_side_external[side] || !M_external[side * 11]) {
      continue;
    }
    M_names.of(side) = side == LEFT ? M_opts.team_l : M_opts.team_r;
    (side == LEFT ? M_card.team_left : M_card.team_right) = M_names.of(side);
    for (int u = 1; u <= 11; ++u) {
      M_external[side * 11 + u - 1] = false;
      Player& p = M_world->player(side, u);
      p.enabled = true;
      p.goalie = u == 1;
    }
    M_rosters[side]->setJoined(11);
    std::cerr << "practice_server: no players came for the " << (side == LEFT ? "left" : "right")
              << " side; the server's own team " << M_names.of(side) << " plays it\n";
  }
  M_referee->setExternal(M_external);
}

// Does nothing for a player who has left or while the server is silent, so callers need not test
// for either. Messages end with a zero byte, which the protocol expects.
void PracticeServer::sendToPlayer(PlayerSession& ps, const std::string& text) {
  if (!ps.active || M_silent) {
    return;
  }
  std::string bytes = text;
  bytes.push_back('\0');
  ps.socket->sendTo(ps.address, bytes);
}

void PracticeServer::sendPlayerStep() {
  const long cycle = M_referee->cycle();
  const std::string pmode = M_referee->fullstateWord();
  for (auto& ps : M_player_sessions) {
    if (!ps->active) {
      continue;
    }
    Player& p = M_world->players()[ps->index];
    sendToPlayer(*ps, senseBody(p, cycle, ps->view_width));
    if (M_fullstate[ps->side]) {
      sendToPlayer(*ps, fullState(*M_world, p, cycle, pmode, M_referee->score(LEFT),
                                  M_referee->score(RIGHT), ps->view_width));
    }
    // The collisions of a step are reported once.
    p.ball_collide = false;
    p.player_collide = false;
    // Allows one more neck turn, as playerCommand accepts one per step.
    ps->turn_neck_done = false;
  }
}

// think_pending stays set until the player answers with done or leaves with bye.
void PracticeServer::sendPlayerThinks() {
  for (auto& ps : M_player_sessions) {
    if (ps->active) {
      sendToPlayer(*ps, "(think)");
      ps->think_pending = true;
    }
  }
}

void PracticeServer::readPlayer(PlayerSession& ps) {
  sockaddr_in from{};
  long len;
  while ((len = ps.socket->receive(&M_recv_buffer[0], detail::RECV_SIZE, &from)) >= 0) {
    // Datagrams from another address, and those that follow a bye, are read and dropped, so the
    // queue still empties.
    if (!sameAddress(from, ps.address) || !ps.active) {
      continue;
    }
    std::string text(M_recv_buffer.data(), static_cast<std::size_t>(len));
    const std::size_t zero = text.find('\0');
    // A missing terminator only draws a warning; the text is then used in full.
    if (zero == std::string::npos) {
      sendToPlayer(ps, "(warning message_not_null_terminated)");
    } else {
      text.resize(zero);
    }
    dispatchPlayer(ps, text);
  }
}

void PracticeServer::dispatchPlayer(PlayerSession& ps, const std::string& text) {
  // The commands of a datagram are carried out in order up to one that cannot be read.
  std::vector<std::string> commands;
  const bool whole = splitCommands(text, &commands);
  for (const std::string& c : commands) {
    // Stops without another reply: playerCommand has already sent the error, or the player has
    // just said bye.
    if (!ps.active || !playerCommand(ps, c)) {
      return;
    }
  }
  // Reported after the readable commands have run, so "(turn 10) x" turns the player and then gets
  // the error.
  if (!whole) {
    sendToPlayer(ps, "(error illegal_command_form)");
  }
}

// Carries out one command of a player; false (after an error reply) when it cannot be read.
bool PracticeServer::playerCommand(PlayerSession& ps, const std::string& command) {
  const auto illegal = [this, &ps]() {
    sendToPlayer(ps, "(error illegal_command_form)");
    return false;
  };
  Player& p = M_world->players()[ps.index];
  const long cycle = M_referee->cycle();
  if (command.compare(0, 5, "(say ") == 0) {
    std::string message;
    if (!sayText(command, &message)) {
      return illegal();
    }
    if (message.size() <= static_cast<std::size_t>(M_params.intValue("say_msg_size"))) {
      ++p.counts.say;
      broadcast(hearPlayer(cycle, M_names.of(ps.side), ps.unum, message, p.goalie));
    }
    return true;
  }
  Sexpr e;
  if (!parseSexpr(command, &e) || !e.isList() || e.items.empty() || !e.items[0].isAtom()) {
    return illegal();
  }
  const std::string_view head = e.items[0].text;
  double v[2] = {0.0, 0.0};
  if (head == "dash") {
    if (!numbers(e, 1, 1, v) && !numbers(e, 1, 2, v)) {
      return illegal();
    }
    bodyCommand(ps.index, Action::dash(v[0], v[1]));
  } else if (head == "turn") {
    if (!numbers(e, 1, 1, v)) {
      return illegal();
    }
    bodyCommand(ps.index, Action::turn(v[0]));
  } else if (head == "kick") {
    if (!numbers(e, 1, 2, v)) {
      return illegal();
    }
    bodyCommand(ps.index, Action::kick(v[0], v[1]));
  } else if (head == "tackle") {
    // "(tackle DIR)" or "(tackle DIR on|off)"; the foul intent is not modelled.
    if (e.items.size() < 2 || e.items.size() > 3 || !e.items[1].toDouble(&v[0])) {
      return illegal();
    }
    bodyCommand(ps.index, Action::tackle(v[0]));
  } else if (head == "catch") {
    if (!numbers(e, 1, 1, v)) {
      return illegal();
    }
    bodyCommand(ps.index, Action::catchBall(v[0]));
  } else if (head == "move") {
    if (!numbers(e, 1, 2, v) &&
        !(e.items.size() == 2 && e.items[1].isList() && numbers(e.items[1], 0, 2, v))) {
      return illegal();
    }
    bodyCommand(ps.index, Action::move(v[0], v[1]));
  } else if (head == "turn_neck") {
    if (!numbers(e, 1, 1, v)) {
      return illegal();
    }
    if (!ps.turn_neck_done) {
      M_world->turnNeck(ps.index, v[0]);
      ps.turn_neck_done = true;
    }
  } else if (head == "done") {
    ps.think_pending = false;
  } else if (head == "bye") {
    ps.active = false;
    ps.think_pending = false;
    M_world->disable(p);
    std::cerr << "practice_server: player " << M_names.of(ps.side) << " " << ps.unum
              << " said goodbye at cycle " << cycle << "\n";
  } else if (head == "change_view") {
    if (e.items.size() < 2 || e.items.size() > 3 || !e.items[1].isAtom() ||
        (e.items[1].text != "narrow" && e.items[1].text != "normal" && e.items[1].text != "wide")) {
      return illegal();
    }
    ps.view_width = e.items[1].text;
    ++p.counts.change_view;
  } else if (head == "clang") {
    long lo = 0;
    long hi = 0;
    if (e.items.size() != 2 || !e.items[1].isCall("ver") || e.items[1].items.size() != 3 ||
        !e.items[1].items[1].toLong(&lo) || !e.items[1].items[2].toLong(&hi)) {
      return illegal();
    }
    ps.clang_min = static_cast<int>(lo);
    ps.clang_max = static_cast<int>(hi);
    sendToPlayer(ps, "(ok clang (ver " + std::to_string(lo) + " " + std::to_string(hi) + "))");
    for (auto& s : M_sessions) {
      if (s->side == ps.side && s->version >= 8.0) {
        send(*s, "(clang (ver (p \"" + M_names.of(ps.side) + "\" " + std::to_string(ps.unum) +
                     ") " + std::to_string(lo) + " " + std::to_string(hi) + "))");
      }
    }
  } else if (head == "sense_body") {
    sendToPlayer(ps, senseBody(p, cycle, ps.view_width));
  } else if (head == "score") {
    const int own = M_referee->score(ps.side);
    const int opp = M_referee->score(1 - ps.side);
    sendToPlayer(ps, "(score " + std::to_string(cycle) + " " + std::to_string(own) + " " +
                         std::to_string(opp) + ")");
  } else if (head == "compression") {
    // Player datagrams stay plain here, as at a simulator built without zlib.
    sendToPlayer(ps, "(warning compression_unsupported)");
  } else if (head == "synch_see" || head == "ear" || head == "attentionto" || head == "pointto" ||
             head == "change_focus") {
    // Accepted by the simulator; they change nothing the practice server models.
  } else {
    return illegal();
  }
  return true;
}

}  // namespace practice
