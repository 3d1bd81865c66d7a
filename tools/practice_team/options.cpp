/*
 * Builds an Options from the command line and supplies the usage and help texts. parseOptions goes
 * through the arguments once, from left to right: flags are set at once, while other names are
 * checked against a list, given their value and then range-checked in a branch of their own. Each
 * value is written over the default that Options starts with, so an option not given keeps it. The
 * first error ends the reading with false and a one-line reason, which main prints together with
 * the usage line. Coach plans are handed to the plan parsers, either from the argument itself or
 * from a file's contents.
 */
#include "tools/practice_team/options.h"

#include <sstream>

#include "tools/common/command_line.h"
#include "tools/common/whole_file.h"

namespace practice_team {
namespace {

// Both ends are allowed: 0 rules the event out and 1 makes it certain. *value is written only on
// success, so a refused text leaves the default alone.
bool toChance(const std::string& text, double* value) {
  double v = 0.0;
  if (!tool_common::readNumber(text, &v) || v < 0.0 || v > 1.0) {
    return false;
  }
  *value = v;
  return true;
}

// Zero is refused here, unlike in toChance, while the upper limit of 86400 itself is accepted.
bool toSeconds(const std::string& text, double* value) {
  double v = 0.0;
  if (!tool_common::readNumber(text, &v) || v <= 0.0 || v > 86400.0) {
    return false;
  }
  *value = v;
  return true;
}

// A team name the server takes: letters, digits, '-' and '_', at most 15 characters.
bool goodTeamName(const std::string& name) {
  if (name.empty() || name.size() > 15) {
    return false;
  }
  // Spelling out the ranges keeps the test independent of the locale, which isalnum would not be.
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

}  // namespace

// There is no newline at the end because both users, helpText and main's error line, add their
// own.
const char* usageLine() {
  return "usage: practice_team --team NAME [--host H] [--port P] [--seed N] [--version 14] "
         "[--coach-port P] [--coach-plan PLAN | --coach-plan-file F] [--wait-seconds S] "
         "[--tiring] [--no-shooting] [--say-period N] [--missed-kick-chance P] [--verbose] "
         "[--help]";
}

// The defaults and ranges in this text are typed by hand. They repeat the initial values in
// Options and the limits in parseOptions, so a change to one of those has to be made here as well.
std::string helpText() {
  std::ostringstream h;
  h << usageLine() << "\n\n"
    << "Connects the 11 players of one team to a soccer simulator (rcssserver or a stand-in) on\n"
    << "its player port and plays simple, seeded behaviour: moves to formation spots before each\n"
    << "kick-off, the goalie keeps its goal, the player nearest the ball chases and kicks it,\n"
    << "the others run between formation spots and random targets at varied dash powers.\n"
    << "Players 3, 6 and 9 now and then sprint at full power for 15 to 90 metres; every player\n"
    << "follows its own stamina and recovery and says them to its coach; the chaser now and then\n"
    << "kicks at a ball just out of its reach (a missed kick). In a penalty shoot-out the taker\n"
    << "plays the ball towards the goal and shoots, the defending goalie tries to catch.\n"
    << "\n"
    << "The players find where they are from the server's full-state messages: the server must\n"
    << "run with full state on for this team's side (server::fullstate_l=true for the left team,\n"
    << "server::fullstate_r=true for the right; the first team to connect plays left).\n"
    << "\n"
    << "  --host H             server address (default 127.0.0.1)\n"
    << "  --port P             player port (default 6000)\n"
    << "  --team NAME          team name (required; letters, digits, - and _, at most 15)\n"
    << "  --seed N             seed of every random choice (default 1)\n"
    << "  --version V          protocol version, 8..19 (default 14)\n"
    << "  --coach-port P       online coach port (default 6002)\n"
    << "  --coach-plan PLAN    also act as this team's online coach and change its own players'\n"
    << "                       types, e.g. "
       "before_kick_off:4=11,3=12;stoppage@100:7=16;half_time:6=3\n"
    << "                       (stoppage@N: the first set play other than a kick-off at or after\n"
    << "                       cycle N)\n"
    << "  --coach-plan-file F  the same, one event per line: stoppage@100 2=10 7=16\n"
    << "  --wait-seconds S     how long to wait for the server: to answer at start, and silence\n"
    << "                       after kick-off that ends the match (default 10)\n"
    << "  --tiring             every field player sprints, and most of its runs are sprints, so\n"
    << "                       stamina and recovery run down sooner\n"
    << "  --no-shooting        nobody kicks towards the opponent goal (kicks go out over the\n"
    << "                       touch lines or back): a knock-out match stays goalless into its\n"
    << "                       penalty shoot-out\n"
    << "  --say-period N       every N commands each player says its stamina and recovery, as\n"
    << "                       the say items s and r, one character each (default 10; 0: never)\n"
    << "  --missed-kick-chance P  the chance, each cycle the ball is just out of the chaser's\n"
    << "                       reach, that it kicks all the same (default 0.15)\n"
    << "  --verbose            print every player's warnings and the coach's messages\n"
    << "  --help               this text\n"
    << "\n"
    << "It ends at the referee's time_over, or when the server has been silent for S seconds\n"
    << "after kick-off: every client says (bye) and the exit status is 0. SIGINT or SIGTERM: bye\n"
    << "and status 1. Bad arguments: status 2.\n";
  return h.str();
}

// Options are stored as they are read, so on false *o may hold part of the command line and should
// not be used. --help does not stop the loop: "--help --port 0" still fails on the port, and main
// then returns 2 instead of printing the help.
bool parseOptions(int argc, const char* const* argv, Options* o, std::string* error) {
  bool have_plan = false;
  tool_common::OptionReader args(argc, argv);
  while (!args.atEnd()) {
    tool_common::LongOption option;
    if (!args.nextLongOption(&option, error)) {
      return false;
    }
    const std::string& name = option.name;
    // These are references into `option`, not copies, so the branches below see what takeValue
    // puts there later.
    const std::string& value = option.value;
    // Flags are dealt with before takeValue is reached, as it would otherwise look for a value
    // they don't have.
    if (name == "help" || name == "verbose" || name == "tiring" || name == "no-shooting") {
      if (option.has_value) {
        *error = "option --" + name + " takes no value";
        return false;
      }
      (name == "help"      ? o->help
       : name == "verbose" ? o->verbose
       : name == "tiring"  ? o->tiring
                           : o->no_shooting) = true;
      continue;
    }
    // Every name here needs its own branch in the chain below. A name with no branch would pass
    // the check, use up its value and then be ignored without an error.
    static const char* const WITH_VALUE[] = {"host",
                                             "port",
                                             "team",
                                             "seed",
                                             "version",
                                             "coach-port",
                                             "coach-plan",
                                             "coach-plan-file",
                                             "wait-seconds",
                                             "say-period",
                                             "missed-kick-chance"};
    // Testing the name before takeValue means that a mistyped option is reported as unknown and
    // not as lacking a value.
    bool known = false;
    for (const char* n : WITH_VALUE) {
      known = known || name == n;
    }
    if (!known) {
      *error = "unknown option --" + name;
      return false;
    }
    if (!args.takeValue(&option, error)) {
      return false;
    }
    // Sets the message and returns false, so that a branch can refuse its value with a single
    // `return bad();`.
    const auto bad = [&]() {
      *error = "bad value for --" + name + ": \"" + value + "\"";
      return false;
    };
    long v = 0;
    if (name == "host") {
      if (value.empty()) return bad();
      o->host = value;
    } else if (name == "port") {
      if (!tool_common::readLong(value, 1, 65535, &v)) return bad();
      o->port = static_cast<int>(v);
    } else if (name == "team") {
      if (!goodTeamName(value)) return bad();
      o->team = value;
    } else if (name == "seed") {
      // 4294967295 is the largest std::uint32_t, so the cast below never changes the seed the user
      // gave.
      if (!tool_common::readLong(value, 0, 4294967295L, &v)) return bad();
      o->seed = static_cast<std::uint32_t>(v);
    } else if (name == "version") {
      if (!tool_common::readLong(value, 8, 19, &v)) return bad();
      o->version = static_cast<int>(v);
    } else if (name == "coach-port") {
      if (!tool_common::readLong(value, 1, 65535, &v)) return bad();
      o->coach_port = static_cast<int>(v);
    } else if (name == "say-period") {
      if (!tool_common::readLong(value, 0, 1000, &v)) return bad();
      o->say_period = static_cast<int>(v);
    } else if (name == "missed-kick-chance") {
      if (!toChance(value, &o->missed_kick_chance)) return bad();
    } else if (name == "wait-seconds") {
      if (!toSeconds(value, &o->wait_seconds)) return bad();
    } else if (name == "coach-plan" || name == "coach-plan-file") {
      // One flag covers both names, so giving the same option twice is refused just like mixing
      // the two. The plan therefore comes from a single source and is never merged or replaced.
      if (have_plan) {
        *error = "give one of --coach-plan and --coach-plan-file, once";
        return false;
      }
      have_plan = true;
      std::string reason;
      if (name == "coach-plan") {
        if (!parseCoachPlan(value, &o->plan, &reason)) {
          *error = "--coach-plan: " + reason;
          return false;
        }
      } else {
        std::string contents;
        if (!tool_common::readWholeFile(value, &contents, &reason)) {
          *error = "--coach-plan-file: cannot read " + value;
          return false;
        }
        // `reason` is used again here for the parser's message, and the file name is put in front
        // of it so the user knows where to look.
        if (!parseCoachPlanLines(contents, &o->plan, &reason)) {
          *error = "--coach-plan-file " + value + ": " + reason;
          return false;
        }
      }
      // Reached only after a plan was parsed without error, as each failure above has already
      // returned.
      o->coach = true;
    }
  }
  // This has to wait until the loop is done, because --team may stand anywhere. An empty name can
  // only mean that the option was not given, since goodTeamName refuses an empty value.
  if (!o->help && o->team.empty()) {
    *error = "--team NAME is required";
    return false;
  }
  return true;
}

}  // namespace practice_team
