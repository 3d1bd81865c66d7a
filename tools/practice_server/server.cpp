#include "tools/practice_server/server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "tools/practice_server/zlib_codec.h"

namespace practice {
namespace {

volatile sig_atomic_t g_stop = 0;

constexpr std::size_t RECV_SIZE = 65536;
constexpr int MAX_MISSED_CYCLES = 20;

double elapsedUs(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

int msUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return 0;
  }
  return static_cast<int>((left.count() + 999) / 1000);
}

// The first word after the opening parenthesis.
std::string headWord(const std::string& text) {
  if (text.empty() || text[0] != '(') {
    return "";
  }
  std::size_t end = 1;
  while (end < text.size() && text[end] != ' ' && text[end] != '(' && text[end] != ')' &&
         text[end] != '"') {
    ++end;
  }
  return text.substr(1, end - 1);
}

bool isRefusal(const std::string& reply) {
  return reply.rfind("(error", 0) == 0 || reply.rfind("(warning", 0) == 0;
}

}  // namespace

PracticeServer::PracticeServer(const Options& options)
    : M_opts(options), M_fault_rng(options.seed * 7919 + 17) {
  M_recv_buffer.resize(RECV_SIZE);
  M_heard_recovery.fill(-1.0);
}

PracticeServer::~PracticeServer() { stopEcho(); }

void PracticeServer::requestStop() { g_stop = 1; }

bool PracticeServer::start(std::string* error) {
  for (const auto& p : M_opts.params) {
    if (!M_params.set(p.first, p.second, error)) {
      return false;
    }
  }
  std::string ignored;
  M_params.set("synch_mode", M_opts.sync ? "1" : "0", &ignored);
  M_params.set("olcoach_port", std::to_string(M_opts.port), &ignored);
  const int player_types = M_params.intValue("player_types");
  if (player_types < 1) {
    *error = "player_types must be at least 1";
    return false;
  }
  if (M_opts.type_seed >= 0) {
    M_types = generateTypes(M_params, player_types, static_cast<std::uint64_t>(M_opts.type_seed));
  } else if (player_types > 18) {
    *error = "more than the 18 embedded player types: give --type-seed to draw them";
    return false;
  } else {
    M_types = defaultTypes(player_types);
  }
  if (M_params.value("half_time") <= 0.0 || M_params.intValue("nr_normal_halfs") < 1) {
    *error = "half_time and nr_normal_halfs must be positive";
    return false;
  }

  M_world = std::make_unique<World>(M_params, M_types, M_opts.seed);
  MatchConfig mc;
  mc.half_cycles = static_cast<int>(std::lround(M_params.value("half_time") * 10.0));
  mc.halves = M_params.intValue("nr_normal_halfs");
  mc.kick_off_wait = M_opts.kick_off_wait;
  mc.half_time_wait = M_opts.half_time_wait;
  mc.goal_wait = M_opts.goal_wait;
  mc.foul_wait = M_opts.foul_wait;
  mc.game_over_wait = M_opts.game_over_wait;
  mc.drop_ball_time = std::max(1, M_params.intValue("drop_ball_time"));
  mc.foul_probability = M_opts.foul_probability;
  mc.card_probability = M_opts.card_probability;
  mc.goal_width = M_params.value("goal_width");
  mc.seed = M_opts.seed;
  M_referee = std::make_unique<Referee>(*M_world, mc);
  M_brain = std::make_unique<TeamBrain>(M_opts.seed * 31 + 7);
  M_brain->setSetPlayDelay(M_opts.set_play_delay);
  TypeLimits limits;
  limits.player_types = player_types;
  limits.subs_max = M_params.intValue("subs_max");
  limits.pt_max = M_params.intValue("pt_max");
  limits.allow_mult_default_type = M_params.boolValue("allow_mult_default_type");
  M_rosters[LEFT] = std::make_unique<Roster>(limits);
  M_rosters[RIGHT] = std::make_unique<Roster>(limits);
  M_names.left = M_opts.team_l;
  M_names.right = M_opts.team_r;
  for (const OpponentEvent& ev : M_opts.opponent_plan) {
    for (const auto& c : ev.changes) {
      if (c.second >= player_types) {
        *error = "opponent plan: type " + std::to_string(c.second) + " does not exist";
        return false;
      }
    }
  }

  M_card.mode = M_opts.sync ? "sync" : "realtime";
  M_card.seed = M_opts.seed;
  M_card.team_left = M_names.left;
  M_card.team_right = M_names.right;

  startEcho();
  if (!M_listen.open(M_opts.host, M_opts.port, error)) {
    return false;
  }
  const FaultOptions& f = M_opts.faults;
  if (f.bomb_at >= 0) {
    M_bomb = makeDeflateBomb(f.bomb_size, 9);
  }
  std::string why;
  if (f.foreign_address > 0.0 && !M_foreign_address.open("127.0.0.2", 0, &why)) {
    std::cerr << "practice_server: no foreign address socket: " << why << "\n";
  }
  if (f.foreign_port > 0.0 && !M_foreign_port.open(M_opts.host, 0, &why)) {
    std::cerr << "practice_server: no foreign port socket: " << why << "\n";
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The match.

void PracticeServer::run() {
  M_start = Clock::now();
  waitForCoaches();
  const bool expected = M_opts.coaches > 0;
  if (!(expected && M_card.coaches.empty())) {
    while (!g_stop && !M_referee->isFinished()) {
      if (M_opts.faults.silence_at >= 0 && M_referee->cycle() >= M_opts.faults.silence_at) {
        stayUpSilent();
        break;
      }
      if (expected && allCoachesGone()) {
        break;
      }
      if (M_consecutive_missed > MAX_MISSED_CYCLES) {
        std::cerr << "practice_server: more than " << MAX_MISSED_CYCLES
                  << " cycles missed in a row; giving up\n";
        break;
      }
      stepOnce();
    }
  }
  finishScorecard();
}

bool PracticeServer::allCoachesGone() const {
  if (M_sessions.empty()) {
    return false;
  }
  for (const auto& s : M_sessions) {
    if (s->active) {
      return false;
    }
  }
  return true;
}

void PracticeServer::waitForCoaches() {
  const auto deadline = M_start + std::chrono::milliseconds(M_opts.connect_wait_ms);
  while (!g_stop && static_cast<int>(M_card.coaches.size()) < M_opts.coaches &&
         Clock::now() < deadline) {
    pollOnce(std::min(50, std::max(1, msUntil(deadline))));
  }
  if (static_cast<int>(M_card.coaches.size()) < M_opts.coaches) {
    std::cerr << "practice_server: " << M_card.coaches.size() << " of " << M_opts.coaches
              << " coaches registered in time\n";
  }
  if (!M_card.coaches.empty()) {
    // Let the last coach send its first commands ("(eye on)") before the first step.
    serveUntil(Clock::now() + std::chrono::milliseconds(50));
  }
}

void PracticeServer::stepOnce() {
  const Clock::time_point step_start = Clock::now();
  std::vector<std::string> early = M_referee->step(M_actions);
  ++M_steps;
  bool half_time_now = false;
  for (const std::string& w : early) {
    ++M_card.referee_calls[w];
    half_time_now = half_time_now || w == "half_time";
    if (M_opts.verbose) {
      std::cerr << "practice_server: [" << M_referee->cycle() << "] " << w << "\n";
    }
  }
  applyTiredness();
  trackReveals(M_referee->isAnalysableMode());

  // The step's messages: referee, view, think.
  const long cycle = M_referee->cycle();
  M_skip_this_step = faultsActive() && M_fault_rng.chance(M_opts.faults.skip);
  if (M_skip_this_step) {
    ++M_card.faults.skipped_cycles;
  }
  for (const std::string& w : early) {
    broadcast(hearReferee(cycle, w));
  }
  for (auto& s : M_sessions) {
    if (s->active && s->eye && !M_skip_this_step) {
      send(*s, seeGlobal(*M_world, M_names, cycle, s->version));
    }
  }
  if (M_opts.hear_before_think) {
    sendSays();
  }
  if (M_opts.sync && !M_skip_this_step) {
    for (auto& s : M_sessions) {
      if (s->active && s->eye) {
        send(*s, "(think)");
        s->think_pending = true;
        s->think_sent = Clock::now();
        ++M_card.coaches[s->card].thinks;
      }
    }
  }

  // The players decide; the server's own coach acts; the referee follows.
  M_actions = M_brain->decide(*M_world, M_referee->playView());
  runOpponentPlan(half_time_now);
  if (M_referee->firstKickOffDue()) {
    kickOffTypes();
  }
  for (const std::string& w : M_referee->afterDecisions(M_actions)) {
    ++M_card.referee_calls[w];
    if (M_opts.verbose) {
      std::cerr << "practice_server: [" << cycle << "] " << w << "\n";
    }
    broadcast(hearReferee(cycle, w));
  }
  if (!M_opts.hear_before_think) {
    sendSays();
  }
  injectStepFaults();

  if (M_opts.sync) {
    bool waiting = false;
    for (const auto& s : M_sessions) {
      waiting = waiting || s->think_pending;
    }
    if (waiting) {
      waitForDones();
    } else {
      serveUntil(step_start + std::chrono::milliseconds(M_opts.idle_step_ms));
    }
    measureEcho();
  } else {
    measureEcho();
    const double step_ms =
        M_params.value("simulator_step") * std::max(1.0, M_params.value("slow_down_factor"));
    serveUntil(step_start + std::chrono::microseconds(static_cast<long>(step_ms * 1000.0)));
  }
}

void PracticeServer::waitForDones() {
  const auto deadline = Clock::now() + std::chrono::milliseconds(M_opts.think_timeout_ms);
  while (!g_stop) {
    bool pending = false;
    for (const auto& s : M_sessions) {
      pending = pending || (s->active && s->think_pending);
    }
    if (!pending || Clock::now() >= deadline) {
      break;
    }
    pollOnce(std::max(1, msUntil(deadline)));
  }
  bool missed = false;
  for (auto& s : M_sessions) {
    if (s->think_pending) {
      s->think_pending = false;
      if (s->active) {
        ++M_card.coaches[s->card].missed_thinks;
        missed = true;
      }
    }
  }
  M_consecutive_missed = missed ? M_consecutive_missed + 1 : 0;
}

void PracticeServer::serveUntil(Clock::time_point deadline) {
  while (!g_stop && Clock::now() < deadline) {
    pollOnce(msUntil(deadline));
  }
  // Whatever arrived meanwhile is read before the next step.
  pollOnce(0);
}

void PracticeServer::stayUpSilent() {
  M_silent = true;
  M_card.faults.silenced = true;
  std::cerr << "practice_server: going silent at cycle " << M_referee->cycle() << "\n";
  serveUntil(Clock::now() + std::chrono::milliseconds(M_opts.faults.silence_ms));
}

// ---------------------------------------------------------------------------------------
// Incoming datagrams.

bool PracticeServer::pollOnce(int timeout_ms) {
  std::vector<pollfd> fds;
  std::vector<CoachSession*> owners;
  fds.push_back({M_listen.fd(), POLLIN, 0});
  owners.push_back(nullptr);
  for (auto& s : M_sessions) {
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
  const int n = ::poll(fds.data(), fds.size(), timeout_ms);
  if (n <= 0) {
    return false;
  }
  if (fds[0].revents & POLLIN) {
    readListen();
  }
  for (std::size_t i = 1; i < fds.size(); ++i) {
    if (!(fds[i].revents & POLLIN)) {
      continue;
    }
    if (owners[i]) {
      readSession(*owners[i], *owners[i]->socket, false);
    } else if (foreign && fds[i].fd == M_foreign_port.fd()) {
      // A coach that followed the foreign port sends its commands here.
      sockaddr_in from{};
      long len;
      while ((len = M_foreign_port.receive(&M_recv_buffer[0], RECV_SIZE, &from)) >= 0) {
        for (auto& s : M_sessions) {
          if (s->active && sameAddress(s->address, from)) {
            ++M_card.coaches[s->card].misdirected;
            std::string data(M_recv_buffer.data(), static_cast<std::size_t>(len));
            std::string text;
            if (s->compression >= 0) {
              if (!inflateMessage(data, &text)) {
                ++M_card.coaches[s->card].undecodable;
                continue;
              }
            } else {
              text = data;
            }
            text = text.substr(0, text.find('\0'));
            dispatch(*s, text);
          }
        }
      }
    }
  }
  return true;
}

void PracticeServer::readListen() {
  sockaddr_in from{};
  long len;
  while ((len = M_listen.receive(&M_recv_buffer[0], RECV_SIZE, &from)) >= 0) {
    std::string text(M_recv_buffer.data(), static_cast<std::size_t>(len));
    text = text.substr(0, text.find('\0'));
    handleInit(text, from);
  }
}

void PracticeServer::readSession(CoachSession& s, Udp& socket, bool misdirected) {
  sockaddr_in from{};
  long len;
  while ((len = socket.receive(&M_recv_buffer[0], RECV_SIZE, &from)) >= 0) {
    if (!sameAddress(from, s.address)) {
      continue;  // not this coach
    }
    CoachCard& card = M_card.coaches[s.card];
    if (!s.active) {
      // Gone: counted, not answered.
      ++card.after_bye;
      std::string text;
      if (s.compression < 0 || !inflateMessage(std::string(M_recv_buffer.data(), len), &text)) {
        text.assign(M_recv_buffer.data(), static_cast<std::size_t>(len));
      }
      card.byes += text.compare(0, 5, "(bye)") == 0;
      continue;
    }
    if (misdirected) {
      ++card.misdirected;
    }
    const std::string data(M_recv_buffer.data(), static_cast<std::size_t>(len));
    std::string text;
    if (s.compression >= 0) {
      // A coach must compress once it asked for compression; a plain datagram is dropped.
      if (!inflateMessage(data, &text)) {
        ++card.undecodable;
        continue;
      }
    } else {
      text = data;
    }
    const std::size_t zero = text.find('\0');
    if (zero == std::string::npos) {
      if (s.version >= 8.0) {
        send(s, "(warning message_not_null_terminated)");
      }
    } else {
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
  if (headWord(text) != "init") {
    refuse("(error illegal_command_form)");
    return;
  }
  SExpr e;
  if (!parseSExpr(text, &e)) {
    refuse("(error illegal_client_version)");
    return;
  }
  if (e.items.size() < 2 || !e.items[1].isAtom()) {
    refuse("(error illegal_command_form)");
    return;
  }
  double version = 0.0;
  const SExpr& last = e.items.back();
  if (e.items.size() < 3 || e.items.size() > 4 || !last.isCall("version") ||
      last.items.size() != 2 || !last.items[1].toDouble(&version) || version < 5.0) {
    refuse("(error illegal_client_version)");
    return;
  }
  const std::string team = e.items[1].text;
  int side = -1;
  if (team == M_names.left) {
    side = LEFT;
  } else if (team == M_names.right) {
    side = RIGHT;
  }
  const bool players_here =
      Clock::now() >= M_start + std::chrono::milliseconds(M_opts.players_join_ms);
  if (side < 0 || !players_here) {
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
  s->socket = std::make_unique<Udp>();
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

void PracticeServer::reply(CoachSession& s, const std::string& command, const std::string& text) {
  send(s, text);
  if (isRefusal(text)) {
    CoachCard& card = M_card.coaches[s.card];
    card.refused.emplace_back(command, text);
    if (!M_referee->kickedOff() && headWord(command) == "change_player_type") {
      card.first_substitution_refusals.push_back(command + " -> " + text);
    }
  }
}

void PracticeServer::dispatch(CoachSession& s, const std::string& text) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.commands;
  const std::string head = headWord(text);
  if (head == "say") {
    handleSay(s, text);
    return;
  }
  SExpr e;
  if (head.empty() || !parseSExpr(text, &e) || !e.isList() || e.items.empty() ||
      !e.items[0].isAtom()) {
    reply(s, text, "(error illegal_command_form)");
    return;
  }
  const long cycle = M_referee->cycle();
  if (head == "done") {
    if (s.think_pending) {
      s.think_pending = false;
      card.think_to_done_us.push_back(elapsedUs(s.think_sent, Clock::now()));
      ++card.dones;
    }
  } else if (head == "bye") {
    ++card.byes;
    s.active = false;
    s.think_pending = false;
    card.bye = true;
    card.bye_cycle = cycle;
    M_team_left_coach[s.side] = true;
    std::cerr << "practice_server: coach of " << s.team << " said goodbye at cycle " << cycle
              << "\n";
  } else if (head == "eye") {
    if (e.items.size() == 2 && (e.items[1].text == "on" || e.items[1].text == "off") &&
        e.items[1].isAtom()) {
      s.eye = e.items[1].text == "on";
      reply(s, text, "(ok eye " + e.items[1].text + ")");
    } else {
      reply(s, text, "(error illegal_command_form)");
    }
  } else if (head == "look") {
    reply(s, text, okLook(*M_world, M_names, cycle));
  } else if (head == "check_ball") {
    reply(s, text,
          "(ok check_ball " + std::to_string(cycle) + " " +
              ballPlace(*M_world, M_params.value("goal_width")) + ")");
  } else if (head == "team_names") {
    reply(s, text,
          "(ok team_names (team l " + M_names.left + ") (team r " + M_names.right + "))\n");
  } else if (head == "change_player_type") {
    handleChangePlayerType(s, text, e);
  } else if (head == "team_graphic") {
    handleTeamGraphic(s, text, e);
  } else if (head == "compression") {
    handleCompression(s, text, e);
  } else if (head == "init") {
    reply(s, text, "(error already_have_coach)");
  } else {
    reply(s, text, "(error unknown_command)");
  }
}

void PracticeServer::handleChangePlayerType(CoachSession& s, const std::string& command,
                                            const SExpr& e) {
  long unum = 0;
  long type = 0;
  if (e.items.size() == 3 && e.items[2].isAtom() && e.items[2].text == "goalie") {
    reply(s, command, "(error goalie_already_exists)");
    return;
  }
  if (e.items.size() != 3 || !e.items[1].toInt(&unum) || !e.items[2].toInt(&type)) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  const int u = static_cast<int>(std::clamp(unum, -1000L, 1000L));
  const int t = static_cast<int>(std::clamp(type, -1000L, 1000L));
  const std::string refusal = changeType(s.side, u, t, "coach", &s);
  if (!refusal.empty()) {
    reply(s, command, refusal);
  }
}

void PracticeServer::handleSay(CoachSession& s, const std::string& command) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.freeform_sent;
  std::string text;
  bool ok = false;
  if (s.version >= 7.0) {
    SExpr e;
    ok = parseSExpr(command, &e) && e.isCall("say") && e.items.size() == 2 &&
         e.items[1].isCall("freeform") && e.items[1].items.size() == 2 &&
         e.items[1].items[1].isString();
    if (ok) {
      text = e.items[1].items[1].text;
    }
  } else if (command.size() > 6 && command.compare(0, 5, "(say ") == 0 && command.back() == ')') {
    text = command.substr(5, command.size() - 6);
    ok = !text.empty();
  }
  if (!ok) {
    ++card.freeform_refused;
    reply(s, command, "(error could_not_parse_say)");
    return;
  }
  const long cycle = M_referee->cycle();
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  const std::string r = s.freeform->say(text, M_referee->isPlayOn(), cycle,
                                        M_referee->lastPlayOnStart(), cycle >= normal);
  reply(s, command, r);
  if (r != "(ok say)") {
    ++card.freeform_refused;
    return;
  }
  ++card.freeform_accepted;
  if (text.rfind("(player_types", 0) == 0) {
    judgeAnnouncement(s, text);
  }
}

void PracticeServer::handleTeamGraphic(CoachSession& s, const std::string& command,
                                       const SExpr& e) {
  CoachCard& card = M_card.coaches[s.card];
  long x = 0;
  long y = 0;
  if (e.items.size() != 2 || !e.items[1].isList() || e.items[1].items.size() < 3 ||
      !e.items[1].items[0].toInt(&x) || !e.items[1].items[1].toInt(&y)) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  ++card.tile_messages;
  if (M_referee->kickedOff()) {
    ++card.tiles_refused;
    reply(s, command, "(warning only_before_kick_off)");
    return;
  }
  std::vector<std::string> strings;
  bool all_strings = true;
  for (std::size_t i = 2; i < e.items[1].items.size(); ++i) {
    all_strings = all_strings && e.items[1].items[i].isString();
    strings.push_back(e.items[1].items[i].text);
  }
  bool acknowledged = false;
  const std::vector<std::string> replies =
      all_strings ? checkTile(x, y, strings, &acknowledged)
                  : std::vector<std::string>{"(error invalid_xpm_data)"};
  for (const std::string& r : replies) {
    reply(s, command, r);
  }
  if (acknowledged) {
    if (s.tiles.insert({x, y}).second) {
      card.tiles_acknowledged.emplace_back(x, y);
    }
  } else {
    ++card.tiles_refused;
  }
}

void PracticeServer::handleCompression(CoachSession& s, const std::string& command,
                                       const SExpr& e) {
  long level = 0;
  if (e.items.size() != 2 || !e.items[1].toInt(&level) || level < -1 || level > 9) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  // The reply still goes out at the old level; both directions switch right after it.
  reply(s, command, "(ok compression " + std::to_string(level) + ")");
  s.compression = static_cast<int>(level);
  M_card.coaches[s.card].compression_levels.push_back(s.compression);
}

// ---------------------------------------------------------------------------------------
// Outgoing datagrams.

bool PracticeServer::faultsActive() const { return M_referee->cycle() >= M_opts.faults.from_cycle; }

void PracticeServer::sendRaw(CoachSession& s, const std::string& bytes) {
  if (s.active && !M_silent) {
    s.socket->sendTo(s.address, bytes);
  }
}

void PracticeServer::send(CoachSession& s, const std::string& text) {
  if (!s.active || M_silent) {
    return;
  }
  std::string bytes = text;
  bytes.push_back('\0');
  if (s.compression >= 0) {
    std::string z;
    if (!deflateMessage(bytes, s.compression, &z)) {
      return;
    }
    bytes.swap(z);
  }
  if (faultsActive()) {
    const FaultOptions& f = M_opts.faults;
    FaultCounts& counts = M_card.faults;
    if (f.drop > 0.0 && M_fault_rng.chance(f.drop)) {
      ++counts.dropped;
      return;
    }
    if (f.truncate > 0.0 && bytes.size() > 1 && M_fault_rng.chance(f.truncate)) {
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

void PracticeServer::broadcast(const std::string& text) {
  for (auto& s : M_sessions) {
    send(*s, text);
  }
}

void PracticeServer::sendStartUp(CoachSession& s) {
  send(s, std::string("(init ") + sideLetter(s.side) + " ok)");
  send(s, M_params.serverParamMessage(s.version));
  send(s, M_params.playerParamMessage(s.version));
  for (const HeteroType& t : M_types) {
    send(s, t.message(s.version));
  }
  // Players whose type is not the default one any more, left team first.
  CoachCard& card = M_card.coaches[s.card];
  for (const Player& p : M_world->players()) {
    if (p.type_id == 0) {
      continue;
    }
    if (p.side == s.side) {
      send(s,
           "(change_player_type " + std::to_string(p.unum) + " " + std::to_string(p.type_id) + ")");
    } else {
      send(s, "(change_player_type " + std::to_string(p.unum) + ")");
      OpponentChange ch;
      ch.unum = p.unum;
      ch.type = p.type_id;
      ch.previous = 0;
      ch.cycle = M_referee->cycle();
      ch.mode = modeWord();
      ch.by = "before_registration";
      card.opponent_changes.push_back(ch);
    }
  }
  if (s.version >= 8.0) {
    send(s, "(clang (ver (p \"" + M_names.left + "\" 2) 7 8))");
    send(s, "(clang (ver (p \"" + M_names.right + "\" 3) 7 8))");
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
    if ((M_steps + i) % M_opts.say_every != 0) {
      continue;
    }
    const Player& p = M_world->players()[i];
    const double rate = rinit > rmin ? (p.recovery - rmin) / (rinit - rmin) : 1.0;
    const char rc = percentageChar(rate);
    const char sc = percentageChar(smax > 0.0 ? p.stamina / smax : 1.0);
    const int index = static_cast<int>(std::strchr(SAY_ALPHABET, rc) - SAY_ALPHABET);
    M_heard_recovery[i] = rmin + (rinit - rmin) * index / 73.0;
    const std::string text = std::string("r") + rc + "s" + sc;
    broadcast(hearPlayer(cycle, M_names.of(p.side), p.unum, text));
  }
}

void PracticeServer::injectStepFaults() {
  if (!faultsActive()) {
    return;
  }
  const FaultOptions& f = M_opts.faults;
  const long cycle = M_referee->cycle();
  static const char* const ROTATION[] = {
      "(hear %ld referee time_over)",
      "(change_player_type 5 3)",
      "(init r ok)",
      "(ok compression 9)",
      "(see_global %ld ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))",
      "(think)"};
  for (auto& s : M_sessions) {
    if (!s->active || M_silent) {
      continue;
    }
    if (f.garbage > 0.0 && M_fault_rng.chance(f.garbage)) {
      std::string junk;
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
      sendRaw(*s, junk);
      ++M_card.faults.garbage;
    }
    const auto foreignText = [&]() {
      std::string pattern =
          f.foreign_text.empty() ? ROTATION[M_foreign_rotation++ % 6] : f.foreign_text;
      char buf[512];
      std::snprintf(buf, sizeof(buf), "%s", pattern.c_str());
      std::string text = buf;
      const std::size_t at = text.find("%ld");
      if (at != std::string::npos) {
        text.replace(at, 3, std::to_string(cycle));
      }
      text.push_back('\0');
      return text;
    };
    if (f.foreign_address > 0.0 && M_foreign_address.fd() >= 0 &&
        M_fault_rng.chance(f.foreign_address)) {
      M_foreign_address.sendTo(s->address, foreignText());
      ++M_card.faults.foreign_address;
    }
    if (f.foreign_port > 0.0 && M_foreign_port.fd() >= 0 && M_fault_rng.chance(f.foreign_port)) {
      M_foreign_port.sendTo(s->address, foreignText());
      ++M_card.faults.foreign_port;
    }
    if (f.bomb_at >= 0 && cycle >= f.bomb_at && s->compression >= 0 && !s->bombed) {
      sendRaw(*s, M_bomb);
      s->bombed = true;
      ++M_card.faults.bombs;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Rules and truth.

SubPhase PracticeServer::subPhase() const {
  if (!M_referee->kickedOff()) {
    return SubPhase::BEFORE_KICK_OFF;
  }
  if (M_referee->isGameOver()) {
    return SubPhase::GAME_OVER;
  }
  if (M_referee->isPlayOn()) {
    return SubPhase::PLAY_ON;
  }
  return SubPhase::STOPPED;
}

std::string PracticeServer::modeWord() const {
  const int side = M_referee->modeSide();
  const std::string s = side == LEFT ? "_l" : "_r";
  switch (M_referee->mode()) {
    case Mode::BEFORE_KICK_OFF:
      return "before_kick_off";
    case Mode::KICK_OFF:
      return "kick_off" + s;
    case Mode::PLAY_ON:
      return "play_on";
    case Mode::KICK_IN:
      return "kick_in" + s;
    case Mode::FREE_KICK:
      return "free_kick" + s;
    case Mode::CORNER_KICK:
      return "corner_kick" + s;
    case Mode::GOAL_KICK:
      return "goal_kick" + s;
    case Mode::AFTER_GOAL:
      return "goal" + s;
    case Mode::FOUL_CHARGE:
      return "foul_charge" + s;
    case Mode::TIME_OVER:
      return "time_over";
  }
  return "";
}

std::string PracticeServer::changeType(int side, int unum, int type, const std::string& by,
                                       CoachSession* requester) {
  Roster& roster = *M_rosters[side];
  const std::string refusal = roster.check(unum, type, subPhase());
  if (!refusal.empty()) {
    return refusal;
  }
  Player& p = M_world->player(side, unum);
  const int index = side * 11 + unum - 1;
  const int from = p.type_id;
  const double recovery = p.recovery;
  roster.apply(unum, type);
  M_world->changeType(p, type);
  M_brain->removeSprinter(index);
  const long cycle = M_referee->cycle();
  if (requester && !M_referee->kickedOff()) {
    M_card.coaches[requester->card].first_substitution_requests.emplace_back(unum, type);
  }
  if (requester && M_referee->kickedOff()) {
    Substitution sub;
    sub.cycle = cycle;
    sub.unum = unum;
    sub.from = from;
    sub.to = type;
    sub.recovery = recovery;
    sub.heard_recovery = M_heard_recovery[index];
    sub.tired = recovery < M_params.value("recover_init") - 0.002;
    M_card.coaches[requester->card].substitutions.push_back(sub);
  }
  for (auto& s : M_sessions) {
    if (!s->active) {
      continue;
    }
    if (s->side == side) {
      send(*s, "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
    } else {
      send(*s, "(change_player_type " + std::to_string(unum) + ")");
      OpponentChange ch;
      ch.unum = unum;
      ch.type = type;
      ch.previous = from;
      ch.cycle = cycle;
      ch.mode = modeWord();
      ch.by = by;
      M_card.coaches[s->card].opponent_changes.push_back(ch);
    }
  }
  if (requester) {
    send(*requester,
         "(ok change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
  }
  return "";
}

void PracticeServer::kickOffTypes() {
  for (auto& s : M_sessions) {
    CoachCard& card = M_card.coaches[s->card];
    for (int u = 1; u <= 11; ++u) {
      card.kick_off_types[u - 1] = M_world->player(s->side, u).type_id;
    }
    card.kicked_off = true;
  }
  for (int side = LEFT; side <= RIGHT; ++side) {
    for (const auto& change : M_rosters[side]->kickOff()) {
      Player& p = M_world->player(side, change.first);
      const int from = p.type_id;
      M_world->changeType(p, change.second);
      for (auto& s : M_sessions) {
        if (!s->active) {
          continue;
        }
        if (s->side == side) {
          send(*s, "(change_player_type " + std::to_string(change.first) + " " +
                       std::to_string(change.second) + ")");
        } else {
          send(*s, "(change_player_type " + std::to_string(change.first) + ")");
          OpponentChange ch;
          ch.unum = change.first;
          ch.type = change.second;
          ch.previous = from;
          ch.cycle = M_referee->cycle();
          ch.mode = modeWord();
          ch.by = "server";
          M_card.coaches[s->card].opponent_changes.push_back(ch);
        }
      }
    }
  }
}

void PracticeServer::runOpponentPlan(bool half_time_now) {
  const long cycle = M_referee->cycle();
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  for (OpponentEvent& ev : M_opts.opponent_plan) {
    if (ev.done) {
      continue;
    }
    bool due = false;
    switch (ev.when) {
      case OpponentEvent::BEFORE_KICK_OFF:
        due = !M_referee->kickedOff() && M_referee->mode() == Mode::BEFORE_KICK_OFF &&
              M_referee->cyclesInMode() >= std::min(5, M_opts.kick_off_wait);
        break;
      case OpponentEvent::HALF_TIME:
        due = half_time_now;
        break;
      case OpponentEvent::STOPPAGE: {
        const long at = ev.cycle >= 0 ? ev.cycle : normal / 3;
        due = subPhase() == SubPhase::STOPPED && cycle >= at;
        break;
      }
    }
    if (!due) {
      continue;
    }
    ev.done = true;
    for (const auto& c : ev.changes) {
      const std::string refusal =
          changeType(M_opts.opponent_side, c.first, c.second, "coach", nullptr);
      M_card.opponent_script.push_back("cycle " + std::to_string(cycle) + " (" + modeWord() +
                                       "): " + std::string(1, sideLetter(M_opts.opponent_side)) +
                                       std::to_string(c.first) + " -> " + std::to_string(c.second) +
                                       (refusal.empty() ? " ok" : " " + refusal));
    }
  }
}

void PracticeServer::applyTiredness() {
  if (M_opts.tire_cycle < 0 || M_referee->cycle() < M_opts.tire_cycle) {
    return;
  }
  const long at = M_opts.tire_cycle;
  M_opts.tire_cycle = -1;  // once
  std::set<int> sprinters;
  const double low = M_params.value("recover_dec_thr") * M_params.value("stamina_max") * 0.9;
  for (int unum : M_opts.tire_unums) {
    Player& p = M_world->player(M_opts.tire_side, unum);
    p.stamina = std::min(p.stamina, low);
    sprinters.insert(M_opts.tire_side * 11 + unum - 1);
  }
  M_brain->setSprinters(sprinters);
  if (M_opts.verbose) {
    std::cerr << "practice_server: [" << M_referee->cycle() << "] players tire (from cycle " << at
              << ")\n";
  }
}

void PracticeServer::trackReveals(bool analysable) {
  const long cycle = M_referee->cycle();
  const bool running = M_referee->clockRunning();
  if (analysable && running && M_prev_analysable_cycle == cycle - 1) {
    for (CoachCard& card : M_card.coaches) {
      for (OpponentChange& ch : card.opponent_changes) {
        if (ch.reveal_cycle < 0 && ch.cycle < cycle) {
          ch.reveal_cycle = cycle;
        }
      }
    }
  }
  M_prev_analysable_cycle = analysable && running ? cycle : -2;
}

void PracticeServer::judgeAnnouncement(CoachSession& s, const std::string& text) {
  std::array<int, 11> types;
  if (!parsePlayerTypesAnnouncement(text, &types)) {
    return;
  }
  CoachCard& card = M_card.coaches[s.card];
  ++card.announcements;
  const long cycle = M_referee->cycle();
  const int opponent = 1 - s.side;
  for (int u = 1; u <= 11; ++u) {
    const int said = types[u - 1];
    if (said < 0) {
      continue;
    }
    OpponentChange* last = nullptr;
    for (OpponentChange& ch : card.opponent_changes) {
      if (ch.unum == u) {
        last = &ch;
      }
    }
    const int truth = M_world->player(opponent, u).type_id;
    if (!last) {
      if (said != truth) {
        ++card.announcements_unchanged_wrong;
      }
      continue;
    }
    if (said != last->type && said == last->previous && cycle - last->cycle <= 1 &&
        last->announced_cycle < 0) {
      continue;  // said before the coach could know of the change
    }
    if (last->announced_cycle < 0) {
      last->announced_cycle = cycle;
      last->announced_type = said;
    } else if (said != last->announced_type) {
      bool known = false;
      for (const auto& w : last->wrong) {
        known = known || w.second == said;
      }
      if (!known && said != last->type) {
        last->wrong.emplace_back(cycle, said);
      }
    }
  }
}

void PracticeServer::finishScorecard() {
  M_card.cycles = M_referee->cycle();
  M_card.score_left = M_referee->score(LEFT);
  M_card.score_right = M_referee->score(RIGHT);
  if (!M_opts.scorecard_path.empty()) {
    std::ofstream out(M_opts.scorecard_path);
    out << M_card.toJson();
    if (!out) {
      std::cerr << "practice_server: cannot write the scorecard to " << M_opts.scorecard_path
                << "\n";
    }
  }
}

// ---------------------------------------------------------------------------------------
// Echo baseline: a helper process that sends every datagram straight back, so that the
// coach's think-to-done time can be set beside the bare cost of a round trip between two
// processes on this machine.

void PracticeServer::startEcho() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    return;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&M_echo_address), &len) != 0) {
    ::close(fd);
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char buf[64];
    while (true) {
      sockaddr_in from{};
      socklen_t flen = sizeof(from);
      const ssize_t n =
          ::recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &flen);
      if (n == 4 && std::memcmp(buf, "quit", 4) == 0) {
        ::_exit(0);
      }
      if (n > 0) {
        ::sendto(fd, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), flen);
      }
    }
  }
  ::close(fd);
  if (pid < 0) {
    return;
  }
  M_echo_pid = pid;
  std::string error;
  if (!M_echo_client.open("127.0.0.1", 0, &error)) {
    stopEcho();
  }
}

void PracticeServer::stopEcho() {
  if (M_echo_pid <= 0) {
    return;
  }
  M_echo_client.sendTo(M_echo_address, "quit");
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(M_echo_pid, &status, WNOHANG) == M_echo_pid) {
      M_echo_pid = -1;
      return;
    }
    ::usleep(2000);
  }
  ::kill(M_echo_pid, SIGKILL);
  ::waitpid(M_echo_pid, &status, 0);
  M_echo_pid = -1;
}

void PracticeServer::measureEcho() {
  if (M_echo_pid <= 0 || M_echo_client.fd() < 0 || M_card.echo_us.size() >= 100000) {
    return;
  }
  const std::string ping = "ping" + std::to_string(M_steps % 1000);
  const Clock::time_point sent = Clock::now();
  if (!M_echo_client.sendTo(M_echo_address, ping)) {
    return;
  }
  pollfd p{M_echo_client.fd(), POLLIN, 0};
  char buf[64];
  sockaddr_in from{};
  while (::poll(&p, 1, 100) > 0) {
    const long n = M_echo_client.receive(buf, sizeof(buf), &from);
    if (n == static_cast<long>(ping.size()) && std::memcmp(buf, ping.data(), ping.size()) == 0) {
      M_card.echo_us.push_back(elapsedUs(sent, Clock::now()));
      return;
    }
  }
}

}  // namespace practice
