/*
 * Gathers a coach's type announcements and type determinations from one log, by two routes. The
 * announcements come from a child process: the log is copied into a scratch directory, the coach
 * program runs on it, and its captured output is parsed line by line. The determinations come from
 * in-process replays, one per analysis setting, read from the world model afterwards. replayCoach
 * ties both together and stops at the first failure, handing the reason up through the error
 * string. The in-process replays redirect std::cout and std::cerr for the whole process while they
 * run.
 */
#include "tools/type_timeline/coach_replay.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

#include "lumo/coach/coach_log_replay.h"
#include "lumo/world/global_world_model.h"
#include "tools/common/process.h"
#include "tools/common/whole_file.h"
#include "tools/game_log/text_cursor.h"

namespace type_timeline {

using game_log::TextCursor;

namespace {

// "[cycle, stopped]"
bool readTime(TextCursor& c, int* cycle, int* stopped) {
  // The chain stops at the first piece that does not match, so stopped may stay unset while cycle
  // is already written.
  if (!c.consume("[") || !c.readInt(cycle) || !c.consume(", ") || !c.readInt(stopped) ||
      !c.consume("]")) {
    return false;
  }
  return true;
}

// "TEAM coach: [28, 1] sent freeform (player_types (1 0)(2 -1)...(11 -1))"
bool parseAnnouncement(const std::string& line, Announcement* a) {
  // MARK ends with the bracket that opens the time, so a line that merely mentions the coach is
  // passed over.
  static constexpr std::string_view MARK = " coach: [";
  static constexpr std::string_view SENT = " sent freeform (player_types ";
  const std::size_t at = line.find(MARK);
  if (at == std::string::npos) {
    return false;
  }
  // Steps back one character so that readTime finds the "[" itself. In "TEAM coach: [28, 1]" the
  // mark is at 4 and has 9 characters, so the cursor starts at 12, on the bracket.
  TextCursor c(std::string_view(line).substr(at + MARK.size() - 1));
  if (!readTime(c, &a->cycle, &a->stopped) || !c.consume(SENT)) {
    return false;
  }
  // Numbers the list leaves out stay -1, not known. If a number occurs twice, the later pair wins.
  a->types.fill(-1);
  while (c.consume("(")) {
    int unum = 0;
    int type = 0;
    // The range check must come before the store below, because unum - 1 is the array index: 1
    // goes to slot 0. One bad pair rejects the whole line.
    if (!c.readInt(&unum) || !c.consume(" ") || !c.readInt(&type) || !c.consume(")") || unum < 1 ||
        unum > game_log::TEAM_SIZE) {
      return false;
    }
    a->types[static_cast<std::size_t>(unum - 1)] = type;
  }
  // This parenthesis closes the player_types list; text after it is not looked at.
  return c.consume(")");
}

// Runs the program to its end with stdin from /dev/null and the output streams in the two
// files; returns its exit status, 128 + signal, or -1 when it could not be started.
int runProgram(const std::vector<std::string>& args, const std::string& out_path,
               const std::string& err_path) {
  tool_common::Process child;
  if (!child.start(args, out_path, err_path)) {
    return -1;
  }
  return child.waitForEnd();
}

// A directory under /tmp that removes itself with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    // Must be a writable array, since mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/type_timeline_XXXXXX";
    if (::mkdtemp(pattern) != nullptr) {
      // The path stays empty when mkdtemp fails. Callers test for that before use, and the
      // destructor then removes nothing.
      M_path = pattern;
    }
  }
  ~ScratchDir() {
    if (!M_path.empty()) {
      // The error_code overload keeps a failed removal from throwing out of the destructor.
      std::error_code ec;
      std::filesystem::remove_all(M_path, ec);
    }
  }
  // Two copies would both remove the same directory, the first while the other still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return M_path; }

 private:
  std::string M_path;
};

// Swallows what is written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  // Reports all n characters as written; a smaller count would make the stream set its badbit.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The determinations the world model took in one replay of the log through the coach library,
// with the motion analysis on or off; the replayed coach's own lines are not shown.
bool determine(const ReplayOptions& options, bool motion_on,
               std::vector<Determination>* determinations, std::string* error) {
  std::ifstream in(options.log_path);
  if (!in) {
    *error = "cannot read " + options.log_path;
    return false;
  }
  NullBuffer null_buffer;
  // The old buffers are kept because null_buffer is local: both streams must have them back before
  // this function returns, or they would point to a dead object.
  std::streambuf* const out_buffer = std::cout.rdbuf(&null_buffer);
  std::streambuf* const err_buffer = std::cerr.rdbuf(&null_buffer);
  lumo::CoachLogReplay replay({"--team_name", options.team, "--version",
                               std::to_string(options.version), "--motion_type_analysis",
                               motion_on ? "on" : "off"});
  if (replay.ok()) {
    replay.feedAll(in);
  }
  std::cout.rdbuf(out_buffer);
  std::cerr.rdbuf(err_buffer);
  // Checked after the buffers are restored, so this early return leaves the streams usable.
  if (!replay.ok()) {
    *error = "the coach library refused the options of " + options.log_path;
    return false;
  }
  const lumo::GlobalWorldModel& world = replay.world();
  // An incomplete record counts as a failure, so a timeline is not drawn with determinations
  // silently absent.
  if (world.droppedTypeDeterminations() > 0) {
    *error = "more determinations in " + options.log_path + " than the world model records";
    return false;
  }
  for (const lumo::GlobalWorldModel::TypeDetermination& d : world.typeDeterminations()) {
    // Keeps determinations that were taken and whose number has a row, 1 to TEAM_SIZE.
    if (d.taken && d.unum >= 1 && d.unum <= game_log::TEAM_SIZE) {
      determinations->push_back(Determination{static_cast<int>(d.time.cycle()),
                                              static_cast<int>(d.time.stopped()), d.unum, d.type});
    }
  }
  return true;
}

// One replay of the log by the coach program, for its announcements; `extra` are further
// coach options.
bool announceOnce(const ReplayOptions& options, const std::vector<std::string>& extra,
                  std::vector<Announcement>* announcements, std::string* error) {
  ScratchDir dir;
  if (dir.path().empty()) {
    *error = std::string("cannot make a scratch directory: ") + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  // The coach is pointed at the directory through --log_dir, and the copy's name carries the team:
  // for team "A" it is A-coach.ocl.
  std::filesystem::copy_file(options.log_path, dir.path() + "/" + options.team + "-coach.ocl", ec);
  if (ec) {
    *error = "cannot copy " + options.log_path + ": " + ec.message();
    return false;
  }
  std::vector<std::string> args = {options.coach_path,
                                   "-t",
                                   options.team,
                                   "--version",
                                   std::to_string(options.version),
                                   "--offline_client_mode",
                                   "--log_dir",
                                   dir.path()};
  args.insert(args.end(), extra.begin(), extra.end());
  const std::string out_path = dir.path() + "/stdout.txt";
  const std::string err_path = dir.path() + "/stderr.txt";
  const int status = runProgram(args, out_path, err_path);
  if (status != 0) {
    std::string why = tool_common::readWholeFile(err_path);
    // The first line of the error output is enough for the message. Without a newline, find gives
    // npos and the whole text is kept.
    why = why.substr(0, why.find('\n'));
    *error = options.coach_path + " ended with status " + std::to_string(status) +
             (why.empty() ? "" : ": " + why);
    return false;
  }
  // Read while dir still exists; out is destroyed before dir, so the file is closed when the
  // directory goes.
  std::ifstream out(out_path);
  parseCoachOutput(out, announcements);
  return true;
}

}  // namespace

void parseCoachOutput(std::istream& in, std::vector<Announcement>* announcements) {
  std::string line;
  while (std::getline(in, line)) {
    // A fresh object per line, since a rejected line can leave its announcement half filled.
    Announcement a;
    if (parseAnnouncement(line, &a)) {
      announcements->push_back(a);
    }
  }
}

bool coachHasOption(const std::string& coach_path, const std::string& option) {
  ScratchDir dir;
  if (dir.path().empty()) {
    return false;
  }
  const std::string out_path = dir.path() + "/help.txt";
  runProgram({coach_path, "--help"}, out_path, dir.path() + "/err.txt");
  // The trailing space stops a match on a longer name: "log" is not found in "--log_dir ". The
  // exit status of the help run is not considered.
  return tool_common::readWholeFile(out_path).find("--" + option + " ") != std::string::npos;
}

bool replayCoach(const ReplayOptions& options, TypeEvents* events, std::string* error) {
  *events = TypeEvents();
  // The announcements are those of the coach as it usually runs: with the motion analysis on,
  // when it has it.
  const std::vector<std::string> usual =
      coachHasOption(options.coach_path, "motion_type_analysis")
          ? std::vector<std::string>{"--motion_type_analysis", "on"}
          : std::vector<std::string>{};
  if (!announceOnce(options, usual, &events->announcements, error)) {
    return false;
  }
  AnalysisEvents old_run{"old", {}};
  AnalysisEvents new_run{"new", {}};
  // The two replays run one after the other, and the second is skipped if the first fails.
  if (!determine(options, false, &old_run.determinations, error) ||
      !determine(options, true, &new_run.determinations, error)) {
    return false;
  }
  // Added after both replays succeeded, so analyses holds either nothing or "old" followed by
  // "new". After a failure here, events may still hold the announcements.
  events->analyses.push_back(std::move(old_run));
  events->analyses.push_back(std::move(new_run));
  return true;
}

std::string defaultCoachPath() {
  std::error_code ec;
  // On Linux this link names the running executable, so the search does not depend on the working
  // directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / "korvel_coach";
    // An error during this check counts as not found and leads to the bare name below.
    if (std::filesystem::exists(beside, ec)) {
      return beside.string();
    }
  }
  return "korvel_coach";
}

}  // namespace type_timeline
