/*
 * Measures the type analyses in two ways, both judged against a TypeTruth that readTruth builds.
 * For the model's own view, replayInChild forks, the child runs replayGame, and the outcome comes
 * back through a pipe as text made by write and parsed by read. replayGame registers its callbacks
 * first and then feeds the log line by line; the truth of each change is filled in after the last
 * line. For the announcements, announcedByCoach runs the coach program on a copy of the log in a
 * temporary directory and parses its output. The parameter sets are process-wide, so alike has to
 * run in the process that did the replay.
 */
#include "tools/type_report/type_replay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#define BOOST_BIND_GLOBAL_PLACEHOLDERS

#include "lumo/params/player_type.h"
#include "lumo/world/global_world_model.h"
#include "tools/common/process.h"
#include "tools/common/whole_file.h"
#include "tools/game_log/rcg_reader.h"
#include "tools/game_log/truth_json.h"
#include "tools/type_report/client_log_replay.h"

namespace type_report {

namespace {

using lumo::GameTime;
using lumo::GlobalWorldModel;

// The truth as the game log readers give it: the type timeline of a truth file or of the
// simulator's game log.
class TimelineTruth : public TypeTruth {
 public:
  game_log::TypeTimeline M_types;
  std::string M_left, M_right;

  std::string teamName(char side) const override { return side == 'l' ? M_left : M_right; }

  int typeAt(char side, int unum, long cycle) const override {
    // A replay that does not know its own side yet asks for side '?'. The answer -1 makes the
    // wrong view check pass over such views.
    if (side != 'l' && side != 'r') {
      return -1;
    }
    return M_types.typeAt(side == 'l' ? game_log::Side::LEFT : game_log::Side::RIGHT, unum,
                          static_cast<int>(cycle));
  }
};

// Whether the remaining types are alike in every value the motion shows.
bool alike(std::uint64_t mask) {
  // The type numbers in mask refer to this process-wide set, so it must still be the one of the
  // replayed game.
  const auto& types = lumo::PlayerTypeSet::instance().playerTypeMap();
  const lumo::PlayerType* first = nullptr;
  for (const auto& entry : types) {
    // Bit n of mask stands for type n: 0x24 compares types 2 and 5. Numbers outside 0 to 63 have
    // no bit, and shifting by them would be undefined.
    if (entry.first < 0 || entry.first >= 64 || (mask & (std::uint64_t(1) << entry.first)) == 0) {
      continue;
    }
    const lumo::PlayerType& t = entry.second;
    if (first == nullptr) {
      first = &t;
      continue;
    }
    // Every type is compared with the first one found. The small tolerance keeps rounding from
    // making equal values look different.
    if (std::fabs(t.playerDecay() - first->playerDecay()) > 1.0e-9 ||
        std::fabs(t.playerSpeedMax() - first->playerSpeedMax()) > 1.0e-9 ||
        std::fabs(t.inertiaMoment() - first->inertiaMoment()) > 1.0e-9 ||
        std::fabs(t.kickableArea() - first->kickableArea()) > 1.0e-9) {
      return false;
    }
  }
  // One remaining type counts as alike, but an empty mask, or one that names no known type, does
  // not.
  return first != nullptr;
}

// The field order must stay the same as in read, and the number of changes has to precede them so
// that read knows when to stop. The game's name is not sent; replayInChild sets it on its own
// side.
void write(std::ostream& os, const GameOutcome& g) {
  os << g.ok << ' ' << g.our_side << ' ' << g.motion_on << ' ' << g.wrong_views << ' '
     << g.motion_restarts << ' ' << g.withdrawn_right << ' ' << g.withdrawn_needless << ' '
     << g.changes.size() << '\n';
  for (const ChangeOutcome& c : g.changes) {
    os << c.unum << ' ' << c.notice_cycle << ' ' << c.resumed << ' ' << c.truth << ' '
       << c.superseded << ' ' << c.determined[0] << ' ' << c.type[0] << ' ' << c.determined[1]
       << ' ' << c.type[1] << ' ' << c.remaining << ' ' << c.indistinguishable << ' '
       << c.steps_read << '\n';
  }
}

// Fails on text that is cut short or empty. By then g may be partly filled, ok included, so the
// caller has to reset that flag.
bool read(std::istream& is, GameOutcome* g) {
  std::size_t n = 0;
  if (!(is >> g->ok >> g->our_side >> g->motion_on >> g->wrong_views >> g->motion_restarts >>
        g->withdrawn_right >> g->withdrawn_needless >> n)) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    ChangeOutcome c;
    if (!(is >> c.unum >> c.notice_cycle >> c.resumed >> c.truth >> c.superseded >>
          c.determined[0] >> c.type[0] >> c.determined[1] >> c.type[1] >> c.remaining >>
          c.indistinguishable >> c.steps_read)) {
      return false;
    }
    g->changes.push_back(c);
  }
  return true;
}

}  // namespace

std::unique_ptr<TypeTruth> readTruth(const std::string& path) {
  auto truth = std::make_unique<TimelineTruth>();
  std::string error;
  // The length must exceed 4, so a file named just .rcg is read as a truth file.
  const bool game_log_file = path.size() > 4 && path.compare(path.size() - 4, 4, ".rcg") == 0;
  if (game_log_file) {
    game_log::GameLog log;
    if (!game_log::readGameLogFile(path, &log, &error)) {
      std::cerr << "type_report: cannot read the game log " << path << ": " << error << std::endl;
      return nullptr;
    }
    truth->M_types = game_log::typeTimelineOf(log);
    truth->M_left = log.team_left;
    truth->M_right = log.team_right;
  } else {
    game_log::TruthFile file;
    if (!game_log::readTruthJsonFile(path, &file, &error)) {
      std::cerr << "type_report: cannot read the truth " << path << ": " << error << std::endl;
      return nullptr;
    }
    truth->M_types = file.types;
    truth->M_left = file.team_left;
    truth->M_right = file.team_right;
  }
  return truth;
}

std::vector<GameFiles> dataGames(const std::string& dir) {
  // The left and right logs of one game share a truth file, as the truth covers both teams.
  const struct {
    const char* name;
    const char* log;
    double version;
    const char* truth;
  } games[] = {
      {"game14 left", "game14_left_v14.ocl", 14, "game14_truth.json"},
      {"game14 right", "game14_right_v14.ocl", 14, "game14_truth.json"},
      {"start7 left", "start7_left_v7.ocl", 7, "start7_truth.json"},
      {"start7 right", "start7_right_v14.ocl", 14, "start7_truth.json"},
      {"start8 left", "start8_left_v8.ocl", 8, "start8_truth.json"},
      {"start8 right", "start8_right_v14.ocl", 14, "start8_truth.json"},
      {"start13 left", "start13_left_v13.ocl", 13, "start13_truth.json"},
      {"start13 right", "start13_right_v14.ocl", 14, "start13_truth.json"},
      {"compress left", "compress_left_v14.ocl", 14, "compress_truth.json"},
      {"compress right", "compress_right_v14.ocl", 14, "compress_truth.json"},
      {"live synch14", "live_wrong_types/synch14_left_v14.ocl", 14,
       "live_wrong_types/synch14_truth.json"},
      {"live realtime14", "live_wrong_types/realtime14_left_v14.ocl", 14,
       "live_wrong_types/realtime14_truth.json"},
  };
  std::vector<GameFiles> out;
  for (const auto& g : games) {
    out.push_back({g.name, dir + "/" + g.log, g.version, dir + "/" + g.truth});
  }
  return out;
}

// Callbacks collect what can be known during the replay; whatever depends on the whole log is
// added after the loop. Early returns leave ok false.
GameOutcome replayGame(const std::string& name, const std::string& log_path, double version,
                       const TypeTruth& truth, bool motion_on) {
  GameOutcome out;
  out.name = name;
  out.motion_on = motion_on;
  std::ifstream in(log_path);
  if (!in) {
    std::cerr << "type_report: cannot read " << log_path << std::endl;
    return out;
  }

  ClientLogReplay replay(version, motion_on);
  const GlobalWorldModel& world = replay.world();
  // Worked out anew at each call, because our side becomes known in the course of the replay.
  const auto their_side = [&]() {
    const char ours = replay.ourSide();
    return ours == '?' ? '?' : ours == 'l' ? 'r' : 'l';
  };

  std::map<int, std::size_t> open;  // unum -> index of its latest change in out.changes
  // The world's list of determinations is read on from this index at each view, so a record is
  // handled once.
  std::size_t seen_records = 0;
  // Indexed directly by uniform number 1 to 11; slot 0 stays unused. The start value -10 keeps a
  // player without a notice clear of the race test even at cycle 0.
  long race_cycle[12];
  for (long& r : race_cycle) {
    r = -10;
  }

  replay.onView([&]() {
    const GameTime& now = replay.now();
    for (auto& entry : open) {
      ChangeOutcome& c = out.changes[entry.second];
      // Set once, at the first view with play on that is later than the notice. A view in the
      // notice's own cycle does not count, even if play is on.
      if (c.resumed < 0 && isPlay(replay.mode()) && now.cycle() > c.notice_cycle) {
        c.resumed = now.cycle();
      }
    }
    const auto& records = world.typeDeterminations();
    for (; seen_records < records.size(); ++seen_records) {
      const GlobalWorldModel::TypeDetermination& d = records[seen_records];
      if (d.withdrawal) {
        const int real = truth.typeAt(their_side(), d.unum, d.time.cycle());
        // The conditional picks the counter to raise: needless if the withdrawn type was the true
        // one at that cycle, right otherwise.
        ++(real == d.type ? out.withdrawn_needless : out.withdrawn_right);
        continue;
      }
      const auto it = open.find(d.unum);
      // Determinations of a player without a change notice so far are not measured.
      if (it == open.end()) {
        continue;
      }
      ChangeOutcome& c = out.changes[it->second];
      const int a = d.source == GlobalWorldModel::TypeAnalysis::ANALYZER ? 0 : 1;
      // The first determination after the notice stands. Later ones for the same change neither
      // move its cycle nor correct its type.
      if (c.determined[a] < 0) {
        c.determined[a] = d.time.cycle();
        c.type[a] = d.type;
      }
    }
    // What the model holds now against the truth.
    const char them = their_side();
    // An unknown side falls to RIGHT here, which does no harm: the truth is then -1 and nothing is
    // counted.
    const lumo::SideID side = them == 'l' ? lumo::LEFT : lumo::RIGHT;
    for (int u = 1; u <= 11; ++u) {
      const int held = world.playerTypeId(side, u);
      const int real = truth.typeAt(them, u, now.cycle());
      // A view within a cycle of a true change races the change notice.
      const bool steady = truth.typeAt(them, u, now.cycle() - 1) == real &&
                          truth.typeAt(them, u, now.cycle() + 1) == real;
      // An unknown type on either side is not an error. The count is per player and view, so one
      // wrong type held over 50 views adds 50. A notice at cycle 3000 also exempts 3000 and 3001.
      if (held >= 0 && real >= 0 && held != real && steady && now.cycle() - race_cycle[u] > 1) {
        ++out.wrong_views;
      }
    }
  });
  replay.onOpponentChange([&](int unum) {
    // Other numbers would index outside race_cycle.
    if (unum < 1 || unum > 11) {
      return;
    }
    const auto it = open.find(unum);
    if (it != open.end()) {
      // The earlier change leaves the open map below, and the pass after the replay fills in the
      // latest change of each player only, so its remaining types and steps are stored now.
      ChangeOutcome& old = out.changes[it->second];
      old.remaining = world.motionTypeAnalysis().possibleTypes(unum);
      old.steps_read = world.motionTypeAnalysis().stepsRead(unum);
      // An earlier change that both analyses had already pinned still counts as a full result.
      old.superseded = old.determined[0] < 0 || old.determined[1] < 0;
    }
    race_cycle[unum] = replay.now().cycle();
    ChangeOutcome c;
    c.unum = unum;
    c.notice_cycle = replay.now().cycle();
    // An index is kept rather than a pointer, since out.changes may move its elements as it grows.
    open[unum] = out.changes.size();
    out.changes.push_back(c);
  });

  std::string line;
  while (std::getline(in, line) && replay.feed(line)) {
  }
  out.our_side = replay.ourSide();
  const char them = their_side();

  for (ChangeOutcome& c : out.changes) {
    // If play never resumed, the cycle after the notice is used, as the notice's own cycle may
    // still show the old type.
    const long at = c.resumed >= 0 ? c.resumed : c.notice_cycle + 1;
    c.truth = truth.typeAt(them, c.unum, at);
  }
  for (const auto& entry : open) {
    ChangeOutcome& c = out.changes[entry.second];
    c.remaining = world.motionTypeAnalysis().possibleTypes(c.unum);
    c.steps_read = world.motionTypeAnalysis().stepsRead(c.unum);
  }
  // Has to follow the loop above, which supplies the remaining types of the latest changes.
  for (ChangeOutcome& c : out.changes) {
    c.indistinguishable = c.determined[1] < 0 && alike(c.remaining);
  }
  out.motion_restarts = world.motionTypeAnalysis().restartCount();
  // A log that never told our side has nothing to compare with the truth and counts as not
  // replayed.
  out.ok = out.our_side != '?';
  return out;
}

GameOutcome replayInChild(const std::string& name, const std::string& log_path, double version,
                          const std::string& truth_path, bool motion_on) {
  GameOutcome out;
  out.name = name;
  out.motion_on = motion_on;
  int fds[2];
  if (::pipe(fds) != 0) {
    std::perror("type_report: pipe");
    return out;
  }
  // Text still buffered at the fork would exist in both processes, and the child's freopen could
  // write it out a second time.
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("type_report: fork");
    ::close(fds[0]);
    ::close(fds[1]);
    return out;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // The replayed coach's own lines are not part of the report.
    std::FILE* out_null = std::freopen("/dev/null", "w", stdout);
    std::FILE* err_null = std::freopen("/dev/null", "w", stderr);
    (void)out_null;
    (void)err_null;
    std::ostringstream text;
    const std::unique_ptr<TypeTruth> truth = readTruth(truth_path);
    // With an unreadable truth nothing is sent. The parent notices this by the empty text, not by
    // the exit status, which is 0 either way.
    if (truth) {
      write(text, replayGame(name, log_path, version, *truth, motion_on));
    }
    const std::string s = text.str();
    std::size_t done = 0;
    // A write may take only part of the data, so it goes on from where the last one stopped.
    while (done < s.size()) {
      const ssize_t n = ::write(fds[1], s.data() + done, s.size() - done);
      if (n <= 0) {
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
    // Ends the child without running the exit handlers and static destructors it inherited from
    // the parent.
    std::_Exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n = 0;
  // The pipe is drained before the wait, since a child blocked on a full pipe would never end. The
  // loop sees the end of the data only because the parent closed its own write end above.
  while ((n = ::read(fds[0], buf, sizeof(buf))) > 0) {
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::istringstream is(text);
  if (!read(is, &out)) {
    // Text that broke off among the changes may already have set ok to true.
    out.ok = false;
  }
  return out;
}

namespace {

// Reads one announcement's "(1 0)(2 -1)..." into (unum, type) pairs.
std::vector<std::pair<int, int>> announcedTypes(const char* list) {
  std::vector<std::pair<int, int>> out;
  int unum = 0;
  int type = 0;
  int used = 0;
  // The position from %n is not part of sscanf's count, so a full pair gives 2. On "(1 0)(2 -1))"
  // the steps are 5 and 6 characters, and the leftover parenthesis ends the loop.
  while (std::sscanf(list, " (%d %d)%n", &unum, &type, &used) == 2) {
    out.emplace_back(unum, type);
    list += used;
  }
  return out;
}

// Runs program with args to its end, its standard output into the file out_path, the error
// stream to /dev/null; true when it ended with status 0.
bool runToEnd(const std::string& program, const std::vector<std::string>& args,
              const std::string& out_path) {
  std::vector<std::string> all = args;
  all.insert(all.begin(), program);
  tool_common::Process child;
  // A failed start is given status 127, the value shells use for a command not found, so a program
  // ending with 127 itself gets the same message.
  const int status = child.start(all, out_path, "/dev/null") ? child.waitForEnd() : 127;
  if (status == 127) {
    std::cerr << "type_report: cannot start " << program << std::endl;
  }
  return status == 0;
}

}  // namespace

// Judges what the players would be told rather than what the model holds. Each failure before the
// output is parsed returns with ok false and all counts zero.
AnnouncementOutcome announcedByCoach(const std::string& coach_path, const std::string& log_path,
                                     double version, const TypeTruth& truth, bool motion_on) {
  AnnouncementOutcome result;
  std::ifstream in(log_path);
  std::string first;
  char our_side = '?';
  if (!in || !std::getline(in, first) ||
      std::sscanf(first.c_str(), "(init %c ok)", &our_side) != 1) {
    std::cerr << "type_report: no (init ...) reply at the start of " << log_path << std::endl;
    return result;
  }
  const char their_side = our_side == 'l' ? 'r' : 'l';
  const std::string team = truth.teamName(our_side);
  // The name is needed both for the copy's file name and for the --team_name option.
  if (team.empty()) {
    std::cerr << "type_report: the truth names no team on side " << our_side << std::endl;
    return result;
  }

  // The program reads <log_dir>/<team>-coach.ocl.
  char dir_template[] = "/tmp/type_report_XXXXXX";
  // mkdtemp writes the final name into the array, which therefore cannot be a string constant. A
  // directory per run keeps the runs' files apart.
  if (::mkdtemp(dir_template) == nullptr) {
    std::perror("type_report: mkdtemp");
    return result;
  }
  const std::string dir = dir_template;
  const std::string copy = dir + "/" + team + "-coach.ocl";
  {
    std::ifstream src(log_path, std::ios::binary);
    std::ofstream dst(copy, std::ios::binary);
    dst << src.rdbuf();
  }
  char version_text[32];
  // %g turns 14.0 into 14, without trailing zeros.
  std::snprintf(version_text, sizeof(version_text), "%g", version);
  const std::string output_path = dir + "/stdout.txt";
  const bool ran =
      runToEnd(coach_path,
               {"--offline_client_mode", "--team_name", team, "--version", version_text,
                "--log_dir", dir, "--motion_type_analysis", motion_on ? "on" : "off"},
               output_path);
  // The output must be read before the clean-up, and the files must go before rmdir, which removes
  // empty directories only. Cleaning up before looking at ran covers failed runs too.
  const std::string output = tool_common::readWholeFile(output_path);
  std::remove(output_path.c_str());
  std::remove(copy.c_str());
  ::rmdir(dir.c_str());
  if (!ran) {
    std::cerr << "type_report: " << coach_path << " did not replay " << log_path << std::endl;
    return result;
  }

  std::istringstream lines(output);
  std::string line;
  const std::string marker = " sent freeform (player_types ";
  while (std::getline(lines, line)) {
    const std::size_t at = line.find(marker);
    long cycle = 0;
    long stopped = 0;
    const std::size_t time_at = line.find(" coach: [");
    // A line counts only with both the marker and a readable time: " coach: [3021, 0] sent
    // freeform (player_types (1 0)(2 -1))" gives cycle 3021 and, from behind the marker, two pairs
    // of which one is a claim.
    if (at == std::string::npos || time_at == std::string::npos ||
        std::sscanf(line.c_str() + time_at, " coach: [%ld, %ld]", &cycle, &stopped) != 2) {
      continue;
    }
    ++result.announcements;
    result.lines.push_back(line);
    for (const auto& named : announcedTypes(line.c_str() + at + marker.size())) {
      if (named.second < 0) {
        continue;  // unknown: no claim
      }
      ++result.claims;
      const int real = truth.typeAt(their_side, named.first, cycle);
      const bool steady = truth.typeAt(their_side, named.first, cycle - 1) == real &&
                          truth.typeAt(their_side, named.first, cycle + 1) == real;
      // A claim about a player whose true type is unknown stays in claims but is neither wrong nor
      // raced.
      if (real >= 0 && real != named.second) {
        if (steady) {
          ++result.wrong;
          // The line is stored once per wrong type, so a message with two wrong types appears
          // twice.
          result.wrong_detail.push_back(line);
        } else {
          ++result.raced;
        }
      }
    }
  }
  // A coach that ran but announced nothing is still a valid result.
  result.ok = true;
  return result;
}

}  // namespace type_report
