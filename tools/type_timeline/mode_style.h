// How the timeline colours play modes and player types: play modes (and referee calls such as
// "goal_l_1") fall into a few kinds, one colour each; type ids get one colour each.
#ifndef TOOLS_TYPE_TIMELINE_MODE_STYLE_H
#define TOOLS_TYPE_TIMELINE_MODE_STYLE_H

#include <string>
#include <vector>

namespace type_timeline {

enum class ModeKind {
  STOPPED,  // before_kick_off, half_time, time_up, time_over, time_extended
  KICK_OFF,
  PLAY_ON,
  KICK_IN,
  FREE_KICK,  // free_kick, indirect_free_kick
  CORNER_KICK,
  GOAL_KICK,
  GOAL,
  FOUL,  // offside, fouls, back_pass, free_kick_fault, catch_fault, illegal_defense
  GOALIE_CATCH,
  DROP_BALL,
  PENALTY,
  OTHER,
};

const std::vector<ModeKind>& allModeKinds();

// The kind of a play mode word or referee call, with or without its side and count.
ModeKind modeKindOf(const std::string& mode);

const char* modeKindName(ModeKind kind);
const char* modeKindColour(ModeKind kind);

// A fill colour ("#rrggbb") for a type id, distinct for ids 0..17, repeating after that.
std::string typeColour(int type);

// A text colour that reads on `typeColour(type)`: black or white.
const char* typeTextColour(int type);

}  // namespace type_timeline

#endif
