#include "tools/practice_server/options.h"

#include <limits>
#include <sstream>
#include <string_view>

#include "tools/common/coach_plan_text.h"
#include "tools/common/command_line.h"
#include "tools/common/whole_file.h"

namespace practice {
namespace {

using tool_common::readNumber;
using tool_common::trim;

bool toInt(const std::string& text, int* value, long lo, long hi) {
  long v = 0;
  if (!readNumber(std::string_view(text), lo, hi, &v)) {
    return false;
  }
  *value = static_cast<int>(v);
  return true;
}

bool toProbability(const std::string& text, double* value) {
  double v = 0.0;
  if (!readNumber(text, &v) || v < 0.0 || v > 1.0) {
    return false;
  }
  *value = v;
  return true;
}

// The plan's numbers are read as the other options' numbers are; an event may change nobody.
const tool_common::PlanRules PLAN_RULES = {readNumber, std::numeric_limits<long>::max(), false};

std::vector<OpponentEvent> opponentEvents(const std::vector<tool_common::PlanEvent>& events) {
  return std::vector<OpponentEvent>(events.begin(), events.end());
}

bool parseTire(const std::string& text, Options* opts, std::string* error) {
  const std::size_t at = text.find('@');
  std::string who = at == std::string::npos ? text : text.substr(0, at);
  if (at == std::string::npos || !readNumber(text.substr(at + 1), &opts->tire_cycle) ||
      opts->tire_cycle < 0) {
    *error = "--tire needs [l|r]UNUM,UNUM...@CYCLE";
    return false;
  }
  if (!who.empty() && (who[0] == 'l' || who[0] == 'r')) {
    opts->tire_side = who[0] == 'l' ? 0 : 1;
    who = who.substr(1);
  }
  std::istringstream in(who);
  std::string item;
  while (std::getline(in, item, ',')) {
    int unum = 0;
    if (!toInt(trim(item), &unum, 1, 11)) {
      *error = "--tire: bad uniform number \"" + item + "\"";
      return false;
    }
    opts->tire_unums.push_back(unum);
  }
  return !opts->tire_unums.empty();
}

}  // namespace

bool parseOpponentPlan(const std::string& text, std::vector<OpponentEvent>* plan,
                       std::string* error) {
  std::vector<tool_common::PlanEvent> events;
  const bool ok = tool_common::parsePlan(text, PLAN_RULES, &events, error);
  *plan = opponentEvents(events);
  return ok;
}

// The plan used when no plan option is given. Each pair is a uniform number and a player type, in
// the order of the UNUM=TYPE notation, so {4, 11} is what "4=11" means. Number 7 is changed twice,
// to type 16 at the stoppage and to 15 at half time.
std::vector<OpponentEvent> defaultOpponentPlan() {
  std::vector<OpponentEvent> plan(3);
  plan[0].when = OpponentEvent::BEFORE_KICK_OFF;
  plan[0].changes = {{4, 11}, {3, 12}, {11, 8}, {9, 5}};
  plan[1].when = OpponentEvent::STOPPAGE;
  plan[1].cycle = -1;
  plan[1].changes = {{7, 16}, {2, 10}};
  plan[2].when = OpponentEvent::HALF_TIME;
  plan[2].changes = {{7, 15}};
  return plan;
}

bool parseOptions(int argc, const char* const* argv, Options* o, std::string* error) {
  tool_common::OptionReader args(argc, argv);
  while (!args.atEnd()) {
    tool_common::LongOption option;
    if (!args.nextLongOption(&option, error)) {
      return false;
    }
    const std::string& name = option.name;
    const std::string& value = option.value;
    const auto bad = [&]() {
      *error = "bad value for --" + name + ": " + value;
      return false;
    };
    long lv = 0;
    if (name == "help") {
      o->help = true;
    } else if (name == "verbose") {
      o->verbose = true;
    } else if (name == "hear-before-think") {
      o->hear_before_think = true;
    } else if (!args.takeValue(&option, error)) {
      return false;
    } else if (name == "host") {
      o->host = value;
    } else if (name == "port") {
      if (!toInt(value, &o->port, 0, 65535)) return bad();
    } else if (name == "player-port") {
      if (!toInt(value, &o->player_port, 0, 65535)) return bad();
    } else if (name == "player-teams") {
      if (!toInt(value, &o->player_teams, 1, 2)) return bad();
    } else if (name == "team-l") {
      o->team_l = value;
    } else if (name == "team-r") {
      o->team_r = value;
    } else if (name == "mode") {
      if (value != "sync" && value != "realtime") return bad();
      o->sync = value == "sync";
    } else if (name == "half-time") {
      o->params.emplace_back("half_time", value);
    } else if (name == "halves") {
      o->params.emplace_back("nr_normal_halfs", value);
    } else if (name == "step-ms") {
      o->params.emplace_back("simulator_step", value);
    } else if (name == "slow-down-factor") {
      o->params.emplace_back("slow_down_factor", value);
    } else if (name == "param") {
      const std::size_t e = value.find('=');
      if (e == std::string::npos || e == 0) return bad();
      o->params.emplace_back(value.substr(0, e), value.substr(e + 1));
    } else if (name == "coaches") {
      if (!toInt(value, &o->coaches, 0, 2)) return bad();
    } else if (name == "connect-wait-ms") {
      if (!toInt(value, &o->connect_wait_ms, 0, 86400000)) return bad();
    } else if (name == "players-join-ms") {
      if (!toInt(value, &o->players_join_ms, 0, 86400000)) return bad();
    } else if (name == "kick-off-wait") {
      if (!toInt(value, &o->kick_off_wait, 0, 100000)) return bad();
    } else if (name == "half-time-wait") {
      if (!toInt(value, &o->half_time_wait, 0, 100000)) return bad();
    } else if (name == "goal-wait") {
      if (!toInt(value, &o->goal_wait, 0, 100000)) return bad();
    } else if (name == "foul-wait") {
      if (!toInt(value, &o->foul_wait, 0, 100000)) return bad();
    } else if (name == "game-over-wait") {
      if (!toInt(value, &o->game_over_wait, 0, 100000)) return bad();
    } else if (name == "set-play-delay") {
      if (!toInt(value, &o->set_play_delay, 0, 1000)) return bad();
    } else if (name == "think-timeout-ms") {
      if (!toInt(value, &o->think_timeout_ms, 1, 600000)) return bad();
    } else if (name == "idle-step-ms") {
      if (!toInt(value, &o->idle_step_ms, 0, 60000)) return bad();
    } else if (name == "seed") {
      if (!readNumber(value, &lv) || lv < 0) return bad();
      o->seed = static_cast<std::uint64_t>(lv);
    } else if (name == "type-seed") {
      if (!readNumber(value, &o->type_seed) || o->type_seed < 0) return bad();
    } else if (name == "foul-probability") {
      if (!toProbability(value, &o->foul_probability)) return bad();
    } else if (name == "card-probability") {
      if (!toProbability(value, &o->card_probability)) return bad();
    } else if (name == "opponent-side") {
      if (value != "l" && value != "r") return bad();
      o->opponent_side = value == "l" ? 0 : 1;
    } else if (name == "opponent-subs") {
      if (!parseOpponentPlan(value, &o->opponent_plan, error)) return false;
      o->opponent_plan_given = true;
    } else if (name == "opponent-plan-file") {
      std::string contents;
      if (!tool_common::readWholeFile(value, &contents, error)) {
        *error = "cannot read the opponent plan file " + value;
        return false;
      }
      std::vector<tool_common::PlanEvent> events;
      if (!tool_common::parsePlanLines(contents, PLAN_RULES, &events, error)) return false;
      o->opponent_plan = opponentEvents(events);
      o->opponent_plan_given = true;
    } else if (name == "tire") {
      if (!parseTire(value, o, error)) return false;
    } else if (name == "say-every") {
      if (!toInt(value, &o->say_every, 0, 100000)) return bad();
    } else if (name == "scorecard") {
      o->scorecard_path = value;
    } else if (name == "fault-from") {
      if (!readNumber(value, &o->faults.from_cycle)) return bad();
    } else if (name == "fault-drop") {
      if (!toProbability(value, &o->faults.drop)) return bad();
    } else if (name == "fault-duplicate") {
      if (!toProbability(value, &o->faults.duplicate)) return bad();
    } else if (name == "fault-truncate") {
      if (!toProbability(value, &o->faults.truncate)) return bad();
    } else if (name == "fault-garbage") {
      if (!toProbability(value, &o->faults.garbage)) return bad();
    } else if (name == "fault-foreign-address") {
      if (!toProbability(value, &o->faults.foreign_address)) return bad();
    } else if (name == "fault-foreign-port") {
      if (!toProbability(value, &o->faults.foreign_port)) return bad();
    } else if (name == "fault-foreign-text") {
      o->faults.foreign_text = value;
    } else if (name == "fault-skip") {
      if (!toProbability(value, &o->faults.skip)) return bad();
    } else if (name == "fault-silence-at") {
      if (!readNumber(value, &o->faults.silence_at) || o->faults.silence_at < 0) return bad();
    } else if (name == "fault-silence-ms") {
      if (!toInt(value, &o->faults.silence_ms, 0, 86400000)) return bad();
    } else if (name == "fault-bomb-at") {
      if (!readNumber(value, &o->faults.bomb_at) || o->faults.bomb_at < 0) return bad();
    } else if (name == "fault-bomb-size") {
      if (!readNumber(value, &lv) || lv < 1 || lv > (64L << 20)) return bad();
      o->faults.bomb_size = static_cast<std::size_t>(lv);
    } else {
      *error = "unknown option --" + name;
      return false;
    }
  }
  if (!o->opponent_plan_given) {
    o->opponent_plan = defaultOpponentPlan();
  }
  return true;
}

// A raw string, printed exactly as typed, line breaks included. The defaults in brackets are plain
// text and do not follow the values in Options or the limits above, so a change there has to be
// repeated here.
std::string usage() {
  return R"(usage: practice_server [options]
A stand-in for the simulator server: plays a match between two simulated teams and lets up
to two online coaches (UDP, the simulator's online-coach protocol) coach it; prints a
scorecard at the end.

  --host ADDR              address to listen on (127.0.0.1)
  --port N                 online-coach port (6002)
  --team-l NAME, --team-r NAME   team names (DRAVIN_base, RIVAL)
  --player-port N          also let player clients (protocol 14) play, at this UDP port
                           (0: any free port): a team's name comes from its first player,
                           the first team plays left; its players replace the server's own
  --player-teams 1|2       teams of player clients to wait for before the kick-off countdown
                           starts (2); with 1 the right team stays the server's own
  --mode sync|realtime     synchronous steps with (think)/(done), or real time (sync)
  --half-time SECONDS      length of a half, 10 cycles a second (server parameter half_time, 30)
  --halves N               number of normal halves (2)
  --step-ms N              real-time step length (server parameter simulator_step, 100)
  --slow-down-factor N     real-time slow-down factor (1)
  --param NAME=VALUE       any server_param or player_param value
  --coaches N              coaches to wait for before the match starts (1)
  --connect-wait-ms N      how long to wait for them (30000)
  --players-join-ms N      the simulated players connect after N ms; a coach can register
                           only once its team has players (0)
  --kick-off-wait N        stopped steps before the first kick-off (50)
  --half-time-wait N, --goal-wait N, --foul-wait N, --game-over-wait N
                           stopped steps of the half-time break (50), after a goal (50),
                           after a foul (30) and after the end (20)
  --set-play-delay N       least steps before a set play is taken (5)
  --think-timeout-ms N     synchronous mode: how long to wait for (done) (1250)
  --idle-step-ms N         synchronous mode: step length while no coach is watching (10)
  --seed N                 seed of the match (1)
  --type-seed N            draw the player types with this seed instead of the embedded
                           real ones
  --foul-probability P, --card-probability P   fouls on tackles (0.3), cards on fouls (0.3)
  --opponent-side l|r      the team the server coaches itself (r)
  --opponent-subs PLAN     its type changes, e.g.
                           "before_kick_off:4=11,3=12;stoppage@100:2=10,7=16;half_time:7=15"
  --opponent-plan-file F   the same, one event per line: "stoppage@100 2=10 7=16"
  --tire [l|r]U,U...@C     these players run at full power from cycle C and tire
  --say-every N            each player says its recovery and stamina every N steps (10)
  --hear-before-think      send the players' say messages of a step before its (think)
  --scorecard FILE         also write the scorecard as JSON
  --verbose                print the referee's calls
Misbehaviour on purpose (probabilities per datagram from --fault-from cycle, default 1):
  --fault-drop P, --fault-duplicate P, --fault-truncate P, --fault-garbage P
  --fault-foreign-address P   extra datagrams from 127.0.0.2
  --fault-foreign-port P      extra datagrams from another port of the server's address
  --fault-foreign-text TEXT   what those datagrams say
  --fault-skip P              steps whose view and think are not sent
  --fault-silence-at C        from cycle C send nothing; stay up --fault-silence-ms (12000)
  --fault-bomb-at C           once compression is on, send a datagram that inflates to
                              --fault-bomb-size bytes (4 MiB)
)";
}

}  // namespace practice
