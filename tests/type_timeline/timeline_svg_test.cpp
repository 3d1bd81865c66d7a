/*
 * Renders one hand-built game of 400 cycles to SVG text and reads the picture back with regular
 * expressions, so the checks rest on element classes, data attributes and coordinates. The fixture
 * fills the input before each test with truth, play modes, change notices, analyses and
 * announcements chosen for their edge cases. Each test renders that input, collects the elements
 * of one class in document order and compares them with a full expected list, so a missing, extra
 * or reordered element fails. Expected positions are computed from the constants of
 * TimelineLayout. The last test takes the truth and one analysis away first.
 */
#include "tools/type_timeline/timeline_svg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

using game_log::Side;
using game_log::TypeTimeline;
using type_timeline::TimelineInput;
using type_timeline::TimelineLayout;

using Attrs = std::map<std::string, std::string>;

// The attributes of every `tag` element of class `cls`, in document order.
std::vector<Attrs> elements(const std::string& svg, const std::string& tag,
                            const std::string& cls) {
  // A tag matches only if all its attributes have names of lower case letters, digits and hyphens
  // and values in double quotes. An element with any other attribute, such as one with a capital
  // letter, is passed over.
  const std::regex open("<" + tag + "((?:\\s+[a-z0-9-]+=\"[^\"]*\")*)\\s*/?>");
  const std::regex attr("([a-z0-9-]+)=\"([^\"]*)\"");
  std::vector<Attrs> found;
  for (std::sregex_iterator it(svg.begin(), svg.end(), open), end; it != end; ++it) {
    Attrs attrs;
    // The regex iterators below keep positions in the string they scan, so the attribute list is
    // copied into a named string that outlives the inner loop.
    const std::string list = (*it)[1];
    // A default-built iterator marks the end of any search, so both loops can share `end`.
    for (std::sregex_iterator a(list.begin(), list.end(), attr); a != end; ++a) {
      attrs[(*a)[1]] = (*a)[2];
    }
    // Looking up the class with [] adds an empty entry where there is none, so an element without
    // a class never matches a non-empty `cls`.
    if (attrs["class"] == cls) {
      found.push_back(attrs);
    }
  }
  return found;
}

// The texts of the `text` elements of class `cls`.
std::vector<std::string> texts(const std::string& svg, const std::string& cls) {
  // The text must run up to the closing tag without another `<`, so a text with nested elements is
  // not found. Entities such as &amp; come back as written.
  const std::regex text("<text[^>]* class=\"" + cls + "\"[^>]*>([^<]*)</text>");
  std::vector<std::string> found;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// x of a cycle in a picture of 0..400 cycles, from the layout's published geometry.
double xAt(int cycle) {
  // The divisor is a floating-point number, so no fraction is lost: cycle 100 lies exactly a
  // quarter of the plot width right of PLOT_LEFT.
  return TimelineLayout::PLOT_LEFT + cycle * TimelineLayout::PLOT_WIDTH / 400.0;
}

// The input holds a pointer to M_truth, so the truth has to live as long as the input; as members
// of one fixture they do.
class TimelineSvgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opponent 7 changes at 100 and 300; opponent 2 gets two types in cycle 0 (the last
    // counts) and another at 104; opponent 4 changes two cycles before the end; opponent 5's
    // truth starts at cycle 1, as in a game log; opponent 9's truth is unknown.
    for (const auto& [unum, cycle, type] : std::vector<std::tuple<int, int, int>>{{7, 0, 4},
                                                                                  {7, 100, 16},
                                                                                  {7, 300, 15},
                                                                                  {2, 0, 0},
                                                                                  {2, 0, 1},
                                                                                  {2, 104, 10},
                                                                                  {4, 0, 11},
                                                                                  {4, 398, 12},
                                                                                  {5, 1, 2}}) {
      // A failed assertion in SetUp() keeps the test body from running, so no test draws an
      // incomplete truth.
      ASSERT_TRUE(M_truth.add(Side::RIGHT, unum, cycle, type));
    }
    // The title has characters that XML reserves, which must be escaped in the picture.
    M_in.title = "Opponent types of A<B & C";
    M_in.opponent_side = Side::RIGHT;
    M_in.first_cycle = 0;
    M_in.last_cycle = 400;
    M_in.truth = &M_truth;
    // Cycles 0 and 200 carry several modes each, so all but the last of them last zero cycles;
    // time_up falls on the last cycle and has no length either.
    M_in.play_modes = {{0, "before_kick_off"},   {0, "kick_off_l"},   {2, "play_on"},
                       {104, "kick_in_r"},       {115, "play_on"},    {200, "half_time"},
                       {200, "before_kick_off"}, {200, "kick_off_r"}, {205, "play_on"},
                       {400, "time_up"}};
    M_in.notices = {{100, 7}, {300, 7}};
    // Each determination starts with its cycle and ends with the opponent number and the type.
    // Cycle 10 comes after 102 on purpose here: the marks are expected in the order of the input,
    // not sorted.
    M_in.events.analyses = {
        {"old", {{50, 0, 7, 4}, {100, 0, 7, 4}, {120, 0, 7, 15}}},
        {"new", {{102, 0, 7, 16}, {10, 0, 9, 3}}},
    };
    // In an announcement -1 means no type, and the index is the opponent number minus one:
    // types[6] is opponent 7, types[1] opponent 2.
    std::array<int, 11> none;
    none.fill(-1);
    type_timeline::Announcement a{28, 1, none};
    a.types[6] = 4;
    M_in.events.announcements.push_back(a);
    // The same object is changed and stored again, so what an earlier announcement said stays in
    // force until it is overwritten.
    a.cycle = 101;
    a.stopped = 0;
    a.types[6] = -1;  // taken back after the change notice
    M_in.events.announcements.push_back(a);
    a.cycle = 130;
    a.types[6] = 16;
    a.types[1] = 10;
    M_in.events.announcements.push_back(a);
  }

  TypeTimeline M_truth;
  TimelineInput M_in;
};

TEST_F(TimelineSvgTest, HasOneRowPerOpponentNumber) {
  const std::string svg = type_timeline::renderTimelineSvg(M_in);
  const std::vector<Attrs> rows = elements(svg, "text", "row-label");
  ASSERT_EQ(rows.size(), 11u);
  for (int unum = 1; unum <= 11; ++unum) {
    // Rows must come in the order of the numbers 1 to 11. at() throws if the attribute is missing,
    // where [] would not even compile on a const map.
    EXPECT_EQ(rows[static_cast<std::size_t>(unum - 1)].at("data-unum"), std::to_string(unum));
  }
  EXPECT_NE(svg.find(">Opponent types of A&lt;B &amp; C</text>"), std::string::npos);
}

TEST_F(TimelineSvgTest, DrawsTheTruthAsBarsAtTheirCycles) {
  const std::string svg = type_timeline::renderTimelineSvg(M_in);
  std::vector<std::tuple<std::string, std::string, std::string, std::string>> bars;
  for (Attrs& a : elements(svg, "rect", "truth")) {
    bars.emplace_back(a["data-unum"], a["data-type"], a["data-from"], a["data-to"]);
    const int from = std::stoi(a["data-from"]);
    const int to = std::stoi(a["data-to"]);
    EXPECT_NEAR(std::stod(a["x"]), xAt(from), 0.01) << a["data-unum"] << " from " << from;
    // The width depends on two cycles, so it gets twice the tolerance of x.
    EXPECT_NEAR(std::stod(a["width"]), xAt(to) - xAt(from), 0.02) << a["data-unum"];
  }
  // Ordered by opponent and then by start. Type 0 of opponent 2 has no bar because type 1 replaces
  // it in the same cycle, and a last bar runs to the end of the game at 400.
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> expected = {
      {"2", "1", "0", "104"},    {"2", "10", "104", "400"}, {"4", "11", "0", "398"},
      {"4", "12", "398", "400"}, {"5", "2", "1", "400"},    {"7", "4", "0", "100"},
      {"7", "16", "100", "300"}, {"7", "15", "300", "400"}};
  EXPECT_EQ(bars, expected);
  // The id is written in a bar where it fits: in 7's middle bar, not in 4's last two cycles.
  const double bar_text_y =
      TimelineLayout::ROWS_TOP + 6 * TimelineLayout::ROW_HEIGHT + TimelineLayout::BAR_TOP + 12;
  const std::regex id_16("<text x=\"620\" y=\"" + std::to_string(static_cast<int>(bar_text_y)) +
                         "\"[^>]*>16</text>");
  EXPECT_TRUE(std::regex_search(svg, id_16));
  // Rows count from zero, so opponent 7 is in row 6 and opponent 4 three rows higher.
  const double row_4_text_y = bar_text_y - 3 * TimelineLayout::ROW_HEIGHT;
  const std::regex id_12("<text x=\"[^\"]*\" y=\"" +
                         std::to_string(static_cast<int>(row_4_text_y)) + "\"[^>]*>12</text>");
  EXPECT_FALSE(std::regex_search(svg, id_12));
  // Finding 11 with the same y shows that the height is right, so the missing 12 above really
  // means a label left out.
  EXPECT_TRUE(std::regex_search(
      svg, std::regex("<text x=\"[^\"]*\" y=\"" + std::to_string(static_cast<int>(row_4_text_y)) +
                      "\"[^>]*>11</text>")));
}

TEST_F(TimelineSvgTest, PutsEveryMarkAtItsCycleWithItsVerdict) {
  const std::string svg = type_timeline::renderTimelineSvg(M_in);
  std::vector<std::vector<std::string>> marks;
  for (Attrs& a : elements(svg, "g", "mark")) {
    marks.push_back(
        {a["data-analysis"], a["data-unum"], a["data-cycle"], a["data-type"], a["data-verdict"]});
  }
  // Analyses come first, in input order, then the announcements by cycle and number. Only what
  // differs from the announcement before gets a mark: at 101 opponent 7 goes from 4 to -1, at 130
  // it gets 16 and opponent 2 gets 10. Type 15 at cycle 120 is wrong because opponent 7 is 16 from
  // 100 to 300.
  const std::vector<std::vector<std::string>> expected = {
      {"old", "7", "50", "4", "right"},
      {"old", "7", "100", "4", "raced"},  // the type until the change in that very cycle
      {"old", "7", "120", "15", "wrong"},
      {"new", "7", "102", "16", "right"},
      {"new", "9", "10", "3", "unknown"},
      {"announced", "7", "28", "4", "right"},
      {"announced", "7", "101", "-1", "unknown"},
      {"announced", "2", "130", "10", "right"},
      {"announced", "7", "130", "16", "right"},
  };
  EXPECT_EQ(marks, expected);
  // The old mark at cycle 50 is a triangle 8 wide centred on its cycle, at the top of the row.
  const std::size_t mark = svg.find("data-cycle=\"50\"");
  // If the mark was not found, this search starts at npos and fails as well, so the one assertion
  // covers both.
  const std::size_t path = svg.find("<path d=\"M", mark);
  ASSERT_NE(path, std::string::npos);
  double left = 0;
  double y = 0;
  double right = 0;
  // The path starts at the left corner and draws the top edge with H to the right corner, which
  // gives three numbers.
  ASSERT_EQ(std::sscanf(svg.c_str() + path, "<path d=\"M%lf %lfH%lf", &left, &y, &right), 3);
  EXPECT_DOUBLE_EQ((left + right) / 2, xAt(50));
  EXPECT_DOUBLE_EQ(right - left, 8.0);
  EXPECT_DOUBLE_EQ(
      y, TimelineLayout::ROWS_TOP + 6 * TimelineLayout::ROW_HEIGHT + TimelineLayout::OLD_LANE);
  // The raced part appears only when there is such a mark, so the new analysis has none. Its mark
  // for opponent 9, whose truth is unknown, still counts as determined.
  EXPECT_EQ(texts(svg, "summary"),
            std::vector<std::string>{"old: 3 determined, 1 wrong, 1 raced · new: 2 determined, "
                                     "0 wrong · 3 announcements, 0 announced types wrong"});
  const std::vector<Attrs> notices = elements(svg, "line", "notice");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].at("data-cycle"), "300");
}

TEST_F(TimelineSvgTest, ShowsThePlayModesAlongTheTop) {
  const std::string svg = type_timeline::renderTimelineSvg(M_in);
  std::vector<std::tuple<std::string, std::string, std::string>> band;
  for (Attrs& a : elements(svg, "rect", "mode")) {
    band.emplace_back(a["data-mode"], a["data-from"], a["data-to"]);
    EXPECT_NEAR(std::stod(a["y"]), TimelineLayout::MODE_BAND_TOP, 1e-9);
  }
  // Each stretch ends where the next begins. Modes without length, such as half_time at 200, get
  // no rectangle, though half_time still appears in a label below.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"kick_off_l", "0", "2"},  {"play_on", "2", "104"},      {"kick_in_r", "104", "115"},
      {"play_on", "115", "200"}, {"kick_off_r", "200", "205"}, {"play_on", "205", "400"}};
  EXPECT_EQ(band, expected);
  // Labels for changes other than play_on, the calls of one cycle together.
  EXPECT_EQ(
      texts(svg, "mode-label"),
      (std::vector<std::string>{"kick_off_l", "kick_in_r", "half_time/kick_off_r", "time_up"}));
}

TEST_F(TimelineSvgTest, WithoutTruthDrawsNoBarsAndJudgesNoMark) {
  // A null pointer is how the input says that no truth is given.
  M_in.truth = nullptr;
  // Removes the new analysis, the last in the list; the summary must still name it, as not in this
  // coach.
  M_in.events.analyses.pop_back();
  const std::string svg = type_timeline::renderTimelineSvg(M_in);
  EXPECT_TRUE(elements(svg, "rect", "truth").empty());
  for (Attrs& a : elements(svg, "g", "mark")) {
    EXPECT_EQ(a["data-verdict"], "unknown");
  }
  // Without truth the wrong and raced counts are left out altogether instead of being shown as 0.
  EXPECT_EQ(texts(svg, "summary"),
            std::vector<std::string>{"old: 3 determined · new: not in this coach · 3 "
                                     "announcements · no truth given"});
}

}  // namespace
