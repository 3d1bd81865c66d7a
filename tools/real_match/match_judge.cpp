/*
 * Turns the files a match left behind into figures and a verdict. readRecords() loads logs and
 * outputs into plain records, opponentChanges() rebuilds from them when the opponents got their
 * types, and judge() holds the coach's commands and printed claims against that history.
 * summaryLine() and passed() then need just the setup and the finished Summary. Time is compared
 * as Moment values, cycle first and stopped steps second, and much of the judging turns on whether
 * a change at the very same moment counts as already known.
 */
#include "tools/real_match/match_judge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <set>
#include <sstream>

#include "tools/game_log/rcg_reader.h"
#include "tools/game_log/rcl_reader.h"
#include "tools/real_match/process.h"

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

}  // namespace

MatchRecords readRecords(const MatchRun& run) {
  MatchRecords r;
  game_log::GameLog game;
  std::string error;
  // A log cut short (a killed simulator) is read as far as it goes.
  game_log::readGameLogFile(run.rcg, &game, &error);
  for (const game_log::ShowFrame& frame : game.shows) {
    const std::vector<int> types = game_log::frameTypes(frame);
    // Frames of the same cycle share one row and the later frame overwrites it, so a cycle with a
    // standing clock ends up with the last types shown in it.
    std::array<int, 22>& row = r.shown_types[frame.cycle];
    for (std::size_t i = 0; i < row.size() && i < types.size(); ++i) {
      row[i] = types[i];
    }
  }
  for (const game_log::PlayModeChange& m : game.play_modes) {
    r.play_modes.emplace_back(m.cycle, m.mode);
  }
  r.left_logo_tiles =
      static_cast<int>(game_log::teamGraphicTiles(game, game_log::Side::LEFT).size());
  std::vector<game_log::TextLogRecord> text;
  game_log::readTextLogFile(run.rcl, &text, &error);
  for (const game_log::TextLogRecord& t : text) {
    const Moment at{t.cycle, t.stopped};
    if (t.kind == game_log::ClientKind::REFEREE) {
      r.referee.emplace_back(at, t.text);
    } else if (t.kind == game_log::ClientKind::ONLINE_COACH) {
      // The client names built here, "TEAM_Coach" and "TEAM_7", are what opponentChanges() and
      // judge() compare with; a change of form has to be made there too.
      r.commands.push_back({at, t.team + "_Coach", t.text});
    } else if (t.kind == game_log::ClientKind::PLAYER) {
      r.commands.push_back({at, t.team + "_" + std::to_string(t.unum), t.text});
    }
  }
  r.coach_out = readFile(run.coach_out);
  r.server_err = readFile(run.server_err);
  r.coach_ocl = readFile(run.coach_ocl);
  return r;
}

std::vector<TypeChange> opponentChanges(const MatchSetup& setup, const MatchRecords& records) {
  std::vector<TypeChange> changes;
  const std::string right_coach = setup.right_team + "_Coach";
  std::array<int, 11> prev{};  // every player starts as type 0
  long prev_cycle = 0;
  for (const auto& [cycle, types] : records.shown_types) {
    for (int u = 1; u <= 11; ++u) {
      // The right team follows the eleven left players: opponent 7 is at index 17.
      const int now = types[11 + u - 1];
      // A negative entry is no change and leaves `prev` alone, so the next real type is compared
      // with the last one seen.
      if (now < 0 || now == prev[u - 1]) {
        continue;
      }
      // The request that made it: the last one from the cycle of the previous show line to this
      // one's (a change while the clock stands shows in a later line of the same cycle).
      TypeChange change{{prev_cycle, 0}, u, now, true};
      // There is no break, so the last fitting request wins. With show lines at cycles 100 and
      // 101, a request at [100, 4] fits the change seen at 101, while one at [99, 0] does not.
      for (const SentCommand& c : records.commands) {
        int unum = 0, type = 0;
        if (c.client == right_coach && c.at.cycle >= prev_cycle && c.at.cycle <= cycle &&
            readChange(c.text, &unum, &type) && unum == u && type == now) {
          change.at = c.at;
          change.automatic = false;
        }
      }
      if (change.automatic) {
        // The simulator's own types come with the kick-off call.
        for (const auto& [at, call] : records.referee) {
          // If no kick-off call lies in the window either, the change keeps its first value, the
          // start of the previous show line's cycle.
          if (at.cycle >= prev_cycle && at.cycle < cycle && startsWith(call, "kick_off_")) {
            change.at = at;
          }
        }
      }
      changes.push_back(change);
      prev[u - 1] = now;
    }
    // Moved on only after all eleven players, who must share the same window.
    prev_cycle = cycle;
  }
  // Changes found in one show line are in shirt number order, not in the order of their requests.
  // typeAt() and the search for a player's next change both need time order; the stable sort keeps
  // equal moments in the order they were shown.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TypeChange& a, const TypeChange& b) { return a.at < b.at; });
  return changes;
}

Summary judge(const MatchSetup& setup, const MatchRun& run, const MatchRecords& records) {
  Summary s;
  s.coach_status = run.coach_status;
  s.seconds = run.seconds;
  s.coach_end_after_kill = run.coach_end_after_kill;
  s.killed_at_cycle = run.killed_at_cycle;
  const std::string coach = setup.left_team + "_Coach";

  // Registration: the init the simulator got, and its answer in the coach's log.
  for (const SentCommand& c : records.commands) {
    int version = -1;
    // The team name becomes part of the scan pattern, so only an init under the left team's name
    // sets the version. It stays -1 for any other command.
    if (c.client == coach &&
        std::sscanf(c.text.c_str(), ("(init " + setup.left_team + " (version %d))").c_str(),
                    &version) == 1) {
      s.registered_version = version;
    }
  }
  // Kept for passed(), which judges a match with a killed simulator by this head instead of by the
  // text log.
  s.ocl_head = records.coach_ocl.substr(0, 32);
  // Both sides must agree: the simulator logged the init, and the coach's own log opens with the
  // reply for the left side.
  s.registered = s.registered_version >= 0 && startsWith(records.coach_ocl, "(init l ok)");

  // The first substitution: the coach's requests before kick-off against the first show line.
  std::map<int, int> requested;
  for (const SentCommand& c : records.commands) {
    int unum = 0, type = 0;
    if (c.client == coach && c.at.cycle == 0 && readChange(c.text, &unum, &type)) {
      // A later request for the same player replaces the earlier one, as only the last can be
      // expected at kick-off.
      requested[unum] = type;
    }
  }
  if (!records.shown_types.empty()) {
    const std::array<int, 22>& kick_off = records.shown_types.begin()->second;
    std::map<int, int> used;
    for (int u = 1; u <= 11; ++u) {
      const int type = kick_off[u - 1];
      ++used[type];
      const auto it = requested.find(u);
      // Player 1 is left out of the requested count, which is why passed() expects 10 and not 11.
      // A type other than 0 on player 1, or on a player nobody asked to change, counts as
      // automatic.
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
      // With pt_max 1, two players of type 5 break the limit; several of type 0 do so only when
      // allow_mult_default_type is off.
      if (count > setup.pt_max && !(type == 0 && setup.allow_mult_default_type)) {
        s.within_pt_max = false;
      }
    }
  }
  s.logo_tiles = records.left_logo_tiles;

  const std::vector<TypeChange> changes = opponentChanges(setup, records);

  // Announcements: "(say (freeform "(player_types (U T)...)"))" as the simulator got them.
  for (const SentCommand& c : records.commands) {
    const std::size_t at = c.text.find("(player_types ");
    if (c.client != coach || at == std::string::npos) {
      continue;
    }
    // 14 is the length of "(player_types ", so `pos` starts at the first pair. For "(7 16) (2 10)"
    // the first pass moves it by 6 and the second by 7, the blank included; the list's closing
    // parenthesis then ends the loop.
    std::size_t pos = at + 14;
    int unum = 0, type = 0, n = 0;
    while (std::sscanf(c.text.c_str() + pos, " (%d %d)%n", &unum, &type, &n) == 2) {
      pos += static_cast<std::size_t>(n);
      if (unum < 1 || unum > 11 || type == -1) {
        continue;  // -1 says the type is not known
      }
      // A change at the same moment as the announcement counts first. If opponent 7 went from 0 to
      // 16 at [100, 4], announcing 16 at [100, 4] is right and announcing 0 is raced, since the
      // coach could not yet know; at [100, 5] announcing 0 is wrong.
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

  // Determinations the coach printed: "[C, S] TEAM Coach: determined opponent U type = T".
  struct Determination {
    Moment at;
    int unum, type;
  };
  std::vector<Determination> determinations;
  for (const std::string& line : lines(records.coach_out)) {
    long c = 0, st = 0;
    int unum = 0, type = 0, n = 0;
    const std::string form =
        "[%ld, %ld] " + setup.left_team + " Coach: determined opponent %d type = %d%n";
    // %n stores a position and is not counted in the result, so 4 stands for the two clock values,
    // the player and the type. Other output lines do not match and are passed over.
    if (std::sscanf(line.c_str(), form.c_str(), &c, &st, &unum, &type, &n) == 4) {
      determinations.push_back({{c, st}, unum, type});
      // The view of [C, S] was sent before anything the simulator read at that moment.
      if (type == typeAt(changes, unum, {c, st}, false)) {
        ++s.determined_right;
      } else {
        ++s.determined_wrong;
        s.faults.push_back("determined opponent " + std::to_string(unum) + " as " +
                           std::to_string(type) + " at " + str({c, st}) + ", truth " +
                           std::to_string(typeAt(changes, unum, {c, st}, false)));
      }
    }
  }

  // Latency per change: from the first cycle of play after it to the right determination.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const TypeChange& ch = changes[i];
    // The player's next change closes the window for this one; the start value lies far beyond the
    // cycles of a match and serves for a last change.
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
        // A change at [100, 3] determined at [103, 0] gives 103 - 101 = 2. One determined while
        // the clock still stands at 100 would give -1 and is raised to 0, which also keeps it
        // apart from the -1 for "never".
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

  // The goodbye, and nothing after it.
  for (const SentCommand& c : records.commands) {
    if (c.client != coach) {
      continue;
    }
    // Tested before the bye is counted, so the first bye does not count as sent after itself,
    // while a second one does.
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
  // The coach's standard error is not among the records, so it is read from the run's file here,
  // and only when its standard output lacks the message.
  s.server_down_reported = records.coach_out.find("server down??") != std::string::npos ||
                           readFile(run.coach_err).find("server down??") != std::string::npos;
  const std::size_t last = records.coach_ocl.rfind("(see_global ");
  if (last != std::string::npos) {
    // 12 is the length of "(see_global ", and the number behind it is the cycle.
    s.ocl_last_cycle = std::strtol(records.coach_ocl.c_str() + last + 12, nullptr, 10);
  }
  return s;
}

std::string summaryLine(const std::string& name, const MatchSetup& setup, const Summary& s) {
  std::ostringstream os;
  os << "real match " << name << ": seed " << setup.seed << ", protocol " << setup.protocol
     << (setup.synch ? ", synchronous" : ", real time") << "; registered "
     << (s.registered ? "v" + std::to_string(s.registered_version) : std::string("no"))
     << "; first substitution " << s.first_sub_in_effect << "/" << s.first_sub_requested
     << " in effect at kick-off, " << s.first_sub_automatic << " automatic, pt_max " << setup.pt_max
     << (s.within_pt_max ? " kept" : " BROKEN") << "; logo " << s.logo_tiles
     << "/64 tiles; announced " << s.announced_right << " right, " << s.announced_wrong
     << " wrong, " << s.announced_raced << " raced; determined " << s.determined_right << " right, "
     << s.determined_wrong << " wrong; " << s.changes
     << " opponent changes, cycles to determination:";
  // Sorted in a copy: the line lists the latencies in the order of the changes, and only the
  // median and maximum need sorting. For an even count the median is the upper of the middle two,
  // so 1, 2, 4, 9 gives 4.
  std::vector<int> sorted = s.latencies;
  std::sort(sorted.begin(), sorted.end());
  for (int l : s.latencies) {
    os << ' ' << l;
  }
  os << (s.latencies.empty() ? " none" : "");
  if (!sorted.empty()) {
    os << " (median " << sorted[sorted.size() / 2] << ", max " << sorted.back() << ")";
  }
  os << ", never " << s.never << "; bye " << s.byes
     << (s.sent_after_bye ? " with commands after it" : "") << "; exit " << s.coach_status
     << "; missed steps " << s.missed_steps;
  if (setup.kill_at_cycle >= 0) {
    os << "; simulator killed, coach " << (s.server_down_reported ? "reported it" : "SILENT")
       << " and ended " << std::fixed << std::setprecision(1) << s.coach_end_after_kill
       << " s later, its log up to cycle " << s.ocl_last_cycle;
  }
  os << "; " << std::fixed << std::setprecision(1) << s.seconds << " s";
  return os.str();
}

bool passed(const MatchSetup& setup, const Summary& s, std::vector<std::string>* why) {
  // `why` may already hold lines from the caller, so the verdict is whether this call added any,
  // not whether the list is empty.
  const std::size_t before = why->size();
  const auto require = [&](bool ok, const std::string& text) {
    if (!ok) {
      why->push_back(text);
    }
  };
  // This branch returns early: version, substitution, logo, announcements and bye are not required
  // of a match that was cut off.
  if (setup.kill_at_cycle >= 0) {
    // The simulator's own logs end wherever its buffers were when it was killed: judge the
    // coach by its output and its own log.
    require(startsWith(s.ocl_head, "(init l ok)"), "the coach did not register");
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
  // A late coach registers only a few steps before the kick-off, so its substitution is not held
  // to be in effect by then.
  if (!setup.late_coach) {
    require(
        s.first_sub_requested == 10 && s.first_sub_in_effect == 10 && s.first_sub_automatic == 0,
        "the first substitution was not in effect at kick-off");
  }
  require(s.logo_tiles == 64, "logo tiles in the game log: " + std::to_string(s.logo_tiles));
  require(s.announced_wrong == 0, "wrong announcements");
  require(s.determined_wrong == 0, "wrong determinations");
  // Details for the two checks above; they cannot change the verdict, because a fault is recorded
  // only along with a wrong count.
  for (const std::string& f : s.faults) {
    why->push_back(f);
  }
  require(s.byes == 1, "byes: " + std::to_string(s.byes));
  require(!s.sent_after_bye, "commands after the bye");
  require(s.coach_status == 0, "coach exit status " + std::to_string(s.coach_status));
  // Only a synchronous match is failed for missed steps; in real time they just appear in the
  // summary line.
  if (setup.synch) {
    require(s.missed_steps == 0,
            "steps the simulator waited out: " + std::to_string(s.missed_steps));
  }
  return why->size() == before;
}

}  // namespace real_match
