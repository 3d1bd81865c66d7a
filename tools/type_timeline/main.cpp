// type_timeline: draws, from the coach's offline client log, when the coach knew each opponent's
// player type, as an SVG timeline (see timeline_svg.h), with the truth from a game log, a
// recorded game's truth file or a practice server scorecard when one is given.
#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/common/command_line.h"
#include "tools/common/whole_file.h"
#include "tools/game_log/rcg_reader.h"
#include "tools/game_log/truth_json.h"
#include "tools/type_timeline/coach_log.h"
#include "tools/type_timeline/coach_replay.h"
#include "tools/type_timeline/timeline_svg.h"

namespace {

const char* const USAGE =
    "usage: type_timeline [--output FILE.svg] [--truth FILE] [--coach PATH] [--team NAME]\n"
    "                     [--version V] [--no-replay] COACH_LOG.ocl\n";

const char* const HELP =
    "Draws when the coach knew each opponent's player type, as an SVG timeline: one row per\n"
    "opponent number with the true type as coloured bars, the cycles where the coach's analyses\n"
    "determined a type (\"old\": the present analyzer alone, \"new\": with the motion analysis),\n"
    "the announcements and the play modes. The determinations come from replaying the log\n"
    "through korvel_coach --offline_client_mode.\n"
    "\n"
    "  -o, --output FILE  the SVG to write (default: the log's path with .svg)\n"
    "  --truth FILE       the true types: a game log (.rcg, version 4 or 5), a recorded game's\n"
    "                     truth file (*_truth.json) or a practice server scorecard (JSON)\n"
    "  --coach PATH       the coach to replay the log with (default: korvel_coach beside this\n"
    "                     program, else on PATH)\n"
    "  --team NAME        our team's name (default: from the log)\n"
    "  --version V        the protocol version of the log (default: from the log)\n"
    "  --no-replay        draw the truth and the play modes only\n"
    "  -h, --help         this text\n";

// Values as given on the command line. An empty string or a version of 0 means not given, and main
// then picks the default.
struct Options {
  std::string log_path;
  std::string output;
  std::string truth_path;
  std::string coach;
  std::string team;
  int version = 0;
  bool replay = true;
};

// Returns 2, which keeps a wrong command line apart from the 1 that main returns for failures at
// work.
int usage() {
  std::cerr << USAGE;
  return 2;
}

// Parses the arguments; returns -1 to go on, else the exit status.
int parseArgs(int argc, char** argv, Options* o) {
  tool_common::OptionReader args(argc, argv);
  while (!args.atEnd()) {
    const std::string arg = args.next();
    // Help ends the parse at once with status 0, even if no log was named. A wrong argument before
    // it is reported first.
    if (arg == "-h" || arg == "--help") {
      std::cout << USAGE << '\n' << HELP;
      return 0;
    } else if (arg == "-o" || arg == "--output") {
      if (!args.takeValue(&o->output)) return usage();
    } else if (arg == "--truth") {
      if (!args.takeValue(&o->truth_path)) return usage();
    } else if (arg == "--coach") {
      if (!args.takeValue(&o->coach)) return usage();
    } else if (arg == "--team") {
      // An empty name is refused because an empty team stands for "take it from the log".
      if (!args.takeValue(&o->team) || o->team.empty()) return usage();
    } else if (arg == "--version") {
      std::string v;
      long version = 0;
      // The lower bound keeps 0 free to mean not given, and the upper bound makes the cast to int
      // below lossless.
      if (!args.takeValue(&v) || !tool_common::readNumber(v, 1, INT_MAX, &version)) {
        return usage();
      }
      o->version = static_cast<int>(version);
    } else if (arg == "--no-replay") {
      o->replay = false;
    } else if (!arg.empty() && arg[0] == '-') {
      // Reached by options not matched above. A log whose name begins with a dash has to be given
      // with a path, such as ./-x.ocl.
      return usage();
    } else if (o->log_path.empty()) {
      o->log_path = arg;
    } else {
      // A second log path is an error; it does not replace the first.
      return usage();
    }
  }
  // -1 lies outside the exit statuses used here, 0 and 2, so main can tell "go on" from "stop" by
  // the sign.
  return o->log_path.empty() ? usage() : -1;
}

// "a/b.ocl" gives "b.ocl", and a path without a slash comes back unchanged.
std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the truth file into `truth`; `note` says what it was.
bool readTruth(const std::string& path, const std::string& team, game_log::TypeTimeline* truth,
               std::string* note, std::string* error) {
  std::string text;
  if (!tool_common::readWholeFile(path, &text, error)) {
    return false;
  }
  // The kind of file is decided by its content, not its extension. A text shorter than three
  // characters compares unequal and falls through to the JSON kinds.
  if (text.compare(0, 3, "ULG") == 0) {
    game_log::GameLog log;
    // Reads the file again by its path; the text loaded above served to recognise the format.
    if (!game_log::readGameLogFile(path, &log, error)) {
      return false;
    }
    *truth = game_log::typeTimelineOf(log);
    *note = "truth: " + baseName(path) + " (game log show lines)";
    return true;
  }
  const std::string kind = game_log::truthKindOf(text);
  if (kind == "truth") {
    game_log::TruthFile file;
    // The JSON readers get the text and not the path, so the path is put before their message
    // here. After a successful read, rcg_types stands in when types is empty.
    if (!game_log::readTruthJson(text, &file, error)) {
      *error = path + ": " + *error;
      return false;
    }
    *truth = file.types.empty() ? file.rcg_types : file.types;
    *note = "truth: " + baseName(path) + " (the server's type-change notices)";
    return true;
  }
  if (kind == "scorecard") {
    game_log::Side side;
    // The team name goes along with the text here, unlike for the other two kinds, and the result
    // is written straight into truth.
    if (!game_log::readScorecardTruth(text, team, truth, &side, error)) {
      *error = path + ": " + *error;
      return false;
    }
    *note = "truth: " + baseName(path) + " (practice server scorecard)";
    return true;
  }
  *error = path + ": neither a game log, a truth file nor a scorecard";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const int status = parseArgs(argc, argv, &o);
  // 0 after help and 2 after a usage error both end the program here.
  if (status >= 0) {
    return status;
  }
  std::string error;
  type_timeline::CoachLog log;
  // The log is read even when team and version are given, because the play modes, notices and
  // opponent's side come from it too.
  if (!type_timeline::readCoachLogFile(o.log_path, &log, &error)) {
    std::cerr << "type_timeline: " << error << std::endl;
    return 1;
  }
  const std::string team = o.team.empty() ? log.ourTeam() : o.team;
  // The command line wins over the log, and the log over the fallback. With --version 13 and a log
  // saying 14, the result is 13; with neither, it is 14.
  const int version = o.version > 0 ? o.version : (log.version > 0 ? log.version : 14);

  type_timeline::TimelineInput input;
  input.opponent_side = log.opponentSide();
  input.last_cycle = log.last_cycle;
  input.play_modes = log.play_modes;
  input.notices = log.opponent_notices;

  // Declared at this level because input borrows its address, which must stay valid until the
  // picture is rendered.
  game_log::TypeTimeline truth;
  std::string truth_note = "no truth given";
  if (!o.truth_path.empty()) {
    // Done before the replay, so an unreadable truth file ends the run before any coach is
    // started.
    if (!readTruth(o.truth_path, team, &truth, &truth_note, &error)) {
      std::cerr << "type_timeline: " << error << std::endl;
      return 1;
    }
    input.truth = &truth;
    // Widens the axis if the truth runs longer than the log: with 3000 and 6000 cycles the picture
    // ends at 6000.
    input.last_cycle = std::max(input.last_cycle, truth.lastCycle());
  }

  // With --no-replay this block is skipped and input.events stays empty, so no coach is needed.
  if (o.replay) {
    // The replay needs the name for the coach's options and for the log copy. Without a replay, an
    // empty name is accepted and the title says "our team".
    if (team.empty()) {
      std::cerr << "type_timeline: our team's name is not in the log; give --team" << std::endl;
      return 1;
    }
    type_timeline::ReplayOptions replay;
    replay.coach_path = o.coach.empty() ? type_timeline::defaultCoachPath() : o.coach;
    replay.log_path = o.log_path;
    replay.team = team;
    replay.version = version;
    if (!type_timeline::replayCoach(replay, &input.events, &error)) {
      std::cerr << "type_timeline: " << error << std::endl;
      return 1;
    }
  }

  // A side other than LEFT is treated as right, here and in the title, so name and side agree.
  const std::string opponents =
      log.opponentSide() == game_log::Side::LEFT ? log.team_left : log.team_right;
  input.title = "Opponent types of " +
                (opponents.empty() ? std::string("the opponents") : opponents) + " (" +
                (log.opponentSide() == game_log::Side::LEFT ? "left" : "right") +
                "), seen by the coach of " + (team.empty() ? std::string("our team") : team);
  input.subtitle = "log: " + baseName(o.log_path) + " (protocol " + std::to_string(version) +
                   ") · " + truth_note;

  // An .ocl ending is replaced, others are kept: "a.ocl" gives "a.svg" and "a.log" gives
  // "a.log.svg". The size test keeps a path that is just ".ocl" from losing its whole name.
  const std::string output =
      o.output.empty()
          ? (o.log_path.size() > 4 && o.log_path.compare(o.log_path.size() - 4, 4, ".ocl") == 0
                 ? o.log_path.substr(0, o.log_path.size() - 4)
                 : o.log_path) +
                ".svg"
          : o.output;
  std::ofstream out(output, std::ios::binary);
  out << type_timeline::renderTimelineSvg(input);
  // Closed before the test so that errors from the final flush are seen. A failed open shows up in
  // the same test, since the stream stays in its failed state.
  out.close();
  if (!out) {
    std::cerr << "type_timeline: cannot write " << output << std::endl;
    return 1;
  }
  // Standard output carries just the path of the written file, so a script can pick it up; errors
  // go to std::cerr.
  std::cout << output << std::endl;
  return 0;
}
