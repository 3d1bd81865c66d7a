/*
 * Turns a stored client log into a finished coach run and reads the results back out of the
 * printed text. Both run methods build a ReplayDir, which lays the log out on disk and supplies
 * the arguments, then fill a ReplayResult with the exit status, the two streams and the coach's
 * files. The ReplayResult methods parse those stored streams afresh on each call, so they depend
 * on the exact wording of the coach's messages.
 */
#include "tests/support/offline_replay.h"

#include <regex>
#include <tuple>
#include <utility>

#include "lumo/coach/coach_agent.h"
#include "lumo/coach/coach_log_replay.h"
#include "tests/support/output_capture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace lumo_test {

namespace {

const std::string PROGRAM = std::string(LUMO_BINARY_DIR) + "/korvel_coach";

// The log directory of one replay, holding the log.
class ReplayDir {
 public:
  ReplayDir(const std::vector<std::string>& lines, const std::string& team) : M_team(team) {
    std::string text;
    for (const std::string& line : lines) {
      text += line;
      text += '\n';
    }
    M_dir.write(team + "-coach.ocl", text);
  }

  const std::string& path() const { return M_dir.path(); }

  // The options after the test's own.
  std::vector<std::string> arguments(std::vector<std::string> options) const {
    // The options arrive by value, so the caller's list stays unchanged and the fixed arguments
    // follow the test's own.
    options.insert(options.end(),
                   {"--team_name", M_team, "--offline_client_mode", "--log_dir", M_dir.path()});
    return options;
  }

  // Adds the coach's files to what the run left.
  void collectFiles(ReplayResult* r) const {
    r->debug_log = readWholeFile(M_dir.file(M_team + "-coach.log"));
    r->debug_client = readWholeFile(M_dir.file(M_team + "-coach.dcl"));
  }

 private:
  ScratchDir M_dir;
  std::string M_team;
};

}  // namespace

std::vector<std::string> ReplayResult::announcements() const {
  // regex_match must cover the whole line, so a line with extra text before or after is skipped.
  // "A coach: [120, 0] sent freeform (x)" yields "(x)".
  static const std::regex line("^\\S+ coach: \\[-?\\d+, \\d+\\] sent freeform (.*)$");
  std::vector<std::string> texts;
  for (const std::string& l : splitLines(out)) {
    std::smatch m;
    if (std::regex_match(l, m, line)) {
      texts.push_back(m[1]);
    }
  }
  return texts;
}

std::vector<Determination> ReplayResult::determinations() const {
  // Cycle and type may be negative, the player number may not: "[300, 0] A Coach: determined
  // opponent 7 type = 3" gives {300, 7, 3}.
  static const std::regex line(
      "^\\[(-?\\d+), \\d+\\] \\S+ Coach: determined opponent (\\d+) type = (-?\\d+)$");
  std::vector<Determination> found;
  for (const std::string& l : splitLines(out)) {
    std::smatch m;
    if (std::regex_match(l, m, line)) {
      found.push_back({std::stol(m[1]), std::stoi(m[2]), std::stoi(m[3])});
    }
  }
  return found;
}

std::vector<TypeRequest> ReplayResult::typeRequests() const {
  static const std::regex granted("^\\S+ coach: change player (\\d+) to type (\\d+)$");
  static const std::regex refused(
      "^\\*\\*\\*ERROR\\*\\*\\* \\S+ coach:  cannot change the player (\\d+) to type (\\d+)$");
  std::vector<TypeRequest> found;
  // One pass per stream puts granted requests before refused ones, whatever their order in time.
  for (const auto& [text, pattern, is_refused] :
       {std::make_tuple(&out, &granted, false), std::make_tuple(&err, &refused, true)}) {
    for (const std::string& l : splitLines(*text)) {
      std::smatch m;
      if (std::regex_match(l, m, *pattern)) {
        found.push_back({std::stoi(m[1]), std::stoi(m[2]), is_refused});
      }
    }
  }
  return found;
}

OfflineReplay::OfflineReplay(std::vector<std::string> lines, std::string team)
    : M_lines(std::move(lines)), M_team(std::move(team)) {}

OfflineReplay OfflineReplay::ofDataFile(const std::string& name, std::string team) {
  return OfflineReplay(readDataLines(name), std::move(team));
}

ReplayResult OfflineReplay::runProgram(const std::vector<std::string>& options) const {
  // Each run gets its own directory, so one OfflineReplay can be run repeatedly.
  const ReplayDir dir(M_lines, M_team);
  ProgramRun run(PROGRAM, dir.arguments(options), dir.path());
  const ProgramResult finished = run.wait();
  ReplayResult r;
  // A program that did not start reports -1, whatever wait() returned.
  r.exit_status = run.started() ? finished.exit_status : -1;
  r.out = finished.out;
  r.err = finished.err;
  dir.collectFiles(&r);
  return r;
}

ReplayResult OfflineReplay::runInProcess(lumo::CoachAgent& coach,
                                         const std::vector<std::string>& options) const {
  const ReplayDir dir(M_lines, M_team);
  ReplayResult r;
  // The capture opens before the inner block and stops after it, so output from the replay's
  // construction and destruction is collected too.
  OutputCapture capture(OutputCapture::BOTH);
  {
    // The replay ends as the program's run does: with the agent's exit hook.
    lumo::CoachLogReplay replay(coach, dir.arguments(options));
    if (replay.ok()) {
      for (const std::string& line : M_lines) {
        // A refused line ends the feeding early, but the coach is still finalized and the status
        // is 0.
        if (!replay.feed(line)) {
          break;
        }
      }
      coach.finalize();
      r.exit_status = 0;
    } else {
      // After a failed init no line is fed and finalize is not called.
      r.exit_status = 1;
    }
  }
  capture.stop();
  r.out = capture.out();
  r.err = capture.err();
  dir.collectFiles(&r);
  return r;
}

}  // namespace lumo_test
