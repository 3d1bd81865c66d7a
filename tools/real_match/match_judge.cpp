#include "tools/real_match/match_judge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <set>
#include <sstream>

#include "tools/common/whole_file.h"
#include "tools/game_log/rcg_reader.h"
#include "tools/game_log/rcl_reader.h"

namespace real_match {

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    out.push_back(line);
  }
  return out;
}

// compare() looks at no more characters than `s` has, so a text shorter than the prefix is simply
// unequal.
bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// "(change_player_type U T)" of a coach.
bool readChange(const std::string& text, int* unum, int* type) {
  // A result of 2 means both numbers were read; other commands fail at the literal text and give 0
  // or less.
  return std::sscanf(text.c_str(), "(change_player_type %d %d)", unum, type) == 2;
}

// The type of a right player just after everything up to `m` (inclusive or not).
int typeAt(const std::vector<TypeChange>& changes, int unum, const Moment& m, bool inclusive) {
  // The last matching entry wins, so `changes` must be in time order. A player without an earlier
  // change is type 0, the type everyone starts with.
  int type = 0;
  for (const TypeChange& c : changes) {
    if (c.unum == unum && (inclusive ? c.at <= m : c.at < m)) {
      type = c.type;
    }
  }
  return type;
}

std::string str(const Moment& m) {
  return "[" + std::to_string(m.cycle) + ", " + std::to_string(m.stopped) + "]";
}

bool oursLeft(const MatchSetup& setup) { return setup.side != 'r'; }

// Index of a player of ours (or theirs) in a row of 22.
int ourIndex(const MatchSetup& setup, int unum) { return (oursLeft(setup) ? 0 : 11) + unum - 1; }
int theirIndex(const MatchSetup& setup, int unum) { return (oursLeft(setup) ? 11 : 0) + unum - 1; }

// The players' say alphabet.
const char* const SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";

// The length of each kind of item of the players' say messages, by its header.
int sayItemLength(char header) {
  switch (header) {
    case 'b':
      return 6;
    case 'p':
    case 'G':
    case 'R':
    case 'B':
      return 10;
    case 'i':
      return 3;
    case 'g':
    case 'S':
    case 'T':
    case 'O':
      return 5;
    case 'e':
      return 8;
    case 'o':
    case 'd':
    case 's':
    case 'r':
      return 2;
    case 'w':
      return 1;
    case 'h':
    case 'D':
    case 'P':
      return 4;
    case 'Q':
      return 7;
    default:
      return 0;
  }
}

// The said text of a player's "(say TEXT)" or "(say \"TEXT\")", or false.
bool sayText(const std::string& command, std::string* text) {
  if (!startsWith(command, "(say ")) {
    return false;
  }
  std::string rest = command.substr(5);
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.rfind('"');
    *text = close > 0 ? rest.substr(1, close - 1) : std::string();
  } else {
    const std::size_t close = rest.rfind(')');
    *text = close == std::string::npos ? rest : rest.substr(0, close);
  }
  return true;
}

// A play mode in which the clock runs (the referee's word).
bool isPlayOn(const std::string& mode) { return mode == "play_on"; }
bool isPenaltyMode(const std::string& mode) { return startsWith(mode, "penalty_"); }

// The top speed a type can hold dashing at full power: the simulator's speed limit, or where
// the push of a full dash (maxpower x dash_power_rate x effort_max) equals what the decay takes.
TypeSpeed typeSpeed(int id, const game_log::ParamLine& t, double max_power) {
  const double limit = game_log::paramNumber(t, "player_speed_max", 1.05);
  const double decay = game_log::paramNumber(t, "player_decay", 0.4);
  const double rate = game_log::paramNumber(t, "dash_power_rate", 0.006);
  const double effort = game_log::paramNumber(t, "effort_max", 1.0);
  TypeSpeed type;
  type.id = id;
  double push = max_power * rate * effort;
  type.real_speed_max = decay < 1.0 ? std::min(limit, push / (1.0 - decay)) : limit;
  // From standing, each full dash adds its push to the speed the decay left, within the limit.
  double speed = 0.0;
  for (int n = 1; n <= 50; ++n) {
    if (speed + push > limit) {
      push = limit - speed;
    }
    const double v = speed + push;
    if (v >= type.real_speed_max - 0.01) {
      type.cycles_to_max = n;
      break;
    }
    speed = v * decay;
  }
  // The dash power that holds the top speed, less what a cycle gives back.
  const double hold = rate * effort > 0.0
                          ? std::min(max_power, limit * (1.0 - decay) / (rate * effort))
                          : max_power;
  type.stamina_cost = hold - game_log::paramNumber(t, "stamina_inc_max", 45.0);
  return type;
}

}  // namespace

int ruleTypePick(const std::vector<TypeSpeed>& types, const std::vector<int>& left) {
  std::vector<const TypeSpeed*> order;
  for (int id : left) {
    if (id >= 0 && static_cast<std::size_t>(id) < types.size()) {
      order.push_back(&types[static_cast<std::size_t>(id)]);
    }
  }
  if (order.empty()) {
    return -1;
  }
  // About equal speeds (within 0.005): the sooner to reach it first; else the faster first.
  std::stable_sort(order.begin(), order.end(), [](const TypeSpeed* a, const TypeSpeed* b) {
    if (std::fabs(a->real_speed_max - b->real_speed_max) < 0.005) {
      return a->cycles_to_max < b->cycles_to_max;
    }
    return a->real_speed_max > b->real_speed_max;
  });
  const TypeSpeed* best = nullptr;
  int best_cycles = 100;
  double reference = 0.0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TypeSpeed* p = order[i];
    if (p->cycles_to_max < best_cycles) {
      best = p;
      best_cycles = p->cycles_to_max;
      reference = p->real_speed_max;
    } else if (best && p->cycles_to_max == best_cycles && p->stamina_cost < best->stamina_cost) {
      best = p;
      reference = p->real_speed_max;
    }
    if (i + 1 < order.size() && reference - 0.01 > order[i + 1]->real_speed_max) {
      break;
    }
  }
  return best ? best->id : -1;
}

bool ruleTypesAlike(const TypeSpeed& a, const TypeSpeed& b) {
  return std::fabs(a.real_speed_max - b.real_speed_max) < 0.005 &&
         a.cycles_to_max == b.cycles_to_max && std::fabs(a.stamina_cost - b.stamina_cost) < 1e-6;
}

double heardRecovery(char code, double recover_init, double recover_min) {
  const char* at = std::strchr(SAY_ALPHABET, code);
  if (code == '\0' || !at) {
    return -1.0;
  }
  const double rate = static_cast<double>(at - SAY_ALPHABET) / 73.0;
  return recover_min + (recover_init - recover_min) * rate;
}

std::vector<char> recoveryCodes(const std::string& text) {
  std::vector<char> codes;
  std::size_t at = 0;
  while (at < text.size()) {
    const int length = sayItemLength(text[at]);
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
      break;
    }
    if (text[at] == 'r') {
      codes.push_back(text[at + 1]);
    }
    at += static_cast<std::size_t>(length);
  }
  return codes;
}

MatchRecords readRecords(const MatchRun& run) {
  MatchRecords r;
  game_log::GameLog game;
  std::string error;
  // A log cut short (a killed simulator) is read as far as it goes.
  game_log::readGameLogFile(run.rcg, &game, &error);
  for (const game_log::ShowFrame& frame : game.shows) {
    const std::vector<int> types = game_log::frameTypes(frame);
    std::array<int, 22>& row = r.shown_types[frame.cycle];
    for (std::size_t i = 0; i < row.size() && i < types.size(); ++i) {
      row[i] = types[i];
    }
  }
  for (const game_log::ShowFrame& frame : game.shows) {
    ShownRecovery row;
    row.cycle = frame.cycle;
    row.repeat = frame.repeat;
    row.recovery.fill(-1.0);
    for (const game_log::ShowPlayer& p : frame.players) {
      const int index = game_log::playerIndex(p.side, p.unum);
      if (index >= 0 && p.has_stamina) {
        row.recovery[static_cast<std::size_t>(index)] = p.recovery;
      }
    }
    r.shown_recovery.push_back(row);
  }
  for (const game_log::PlayModeChange& m : game.play_modes) {
    r.play_modes.emplace_back(m.cycle, m.mode);
  }
  r.left_logo_tiles =
      static_cast<int>(game_log::teamGraphicTiles(game, game_log::Side::LEFT).size());
  r.right_logo_tiles =
      static_cast<int>(game_log::teamGraphicTiles(game, game_log::Side::RIGHT).size());
  r.recover_init = game_log::paramNumber(game.server_param, "recover_init", 1.0);
  r.recover_min = game_log::paramNumber(game.server_param, "recover_min", 0.5);
  const double max_power = game_log::paramNumber(game.server_param, "max_dash_power", 100.0);
  for (const game_log::ParamLine& t : game.player_types) {
    const int id = static_cast<int>(game_log::paramNumber(t, "id", -1));
    if (id >= 0 && id < 100) {
      if (r.types.size() <= static_cast<std::size_t>(id)) {
        r.types.resize(static_cast<std::size_t>(id) + 1);
      }
      r.types[static_cast<std::size_t>(id)] = typeSpeed(id, t, max_power);
    }
  }
  std::vector<game_log::TextLogRecord> text;
  game_log::readTextLogFile(run.rcl, &text, &error);
  for (const game_log::TextLogRecord& t : text) {
    const Moment at{t.cycle, t.stopped};
    if (t.kind == game_log::ClientKind::REFEREE) {
      r.referee.emplace_back(at, t.text);
    } else if (t.kind == game_log::ClientKind::ONLINE_COACH) {
      r.commands.push_back({at, t.team + "_Coach", t.text});
    } else if (t.kind == game_log::ClientKind::PLAYER) {
      r.commands.push_back({at, t.team + "_" + std::to_string(t.unum), t.text});
    }
  }
  r.coach_out = tool_common::readWholeFile(run.coach_out);
  r.server_err = tool_common::readWholeFile(run.server_err);
  r.coach_ocl = tool_common::readWholeFile(run.coach_ocl);
  return r;
}

namespace {

// Whether the last referee call at or before `m` is play_on.
bool readInPlayOn(const MatchRecords& records, const Moment& m) {
  bool play_on = false;
  for (const auto& [at, call] : records.referee) {
    if (m < at) {
      break;
    }
    play_on = call == "play_on";
  }
  return play_on;
}

// The type changes of one team over the match (ours or theirs), each pinned to the moment its
// request by that team's coach reached the simulator or, for the simulator's automatic types,
// to the kick-off.
std::vector<TypeChange> teamChanges(const MatchSetup& setup, const MatchRecords& records,
                                    bool ours) {
  std::vector<TypeChange> changes;
  const std::string team_coach = (ours ? setup.our_team : setup.their_team) + "_Coach";
  std::array<int, 11> prev{};  // every player starts as type 0
  long prev_cycle = 0;
  for (const auto& [cycle, types] : records.shown_types) {
    for (int u = 1; u <= 11; ++u) {
      const int now = types[ours ? ourIndex(setup, u) : theirIndex(setup, u)];
      if (now < 0 || now == prev[u - 1]) {
        continue;
      }
      // The request that made it, from the cycle of the previous show line to this one's (a
      // change while the clock stands shows in a later line of the same cycle): the first one the
      // simulator read while play was stopped (it refuses every change in play_on, and a copy of
      // an accepted request, one the network delivered a step late say, changes nothing); the
      // last one when all were read in play_on.
      TypeChange change{{prev_cycle, 0}, u, now, true};
      bool read_stopped = false;
      for (const SentCommand& c : records.commands) {
        int unum = 0, type = 0;
        if (!read_stopped && c.client == team_coach && c.at.cycle >= prev_cycle &&
            c.at.cycle <= cycle && readChange(c.text, &unum, &type) && unum == u && type == now) {
          change.at = c.at;
          change.automatic = false;
          read_stopped = !readInPlayOn(records, c.at);
        }
      }
      if (change.automatic) {
        // The simulator's own types come with the kick-off call.
        for (const auto& [at, call] : records.referee) {
          if (at.cycle >= prev_cycle && at.cycle < cycle && startsWith(call, "kick_off_")) {
            change.at = at;
          }
        }
      }
      changes.push_back(change);
      prev[u - 1] = now;
    }
    prev_cycle = cycle;
  }
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TypeChange& a, const TypeChange& b) { return a.at < b.at; });
  return changes;
}

}  // namespace

std::vector<TypeChange> opponentChanges(const MatchSetup& setup, const MatchRecords& records) {
  return teamChanges(setup, records, false);
}

namespace {

// The referee's play mode in force when the simulator read a command at `m`: the last call at
// or before it ("before_kick_off" before the first); with with_m false, a call at `m` itself
// left out.
std::string modeAt(const MatchRecords& records, const Moment& m, bool with_m = true) {
  std::string mode = "before_kick_off";
  for (const auto& [at, call] : records.referee) {
    if (with_m ? m < at : !(at < m)) {
      break;
    }
    mode = call;
  }
  return mode;
}

// A player's recovery in the last show line written up to moment `m` (the show line of a step
// comes before the commands the simulator reads after it); -1 when none shows it.
double recoveryAt(const MatchRecords& records, int index, const Moment& m) {
  double recovery = -1.0;
  for (const ShownRecovery& row : records.shown_recovery) {
    if (row.cycle > m.cycle || (row.cycle == m.cycle && row.repeat > m.stopped)) {
      break;
    }
    recovery = row.recovery[static_cast<std::size_t>(index)];
  }
  return recovery;
}

// A player's lowest recovery in the show lines from the cycle before moment `m` up to `m`: what
// the coach may have heard of when it asked for his change (in a stopped step the simulator may
// write the show line of the moment after it read the change and refilled him); -1 when none.
double recoveryBefore(const MatchRecords& records, int index, const Moment& m) {
  double lowest = -1.0;
  for (const ShownRecovery& row : records.shown_recovery) {
    if (row.cycle > m.cycle || (row.cycle == m.cycle && row.repeat > m.stopped)) {
      break;
    }
    if (row.cycle + 1 < m.cycle) {
      continue;
    }
    const double r = row.recovery[static_cast<std::size_t>(index)];
    if (r >= 0.0 && (lowest < 0.0 || r < lowest)) {
      lowest = r;
    }
  }
  return lowest;
}

// The types the team may still take, as the simulator's limits count them: pt_max uses of every
// type (of the default type too, unless any number may keep it), less each change it made.
std::vector<int> initialTypesLeft(const MatchSetup& setup) {
  std::vector<int> left;
  for (int id = setup.allow_mult_default_type ? 1 : 0; id < setup.player_types; ++id) {
    for (int i = 0; i < setup.pt_max; ++i) {
      left.push_back(id);
    }
  }
  return left;
}

void takeType(std::vector<int>* left, int type) {
  const auto it = std::find(left->begin(), left->end(), type);
  if (it != left->end()) {
    left->erase(it);
  }
}

// The types left at kick-off: less the coach's requests before it that were in effect at the
// first show line (the goalie's default type too, which shows no change), and less the types
// the simulator gave the players nobody changed (the default type included).
std::vector<int> typesLeftAtKickOff(const MatchSetup& setup, const MatchRecords& records) {
  std::vector<int> left = initialTypesLeft(setup);
  if (records.shown_types.empty()) {
    return left;
  }
  const std::array<int, 22>& kick_off = records.shown_types.begin()->second;
  std::map<int, int> requested;
  for (const SentCommand& c : records.commands) {
    int unum = 0, type = 0;
    if (c.client == setup.our_team + "_Coach" && c.at.cycle == 0 &&
        readChange(c.text, &unum, &type) && unum >= 1 && unum <= 11) {
      requested[unum] = type;
    }
  }
  for (int u = 1; u <= 11; ++u) {
    const int shown = kick_off[static_cast<std::size_t>(ourIndex(setup, u))];
    const auto it = requested.find(u);
    // One nobody changed gets a type of the simulator's at kick-off: the default type he has,
    // when it is not used up, counts too.
    if (it == requested.end() || it->second == shown) {
      takeType(&left, shown);
    }
  }
  return left;
}

// Every replacement after kick-off against the rule for tired players, and every stoppage at
// which a tired player stayed on while a substitution and a type were left.
void judgeTiredPlayers(const MatchSetup& setup, const MatchRecords& records, Summary* s) {
  const long normal_end = static_cast<long>(setup.half_time) * 10 * 2;
  const long play_end =
      normal_end + static_cast<long>(setup.extra_half_time) * 10 * setup.extra_halfs;
  s->tired_threshold = normal_end - 2000;
  const double limit = records.recover_init - 0.002;
  const std::vector<TypeChange> ours = teamChanges(setup, records, true);
  const std::string coach = setup.our_team + "_Coach";

  // What our players said of their recovery: (moment, unum) for each low one.
  std::vector<std::pair<Moment, int>> said_tired;
  for (const SentCommand& c : records.commands) {
    std::string text;
    const std::string prefix = setup.our_team + "_";
    if (c.client.compare(0, prefix.size(), prefix) != 0 || !sayText(c.text, &text)) {
      continue;
    }
    const int unum = std::atoi(c.client.c_str() + prefix.size());
    for (char code : recoveryCodes(text)) {
      const double r = heardRecovery(code, records.recover_init, records.recover_min);
      if (r >= 0.0 && r < limit) {
        said_tired.emplace_back(c.at, unum);
      }
    }
  }
  const auto saidBefore = [&](int unum, const Moment& m) {
    for (const auto& [at, u] : said_tired) {
      if (u == unum && at < m) {
        return true;
      }
    }
    return false;
  };
  const auto typeOf = [&](int type) {
    return type >= 0 && static_cast<std::size_t>(type) < records.types.size()
               ? records.types[static_cast<std::size_t>(type)]
               : TypeSpeed{type, 0.0, -1, 0.0};
  };

  std::vector<int> left = typesLeftAtKickOff(setup, records);
  for (const TypeChange& c : ours) {
    if (c.at.cycle <= 0 || c.automatic) {
      continue;
    }
    ++s->subs_after_kick_off;
    ++s->tired_replaced;
    const std::string mode = modeAt(records, c.at);
    // A call written at the change's own moment may have come after the simulator read the
    // change in that step (it refuses every change during play_on): the mode before the moment
    // counts too.
    const std::string mode_before = modeAt(records, c.at, false);
    const double recovery = recoveryBefore(records, ourIndex(setup, c.unum), c.at);
    const int pick = ruleTypePick(records.types, left);
    std::string wrong;
    if ((isPlayOn(mode) && isPlayOn(mode_before)) || isPenaltyMode(mode) ||
        c.at.cycle >= play_end) {
      wrong = "in " + mode;
    } else if (c.at.cycle < s->tired_threshold) {
      wrong = "before cycle " + std::to_string(s->tired_threshold);
    } else if (recovery < 0.0 || recovery >= limit) {
      wrong = "of a player with recovery " + std::to_string(recovery);
    } else if (std::find(left.begin(), left.end(), c.type) == left.end()) {
      wrong = "to a type not left";
    } else if (s->subs_after_kick_off > setup.subs_max) {
      wrong = "beyond subs_max";
    }
    if (wrong.empty() && pick >= 0 && c.type != pick &&
        !ruleTypesAlike(typeOf(c.type), typeOf(pick))) {
      // What the coach knows of the types left comes from the simulator's notices.
      ++s->tired_other_pick;
      s->faults.push_back("picked type " + std::to_string(c.type) + " for player " +
                          std::to_string(c.unum) + " at " + str(c.at) + ", the rule's pick " +
                          std::to_string(pick));
    }
    if (!wrong.empty()) {
      ++s->tired_wrong;
      s->faults.push_back("replaced player " + std::to_string(c.unum) + " by type " +
                          std::to_string(c.type) + " at " + str(c.at) + " " + wrong);
    }
    takeType(&left, c.type);
  }

  // The stoppages: from a call other than play_on to the next play_on, after kick-off and
  // before the shoot-out. The simulator restores every player at the half-time break.
  std::vector<std::pair<Moment, Moment>> stoppages;
  bool stopped = false;
  Moment start;
  long break_cycle = -1;  // the half-time break of normal time: everybody is fresh after it
  for (const auto& [at, call] : records.referee) {
    if (call == "half_time" && at.cycle < normal_end) {
      break_cycle = at.cycle;
    }
    if (at.cycle == break_cycle && !isPlayOn(call)) {
      if (stopped) {
        stoppages.emplace_back(start, at);
      }
      stopped = false;
      continue;
    }
    if (at.cycle <= 0 || at.cycle >= play_end || isPenaltyMode(call) || call == "time_over") {
      if (stopped && at.cycle > 0) {
        stoppages.emplace_back(start, at);
      }
      stopped = false;
      continue;
    }
    if (isPlayOn(call)) {
      if (stopped) {
        stoppages.emplace_back(start, at);
      }
      stopped = false;
    } else if (!stopped) {
      stopped = true;
      start = at;
    }
  }
  for (const auto& [from, until] : stoppages) {
    if (from.cycle < s->tired_threshold) {
      continue;
    }
    int used = 0;
    std::vector<int> types_left = typesLeftAtKickOff(setup, records);
    std::vector<int> replaced_here;
    for (const TypeChange& c : ours) {
      if (!(c.at < until) || c.at.cycle <= 0 || c.automatic) {
        continue;
      }
      takeType(&types_left, c.type);
      ++used;
      if (!(c.at < from)) {
        replaced_here.push_back(c.unum);
      }
    }
    // A request in the stoppage that the play_on overtook (read in its step) was no miss.
    for (const SentCommand& c : records.commands) {
      int unum = 0, type = 0;
      if (c.client == coach && from <= c.at && c.at <= until && readChange(c.text, &unum, &type)) {
        replaced_here.push_back(unum);
      }
    }
    if (used >= setup.subs_max || types_left.empty()) {
      continue;
    }
    bool tired_on = false, heard = false;
    for (int u = 1; u <= 11; ++u) {
      const double r = recoveryAt(records, ourIndex(setup, u), from);
      if (r < 0.0 || r >= limit ||
          std::find(replaced_here.begin(), replaced_here.end(), u) != replaced_here.end()) {
        continue;
      }
      tired_on = true;
      heard = heard || saidBefore(u, until);
    }
    if (tired_on) {
      ++(heard ? s->missed_heard : s->missed_unheard);
      if (heard) {
        s->faults.push_back("a tired player who had said so stayed on in the stoppage at " +
                            str(from));
      }
    }
  }
}

// The refusals in the coach's offline log. Each is stamped with the cycle of the last view
// before it; a substitution or a free-form message refused for play_on raced the kick when the
// coach had not heard the play_on before it decided (its last think, or its last view in real
// time). A refused substitution is repeated when the same request reached the simulator again at a
// later cycle with nothing it depends on changed.
void judgeRefusals(const MatchSetup& setup, const MatchRecords& records, Summary* s) {
  struct Reply {
    long cycle;
    bool refused;
    bool raced;
  };
  std::vector<Reply> change_replies;
  long view_cycle = -1;
  bool play_on_heard = false;              // the last referee call heard was play_on
  bool play_on_known_at_decision = false;  // ... when the coach last decided
  for (const std::string& line : lines(records.coach_ocl)) {
    if (startsWith(line, "(see_global ")) {
      view_cycle = std::strtol(line.c_str() + 12, nullptr, 10);
      if (!setup.synch) {
        play_on_known_at_decision = play_on_heard;
      }
    } else if (line == "(think)") {
      play_on_known_at_decision = play_on_heard;
    } else if (startsWith(line, "(hear ") && line.find(" referee ") != std::string::npos) {
      play_on_heard = line.find(" referee play_on)") != std::string::npos;
    } else if (startsWith(line, "(ok change_player_type ")) {
      change_replies.push_back({view_cycle, false, false});
    } else if (startsWith(line, "(warning ") || startsWith(line, "(error ")) {
      const bool change = line.find("_sub") != std::string::npos ||
                          line.find("of_that_type") != std::string::npos ||
                          line.find("no_such_player") != std::string::npos ||
                          line.find("player_type") != std::string::npos;
      const bool raced = (line == "(warning cannot_sub_while_playon)" ||
                          line == "(error cannot_say_freeform_while_playon)") &&
                         !play_on_known_at_decision;
      if (change) {
        change_replies.push_back({view_cycle, true, raced});
      }
      if (raced) {
        ++s->refused_raced;
      } else {
        ++s->refused_knowable;
        s->faults.push_back("refused " + line + " at cycle " + std::to_string(view_cycle));
      }
    }
  }
  // Pair the replies with the requests of the same cycle, in order.
  const std::string coach = setup.our_team + "_Coach";
  std::vector<const SentCommand*> requests;
  for (const SentCommand& c : records.commands) {
    int unum = 0, type = 0;
    if (c.client == coach && readChange(c.text, &unum, &type)) {
      requests.push_back(&c);
    }
  }
  // A refusal that raced a play_on tells the coach something new (the play_on it had not
  // heard); the others are repeated when asked again before a later referee call or a change
  // of our team's types.
  std::vector<const SentCommand*> refused;
  std::size_t next = 0;
  for (const Reply& r : change_replies) {
    while (next < requests.size() && requests[next]->at.cycle < r.cycle) {
      ++next;
    }
    if (next < requests.size() && requests[next]->at.cycle == r.cycle) {
      if (r.refused && !r.raced) {
        refused.push_back(requests[next]);
      }
      ++next;
    }
  }
  // How often the coach sent each request, by its own output ("change player U to type T" for
  // each command that went out): read more often by the simulator, some reads were copies the
  // network made.
  const auto sentByCoach = [&records](const std::string& text) {
    int unum = 0, type = 0;
    if (!readChange(text, &unum, &type)) {
      return 0;
    }
    const std::string line =
        " coach: change player " + std::to_string(unum) + " to type " + std::to_string(type) + "\n";
    int n = 0;
    for (std::size_t at = records.coach_out.find(line); at != std::string::npos;
         at = records.coach_out.find(line, at + 1)) {
      ++n;
    }
    return n;
  };
  const auto readBySimulator = [&requests](const std::string& text) {
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(),
                      [&text](const SentCommand* c) { return c->text == text; }));
  };
  const std::vector<TypeChange> ours = teamChanges(setup, records, true);
  for (const SentCommand* first : refused) {
    for (const SentCommand* c : requests) {
      if (c->at.cycle <= first->at.cycle || c->text != first->text) {
        continue;
      }
      // A copy that the network delivered a step after the request is no request of the coach's.
      if (setup.duplicate > 0.0 && c->at.cycle == first->at.cycle + 1 &&
          readBySimulator(c->text) > sentByCoach(c->text)) {
        continue;
      }
      bool changed = false;
      for (const auto& [at, call] : records.referee) {
        changed = changed || (first->at < at && at <= c->at);
      }
      for (const TypeChange& t : ours) {
        changed = changed || (first->at <= t.at && t.at < c->at);
      }
      if (!changed) {
        ++s->refused_repeated;
        s->faults.push_back("asked again " + c->text + " at " + str(c->at) +
                            " after its refusal at " + str(first->at));
      }
      break;
    }
  }
}

}  // namespace

Summary judge(const MatchSetup& setup, const MatchRun& run, const MatchRecords& records) {
  Summary s;
  s.coach_status = run.coach_status;
  s.seconds = run.seconds;
  s.coach_end_after_kill = run.coach_end_after_kill;
  s.killed_at_cycle = run.killed_at_cycle;
  s.faulty = setup.faulty();
  s.relayed_to_server = run.relayed_to_server;
  s.relayed_to_coach = run.relayed_to_coach;
  s.lost_to_server = run.lost_to_server;
  s.lost_to_coach = run.lost_to_coach;
  s.duplicated = run.duplicated;
  s.lost = run.lost;
  const std::string coach = setup.our_team + "_Coach";
  const std::string side(1, oursLeft(setup) ? 'l' : 'r');

  // Registration: the init the simulator got, and its answer in the coach's log.
  for (const SentCommand& c : records.commands) {
    int version = -1;
    if (c.client == coach &&
        std::sscanf(c.text.c_str(), ("(init " + setup.our_team + " (version %d))").c_str(),
                    &version) == 1) {
      s.registered_version = version;
    }
  }
  s.ocl_head = records.coach_ocl.substr(0, 32);
  s.registered = s.registered_version >= 0 &&
                 startsWith(records.coach_ocl, ("(init " + side + " ok)").c_str());

  // The first substitution: the coach's requests before kick-off against the first show line.
  std::map<int, int> requested;
  for (const SentCommand& c : records.commands) {
    int unum = 0, type = 0;
    if (c.client == coach && c.at.cycle == 0 && readChange(c.text, &unum, &type)) {
      requested[unum] = type;
    }
  }
  if (!records.shown_types.empty()) {
    const std::array<int, 22>& kick_off = records.shown_types.begin()->second;
    std::map<int, int> used;
    for (int u = 1; u <= 11; ++u) {
      const int type = kick_off[ourIndex(setup, u)];
      ++used[type];
      const auto it = requested.find(u);
      if (u != 1 && it != requested.end()) {
        ++s.first_sub_requested;
        if (it->second == type) {
          ++s.first_sub_in_effect;
        }
      } else if (type != 0) {
        ++s.first_sub_automatic;
      }
    }
    for (const auto& [type, count] : used) {
      if (count > setup.pt_max && !(type == 0 && setup.allow_mult_default_type)) {
        s.within_pt_max = false;
      }
    }
  }
  s.logo_tiles = oursLeft(setup) ? records.left_logo_tiles : records.right_logo_tiles;

  const std::vector<TypeChange> changes = opponentChanges(setup, records);

  // Announcements: "(say (freeform "(player_types (U T)...)"))" as the simulator got them.
  for (const SentCommand& c : records.commands) {
    const std::size_t at = c.text.find("(player_types ");
    if (c.client != coach || at == std::string::npos) {
      continue;
    }
    std::size_t pos = at + 14;
    int unum = 0, type = 0, n = 0;
    while (std::sscanf(c.text.c_str() + pos, " (%d %d)%n", &unum, &type, &n) == 2) {
      pos += static_cast<std::size_t>(n);
      if (unum < 1 || unum > 11 || type == -1) {
        continue;  // -1 says the type is not known
      }
      if (type == typeAt(changes, unum, c.at, true)) {
        ++s.announced_right;
      } else if (type == typeAt(changes, unum, c.at, false)) {
        ++s.announced_raced;
      } else {
        ++s.announced_wrong;
        s.faults.push_back("announced opponent " + std::to_string(unum) + " as " +
                           std::to_string(type) + " at " + str(c.at) + ", truth " +
                           std::to_string(typeAt(changes, unum, c.at, true)));
      }
    }
  }

  // Determinations and withdrawals the coach printed, in order: "[C, S] TEAM Coach: determined
  // opponent U type = T" and "[C, S] TEAM Coach: withdrawn opponent U type = T". A wrong
  // determination is left standing unless the coach withdrew that type of that player before
  // determining him again; a withdrawal is right when the type was wrong at its view, needless
  // when it was the player's type.
  struct Determination {
    Moment at;
    int unum, type;
    bool wrong = false;
  };
  std::vector<Determination> determinations;
  std::map<int, std::size_t> standing;  // unum -> its last determination, until withdrawn
  const std::string determined_form =
      "[%ld, %ld] " + setup.our_team + " Coach: determined opponent %d type = %d%n";
  const std::string withdrawn_form =
      "[%ld, %ld] " + setup.our_team + " Coach: withdrawn opponent %d type = %d%n";
  for (const std::string& line : lines(records.coach_out)) {
    long c = 0, st = 0;
    int unum = 0, type = 0, n = 0;
    // The view of [C, S] was sent before anything the simulator read at that moment.
    if (std::sscanf(line.c_str(), determined_form.c_str(), &c, &st, &unum, &type, &n) == 4) {
      const int truth = typeAt(changes, unum, {c, st}, false);
      determinations.push_back({{c, st}, unum, type, type != truth});
      standing[unum] = determinations.size() - 1;
      if (type == truth) {
        ++s.determined_right;
      } else {
        ++s.determined_wrong;
      }
    } else if (std::sscanf(line.c_str(), withdrawn_form.c_str(), &c, &st, &unum, &type, &n) == 4) {
      const int truth = typeAt(changes, unum, {c, st}, false);
      ++(type == truth ? s.withdrawn_needless : s.withdrawn_right);
      const auto it = standing.find(unum);
      if (it != standing.end() && determinations[it->second].type == type) {
        if (determinations[it->second].wrong) {
          ++s.determined_wrong_withdrawn;
          determinations[it->second].wrong = false;
          s.faults.push_back("determined opponent " + std::to_string(unum) + " as " +
                             std::to_string(type) + " at " + str(determinations[it->second].at) +
                             ", withdrawn at " + str({c, st}));
        }
        standing.erase(it);
      }
    }
  }
  for (const Determination& d : determinations) {
    if (d.wrong) {
      s.faults.push_back("determined opponent " + std::to_string(d.unum) + " as " +
                         std::to_string(d.type) + " at " + str(d.at) + ", truth " +
                         std::to_string(typeAt(changes, d.unum, d.at, false)));
    }
  }

  // Latency per change: from the first cycle of play after it to the right determination.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const TypeChange& ch = changes[i];
    Moment until{1L << 40, 0};
    for (std::size_t j = i + 1; j < changes.size(); ++j) {
      if (changes[j].unum == ch.unum) {
        until = changes[j].at;
        break;
      }
    }
    ++s.changes;
    const long resumed = ch.at.cycle + 1;
    int latency = -1;
    for (const Determination& d : determinations) {
      if (d.unum == ch.unum && ch.at < d.at && d.at < until && d.type == ch.type) {
        latency = static_cast<int>(std::max(0L, d.at.cycle - resumed));
        break;
      }
    }
    if (latency < 0) {
      ++s.never;
    } else {
      s.latencies.push_back(latency);
    }
  }

  judgeTiredPlayers(setup, records, &s);
  judgeRefusals(setup, records, &s);
  Moment shoot_out{1L << 40, 0};
  for (const auto& [at, call] : records.referee) {
    if (isPenaltyMode(call) && at < shoot_out) {
      shoot_out = at;
      s.reached_shoot_out = true;
    }
  }
  for (const SentCommand& c : records.commands) {
    int unum = 0, type = 0;
    if (c.client == coach && !(c.at < shoot_out) && readChange(c.text, &unum, &type)) {
      ++s.commands_in_shoot_out;
    }
  }

  // The goodbye, and nothing after it.
  for (const SentCommand& c : records.commands) {
    if (c.client != coach) {
      continue;
    }
    if (s.byes > 0) {
      s.sent_after_bye = true;
    }
    if (c.text == "(bye)") {
      ++s.byes;
    }
  }
  for (const std::string& line : lines(records.server_err)) {
    if (line.find("Someone missed a cycle") != std::string::npos) {
      ++s.missed_steps;
    }
  }
  s.server_down_reported =
      records.coach_out.find("server down??") != std::string::npos ||
      tool_common::readWholeFile(run.coach_err).find("server down??") != std::string::npos;
  const std::size_t last = records.coach_ocl.rfind("(see_global ");
  if (last != std::string::npos) {
    s.ocl_last_cycle = std::strtol(records.coach_ocl.c_str() + last + 12, nullptr, 10);
  }
  return s;
}

std::string summaryLine(const std::string& name, const MatchSetup& setup, const Summary& s) {
  std::ostringstream os;
  os << "real match " << name << ": seed " << setup.seed << ", protocol " << setup.protocol
     << (setup.synch ? ", synchronous" : ", real time") << ", side " << setup.side
     << "; registered "
     << (s.registered ? "v" + std::to_string(s.registered_version) : std::string("no"))
     << "; first substitution " << s.first_sub_in_effect << "/" << s.first_sub_requested
     << " in effect at kick-off, " << s.first_sub_automatic << " automatic, pt_max " << setup.pt_max
     << (s.within_pt_max ? " kept" : " BROKEN") << "; logo " << s.logo_tiles
     << "/64 tiles; announced " << s.announced_right << " right, " << s.announced_wrong
     << " wrong, " << s.announced_raced << " raced; determined " << s.determined_right << " right, "
     << s.determined_wrong << " wrong (" << s.determined_wrong - s.determined_wrong_withdrawn
     << " left standing, " << s.determined_wrong_withdrawn << " withdrawn); withdrawn "
     << s.withdrawn_right << " right, " << s.withdrawn_needless << " needless; " << s.changes
     << " opponent changes, cycles to determination:";
  std::vector<int> sorted = s.latencies;
  std::sort(sorted.begin(), sorted.end());
  for (int l : s.latencies) {
    os << ' ' << l;
  }
  os << (s.latencies.empty() ? " none" : "");
  if (!sorted.empty()) {
    os << " (median " << sorted[sorted.size() / 2] << ", max " << sorted.back() << ")";
  }
  os << ", never " << s.never << "; tired: " << s.tired_replaced << " replaced";
  if (s.tired_wrong > 0 || s.tired_other_pick > 0) {
    os << " (" << s.tired_wrong << " against the rule, " << s.tired_other_pick
       << " of another type than the rule's)";
  }
  os << ", " << s.missed_heard + s.missed_unheard << " missed (" << s.missed_unheard
     << " unheard), from cycle " << s.tired_threshold << "; refused " << s.refused_knowable
     << " knowable, " << s.refused_raced << " raced, " << s.refused_repeated << " repeated";
  if (setup.penalty_shoot_outs) {
    os << "; shoot-out " << (s.reached_shoot_out ? "reached" : "NOT reached") << ", "
       << s.commands_in_shoot_out << " substitutions asked in it";
  }
  os << "; bye " << s.byes << (s.sent_after_bye ? " with commands after it" : "") << "; exit "
     << s.coach_status << "; missed steps " << s.missed_steps;
  if (setup.kill_at_cycle >= 0) {
    os << "; simulator killed, coach " << (s.server_down_reported ? "reported it" : "SILENT")
       << " and ended " << std::fixed << std::setprecision(1) << s.coach_end_after_kill
       << " s later, its log up to cycle " << s.ocl_last_cycle;
  }
  if (s.faulty) {
    os << "; relay: lost " << s.lost_to_server << "/" << s.relayed_to_server << " to the server, "
       << s.lost_to_coach << "/" << s.relayed_to_coach << " to the coach, " << s.duplicated
       << " sent twice, delays up to " << setup.max_delay_msec << " ms";
  }
  os << "; " << std::fixed << std::setprecision(1) << s.seconds << " s";
  return os.str();
}

std::vector<std::string> lostLines(const Summary& s) {
  std::vector<std::string> out;
  for (const LostDatagram& d : s.lost) {
    if (startsWith(d.head, "(see_global ") || startsWith(d.head, "(think)")) {
      continue;
    }
    std::ostringstream os;
    os << "lost " << (d.to_server ? "to the server" : "to the coach") << " at " << std::fixed
       << std::setprecision(1) << d.msec << " ms: " << d.head;
    out.push_back(os.str());
  }
  return out;
}

bool passed(const MatchSetup& setup, const Summary& s, std::vector<std::string>* why,
            std::vector<std::string>* reported) {
  const std::size_t before = why->size();
  const auto require = [&](bool ok, const std::string& text) {
    if (!ok) {
      why->push_back(text);
    }
  };
  // What a lost datagram can spoil: reported under faults, required without.
  std::vector<std::string> ignored;
  std::vector<std::string>* soft_list = s.faulty ? (reported ? reported : &ignored) : why;
  const auto soft = [&](bool ok, const std::string& text) {
    if (!ok) {
      soft_list->push_back(text);
    }
  };
  if (setup.kill_at_cycle >= 0) {
    // The simulator's own logs end wherever its buffers were when it was killed: judge the
    // coach by its output and its own log.
    require(startsWith(s.ocl_head, setup.side == 'r' ? "(init r ok)" : "(init l ok)"),
            "the coach did not register");
    require(s.server_down_reported, "the coach did not report the silent simulator");
    require(
        s.coach_end_after_kill >= 0 && s.coach_end_after_kill <= setup.server_wait_seconds + 1.0,
        "the coach did not end within server_wait_seconds of the kill");
    require(s.ocl_last_cycle >= s.killed_at_cycle && s.killed_at_cycle >= 0,
            "the coach's offline log lost views before the kill");
    require(s.coach_status == 0, "coach exit status " + std::to_string(s.coach_status));
    require(s.determined_wrong == 0, "wrong determinations");
    return why->size() == before;
  }
  require(s.registered && s.registered_version == setup.protocol,
          "not registered with protocol " + std::to_string(setup.protocol));
  require(s.within_pt_max, "more players of one type than pt_max at kick-off");
  if (!setup.late_coach) {
    soft(s.first_sub_requested == 10 && s.first_sub_in_effect == 10 && s.first_sub_automatic == 0,
         "the first substitution was not in effect at kick-off");
  }
  soft(s.logo_tiles == 64, "logo tiles in the game log: " + std::to_string(s.logo_tiles));
  soft(s.announced_wrong == 0, "wrong announcements");
  soft(s.determined_wrong == s.determined_wrong_withdrawn, "wrong determinations left standing");
  soft(s.determined_wrong_withdrawn == 0, "wrong determinations withdrawn later");
  for (const std::string& f : s.faults) {
    // A repeated refusal or a replacement against the rule is a fault under loss too.
    const bool hard = startsWith(f, "asked again ") || startsWith(f, "replaced player ");
    (hard ? why : soft_list)->push_back(f);
  }
  require(s.tired_wrong == 0, "replacements against the rule for tired players");
  soft(s.tired_other_pick == 0, "replacements by another type than the rule's");
  soft(s.missed_heard == 0, "tired players who had said so stayed on");
  soft(s.refused_knowable == 0, "refusals the coach could have known");
  require(s.refused_repeated == 0, "refused substitutions asked again");
  if (setup.penalty_shoot_outs) {
    require(s.reached_shoot_out, "the shoot-out was not reached");
    soft(s.commands_in_shoot_out == 0, "substitutions asked in the shoot-out");
  }
  soft(s.byes == 1, "byes: " + std::to_string(s.byes));
  require(!s.sent_after_bye, "commands after the bye");
  require(s.coach_status == 0, "coach exit status " + std::to_string(s.coach_status));
  if (setup.synch) {
    soft(s.missed_steps == 0, "steps the simulator waited out: " + std::to_string(s.missed_steps));
  }
  return why->size() == before;
}

}  // namespace real_match
