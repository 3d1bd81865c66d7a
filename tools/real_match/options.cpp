/*
 * Fills an Options, and the MatchSetup inside it, from the argument list over the defaults. One
 * loop takes an option name, matches it exactly in a chain of branches and lets that branch pull
 * its value from the same reader, so names and values must be consumed strictly in turn. The first
 * bad argument ends the parse with a reason in the error; settings read before it stay written, so
 * the result is complete only on true. A single-valued option given twice keeps the last value,
 * while the argument lists grow.
 */
#include "tools/real_match/options.h"

#include <climits>

#include "tools/common/command_line.h"

namespace real_match {

const char* usageText() {
  return "usage: real_match --rcssserver PATH --coach PATH --team PATH --out DIR [--name NAME]\n"
         "  [--seed N] [--protocol V] [--realtime] [--half-time T] [--kick-off-wait N]\n"
         "  [--pt-max N] [--subs-max N] [--player-types N] [--allow-mult-default-type]\n"
         "  [--compression L] [--late-coach] [--kill-at CYCLE] [--server-wait S]\n"
         "  [--plan PLAN] [--coach-arg ARG]... [--side l|r] [--extra-halfs N]\n"
         "  [--extra-half-time T] [--penalty-shoot-outs] [--server-arg server::NAME=V]...\n"
         "  [--team-arg ARG]... [--our-team-arg ARG]... [--drop-to-server F]\n"
         "  [--drop-to-coach F] [--duplicate F] [--max-delay MS]\n";
}

bool parseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  MatchSetup& s = o->setup;
  tool_common::OptionReader reader(args);
  while (!reader.atEnd()) {
    const std::string a = reader.next();
    // Both helpers are made anew for each option, so the error names the option in hand. This one
    // writes its target only after the range check, and the int bounds keep the cast from long
    // lossless.
    const auto number = [&](int min, int max, int* out) {
      std::string value;
      long v = 0;
      if (!reader.takeValue(&value) || !tool_common::readNumber(value, min, max, &v)) {
        *error = "bad value for " + a;
        return false;
      }
      *out = static_cast<int>(v);
      return true;
    };
    const auto text = [&](std::string* out) {
      if (!reader.takeValue(out)) {
        *error = "missing value for " + a;
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a later unknown option still fails; help only lifts the
      // check for required options at the end.
      o->help = true;
    } else if (a == "--rcssserver") {
      ok = text(&s.rcssserver);
    } else if (a == "--coach") {
      ok = text(&s.coach);
    } else if (a == "--team") {
      ok = text(&s.team);
    } else if (a == "--out") {
      ok = text(&s.out_dir);
    } else if (a == "--name") {
      ok = text(&o->name);
    } else if (a == "--plan") {
      ok = text(&s.their_plan);
    } else if (a == "--side") {
      std::string side;
      ok = text(&side);
      if (ok && side != "l" && side != "r") {
        *error = "--side is l or r";
        return false;
      }
      // A missing value keeps the earlier side here; the check of ok below then ends the parse.
      s.side = ok ? side[0] : s.side;
    } else if (a == "--server-arg") {
      std::string arg;
      ok = text(&arg);
      // The runner appends these after its own server settings, in the order given.
      s.server_args.push_back(arg);
    } else if (a == "--team-arg") {
      std::string arg;
      ok = text(&arg);
      s.team_args.push_back(arg);
    } else if (a == "--our-team-arg") {
      std::string arg;
      ok = text(&arg);
      s.our_team_args.push_back(arg);
    } else if (a == "--extra-halfs") {
      ok = number(0, 9, &s.extra_halfs);
    } else if (a == "--extra-half-time") {
      ok = number(1, 1000, &s.extra_half_time);
    } else if (a == "--drop-to-server" || a == "--drop-to-coach" || a == "--duplicate") {
      double* out = a == "--drop-to-server"  ? &s.drop_to_server
                    : a == "--drop-to-coach" ? &s.drop_to_coach
                                             : &s.duplicate;
      std::string value;
      double v = 0.0;
      // Written as a negated range test so that a NaN, for which both comparisons are false, is
      // refused too.
      if (!reader.takeValue(&value) || !tool_common::readNumber(value, &v) ||
          !(v >= 0.0 && v <= 1.0)) {
        *error = "bad value for " + a + " (a fraction 0..1)";
        return false;
      }
      *out = v;
    } else if (a == "--max-delay") {
      // 0 adds no delay; with the three fractions at 0 as well, the runner starts no relay.
      ok = number(0, 10000, &s.max_delay_msec);
    } else if (a == "--penalty-shoot-outs") {
      s.penalty_shoot_outs = true;
    } else if (a == "--coach-arg") {
      std::string arg;
      ok = text(&arg);
      s.coach_args.push_back(arg);
    } else if (a == "--seed") {
      // The runner seeds the teams with seed * 2 + 1 and seed * 2 + 2; at the largest seed,
      // 536870911, the latter is 1073741824, which still fits an int.
      ok = number(0, INT_MAX / 4, &s.seed);
    } else if (a == "--protocol") {
      ok = number(1, 99, &s.protocol);
    } else if (a == "--half-time") {
      ok = number(1, 1000, &s.half_time);
    } else if (a == "--kick-off-wait") {
      ok = number(0, 10000, &s.kick_off_wait);
    } else if (a == "--pt-max") {
      ok = number(1, 11, &s.pt_max);
    } else if (a == "--subs-max") {
      ok = number(0, 100, &s.subs_max);
    } else if (a == "--player-types") {
      ok = number(1, 100, &s.player_types);
    } else if (a == "--compression") {
      ok = number(-1, 9, &s.compression);
    } else if (a == "--kill-at") {
      // Cycle 0 is a real request to kill; only leaving the option out keeps the default -1, which
      // plays the match to its end.
      ok = number(0, 100000, &s.kill_at_cycle);
    } else if (a == "--server-wait") {
      ok = number(1, 600, &s.server_wait_seconds);
    } else if (a == "--realtime") {
      s.synch = false;
    } else if (a == "--allow-mult-default-type") {
      s.allow_mult_default_type = true;
    } else if (a == "--late-coach") {
      s.late_coach = true;
    } else {
      *error = "unknown option " + a;
      return false;
    }
    if (!ok) {
      return false;
    }
  }
  // Checked after the loop because the options may come in any order; an empty path counts as not
  // given.
  if (!o->help &&
      (s.rcssserver.empty() || s.coach.empty() || s.team.empty() || s.out_dir.empty())) {
    *error = "--rcssserver, --coach, --team and --out are needed";
    return false;
  }
  return true;
}

}  // namespace real_match
