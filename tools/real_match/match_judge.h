// The judge of one real match: what the simulator's own logs (the game log's show lines, the
// text log's commands) and the coach's output say about the coach under test. The figures come
// from the simulator's records, never from what the coach believes; the coach's output is only
// read for what it claims (its determinations of opponent types) and for its exit.
#ifndef TOOLS_REAL_MATCH_MATCH_JUDGE_H
#define TOOLS_REAL_MATCH_MATCH_JUDGE_H

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/real_match/match_setup.h"

namespace real_match {

// A moment of the match: the simulator's cycle and the steps the clock stood still at it.
struct Moment {
  long cycle = 0;
  long stopped = 0;
  bool operator<(const Moment& o) const {
    return cycle != o.cycle ? cycle < o.cycle : stopped < o.stopped;
  }
  bool operator==(const Moment& o) const { return cycle == o.cycle && stopped == o.stopped; }
  bool operator<=(const Moment& o) const { return !(o < *this); }
};

// One command a client sent, as the text log has it.
struct SentCommand {
  Moment at;
  std::string client;  // "KORVEL_Coach", "RIVAL_7", ...
  std::string text;
};

// One player's type from a moment on.
struct TypeChange {
  Moment at;
  int unum = 0;
  int type = 0;
  bool automatic = false;  // given by the simulator at kick-off, not asked for by a coach
};

// Every player's recovery in one show line (index as in MatchRecords::shown_types; -1 for a
// player not in it).
struct ShownRecovery {
  long cycle = 0;
  int repeat = 0;  // earlier show lines of the same cycle
  std::array<double, 22> recovery{};
};

// One heterogeneous type as the game log describes it, with what the coach ranks types by.
struct TypeSpeed {
  int id = 0;
  double real_speed_max = 0.0;  // the top speed a dash at full power can hold
  int cycles_to_max = -1;       // full dashes from standing to within 0.01 of it; -1: never
  double stamina_cost = 0.0;    // stamina lost a cycle running at top speed
};

// The type the coach's rule for tired players takes from `left` (ids, one per use left): the
// fastest by top speed, moving down the speed order within 0.01 to types that reach their top
// speed sooner, the lower stamina cost between equal reach times; -1 for none.
int ruleTypePick(const std::vector<TypeSpeed>& types, const std::vector<int>& left);

// Whether two types are alike for that rule (ties it may break either way).
bool ruleTypesAlike(const TypeSpeed& a, const TypeSpeed& b);

// What the judge reads, already taken from the files.
struct MatchRecords {
  // Types of the 22 players (left 1..11 at 0..10, right at 11..21) per cycle of a show line.
  std::map<long, std::array<int, 22>> shown_types;
  std::vector<ShownRecovery> shown_recovery;             // every show line, in order
  std::vector<std::pair<long, std::string>> play_modes;  // (cycle, mode) as the game log has them
  int left_logo_tiles = 0;    // distinct tiles of the left team's logo in the game log
  int right_logo_tiles = 0;   // and of the right team's
  double recover_init = 1.0;  // the simulator's parameters, as the game log has them
  double recover_min = 0.5;
  std::vector<TypeSpeed> types;                         // by id
  std::vector<SentCommand> commands;                    // the text log, in order
  std::vector<std::pair<Moment, std::string>> referee;  // the text log's referee calls
  std::string coach_out;                                // the coach's standard output
  std::string server_err;                               // the simulator's standard error
  std::string coach_ocl;                                // the coach's offline client log
};

// Reads the files a run left (game log, text log, outputs).
MatchRecords readRecords(const MatchRun& run);

// The right team's type changes over the match, each pinned to the moment its request reached
// the simulator (from the text log) or, for the simulator's automatic types, to the kick-off.
std::vector<TypeChange> opponentChanges(const MatchSetup& setup, const MatchRecords& records);

struct Summary {
  bool registered = false;
  std::string ocl_head;  // the start of the coach's offline log
  int registered_version = -1;
  int first_sub_requested = 0;  // field players the coach changed before kick-off
  int first_sub_in_effect = 0;  // of them, with that type at the kick-off show line
  int first_sub_automatic = 0;  // players of ours the simulator gave a type at kick-off
  bool within_pt_max = true;
  // Tired players (judged from the game log's recovery): replacements after kick-off, those of
  // them that broke the rule (why in `faults`), and stoppages at which a tired player stayed on
  // while substitutions were left: `missed_heard` of them with every such player having said a
  // recovery below the threshold before the stoppage, `missed_unheard` the others.
  int tired_replaced = 0;
  int tired_wrong = 0;
  int tired_other_pick = 0;  // right but for the type: not the one the rule picks from those left
  int subs_after_kick_off = 0;
  int missed_heard = 0;
  int missed_unheard = 0;
  long tired_threshold = 0;  // the first cycle of the rule
  // The simulator's refusals of the coach's commands: those the coach could have known from
  // what it had heard, and those that raced a play_on it had not heard yet; the refused
  // substitutions it asked again afterwards.
  int refused_knowable = 0;
  int refused_raced = 0;
  int refused_repeated = 0;
  bool reached_shoot_out = false;
  int commands_in_shoot_out = 0;  // substitutions the coach asked for in the shoot-out
  int logo_tiles = 0;
  int announced_right = 0, announced_wrong = 0, announced_raced = 0;
  int determined_right = 0, determined_wrong = 0;
  int determined_wrong_withdrawn = 0;  // of the wrong ones, withdrawn later (the rest stand)
  // The coach's withdrawals: of a wrong type (right) or of the player's type (needless).
  int withdrawn_right = 0, withdrawn_needless = 0;
  int changes = 0;                  // opponent changes the coach could learn of
  std::vector<int> latencies;       // cycles from the first cycle of play after a change
  int never = 0;                    // changes never determined
  std::vector<std::string> faults;  // one line per wrong announcement or determination
  int byes = 0;
  bool sent_after_bye = false;
  int coach_status = -1;
  int missed_steps = 0;  // steps the simulator had to wait out
  bool server_down_reported = false;
  long killed_at_cycle = -1;  // the last cycle the coach had logged at the kill
  double coach_end_after_kill = -1.0;
  long ocl_last_cycle = -1;  // the last view in the coach's offline log
  double seconds = 0.0;
  // The relay's faults, when there was one (MatchRun's figures).
  bool faulty = false;
  long relayed_to_server = 0, relayed_to_coach = 0;
  long lost_to_server = 0, lost_to_coach = 0;
  long duplicated = 0;
  std::vector<LostDatagram> lost;
};

Summary judge(const MatchSetup& setup, const MatchRun& run, const MatchRecords& records);

// One line with every figure.
std::string summaryLine(const std::string& name, const MatchSetup& setup, const Summary& s);

// The recovery a say item "r" followed by `code` tells (recover_min + (init - min) x rate, with
// rate = the index of `code` in the players' alphabet / 73); negative for a character outside it.
double heardRecovery(char code, double recover_init, double recover_min);

// The recovery items of a player's say text (the items of the players' message kinds one
// after the other); stops at the first header it does not know.
std::vector<char> recoveryCodes(const std::string& text);

// Whether the match went as a working coach makes it go; `why` gets one line per failure.
// Between a faulty relay and the simulator some checks cannot hold (a lost tile, change,
// notice or done): those go to `reported` (when given) and do not fail the match; the coach
// must still register, never repeat a refused substitution, never replace against the rule
// for tired players, and end well.
bool passed(const MatchSetup& setup, const Summary& s, std::vector<std::string>* why,
            std::vector<std::string>* reported = nullptr);

// One line per datagram the relay lost, other than views and thinks (the coach's commands and
// the simulator's replies, notices and referee calls).
std::vector<std::string> lostLines(const Summary& s);

}  // namespace real_match

#endif
