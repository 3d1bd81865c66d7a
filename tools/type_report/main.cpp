// type_report: replays every recorded and live game of the test data (or the games given) with
// the motion analysis of opponent types off and on, and prints for each game how many
// opponent changes each analysis pinned, how many cycles after play resumed, how many it got
// wrong, how many views held a wrong type, and how many types the team coach (the built
// korvel_coach, replaying the log offline) announced to its players and how many of them
// wrongly.
//
//   type_report [--detail] [--data DIR] [--coach PROGRAM] [NAME=LOG:VERSION:TRUTH ...]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/command_line.h"
#include "tools/type_report/type_replay.h"

namespace {

using type_report::GameFiles;

// What one analysis made of the changes of a game (or of all games).
struct Tally {
  int changes = 0;
  int determined = 0;
  int wrong = 0;
  int never = 0;
  int indistinguishable = 0;
  std::vector<long> latencies;

  // Files a change under analysis a (0 the analyzer, 1 the motion analysis). A change that is not
  // superseded ends in exactly one of determined and never, so the two add up to changes; wrong is
  // a part of determined.
  void add(const type_report::ChangeOutcome& c, int a) {
    // Being superseded does not depend on a, so both analyses' tallies keep the same number of
    // changes. printRow relies on this when it prints the count of the new tally for both.
    if (c.superseded) {
      return;
    }
    ++changes;
    if (c.determined[a] < 0) {
      ++never;
      // The flag describes the types the motion analysis had left, so it says nothing about
      // analysis 0.
      if (a == 1 && c.indistinguishable) {
        ++indistinguishable;
      }
      return;
    }
    ++determined;
    if (c.type[a] != c.truth) {
      ++wrong;
    }
    // A type pinned before play resumed counts as no delay: with play resumed at 3000, a
    // determination at 2998 gives 0 and one at 3012 gives 12.
    latencies.push_back(std::max(0L, c.determined[a] - c.resumed));
  }
  // Takes the lower median, so the result is a delay that really occurred: of four latencies the
  // second smallest (index (4 - 1) / 2 = 1), of five the third. -1 means nothing was determined.
  long median() const {
    if (latencies.empty()) {
      return -1;
    }
    // Sorting a copy lets the method stay const.
    std::vector<long> v = latencies;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
  }
  long worst() const {
    return latencies.empty() ? -1 : *std::max_element(latencies.begin(), latencies.end());
  }
};

// The team coach's announcements over a game with the motion analysis off and on.
struct Announced {
  int claims[2] = {0, 0};
  int wrong[2] = {0, 0};
  int raced[2] = {0, 0};
  void add(const Announced& a) {
    for (int i = 0; i < 2; ++i) {
      claims[i] += a.claims[i];
      wrong[i] += a.wrong[i];
      raced[i] += a.raced[i];
    }
  }
};

// The types the model withdrew with the motion analysis on.
struct Withdrawn {
  int right = 0;
  int needless = 0;
  void add(const type_report::GameOutcome& g) {
    right += g.withdrawn_right;
    needless += g.withdrawn_needless;
  }
};

// Changes the motion analysis never determined, by why: the remaining types are alike in
// every value the motion shows, or the player made no step whose decay could be read.
struct Unpinned {
  int indistinguishable = 0;
  int unobserved = 0;
  void add(const type_report::ChangeOutcome& c) {
    // Index 1 is the motion analysis; what the analyzer made of the change plays no part here.
    if (c.superseded || c.determined[1] >= 0) {
      return;
    }
    indistinguishable += c.indistinguishable ? 1 : 0;
    // The two reasons exclude each other, and a change can fall under neither: some steps were
    // read, its types could be told apart, and still nothing was determined. In a row, ind and uno
    // may therefore add up to less than nvr.
    unobserved += !c.indistinguishable && c.steps_read == 0 ? 1 : 0;
  }
};

// The order of the values must follow the column heads printed in main. Raced announcements are
// shown for the motion analysis on only.
void printRow(const char* name, const Tally& old_t, const Tally& new_t, const Unpinned& unpinned,
              int wrong_off, int wrong_on, int restarts, const Withdrawn& wd,
              const Announced& ann) {
  std::printf(
      "%-16s %3d | %3d %3d %3d %4ld %4ld | %3d %3d %3d %4ld %4ld %3d %3d | %4d %4d %3d | %3d %3d | "
      "%4d %4d %3d %3d %3d\n",
      name, new_t.changes, old_t.determined, old_t.never, old_t.wrong, old_t.median(),
      old_t.worst(), new_t.determined, new_t.never, new_t.wrong, new_t.median(), new_t.worst(),
      unpinned.indistinguishable, unpinned.unobserved, wrong_off, wrong_on, restarts, wd.right,
      wd.needless, ann.claims[0], ann.claims[1], ann.wrong[0], ann.wrong[1], ann.raced[1]);
}

}  // namespace

int main(int argc, char** argv) {
  bool detail = false;
  // Both defaults are macros the build has to define; --data and --coach replace them.
  std::string dir = TYPE_REPORT_DATA_DIR;
  std::string coach = TYPE_REPORT_COACH;
  std::vector<GameFiles> games;
  bool with_data = false;
  tool_common::OptionReader args(argc, argv);
  while (!args.atEnd()) {
    const std::string arg = args.next();
    if (arg == "--detail") {
      detail = true;
    } else if (arg == "--with-data") {
      with_data = true;
    } else if ((arg == "--data" && args.takeValue(&dir)) ||
               (arg == "--coach" && args.takeValue(&coach))) {
      // The value is taken; without one the word is read as a game below.
    } else if (arg == "--help" || arg == "-h") {
      std::cout
          << "usage: type_report [--detail] [--data DIR] [--with-data] [--coach PROGRAM] "
             "[NAME=LOG:VERSION:TRUTH ...]\n"
             "Replays coach offline logs against their truth (a recorded game's JSON file,\n"
             "or the simulator's game log .rcg) and\n"
             "prints, per opponent change, the cycles from the first cycle of play to the\n"
             "right determination for the type analyzer (old) and the motion analysis (new),\n"
             "and checks the types the team coach PROGRAM (default: the built korvel_coach)\n"
             "announces when it replays each log offline.\n"
             "Without games, or with --with-data: every recorded and live game of the test\n"
             "data too.\n";
      return 0;
    } else {
      // The first colon is searched after the equals sign, so NAME and TRUTH may contain colons
      // but LOG may not. For a=x.ocl:14:t.json the positions are eq 1, c1 7 and c2 10, which gives
      // the name a, the log x.ocl, the version 14 and the truth t.json.
      const std::size_t eq = arg.find('=');
      const std::size_t c1 = arg.find(':', eq == std::string::npos ? 0 : eq);
      const std::size_t c2 = c1 == std::string::npos ? c1 : arg.find(':', c1 + 1);
      if (eq == std::string::npos || c1 == std::string::npos || c2 == std::string::npos) {
        std::cerr << "type_report: bad game " << arg << " (NAME=LOG:VERSION:TRUTH)" << std::endl;
        return 1;
      }
      games.push_back({arg.substr(0, eq), arg.substr(eq + 1, c1 - eq - 1),
                       std::atof(arg.substr(c1 + 1, c2 - c1 - 1).c_str()), arg.substr(c2 + 1)});
    }
  }
  // The test data goes in front of the games named on the command line.
  if (games.empty() || with_data) {
    const std::vector<GameFiles> data = type_report::dataGames(dir);
    games.insert(games.begin(), data.begin(), data.end());
  }

  std::printf("%-16s %3s | %-26s | %-34s | %-13s | %-7s | %-21s\n", "", "", "old (type analyzer)",
              "new (motion analysis on)", "wrong views", "withdr.", "announced: types");
  std::printf(
      "%-16s %3s | %3s %3s %3s %4s %4s | %3s %3s %3s %4s %4s %3s %3s | %4s %4s %3s | %3s %3s | "
      "%4s %4s %3s %3s %3s\n",
      "game", "chg", "det", "nvr", "wrg", "med", "max", "det", "nvr", "wrg", "med", "max", "ind",
      "uno", "off", "on", "rst", "rgt", "ndl", "off", "on", "wrg", "wrg", "rcd");
  Tally all_old, all_new;
  Announced all_ann;
  Withdrawn all_wd;
  Unpinned all_unpinned;
  int all_wrong_off = 0, all_wrong_on = 0, all_restarts = 0;
  bool failed = false;
  for (const GameFiles& g : games) {
    // Each game is replayed twice because the motion analysis changes what the model holds. The
    // run with it off supplies its wrong views; the determinations of both analyses are taken from
    // the run with it on.
    const type_report::GameOutcome off =
        type_report::replayInChild(g.name, g.log, g.version, g.truth, false);
    const type_report::GameOutcome on =
        type_report::replayInChild(g.name, g.log, g.version, g.truth, true);
    Announced ann;
    // The replays read the truth in their own child processes, so this process needs a copy to
    // check the coach's announcements.
    const std::unique_ptr<type_report::TypeTruth> truth = type_report::readTruth(g.truth);
    for (int a = 0; a < 2 && truth; ++a) {
      const type_report::AnnouncementOutcome o =
          type_report::announcedByCoach(coach, g.log, g.version, *truth, a == 1);
      // A coach run that failed makes the exit status 1, but the game keeps its row, with zero
      // announcements for that setting.
      if (!o.ok) {
        failed = true;
      }
      ann.claims[a] = o.claims;
      ann.wrong[a] = o.wrong;
      ann.raced[a] = o.raced;
      for (const std::string& line : o.wrong_detail) {
        std::printf("  %-14s wrong announcement (motion %s): %s\n", g.name.c_str(),
                    a == 1 ? "on" : "off", line.c_str());
      }
    }
    // Leaving here, before the first total is touched, keeps a half replayed game out of the sums.
    if (!off.ok || !on.ok || !truth) {
      std::printf("%-16s could not be replayed\n", g.name.c_str());
      failed = true;
      continue;
    }
    all_ann.add(ann);
    Tally old_t, new_t;
    Unpinned unpinned;
    // The overall tallies are fed change by change, since a median over all games cannot be worked
    // out from the medians of the single games.
    for (const type_report::ChangeOutcome& c : on.changes) {
      old_t.add(c, 0);
      new_t.add(c, 1);
      all_old.add(c, 0);
      all_new.add(c, 1);
      unpinned.add(c);
      all_unpinned.add(c);
      // Superseded changes are listed here although the tallies skip them. The types left are a
      // hexadecimal mask with bit n for type n: 24 means types 2 and 5.
      if (detail) {
        std::printf(
            "  %-14s opponent %2d notice %4ld resumed %4ld truth %2d | old %4ld (%2d) | "
            "new %4ld (%2d)%s%s left %llx, %d steps read\n",
            g.name.c_str(), c.unum, c.notice_cycle, c.resumed, c.truth, c.determined[0], c.type[0],
            c.determined[1], c.type[1], c.superseded ? " superseded" : "",
            c.indistinguishable ? " indistinguishable" : "",
            static_cast<unsigned long long>(c.remaining), c.steps_read);
      }
    }
    all_wrong_off += off.wrong_views;
    all_wrong_on += on.wrong_views;
    all_restarts += on.motion_restarts;
    Withdrawn wd;
    wd.add(on);
    all_wd.add(on);
    printRow(g.name.c_str(), old_t, new_t, unpinned, off.wrong_views, on.wrong_views,
             on.motion_restarts, wd, ann);
  }
  printRow("all", all_old, all_new, all_unpinned, all_wrong_off, all_wrong_on, all_restarts, all_wd,
           all_ann);
  // Changes that physics cannot settle are taken out of the base of the success rate. With 40
  // changes, 4 of them indistinguishable, and 33 determined, the line says 33 of 36, 91.7 %.
  const int telling = all_new.changes - all_unpinned.indistinguishable;
  std::printf(
      "\nnew: %d of %d changes the physics can tell apart determined (%.1f %%), median %ld, "
      "worst %ld cycles after play resumed; wrong: old %d, new %d; wrong views: off %d, "
      "on %d; withdrawn: %d right, %d needless; wrong announced types: off %d of %d, on %d of %d "
      "(%d more raced a change)\n",
      all_new.determined, telling, telling > 0 ? 100.0 * all_new.determined / telling : 0.0,
      all_new.median(), all_new.worst(), all_old.wrong, all_new.wrong, all_wrong_off, all_wrong_on,
      all_wd.right, all_wd.needless, all_ann.wrong[0], all_ann.claims[0], all_ann.wrong[1],
      all_ann.claims[1], all_ann.raced[1]);
  std::printf(
      "columns: chg changes, det determined, nvr never determined, wrg wrong, med/max "
      "cycles from the first cycle of play to the determination, ind never determined "
      "and indistinguishable by physics, uno never determined and never seen in a step "
      "whose decay could be read, rst restarts of the motion analysis; withdr.: types the "
      "model withdrew (motion analysis on), rgt the type was wrong, ndl it was right; "
      "announced: the types (not -1) the team coach's announcements named, motion analysis "
      "off and on, how many of them were wrong, and (rcd, on) how many named the type of a "
      "player changed within a cycle (raced the change, not wrong)\n");
  // Wrong types do not affect the exit status; it tells whether every replay and coach run worked.
  return failed ? 1 : 0;
}
