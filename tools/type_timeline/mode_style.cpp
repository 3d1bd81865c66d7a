/*
 * Turns play mode words into kinds, and kinds and type ids into fixed display strings. A mode word
 * runs through an ordered chain of prefix tests in which the first match wins, and the kind it
 * yields is then looked up in separate switches for name and colour. Type ids index one constant
 * table that holds both the fill and its luminance flag, so a fill and its text colour come from
 * the same entry.
 */
#include "tools/type_timeline/mode_style.h"

#include <array>
#include <cstdlib>

namespace type_timeline {

namespace {

// Searching backwards from position 0 lets rfind match at index 0 alone, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// 18 fill colours that tell apart neighbours at a glance, with the luminance of each decided
// once: the first ten saturated, the last eight light.
struct TypeStyle {
  const char* fill;
  bool dark;
};
constexpr std::array<TypeStyle, 18> TYPE_STYLES = {{
    {"#1f77b4", true},
    {"#ff7f0e", false},
    {"#2ca02c", true},
    {"#d62728", true},
    {"#9467bd", true},
    {"#8c564b", true},
    {"#e377c2", false},
    {"#7f7f7f", true},
    {"#bcbd22", false},
    {"#17becf", false},
    {"#aec7e8", false},
    {"#ffbb78", false},
    {"#98df8a", false},
    {"#ff9896", false},
    {"#c5b0d5", false},
    {"#c49c94", false},
    {"#f7b6d2", false},
    {"#dbdb8d", false},
}};

// Ids beyond the table wrap round: 18 takes entry 0 and 20 takes entry 2. A negative id shares the
// entry of its absolute value, so -1 looks like 1.
const TypeStyle& styleOf(int type) {
  const std::size_t n = TYPE_STYLES.size();
  return TYPE_STYLES[static_cast<std::size_t>(std::abs(type)) % n];
}

}  // namespace

// The order here is the order of the legend. A kind left out would still be coloured in the band
// but get no legend entry.
const std::vector<ModeKind>& allModeKinds() {
  static const std::vector<ModeKind> ALL = {
      ModeKind::STOPPED,   ModeKind::KICK_OFF,     ModeKind::PLAY_ON,   ModeKind::KICK_IN,
      ModeKind::FREE_KICK, ModeKind::CORNER_KICK,  ModeKind::GOAL_KICK, ModeKind::GOAL,
      ModeKind::FOUL,      ModeKind::GOALIE_CATCH, ModeKind::DROP_BALL, ModeKind::PENALTY,
      ModeKind::OTHER};
  return ALL;
}

ModeKind modeKindOf(const std::string& mode) {
  if (mode == "before_kick_off" || mode == "half_time" || mode == "time_up" ||
      mode == "time_over" || mode == "time_extended" || mode == "first_half_over" ||
      startsWith(mode, "time_up")) {
    return ModeKind::STOPPED;
  }
  if (mode == "play_on") {
    return ModeKind::PLAY_ON;
  }
  if (startsWith(mode, "kick_off")) {
    return ModeKind::KICK_OFF;
  }
  if (startsWith(mode, "kick_in")) {
    return ModeKind::KICK_IN;
  }
  // This must come before the free kick test: "free_kick_fault_l" also starts with "free_kick" and
  // would be taken for a free kick.
  if (startsWith(mode, "free_kick_fault") || startsWith(mode, "offside") ||
      startsWith(mode, "foul") || startsWith(mode, "back_pass") ||
      startsWith(mode, "catch_fault") || startsWith(mode, "illegal_defense")) {
    return ModeKind::FOUL;
  }
  if (startsWith(mode, "free_kick") || startsWith(mode, "indirect_free_kick")) {
    return ModeKind::FREE_KICK;
  }
  if (startsWith(mode, "corner_kick")) {
    return ModeKind::CORNER_KICK;
  }
  if (startsWith(mode, "goal_kick")) {
    return ModeKind::GOAL_KICK;
  }
  if (startsWith(mode, "goalie_catch")) {
    return ModeKind::GOALIE_CATCH;
  }
  // Goal kicks must be gone by now, since "goal_kick_l" also starts with "goal_". What is left is
  // a call such as "goal_l_1".
  if (startsWith(mode, "goal_")) {
    return ModeKind::GOAL;
  }
  if (startsWith(mode, "drop_ball")) {
    return ModeKind::DROP_BALL;
  }
  if (startsWith(mode, "penalty")) {
    return ModeKind::PENALTY;
  }
  return ModeKind::OTHER;
}

const char* modeKindName(ModeKind kind) {
  switch (kind) {
    case ModeKind::STOPPED:
      return "stopped";
    case ModeKind::KICK_OFF:
      return "kick-off";
    case ModeKind::PLAY_ON:
      return "play on";
    case ModeKind::KICK_IN:
      return "kick-in";
    case ModeKind::FREE_KICK:
      return "free kick";
    case ModeKind::CORNER_KICK:
      return "corner kick";
    case ModeKind::GOAL_KICK:
      return "goal kick";
    case ModeKind::GOAL:
      return "goal";
    case ModeKind::FOUL:
      return "foul, offside, fault";
    case ModeKind::GOALIE_CATCH:
      return "goalie catch";
    case ModeKind::DROP_BALL:
      return "drop ball";
    case ModeKind::PENALTY:
      return "penalty";
    // OTHER leaves the switch for the common return. Without a default label, a compiler can warn
    // about a new kind that has no case.
    case ModeKind::OTHER:
      break;
  }
  return "other";
}

const char* modeKindColour(ModeKind kind) {
  switch (kind) {
    case ModeKind::STOPPED:
      return "#bdbdbd";
    case ModeKind::KICK_OFF:
      return "#6baed6";
    case ModeKind::PLAY_ON:
      return "#c7e9c0";
    case ModeKind::KICK_IN:
      return "#fdd0a2";
    case ModeKind::FREE_KICK:
      return "#fd8d3c";
    case ModeKind::CORNER_KICK:
      return "#d94801";
    case ModeKind::GOAL_KICK:
      return "#9e9ac8";
    case ModeKind::GOAL:
      return "#e31a1c";
    case ModeKind::FOUL:
      return "#fb9a99";
    case ModeKind::GOALIE_CATCH:
      return "#c994c7";
    case ModeKind::DROP_BALL:
      return "#969696";
    case ModeKind::PENALTY:
      return "#525252";
    case ModeKind::OTHER:
      break;
  }
  // White is also the picture's background, so a mode of kind OTHER shows as a blank stretch of
  // the band.
  return "#ffffff";
}

std::string typeColour(int type) { return styleOf(type).fill; }

const char* typeTextColour(int type) { return styleOf(type).dark ? "#ffffff" : "#000000"; }

}  // namespace type_timeline
