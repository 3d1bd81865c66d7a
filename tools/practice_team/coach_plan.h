// CoachPlan: when the practice team's own coach changes which of its players get which
// heterogeneous type. Text form (the same as the practice server's --opponent-subs):
//   before_kick_off:4=11,3=12;stoppage@100:7=16,2=10;half_time:6=3
// and a file form with one event per line, "#" comments and blank lines allowed:
//   stoppage@100 2=10 7=16
// before_kick_off: once registered, while the clock stands at cycle 0 before the first
// kick-off; stoppage@N: the first set play other than a kick-off at or after cycle N;
// half_time: the break between the halves. Value types; functions are thread-safe.
#ifndef PRACTICE_TEAM_COACH_PLAN_H
#define PRACTICE_TEAM_COACH_PLAN_H

#include <string>
#include <vector>

#include "tools/common/coach_plan_text.h"

namespace practice_team {

// An event of the plan: when, and the changes (uniform number 1..11, type id >= 0).
using PlanEvent = tool_common::PlanEvent;

// The event's time as written in a plan ("stoppage@100").
std::string eventName(const PlanEvent& event);

// Reads the one-line form. Returns false with a one-line reason on bad text; an empty text is
// an empty plan.
[[nodiscard]] bool parseCoachPlan(const std::string& text, std::vector<PlanEvent>* plan,
                                  std::string* error);

// Reads the file form from the file's contents; the reason names the line.
[[nodiscard]] bool parseCoachPlanLines(const std::string& contents, std::vector<PlanEvent>* plan,
                                       std::string* error);

}  // namespace practice_team

#endif
