/*
 * Draws the whole timeline as SVG text, appended piece by piece to one string stream. The entry
 * point builds a short-lived Renderer over the caller's input, and its render() calls the drawing
 * steps in painting order, because SVG puts later elements on top of earlier ones. Cycles become x
 * coordinates through cycleX and uniform numbers become y coordinates through rowTop, so the parts
 * line up. The marks and the counts in the summary line judge types through the same verdict
 * method and therefore agree.
 */
#include "tools/type_timeline/timeline_svg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "tools/type_timeline/mode_style.h"

namespace type_timeline {

using game_log::TEAM_SIZE;
using L = TimelineLayout;

namespace {

// Both sizes also feed the width estimates that keep labels apart, so a text has to be drawn at
// the size it was measured with.
constexpr double FONT = 10.0;
constexpr double SMALL_FONT = 9.0;
// Marks and legend share these colours, so a change here keeps the two in step.
constexpr const char* OLD_COLOUR = "#1d3f8f";
constexpr const char* NEW_COLOUR = "#6a1b9a";
constexpr const char* ANNOUNCE_COLOUR = "#111111";
constexpr const char* WRONG_COLOUR = "#e00000";
constexpr const char* RACED_COLOUR = "#e08a00";

// How a mark compares with the truth at its cycle. RACED: the type the player had until a
// change in that very cycle, which the coach could not have seen yet.
enum class Verdict { UNKNOWN, RIGHT, WRONG, RACED };

// These words end up in the data-verdict attribute that the header documents, so renaming one
// breaks whoever selects marks by it.
const char* verdictName(Verdict v) {
  switch (v) {
    case Verdict::RIGHT:
      return "right";
    case Verdict::WRONG:
      return "wrong";
    case Verdict::RACED:
      return "raced";
    case Verdict::UNKNOWN:
      break;
  }
  return "unknown";
}

// Works for element content and for double-quoted attributes. The apostrophe passes unchanged, so
// an attribute that holds escaped text has to use double quotes.
std::string escape(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// A coordinate with at most two decimals, without trailing zeros.
std::string num(double value) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.2f", value);
  std::string s(buf);
  // The zeros go first and then a bare point: "12.50" becomes "12.5", and "100.00" becomes "100."
  // and then "100". The point stops the loop before it reaches the zeros of the whole part.
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  // A tiny negative value such as -0.001 prints as "-0.00" and is stripped to "-0".
  return s == "-0" ? "0" : s;
}

// The width of a text in the sans-serif font, roughly: enough to keep labels apart.
double textWidth(const std::string& text, double font) {
  // Counts 0.6 of the font size per byte: the 11 bytes of "free_kick_l" at size 9 give 59.4. A
  // multi-byte UTF-8 character counts once for each of its bytes and so comes out wider.
  return static_cast<double>(text.size()) * font * 0.6;
}

// Uniform numbers start at 1, so number 1 begins at 90 and number 2 at 146.
double rowTop(int unum) { return L::ROWS_TOP + (unum - 1) * L::ROW_HEIGHT; }

double rowsBottom() { return L::ROWS_TOP + TEAM_SIZE * L::ROW_HEIGHT; }

// Places labels along one line without overlaps: each starts at its wish or after the label
// before it.
class LabelLane {
 public:
  // Two one-digit labels 5.4 wide that wish for 100 and 105 show the shift: the first sits at 100
  // and moves the free position to 108.4, where the second then lands.
  double place(double wish, double width) {
    const double x = std::max(wish, M_free);
    M_free = x + width + 3.0;
    return x;
  }

  // Takes the place at `wish` when it is free; false (nothing taken) otherwise.
  bool placeExactly(double wish, double width) {
    // A refusal leaves the lane as it was, so the caller can try the same label on another lane.
    if (wish < M_free) {
      return false;
    }
    M_free = wish + width + 3.0;
    return true;
  }

 private:
  // The right end of the last label plus a gap of 3. Nothing else is remembered, so labels should
  // arrive from left to right. The start value lies far left of the picture, which gives the first
  // label its wish.
  double M_free = -1e9;
};

// Borrows the input and collects the output in M_out. The stream is never reset, so one Renderer
// makes one picture.
class Renderer {
 public:
  explicit Renderer(const TimelineInput& in) : M_in(in) {}

  std::string render() {
    // Leaves room for the three legend lines of 22 units each and a margin of 8. legend() moves
    // down by the same 22, so the two numbers have to change together.
    const double height = legendTop() + 3 * 22.0 + 8.0;
    M_out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(L::WIDTH) << "\" height=\""
          << num(height) << "\" viewBox=\"0 0 " << num(L::WIDTH) << ' ' << num(height)
          << "\" font-family=\"sans-serif\" font-size=\"" << num(FONT) << "\">\n";
    M_out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // The row backgrounds come before the axis because they are opaque and would otherwise hide
    // its grid lines.
    header();
    rows();
    axis();
    modeBand();
    for (int unum = 1; unum <= TEAM_SIZE; ++unum) {
      // Bars go first so that the dashed notice ticks stay visible on top of them.
      truthBars(unum);
      notices(unum);
    }
    // Marks are painted after every row's bars and ticks, so nothing in the rows covers a symbol
    // or its label.
    determinations();
    announcements();
    legend();
    M_out << "</svg>\n";
    return M_out.str();
  }

 private:
  // Does not clip: a cycle outside the shown range gives a position outside the plot, so the
  // drawing methods skip or clamp such cycles first.
  double x(int cycle) const { return cycleX(cycle, M_in.first_cycle, M_in.last_cycle); }

  double legendTop() const { return rowsBottom() + 34.0; }

  // The true type at a cycle, -1 when unknown.
  int truthAt(int unum, int cycle) const {
    return M_in.truth ? M_in.truth->typeAt(M_in.opponent_side, unum, cycle) : -1;
  }

  // Suppose a player changes from type 3 to type 5 in cycle 100. At cycle 100 a mark with 5 is
  // RIGHT, one with 3 is RACED because it still held at cycle 99, and one with 7 is WRONG. A
  // negative type, as in a type taken back, or a missing truth gives UNKNOWN and counts as neither
  // wrong nor raced.
  Verdict verdict(int unum, int cycle, int type) const {
    const int truth = truthAt(unum, cycle);
    if (type < 0 || truth < 0) {
      return Verdict::UNKNOWN;
    }
    if (truth == type) {
      return Verdict::RIGHT;
    }
    return truthAt(unum, cycle - 1) == type ? Verdict::RACED : Verdict::WRONG;
  }

  // The text is escaped but attrs is written as it stands, so it must be ready-made markup that
  // begins with a space.
  void text(double tx, double ty, const std::string& s, const char* attrs = "") {
    M_out << "<text x=\"" << num(tx) << "\" y=\"" << num(ty) << "\"" << attrs << ">" << escape(s)
          << "</text>\n";
  }

  void header() {
    M_out << "<text x=\"" << num(L::PLOT_LEFT) << "\" y=\"20\" font-size=\"15\" "
          << "font-weight=\"bold\">" << escape(M_in.title) << "</text>\n";
    text(L::PLOT_LEFT, 35, M_in.subtitle, " font-size=\"11\" fill=\"#333333\"");
    text(L::PLOT_LEFT, 48, summary(), " class=\"summary\" font-size=\"11\" fill=\"#333333\"");
  }

  // Recounts the verdicts from the events instead of collecting them while drawing, since the
  // header is written before the marks. An analysis "old" with 9 determinations, one wrong and two
  // raced, reads "old: 9 determined, 1 wrong, 2 raced"; without a truth it stops after
  // "determined".
  std::string summary() const {
    std::ostringstream s;
    const char* sep = "";
    for (const AnalysisEvents& a : M_in.events.analyses) {
      int bad = 0;
      int raced = 0;
      for (const Determination& d : a.determinations) {
        const Verdict v = verdict(d.unum, d.cycle, d.type);
        bad += v == Verdict::WRONG ? 1 : 0;
        raced += v == Verdict::RACED ? 1 : 0;
      }
      s << sep << a.label << ": " << a.determinations.size() << " determined";
      if (M_in.truth) {
        s << ", " << bad << " wrong";
        if (raced > 0) {
          s << ", " << raced << " raced";
        }
      }
      sep = " · ";
    }
    // A single analysis is taken to be the old one. The loop has run once by then, so sep already
    // holds the dot.
    if (M_in.events.analyses.size() == 1) {
      s << sep << "new: not in this coach";
    }
    int bad = 0;
    int raced = 0;
    std::array<int, TEAM_SIZE> previous;
    // Starting from -1 means that types still unknown in the first announcement are no change.
    // announcements() uses the same rule, so these counts match the diamonds drawn.
    previous.fill(-1);
    for (const Announcement& a : M_in.events.announcements) {
      for (int unum = 1; unum <= TEAM_SIZE; ++unum) {
        const int type = a.types[static_cast<std::size_t>(unum - 1)];
        // A type repeated in later announcements is judged once, at the cycle where it first
        // appeared.
        if (type != previous[static_cast<std::size_t>(unum - 1)]) {
          const Verdict v = verdict(unum, a.cycle, type);
          bad += v == Verdict::WRONG ? 1 : 0;
          raced += v == Verdict::RACED ? 1 : 0;
        }
        previous[static_cast<std::size_t>(unum - 1)] = type;
      }
    }
    const std::size_t said = M_in.events.announcements.size();
    s << " · " << said << (said == 1 ? " announcement" : " announcements");
    if (M_in.truth) {
      s << ", " << bad << " announced types wrong";
      if (raced > 0) {
        s << ", " << raced << " raced";
      }
    }
    if (!M_in.truth) {
      s << " · no truth given";
    }
    return s.str();
  }

  void rows() {
    for (int unum = 1; unum <= TEAM_SIZE; ++unum) {
      const double top = rowTop(unum);
      M_out << "<rect x=\"0\" y=\"" << num(top) << "\" width=\"" << num(L::WIDTH) << "\" height=\""
            << num(L::ROW_HEIGHT) << "\" fill=\"" << (unum % 2 == 1 ? "#f4f4f4" : "#ffffff")
            << "\"/>\n";
      M_out << "<text class=\"row-label\" data-unum=\"" << unum << "\" x=\""
            << num(L::ROW_LABEL_RIGHT) << "\" y=\"" << num(top + L::BAR_TOP + 12)
            << "\" text-anchor=\"end\" font-size=\"12\" font-weight=\"bold\">opp " << unum
            << "</text>\n";
    }
  }

  void axis() {
    const int span = std::max(1, M_in.last_cycle - M_in.first_cycle);
    static constexpr std::array<int, 10> STEPS = {10,  20,   50,   100,  200,
                                                  500, 1000, 2000, 5000, 10000};
    int step = STEPS.back();
    // Takes the smallest step that fits, using integer division: a span of 6000 gives 30 at step
    // 200 and 12 at step 500, so 500 is chosen. When no step fits, the largest one stays.
    for (const int s : STEPS) {
      if (span / s <= 12) {
        step = s;
        break;
      }
    }
    const double bottom = rowsBottom();
    M_out << "<g class=\"axis\" font-size=\"" << num(SMALL_FONT) << "\" fill=\"#444444\">\n";
    // Rounds the first cycle up to a multiple of the step, so the ticks carry round numbers: from
    // 1230 with step 100 the first tick is 1300.
    for (int c = (M_in.first_cycle + step - 1) / step * step; c <= M_in.last_cycle; c += step) {
      M_out << "<line x1=\"" << num(x(c)) << "\" x2=\"" << num(x(c)) << "\" y1=\""
            << num(L::ROWS_TOP) << "\" y2=\"" << num(bottom + 4) << "\" stroke=\"#d8d8d8\"/>\n";
      M_out << "<text x=\"" << num(x(c)) << "\" y=\"" << num(bottom + 15)
            << "\" text-anchor=\"middle\">" << c << "</text>\n";
    }
    M_out << "<text x=\"" << num(L::PLOT_LEFT + L::PLOT_WIDTH) << "\" y=\"" << num(bottom + 27)
          << "\" text-anchor=\"end\">cycle</text>\n</g>\n";
  }

  void modeBand() {
    const std::vector<game_log::PlayModeChange>& modes = M_in.play_modes;
    const double top = L::MODE_BAND_TOP;
    M_out << "<g class=\"modes\">\n";
    text(L::ROW_LABEL_RIGHT, top + 9, "mode", " text-anchor=\"end\" font-size=\"9\"");
    for (std::size_t i = 0; i < modes.size(); ++i) {
      const int from = std::max(modes[i].cycle, M_in.first_cycle);
      // A mode lasts until the next change, and the last one until the end of the picture. This
      // relies on the changes being in cycle order.
      const int to = i + 1 < modes.size() ? modes[i + 1].cycle : M_in.last_cycle;
      // Of several changes in one cycle only the last gets a rectangle, because the earlier ones
      // end where they start. Modes that ended before the first shown cycle drop out the same way,
      // as their start was raised to it.
      if (to <= from || from > M_in.last_cycle) {
        continue;
      }
      const int end = std::min(to, M_in.last_cycle);
      M_out << "<rect class=\"mode\" data-mode=\"" << escape(modes[i].mode) << "\" data-from=\""
            << from << "\" data-to=\"" << end << "\" x=\"" << num(x(from)) << "\" y=\"" << num(top)
            << "\" width=\"" << num(x(end) - x(from)) << "\" height=\"" << num(L::MODE_BAND_HEIGHT)
            << "\" fill=\"" << modeKindColour(modeKindOf(modes[i].mode)) << "\"><title>"
            << escape(modes[i].mode) << " " << from << "–" << end << "</title></rect>\n";
    }
    // Labels on two lines: the calls of one cycle together, play_on left to its colour, and
    // before_kick_off dropped between half_time and the kick-off.
    std::array<LabelLane, 2> lanes;
    // The loop header has no increment: the inner loop moves i past all changes of this cycle, at
    // least one each time.
    for (std::size_t i = 0; i < modes.size();) {
      const int cycle = modes[i].cycle;
      std::vector<std::string> words;
      for (; i < modes.size() && modes[i].cycle == cycle; ++i) {
        if (modes[i].mode != "play_on") {
          words.push_back(modes[i].mode);
        }
      }
      // The words half_time, before_kick_off and kick_off_l in one cycle become
      // "half_time/kick_off_l", while a before_kick_off that stands alone keeps its label. The
      // erase can empty the list, which the next test catches.
      if (words.size() > 1) {
        words.erase(std::remove(words.begin(), words.end(), "before_kick_off"), words.end());
      }
      if (words.empty() || cycle < M_in.first_cycle || cycle > M_in.last_cycle) {
        continue;
      }
      std::string label;
      for (const std::string& w : words) {
        label += (label.empty() ? "" : "/") + w;
      }
      // The tick is drawn before room for the label is sought, so a change whose label is dropped
      // still shows its position.
      M_out << "<line x1=\"" << num(x(cycle)) << "\" x2=\"" << num(x(cycle)) << "\" y1=\""
            << num(top - 2) << "\" y2=\"" << num(top + L::MODE_BAND_HEIGHT)
            << "\" stroke=\"#555555\" stroke-width=\"0.8\"/>\n";
      // Measured on the unescaped label, since an entity such as &amp; shows as a single
      // character.
      const double width = textWidth(label, SMALL_FONT);
      double wish = x(cycle) + 1;
      // Pulls a label near the right edge back so that it ends 2 units inside the picture: one
      // 59.4 wide starts at 1138.6 at the latest.
      if (wish + width > L::WIDTH - 2) {
        wish = L::WIDTH - 2 - width;
      }
      int line = 0;
      // Tries the line next to the band first and then the one 9 units higher. A successful
      // placeExactly already reserves the room, so it must not be called again for the same label.
      while (line < 2 && !lanes[static_cast<std::size_t>(line)].placeExactly(wish, width)) {
        ++line;
      }
      if (line == 2) {
        continue;  // no room
      }
      M_out << "<text class=\"mode-label\" data-cycle=\"" << cycle << "\" x=\"" << num(wish)
            << "\" y=\"" << num(top - 3 - 9 * line) << "\" font-size=\"" << num(SMALL_FONT) << "\">"
            << escape(label) << "</text>\n";
    }
    M_out << "</g>\n";
  }

  // The true type as bars, the last entry of a cycle winning and equal neighbours merged.
  void truthBars(int unum) {
    if (!M_in.truth) {
      return;
    }
    std::vector<game_log::TypeTimeline::Entry> runs;
    // Both rules work together here. The entries 0: type 0, 100: type 4, 100: type 0, 200: type 4
    // first make a run at 100 with type 4, which is overwritten with type 0, equals its neighbour
    // and is removed. Two runs remain, type 0 from cycle 0 and type 4 from cycle 200.
    for (const auto& e : M_in.truth->entries(M_in.opponent_side, unum)) {
      if (!runs.empty() && runs.back().cycle == e.cycle) {
        runs.back().type = e.type;
      } else {
        runs.push_back(e);
      }
      if (runs.size() > 1 && runs[runs.size() - 2].type == runs.back().type) {
        runs.pop_back();
      }
    }
    const double top = rowTop(unum) + L::BAR_TOP;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Each run ends where the next begins, and both ends are clipped to the shown cycles. Runs
      // of unknown type are skipped below and leave a gap.
      const int from = std::max(runs[i].cycle, M_in.first_cycle);
      const int to =
          std::min(i + 1 < runs.size() ? runs[i + 1].cycle : M_in.last_cycle, M_in.last_cycle);
      const int type = runs[i].type;
      if (type < 0 || to <= from) {
        continue;
      }
      const double x0 = x(from);
      const double w = x(to) - x0;
      M_out << "<rect class=\"truth\" data-unum=\"" << unum << "\" data-type=\"" << type
            << "\" data-from=\"" << from << "\" data-to=\"" << to << "\" x=\"" << num(x0)
            << "\" y=\"" << num(top) << "\" width=\"" << num(w) << "\" height=\""
            << num(L::BAR_HEIGHT) << "\" fill=\"" << typeColour(type)
            << "\" stroke=\"#ffffff\" stroke-width=\"0.5\"><title>opponent " << unum << ": type "
            << type << ", cycles " << from << "–" << to << "</title></rect>\n";
      const std::string id = std::to_string(type);
      // The id needs 2 units of air on each side, so one digit takes a bar at least 10 wide and
      // two digits one at least 16 wide.
      if (w >= textWidth(id, FONT) + 4) {
        M_out << "<text x=\"" << num(x0 + w / 2) << "\" y=\"" << num(top + 12)
              << "\" text-anchor=\"middle\" fill=\"" << typeTextColour(type) << "\">" << id
              << "</text>\n";
      }
    }
  }

  void notices(int unum) {
    const double top = rowTop(unum);
    for (const ChangeNotice& n : M_in.notices) {
      // The list holds the notices of all players and is scanned once for each row, so those of
      // other rows are passed over here.
      if (n.unum != unum || n.cycle < M_in.first_cycle || n.cycle > M_in.last_cycle) {
        continue;
      }
      M_out << "<line class=\"notice\" data-unum=\"" << unum << "\" data-cycle=\"" << n.cycle
            << "\" x1=\"" << num(x(n.cycle)) << "\" x2=\"" << num(x(n.cycle)) << "\" y1=\""
            << num(top + L::BAR_TOP - 3) << "\" y2=\"" << num(top + L::BAR_TOP + L::BAR_HEIGHT + 3)
            << "\" stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"2,2\"/>\n";
    }
  }

  // One mark: the symbol at the cycle and its label, kept apart from the lane's last label.
  void mark(const std::string& analysis, int unum, int cycle, int stopped, int type,
            LabelLane& lane) {
    const Verdict v = verdict(unum, cycle, type);
    const bool bad = v == Verdict::WRONG;
    // The verdict outranks the analysis: a wrong or raced mark loses its own colour, and only its
    // shape and lane still tell where it came from.
    const char* colour = bad                   ? WRONG_COLOUR
                         : v == Verdict::RACED ? RACED_COLOUR
                         : analysis == "old"   ? OLD_COLOUR
                         : analysis == "new"   ? NEW_COLOUR
                                               : ANNOUNCE_COLOUR;
    // A mark from outside the shown cycles sits at the nearer edge, while its data attributes and
    // title keep the real cycle. std::clamp requires that first_cycle is not greater than
    // last_cycle.
    const double mx = x(std::clamp(cycle, M_in.first_cycle, M_in.last_cycle));
    const double top = rowTop(unum);
    const std::string label = type >= 0 ? std::to_string(type) : "?";
    M_out << "<g class=\"mark\" data-analysis=\"" << escape(analysis) << "\" data-unum=\"" << unum
          << "\" data-cycle=\"" << cycle << "\" data-type=\"" << type << "\" data-verdict=\""
          << verdictName(v) << "\"><title>" << escape(analysis) << ": opponent " << unum
          << (analysis == "announced" ? " announced as " : " determined as ") << label << " at ["
          << cycle << ", " << stopped << "]";
    const int truth = truthAt(unum, cycle);
    if (truth >= 0) {
      M_out << " (truth " << truth << ")";
    }
    M_out << "</title>";
    double label_y = 0;
    // The lanes are offsets from the top of the row, and each triangle is 8 high. This one points
    // down, so its tip is at t + 8, just above the bar.
    if (analysis == "old") {
      const double t = top + L::OLD_LANE;
      M_out << "<path d=\"M" << num(mx - 4) << ' ' << num(t) << "H" << num(mx + 4) << "L" << num(mx)
            << ' ' << num(t + 8) << "Z\" fill=\"" << colour << "\"/>";
      label_y = t + 8;
    } else if (analysis == "new") {
      const double t = top + L::NEW_LANE;
      M_out << "<path d=\"M" << num(mx - 4) << ' ' << num(t + 8) << "H" << num(mx + 4) << "L"
            << num(mx) << ' ' << num(t) << "Z\" fill=\"" << colour << "\"/>";
      label_y = t + 8;
    } else {
      // Names other than "old" and "new" get the diamond. A negative type leaves it white inside
      // with a coloured outline.
      const double c = top + L::ANNOUNCE_LANE;
      M_out << "<path d=\"M" << num(mx) << ' ' << num(c - 4) << "L" << num(mx + 4) << ' ' << num(c)
            << "L" << num(mx) << ' ' << num(c + 4) << "L" << num(mx - 4) << ' ' << num(c)
            << "Z\" fill=\"" << (type >= 0 ? colour : "#ffffff") << "\" stroke=\"" << colour
            << "\"/>";
      label_y = c + 4;
    }
    // Only the label may slide right when the lane is crowded; the symbol stays at its cycle.
    const double lx = lane.place(mx + 5, textWidth(label, SMALL_FONT));
    M_out << "<text x=\"" << num(lx) << "\" y=\"" << num(label_y) << "\" font-size=\""
          << num(SMALL_FONT) << "\" fill=\"" << colour << "\""
          << (bad ? " font-weight=\"bold\"" : "") << ">" << label << "</text></g>\n";
  }

  void determinations() {
    for (const AnalysisEvents& a : M_in.events.analyses) {
      // Each analysis starts with fresh lanes, one per player, because the old and new labels lie
      // at different heights and cannot collide. The uniform number indexes the lanes, so it has
      // to lie in 1..TEAM_SIZE.
      std::array<LabelLane, TEAM_SIZE> lanes;
      for (const Determination& d : a.determinations) {
        mark(a.label, d.unum, d.cycle, d.stopped, d.type,
             lanes[static_cast<std::size_t>(d.unum - 1)]);
      }
    }
  }

  // A diamond where an opponent's announced type differs from the one announced before:
  // filled with the type, hollow with "?" where the coach took a type back.
  void announcements() {
    std::array<int, TEAM_SIZE> previous;
    previous.fill(-1);
    std::array<LabelLane, TEAM_SIZE> lanes;
    for (const Announcement& a : M_in.events.announcements) {
      for (int unum = 1; unum <= TEAM_SIZE; ++unum) {
        const std::size_t i = static_cast<std::size_t>(unum - 1);
        // For one player the announced types -1, 4, 4, -1 give two marks: a filled diamond at the
        // first 4 and a hollow one where the type goes back to -1.
        if (a.types[i] == previous[i]) {
          continue;
        }
        previous[i] = a.types[i];
        mark("announced", unum, a.cycle, a.stopped, a.types[i], lanes[i]);
      }
    }
  }

  void legend() {
    double y = legendTop();
    M_out << "<g class=\"legend\" font-size=\"" << num(FONT) << "\">\n";
    text(8, y + 11, "types", " font-weight=\"bold\"");
    // Swatches are 24 wide and start 26 apart, so 18 types end at 536.
    for (int t = 0; t < M_in.type_count; ++t) {
      const double lx = L::PLOT_LEFT + t * 26.0;
      M_out << "<rect x=\"" << num(lx) << "\" y=\"" << num(y) << "\" width=\"24\" height=\"14\" "
            << "fill=\"" << typeColour(t) << "\"/><text x=\"" << num(lx + 12) << "\" y=\""
            << num(y + 11) << "\" text-anchor=\"middle\" fill=\"" << typeTextColour(t) << "\">" << t
            << "</text>\n";
    }
    y += 22;
    text(8, y + 10, "marks", " font-weight=\"bold\"");
    double lx = L::PLOT_LEFT;
    // Draws one symbol with its text and then moves lx past both. The path argument is built
    // before the call, so it still uses the start of this item.
    auto item = [&](const std::string& path, const char* fill, const std::string& what) {
      M_out << "<path d=\"" << path << "\" fill=\"" << fill << "\" stroke=\"" << fill
            << "\" stroke-width=\"0.5\"/>";
      text(lx + 12, y + 10, what);
      lx += 20 + textWidth(what, FONT) + 12;
    };
    // Gives a point relative to the current item. It captures lx and y by reference and thus
    // follows each move that item makes.
    auto at = [&](double dx, double dy) { return num(lx + dx) + ' ' + num(y + dy); };
    item("M" + at(0, 2) + "L" + at(8, 2) + "L" + at(4, 10) + "Z", OLD_COLOUR,
         "old analysis determined the type");
    item("M" + at(0, 10) + "L" + at(8, 10) + "L" + at(4, 2) + "Z", NEW_COLOUR,
         "new analysis determined the type");
    item("M" + at(4, 2) + "L" + at(8, 6) + "L" + at(4, 10) + "L" + at(0, 6) + "Z", ANNOUNCE_COLOUR,
         "coach announced it");
    // This path is a bare vertical line without area, so it shows only because item also strokes
    // with the fill colour.
    item("M" + at(4, 0) + "V" + num(y + 12), "#000000", "change notice");
    item("M" + at(0, 2) + "h8v8h-8Z", WRONG_COLOUR, "differs from the truth");
    item("M" + at(0, 2) + "h8v8h-8Z", RACED_COLOUR, "raced: the type until a change in that cycle");
    y += 22;
    text(8, y + 10, "modes", " font-weight=\"bold\"");
    lx = L::PLOT_LEFT;
    for (const ModeKind kind : allModeKinds()) {
      // Lists just the kinds that occur in the input's play modes, including modes outside the
      // shown cycles.
      const bool used = std::any_of(
          M_in.play_modes.begin(), M_in.play_modes.end(),
          [&](const game_log::PlayModeChange& m) { return modeKindOf(m.mode) == kind; });
      if (!used) {
        continue;
      }
      M_out << "<rect x=\"" << num(lx) << "\" y=\"" << num(y + 2) << "\" width=\"14\" "
            << "height=\"9\" fill=\"" << modeKindColour(kind) << "\"/>";
      text(lx + 18, y + 10, modeKindName(kind));
      lx += 18 + textWidth(modeKindName(kind), FONT) + 14;
    }
    M_out << "</g>\n";
  }

  // Held by reference, so the input has to outlive the Renderer.
  const TimelineInput& M_in;
  std::ostringstream M_out;
};

}  // namespace

// Cycles 0 to 6000 put cycle 3000 at 70 + 3000 * 1100 / 6000 = 620. The span is at least 1, so a
// picture of a single cycle does not divide by zero and places that cycle at the left edge.
double cycleX(int cycle, int first_cycle, int last_cycle) {
  const double span = std::max(1, last_cycle - first_cycle);
  return L::PLOT_LEFT + (cycle - first_cycle) * L::PLOT_WIDTH / span;
}

// The Renderer is a temporary that lives until the finished string is returned, so the input is
// needed only during the call.
std::string renderTimelineSvg(const TimelineInput& input) { return Renderer(input).render(); }

}  // namespace type_timeline
