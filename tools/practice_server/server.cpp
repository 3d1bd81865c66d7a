/*
 * Sets the practice server up from its options, plays the match step by step and fills in the end
 * of the scorecard. `start` must succeed before `run`, because it builds the world, referee, brain
 * and rosters and opens the sockets that the loop uses. In each step the referee moves the world,
 * calls and views go out, the server's own players act, and only then are clients waited for, so
 * what they send takes effect in the next step's motion. The waits all go through `pollOnce`,
 * which is where incoming datagrams are handled. `g_stop` ends every loop that waits.
 */
#include "tools/practice_server/server.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/practice_server/server_internal.h"
#include "tools/practice_server/zlib_codec.h"

namespace practice {
namespace {

// Has the type that the language lets a signal handler write. It is shared by the whole process
// and nothing sets it back to 0, so a later `run` in the same process would stop at once too.
volatile sig_atomic_t g_stop = 0;

// The real server gives up after more than this many cycles missed in a row.
constexpr int MAX_MISSED_CYCLES = 20;
// How long the real server sleeps before each think while its clock stands at 0.
constexpr int CLOCK_ZERO_THINK_DELAY_MS = 50;

}  // namespace

// The fault stream gets a seed of its own (seed 1 gives 7936), so drawing faults does not shift
// the random decisions of the world, referee or brain.
PracticeServer::PracticeServer(const Options& options)
    : M_opts(options), M_fault_rng(options.seed * 7919 + 17) {
  M_recv_buffer.resize(detail::RECV_SIZE);
  M_heard_recovery.fill(-1.0);
}

PracticeServer::~PracticeServer() = default;

void PracticeServer::requestStop() { g_stop = 1; }

// Returns false with `*error` set at the first option that cannot be used. The object may then be
// half built, with no referee or no open socket, so `run` must not follow.
bool PracticeServer::start(std::string* error) {
  for (const auto& p : M_opts.params) {
    if (!M_params.set(p.first, p.second, error)) {
      return false;
    }
  }
  std::string ignored;
  // Set after the user's parameters, so the server's own options win over a `synch_mode` or
  // `olcoach_port` given there.
  M_params.set("synch_mode", M_opts.sync ? "1" : "0", &ignored);
  M_params.set("olcoach_port", std::to_string(M_opts.port), &ignored);
  if (M_opts.player_port >= 0) {
    // Player clients see the whole field unless a fullstate parameter says otherwise.
    for (const char* name : {"fullstate_l", "fullstate_r"}) {
      bool given = false;
      for (const auto& p : M_opts.params) {
        given = given || p.first == name;
      }
      if (!given) {
        M_params.set(name, "1", &ignored);
      }
    }
  }
  // Read only now, since the loop above may just have changed the defaults.
  M_fullstate = {{M_params.boolValue("fullstate_l"), M_params.boolValue("fullstate_r")}};
  const int player_types = M_params.intValue("player_types");
  if (player_types < 1) {
    *error = "player_types must be at least 1";
    return false;
  }
  // A seed of 0 or more draws the types; a negative one means the embedded set, which has only 18.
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
  // Ten cycles to a second: a `half_time` of 300 gives 3000 cycles. Rounding goes to the nearest
  // cycle, so 0.25 gives 3, not 2.
  mc.half_cycles = static_cast<int>(std::lround(M_params.value("half_time") * 10.0));
  mc.halves = M_params.intValue("nr_normal_halfs");
  mc.kick_off_wait = M_opts.kick_off_wait;
  mc.connect_wait = std::max(0, M_params.intValue("connect_wait"));
  mc.half_time_wait = M_opts.half_time_wait;
  mc.goal_wait = M_opts.goal_wait;
  mc.foul_wait = M_opts.foul_wait;
  mc.game_over_wait = M_opts.game_over_wait;
  mc.drop_ball_time = std::max(1, M_params.intValue("drop_ball_time"));
  mc.foul_probability = M_opts.foul_probability;
  mc.card_probability = M_opts.card_probability;
  mc.goal_width = M_params.value("goal_width");
  mc.seed = M_opts.seed;
  // The referee keeps a reference to the world, so the world must exist first and must not be
  // replaced while this referee lives.
  M_referee = std::make_unique<Referee>(*M_world, mc);
  M_brain = std::make_unique<TeamBrain>(M_opts.seed * 31 + 7);
  M_brain->setSetPlayDelay(M_opts.set_play_delay);
  M_brain->setPointDuration(M_params.intValue("point_to_duration"));
  TypeLimits limits;
  limits.player_types = player_types;
  limits.subs_max = M_params.intValue("subs_max");
  limits.pt_max = M_params.intValue("pt_max");
  limits.allow_mult_default_type = M_params.boolValue("allow_mult_default_type");
  M_rosters[LEFT] = std::make_unique<Roster>(limits);
  M_rosters[RIGHT] = std::make_unique<Roster>(limits);
  M_names.left = M_opts.team_l;
  M_names.right = M_opts.team_r;
  if (M_opts.player_port >= 0) {
    // The sides of the teams of player clients are empty until their players come.
    for (int side = LEFT; side <= RIGHT; ++side) {
      // With one team of player clients only the left side is given away; the right side stays
      // with the server's own players.
      if (side == LEFT || M_opts.player_teams == 2) {
        M_names.of(side) = "";
        M_rosters[side]->setJoined(0);
        for (int u = 1; u <= 11; ++u) {
          // Players are numbered through both sides: number 3 on the right is 1 * 11 + 3 - 1 = 13.
          M_external[side * 11 + u - 1] = true;
          M_world->disable(M_world->player(side, u));
        }
      }
    }
    M_referee->setExternal(M_external);
    M_referee->setPlayersReady(false);
  }
  for (const OpponentEvent& ev : M_opts.opponent_plan) {
    for (const auto& c : ev.changes) {
      // Types count from 0, so with 18 types the highest one a plan may name is 17.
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

  M_echo.start();
  if (!M_listen.open(M_opts.host, M_opts.port, error)) {
    return false;
  }
  if (M_opts.player_port >= 0) {
    if (!M_player_listen.open(M_opts.host, M_opts.player_port, error)) {
      *error = "player port: " + *error;
      return false;
    }
    // Takes the port the socket reports, so it has to wait until the socket is open.
    M_params.set("port", std::to_string(M_player_listen.port()), &ignored);
  }
  const FaultOptions& f = M_opts.faults;
  if (f.bomb_at >= 0) {
    M_bomb = makeDeflateBomb(f.bomb_size, 9);
  }
  std::string why;
  // A stranger's socket that fails to open costs only that fault: the reason goes to `why`,
  // `*error` stays untouched and the match goes ahead.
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
  // If coaches were expected and none registered, no step is played, but the scorecard is still
  // finished. With no coaches expected, the match runs without them.
  if (!(expected && M_card.coaches.empty())) {
    while (!g_stop && !M_referee->isFinished()) {
      if (M_opts.faults.silence_at >= 0 && M_referee->cycle() >= M_opts.faults.silence_at) {
        stayUpSilent();
        break;
      }
      if (expected && allCoachesGone()) {
        // Whatever a coach still sends after its goodbye is counted on the scorecard.
        serveUntil(Clock::now() + std::chrono::milliseconds(100));
        break;
      }
      // The limit itself is still allowed: 20 missed steps in a row play on, the 21st ends the
      // match.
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
  // Without this test an empty list would count as everybody having left.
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
    // Polls for at most 50 ms at a time, so a new registration count or a stop request is noticed
    // soon even when the deadline is far off.
    pollOnce(std::min(50, std::max(1, detail::msUntil(deadline))));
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

void PracticeServer::announce(const Call& call) {
  ++M_card.referee_calls[call.word];
  if (M_opts.verbose) {
    std::cerr << "practice_server: [" << call.cycle << "] " << call.word << "\n";
  }
  // Uses the call's own stamp, not the present cycle, because the referee may have made the call
  // at a different cycle from the one the step ended with.
  const std::string text = hearReferee(call.cycle, call.word);
  broadcast(text);
  for (auto& ps : M_player_sessions) {
    sendToPlayer(*ps, text);
  }
}

void PracticeServer::announce(const std::vector<Call>& calls) {
  for (const Call& c : calls) {
    announce(c);
  }
}

void PracticeServer::bodyCommand(int index, const Action& action) {
  // The world carries out the command first, as the referee judges its result. The calls go out at
  // once, before the next player's command is handled.
  const CommandResult result = M_world->command(index, action);
  announce(M_referee->commandTaken(index, result));
}

void PracticeServer::stepOnce() {
  // Taken before any work, so the time spent in the step counts towards its length.
  const Clock::time_point step_start = Clock::now();
  // The world moves with the commands given since the last step; the referee looks at it.
  const std::vector<Call> early = M_referee->step();
  ++M_steps;
  // Remembered here because the opponent's plan, which needs it, runs only near the end of the
  // step.
  bool half_time_now = false;
  for (const Call& c : early) {
    half_time_now = half_time_now || c.word == "half_time";
  }
  announce(early);
  if (M_referee->kickOffDue()) {
    // The automatic kick-off at the end of the step: the first one's player types, then
    // the call.
    if (M_referee->firstKickOffDue()) {
      restoreOwnTeams();
      kickOffTypes();
    }
    announce(M_referee->kickOff());
  }
  applyTiredness();
  trackReveals(M_referee->isAnalysableMode());

  // The step's messages: the players' senses, the coaches' views, think.
  const long cycle = M_referee->cycle();
  // The draw is made only while faults are active, so at other times the fault stream does not
  // advance. A skipped step has already moved the world; coaches just get neither view nor think
  // for it.
  M_skip_this_step = faultsActive() && M_fault_rng.chance(M_opts.faults.skip);
  if (M_skip_this_step) {
    ++M_card.faults.skipped_cycles;
  }
  sendPlayerStep();
  for (auto& s : M_sessions) {
    if (s->active && s->eye && !M_skip_this_step) {
      send(*s, seeGlobal(*M_world, M_names, cycle, s->version));
    }
  }
  if (M_opts.hear_before_think) {
    sendSays();
  }
  if (M_opts.sync && cycle <= 0) {
    // The simulator runs more slowly while the clock stands at 0: it sleeps before each
    // think, and what its clients send meanwhile waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(CLOCK_ZERO_THINK_DELAY_MS));
  }
  if (M_opts.sync) {
    sendPlayerThinks();
  }
  if (M_opts.sync && !M_skip_this_step) {
    for (auto& s : M_sessions) {
      if (s->active && s->eye) {
        send(*s, "(think)");
        s->think_pending = true;
        // Start of the coach's think-to-done time, taken after the send so that building the view
        // is not counted.
        s->think_sent = Clock::now();
        ++M_card.coaches[s->card].thinks;
      }
    }
  }

  // The server's own players decide and act; its own coach acts.
  const std::array<Action, 22> actions = M_brain->decide(*M_world, M_referee->playView());
  // All actions were decided from one state of the world before any is carried out, so a mode
  // change caused by one player does not alter what the later ones do in this step. Actions
  // decided for external players are dropped.
  for (int i = 0; i < 22; ++i) {
    if (!M_external[i]) {
      bodyCommand(i, actions[i]);
    }
  }
  M_brain->moveHeadsAndArms(M_world.get(), M_external);
  runOpponentPlan(half_time_now);
  if (!M_opts.hear_before_think) {
    sendSays();
  }
  injectStepFaults();

  if (M_opts.sync) {
    bool waiting = false;
    for (const auto& s : M_sessions) {
      waiting = waiting || s->think_pending;
    }
    for (const auto& ps : M_player_sessions) {
      waiting = waiting || ps->think_pending;
    }
    // With nobody asked to think, the step lasts `idle_step_ms` instead, and the count of missed
    // cycles is left as it was.
    if (waiting) {
      waitForDones();
    } else {
      serveUntil(step_start + std::chrono::milliseconds(M_opts.idle_step_ms));
    }
    M_echo.measure(&M_card.echo_us);
  } else {
    // Measured before the wait here, so that it uses up part of the step's time rather than
    // lengthening it. A `simulator_step` of 100 with a slow-down factor of 2 gives 200 ms; factors
    // below 1 count as 1.
    M_echo.measure(&M_card.echo_us);
    const double step_ms =
        M_params.value("simulator_step") * std::max(1.0, M_params.value("slow_down_factor"));
    serveUntil(step_start + std::chrono::microseconds(static_cast<long>(step_ms * 1000.0)));
  }
}

// Returns once no active client owes an answer, or at the time-out. Flags still set then are
// cleared, so that they do not carry over into the next step.
void PracticeServer::waitForDones() {
  const auto deadline = Clock::now() + std::chrono::milliseconds(M_opts.think_timeout_ms);
  while (!g_stop) {
    bool pending = false;
    for (const auto& s : M_sessions) {
      pending = pending || (s->active && s->think_pending);
    }
    for (const auto& ps : M_player_sessions) {
      pending = pending || (ps->active && ps->think_pending);
    }
    if (!pending || Clock::now() >= deadline) {
      break;
    }
    pollOnce(std::max(1, detail::msUntil(deadline)));
  }
  bool missed = false;
  for (auto& ps : M_player_sessions) {
    if (ps->think_pending) {
      ps->think_pending = false;
      // A client that left while its think was pending does not count as a miss.
      missed = missed || ps->active;
    }
  }
  for (auto& s : M_sessions) {
    if (s->think_pending) {
      s->think_pending = false;
      if (s->active) {
        ++M_card.coaches[s->card].missed_thinks;
        missed = true;
      }
    }
  }
  // Counts steps, not clients: two late clients in one step add 1, and a single step answered in
  // full starts again from 0.
  M_consecutive_missed = missed ? M_consecutive_missed + 1 : 0;
}

// If the deadline has already passed, the loop is skipped and only the final read is made, so a
// step that overran still hears its clients.
void PracticeServer::serveUntil(Clock::time_point deadline) {
  while (!g_stop && Clock::now() < deadline) {
    pollOnce(detail::msUntil(deadline));
  }
  // Whatever arrived meanwhile is read before the next step.
  pollOnce(0);
}

// Ends the match: `run` leaves its loop afterwards. The sockets stay open and are still read until
// the silence is over.
void PracticeServer::stayUpSilent() {
  M_silent = true;
  M_card.faults.silenced = true;
  std::cerr << "practice_server: going silent at cycle " << M_referee->cycle() << "\n";
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(M_opts.faults.silence_ms);
  const FaultOptions& f = M_opts.faults;
  if ((f.foreign_address > 0.0 && M_foreign_address.fd() >= 0) ||
      (f.foreign_port > 0.0 && M_foreign_port.fd() >= 0)) {
    // The server is silent but strangers are not: a datagram every 20 ms, well within the
    // coach's wait interval, so that only its own clock can tell the server has gone quiet.
    Clock::time_point next_send = Clock::now();
    while (!g_stop && Clock::now() < deadline) {
      if (Clock::now() >= next_send) {
        // Advances from the planned time, not from now, to keep the average rate: a send due at 0
        // ms but made at 45 ms is followed at once by those due at 20 and 40.
        next_send += std::chrono::milliseconds(20);
        for (auto& s : M_sessions) {
          if (s->active) {
            sendForeign(*s, true);
          }
        }
      }
      // Wakes for whichever comes first, the next send or the end. The lower bound of 0 matters
      // when a send is already overdue.
      pollOnce(std::max(0, std::min(detail::msUntil(next_send), detail::msUntil(deadline))));
    }
  }
  // This is the whole wait when there are no strangers; after the loop above it only makes a last
  // read.
  serveUntil(deadline);
}

void PracticeServer::finishScorecard() {
  M_card.cycles = M_referee->cycle();
  M_card.score_left = M_referee->score(LEFT);
  M_card.score_right = M_referee->score(RIGHT);
  if (!M_opts.scorecard_path.empty()) {
    std::ofstream out(M_opts.scorecard_path);
    out << M_card.toJson();
    // One test after writing also catches a file that could not be opened, since the stream then
    // stays in its failed state.
    if (!out) {
      std::cerr << "practice_server: cannot write the scorecard to " << M_opts.scorecard_path
                << "\n";
    }
  }
}

}  // namespace practice
