// The type timeline picture: an SVG with one row per opponent uniform number over the match's
// cycles. Per row, from top to bottom: the "old" analysis' determinations (downward
// triangles), the true type as coloured bars (the id written in the bar where it fits, dashed
// ticks where the coach got a change notice), the "new" analysis' determinations (upward
// triangles) and the coach's announcements (diamonds). A mark whose type differs from the
// truth at its cycle is red, amber when it is the type the player had until a change in that
// very cycle (raced: the coach could not know yet). Above the rows a thin band shows the play
// modes, one colour per kind, labelled at changes where there is room (play_on unlabelled); below
// them the cycle axis and a legend.
//
// Every element a reader or a test looks for carries a class and data attributes:
//   <rect class="truth" data-unum data-type data-from data-to ...>
//   <g class="mark" data-analysis="old|new|announced" data-unum data-cycle data-type
//      data-verdict="right|wrong|raced|unknown">
//   <rect class="mode" data-mode data-from data-to ...>, <text class="mode-label" ...>
//   <line class="notice" data-unum data-cycle ...>, <text class="row-label" data-unum ...>
#ifndef TOOLS_TYPE_TIMELINE_TIMELINE_SVG_H
#define TOOLS_TYPE_TIMELINE_TIMELINE_SVG_H

#include <string>
#include <vector>

#include "tools/game_log/game_log_types.h"
#include "tools/game_log/type_timeline.h"
#include "tools/type_timeline/coach_log.h"
#include "tools/type_timeline/coach_replay.h"

namespace type_timeline {

// The fixed geometry of the picture, in SVG user units.
struct TimelineLayout {
  static constexpr double WIDTH = 1200.0;
  static constexpr double ROW_LABEL_RIGHT = 60.0;
  static constexpr double PLOT_LEFT = 70.0;
  static constexpr double PLOT_WIDTH = 1100.0;
  static constexpr double MODE_BAND_TOP = 72.0;
  static constexpr double MODE_BAND_HEIGHT = 10.0;
  static constexpr double ROWS_TOP = 90.0;
  static constexpr double ROW_HEIGHT = 56.0;
  // Offsets inside a row.
  static constexpr double OLD_LANE = 2.0;  // top of the old marks (their tips at +10)
  static constexpr double BAR_TOP = 14.0;
  static constexpr double BAR_HEIGHT = 16.0;
  static constexpr double NEW_LANE = 32.0;       // tips of the new marks
  static constexpr double ANNOUNCE_LANE = 49.0;  // centres of the announcement diamonds
};

struct TimelineInput {
  std::string title;
  std::string subtitle;
  game_log::Side opponent_side = game_log::Side::RIGHT;
  int first_cycle = 0;
  int last_cycle = 0;
  // The truth, borrowed (must outlive the call); null when unknown.
  const game_log::TypeTimeline* truth = nullptr;
  std::vector<game_log::PlayModeChange> play_modes;
  std::vector<ChangeNotice> notices;
  TypeEvents events;
  int type_count = 18;  // type ids in the legend
};

// The x coordinate of `cycle` in a picture of cycles first..last.
double cycleX(int cycle, int first_cycle, int last_cycle);

std::string renderTimelineSvg(const TimelineInput& input);

}  // namespace type_timeline

#endif
