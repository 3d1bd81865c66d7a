/*
 * Turns what a match recorded into two reports, one to read and one for programs. Both walk the
 * coach cards in order and share the same two helpers: summarize() condenses latency samples and
 * tally() condenses the judged type announcements, so the two reports agree on those figures. The
 * reports are const and work on copies or references, so neither changes the card, and they can be
 * made in either order. The JSON is assembled by hand, with strings passing through jsonString()
 * and fractional values through num(). Some data, such as the referee calls and the opponent
 * script, appears only in the JSON.
 */
#include "tools/practice_server/scorecard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace practice {
namespace {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // The loop variable is unsigned so that bytes from 0x80 up stay positive. A signed char would
  // sign-extend in the %04x below and print eight digits.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          // An escape takes six characters and the terminator, which fits in eight bytes.
          char buf[8];
          std::snprintf(buf, sizeof(buf), "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Formats with six significant digits, so 1234567 comes out as 1.23457e+06, which is still a valid
// JSON number. Infinity and NaN have no JSON form and become null.
std::string num(double v) {
  if (!std::isfinite(v)) {
    return "null";
  }
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%.6g", v);
  return buf;
}

// An empty sample gives count 0 and zero latencies, so a reader has to look at the count before
// trusting the zeros.
std::string latencyJson(const LatencySummary& s) {
  return "{\"count\": " + std::to_string(s.count) + ", \"median_us\": " + num(s.median_us) +
         ", \"p99_us\": " + num(s.p99_us) + ", \"max_us\": " + num(s.max_us) + "}";
}

// Counts over the changes of one coach, not over its single messages: a change contradicted three
// times adds one to wrong.
struct ChangeTally {
  int changed = 0;
  int announced = 0;
  int right = 0;
  int wrong = 0;
};

// A change is right only if its first announcement named the true type and no contradiction
// followed. Take three changes: one announced correctly, one announced correctly and then
// contradicted, one with only contradictions on record. The result is changed 3, announced 2,
// right 1, wrong 2, so right plus wrong can exceed announced.
ChangeTally tally(const CoachCard& c) {
  ChangeTally t;
  for (const OpponentChange& ch : c.opponent_changes) {
    ++t.changed;
    if (ch.announced_cycle >= 0) {
      ++t.announced;
      if (ch.announced_type == ch.type && ch.wrong.empty()) {
        ++t.right;
      } else {
        ++t.wrong;
      }
    } else if (!ch.wrong.empty()) {
      // No announcement counts as the first one here, yet a contradiction was recorded, so the
      // change is wrong without being announced. A change with neither adds only to changed.
      ++t.wrong;
    }
  }
  return t;
}

}  // namespace

// Takes the samples by value because it sorts them; the caller's vector keeps its order.
LatencySummary summarize(std::vector<double> samples) {
  LatencySummary s;
  s.count = samples.size();
  // Returning early matters: the median and back() below would read outside an empty vector.
  if (samples.empty()) {
    return s;
  }
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  // Four samples average indexes 1 and 2; five samples take index 2.
  s.median_us = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
  // The rank counts from 1, hence the step down by one for the index. With 150 samples,
  // ceil(148.5) is 149, so index 148 is taken. Below 100 samples the rank equals n and the
  // percentile is the maximum.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99_us = samples[std::min(n - 1, rank == 0 ? 0 : rank - 1)];
  s.max_us = samples.back();
  return s;
}

// Writes the readable report. Optional parts are left out when their counts are zero, so an absent
// remark means that nothing of the kind was counted.
void Scorecard::printText(std::ostream& os) const {
  os << "==== practice_server scorecard ====\n";
  os << "match: " << mode << " mode, " << cycles << " cycles, seed " << seed << ", " << team_left
     << " " << score_left << " - " << score_right << " " << team_right << "\n";
  // The echo samples belong to the whole match, so they are summarized once and repeated beside
  // the latency of each coach for comparison.
  const LatencySummary echo = summarize(echo_us);
  for (const CoachCard& c : coaches) {
    os << "coach " << c.team << " (side " << c.side << ", protocol " << c.version
       << "): " << (c.registered ? "registered" : "not registered") << "\n";
    // Without a kick-off the types are still the zeros they were initialized with, so they are not
    // printed.
    if (c.kicked_off) {
      os << "  first substitution:";
      for (int u = 1; u <= 11; ++u) {
        // Uniform numbers start at 1 and the array at 0.
        os << " " << u << ":" << c.kick_off_types[u - 1];
      }
      os << (c.fastest_types ? " (the fastest types)" : " (not the fastest types)")
         << "; refused requests: " << c.first_substitution_refusals.size() << "\n";
    }
    for (const Substitution& s : c.substitutions) {
      char buf[160];
      // snprintf() cuts a line that is too long instead of writing past the buffer.
      std::snprintf(buf, sizeof(buf),
                    "  substitution at cycle %ld: player %d type %d -> %d, recovery %.3f%s\n",
                    s.cycle, s.unum, s.from, s.to, s.recovery, s.tired ? " (tired)" : "");
      os << buf;
    }
    os << "  logo: " << c.tiles_acknowledged.size() << " tiles acknowledged (" << c.tile_messages
       << " sent, " << c.tiles_refused << " refused)\n";
    os << "  free-form: " << c.freeform_sent << " sent, " << c.freeform_accepted << " accepted, "
       << c.freeform_refused << " refused; " << c.announcements << " type announcements\n";
    const ChangeTally t = tally(c);
    os << "  opponent types: " << t.right << " right / " << t.announced << " announced / "
       << t.changed << " changed, " << t.wrong << " wrong";
    // These concern players that never changed, so they have no entry in opponent_changes and are
    // not part of the tally's wrong count.
    if (c.announcements_unchanged_wrong) {
      os << ", " << c.announcements_unchanged_wrong << " wrong for unchanged players";
    }
    os << "\n";
    for (const OpponentChange& ch : c.opponent_changes) {
      os << "    player " << ch.unum << " -> type " << ch.type << " at cycle " << ch.cycle << " ("
         << ch.mode << ", " << ch.by << "): ";
      // The verdict printed here judges the first announcement alone. A line may therefore say
      // "(right)" and then list contradictions, while tally() counts the same change as wrong.
      if (ch.announced_cycle >= 0) {
        os << "announced " << ch.announced_type << " at cycle " << ch.announced_cycle
           << (ch.announced_type == ch.type ? " (right)" : " (WRONG)");
        // A reveal cycle of -1 means none was recorded, and a delay measured from it would be
        // meaningless.
        if (ch.reveal_cycle >= 0) {
          os << ", " << (ch.announced_cycle - ch.reveal_cycle)
             << " cycles after play could reveal it";
        }
      } else {
        os << "never announced";
      }
      // Runs for unannounced changes too, since contradictions can be on record without a first
      // announcement.
      for (const auto& w : ch.wrong) {
        os << "; WRONG " << w.second << " at cycle " << w.first;
      }
      os << "\n";
    }
    const LatencySummary l = summarize(c.think_to_done_us);
    char buf[256];
    std::snprintf(buf, sizeof(buf),
                  "  think-to-done: median %.0f us, p99 %.0f us, max %.0f us (n=%zu, %d missed)"
                  "; UDP echo: median %.0f us, p99 %.0f us, max %.0f us (n=%zu)\n",
                  l.median_us, l.p99_us, l.max_us, l.count, c.missed_thinks, echo.median_us,
                  echo.p99_us, echo.max_us, echo.count);
    os << buf;
    os << "  commands: " << c.commands << " received, " << c.refused.size() << " refused";
    if (!c.compression_levels.empty()) {
      os << ", compression";
      for (int level : c.compression_levels) {
        os << " " << level;
      }
    }
    if (c.undecodable) {
      os << ", " << c.undecodable << " undecodable";
    }
    if (c.misdirected) {
      os << ", " << c.misdirected << " to the foreign port";
    }
    os << "\n";
    for (const auto& r : c.refused) {
      os << "    " << r.first << " -> " << r.second << "\n";
    }
    os << "  bye: " << (c.bye ? "received" : "not received");
    if (c.after_bye) {
      os << ", then " << c.after_bye << " more datagrams";
    }
    os << "\n";
  }
  if (coaches.empty()) {
    os << "no coach registered\n";
  }
  const FaultCounts& f = faults;
  // The line appears if at least one fault happened, and then shows the zero counts as well.
  if (f.dropped || f.duplicated || f.truncated || f.garbage || f.foreign_address ||
      f.foreign_port || f.skipped_cycles || f.bombs || f.silenced) {
    os << "faults: dropped " << f.dropped << ", duplicated " << f.duplicated << ", truncated "
       << f.truncated << ", garbage " << f.garbage << ", foreign address " << f.foreign_address
       << ", foreign port " << f.foreign_port << ", skipped cycles " << f.skipped_cycles
       << ", bombs " << f.bombs << (f.silenced ? ", went silent" : "") << "\n";
  }
  os.flush();
}

// Builds the whole document in memory and returns it. Unlike the text report it keeps every
// section, with empty arrays, zeros or -1 where nothing was recorded, so that readers can rely on
// the keys.
std::string Scorecard::toJson() const {
  std::ostringstream o;
  o << "{\n  \"mode\": " << jsonString(mode) << ",\n  \"seed\": " << seed
    << ",\n  \"cycles\": " << cycles << ",\n  \"teams\": {\"l\": " << jsonString(team_left)
    << ", \"r\": " << jsonString(team_right) << "},\n  \"score\": {\"l\": " << score_left
    << ", \"r\": " << score_right << "},\n  \"referee_calls\": {";
  // A map iterator has no index to test, so a flag decides on the comma. The map is sorted, which
  // gives the calls a stable order by word.
  bool first = true;
  for (const auto& kv : referee_calls) {
    o << (first ? "" : ", ") << jsonString(kv.first) << ": " << kv.second;
    first = false;
  }
  o << "},\n  \"echo\": " << latencyJson(summarize(echo_us)) << ",\n  \"coaches\": [";
  for (std::size_t ci = 0; ci < coaches.size(); ++ci) {
    const CoachCard& c = coaches[ci];
    const ChangeTally t = tally(c);
    o << (ci ? "," : "") << "\n    {\n      \"team\": " << jsonString(c.team)
      << ",\n      \"side\": " << jsonString(std::string(1, c.side))
      << ",\n      \"version\": " << num(c.version)
      << ",\n      \"registered\": " << (c.registered ? "true" : "false")
      << ",\n      \"registered_cycle\": " << c.registered_cycle;
    o << ",\n      \"first_substitution\": {\"kicked_off\": " << (c.kicked_off ? "true" : "false")
      << ", \"types\": [";
    // Eleven types are written even if kicked_off is false; they are then zeros and not
    // observations.
    for (int u = 0; u < 11; ++u) {
      o << (u ? ", " : "") << c.kick_off_types[u];
    }
    o << "], \"fastest_types\": " << (c.fastest_types ? "true" : "false") << ", \"refused\": [";
    for (std::size_t i = 0; i < c.first_substitution_refusals.size(); ++i) {
      o << (i ? ", " : "") << jsonString(c.first_substitution_refusals[i]);
    }
    o << "], \"requests\": [";
    // Each request is a pair of uniform number and type, so [7, 3] asks for type 3 for player 7.
    for (std::size_t i = 0; i < c.first_substitution_requests.size(); ++i) {
      o << (i ? ", " : "") << "[" << c.first_substitution_requests[i].first << ", "
        << c.first_substitution_requests[i].second << "]";
    }
    o << "]},\n      \"substitutions\": [";
    for (std::size_t i = 0; i < c.substitutions.size(); ++i) {
      const Substitution& s = c.substitutions[i];
      o << (i ? ", " : "") << "{\"cycle\": " << s.cycle << ", \"unum\": " << s.unum
        << ", \"from\": " << s.from << ", \"to\": " << s.to << ", \"recovery\": " << num(s.recovery)
        << ", \"heard_recovery\": " << num(s.heard_recovery)
        << ", \"tired\": " << (s.tired ? "true" : "false") << "}";
    }
    o << "],\n      \"logo\": {\"tiles_acknowledged\": " << c.tiles_acknowledged.size()
      << ", \"tile_messages\": " << c.tile_messages << ", \"tiles_refused\": " << c.tiles_refused
      << "},\n      \"freeform\": {\"sent\": " << c.freeform_sent
      << ", \"accepted\": " << c.freeform_accepted << ", \"refused\": " << c.freeform_refused
      << ", \"announcements\": " << c.announcements
      << ", \"unchanged_wrong\": " << c.announcements_unchanged_wrong << "}";
    o << ",\n      \"opponent_types\": {\"changed\": " << t.changed
      << ", \"announced\": " << t.announced << ", \"right\": " << t.right
      << ", \"wrong\": " << t.wrong << ", \"changes\": [";
    for (std::size_t i = 0; i < c.opponent_changes.size(); ++i) {
      const OpponentChange& ch = c.opponent_changes[i];
      // "right" repeats the condition used in tally() and has to change together with it.
      // "cycles_to_announce" is null unless both cycles are known: a reveal at 112 and an
      // announcement at 130 give 18.
      o << (i ? "," : "") << "\n        {\"unum\": " << ch.unum << ", \"type\": " << ch.type
        << ", \"previous\": " << ch.previous << ", \"cycle\": " << ch.cycle
        << ", \"mode\": " << jsonString(ch.mode) << ", \"by\": " << jsonString(ch.by)
        << ", \"reveal_cycle\": " << ch.reveal_cycle
        << ", \"announced_cycle\": " << ch.announced_cycle
        << ", \"announced_type\": " << ch.announced_type << ", \"right\": "
        << (ch.announced_cycle >= 0 && ch.announced_type == ch.type && ch.wrong.empty() ? "true"
                                                                                        : "false")
        << ", \"cycles_to_announce\": "
        << (ch.announced_cycle >= 0 && ch.reveal_cycle >= 0
                ? std::to_string(ch.announced_cycle - ch.reveal_cycle)
                : std::string("null"))
        << ", \"wrong\": [";
      // Each entry is a pair of cycle and announced type.
      for (std::size_t w = 0; w < ch.wrong.size(); ++w) {
        o << (w ? ", " : "") << "[" << ch.wrong[w].first << ", " << ch.wrong[w].second << "]";
      }
      o << "]}";
    }
    o << "]}";
    o << ",\n      \"think_to_done\": " << latencyJson(summarize(c.think_to_done_us))
      << ",\n      \"thinks\": " << c.thinks << ", \"dones\": " << c.dones
      << ", \"missed_thinks\": " << c.missed_thinks;
    o << ",\n      \"compression\": [";
    for (std::size_t i = 0; i < c.compression_levels.size(); ++i) {
      o << (i ? ", " : "") << c.compression_levels[i];
    }
    o << "]";
    o << ",\n      \"commands\": " << c.commands << ", \"undecodable\": " << c.undecodable
      << ", \"misdirected\": " << c.misdirected << ",\n      \"refused\": [";
    for (std::size_t i = 0; i < c.refused.size(); ++i) {
      o << (i ? ", " : "") << "{\"command\": " << jsonString(c.refused[i].first)
        << ", \"reply\": " << jsonString(c.refused[i].second) << "}";
    }
    o << "],\n      \"bye\": " << (c.bye ? "true" : "false") << ", \"bye_cycle\": " << c.bye_cycle
      << ", \"byes\": " << c.byes << ", \"after_bye\": " << c.after_bye << "\n    }";
  }
  o << "\n  ],\n  \"opponent_script\": [";
  for (std::size_t i = 0; i < opponent_script.size(); ++i) {
    o << (i ? ", " : "") << jsonString(opponent_script[i]);
  }
  const FaultCounts& f = faults;
  o << "],\n  \"faults\": {\"dropped\": " << f.dropped << ", \"duplicated\": " << f.duplicated
    << ", \"truncated\": " << f.truncated << ", \"garbage\": " << f.garbage
    << ", \"foreign_address\": " << f.foreign_address << ", \"foreign_port\": " << f.foreign_port
    << ", \"skipped_cycles\": " << f.skipped_cycles << ", \"bombs\": " << f.bombs
    << ", \"silenced\": " << (f.silenced ? "true" : "false") << "}\n}\n";
  return o.str();
}

}  // namespace practice
