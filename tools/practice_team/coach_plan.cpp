#include "tools/practice_team/coach_plan.h"

#include "tools/common/command_line.h"

namespace practice_team {
namespace {

// Numbers strictly decimal; every event changes somebody.
const tool_common::PlanRules RULES = {tool_common::readLong, 1000000000L, true};

}  // namespace

std::string eventName(const PlanEvent& event) {
  switch (event.when) {
    case PlanEvent::BEFORE_KICK_OFF:
      return "before_kick_off";
    case PlanEvent::HALF_TIME:
      return "half_time";
    case PlanEvent::STOPPAGE:
      break;
  }
  return "stoppage@" + std::to_string(event.cycle);
}

bool parseCoachPlan(const std::string& text, std::vector<PlanEvent>* plan, std::string* error) {
  return tool_common::parsePlan(text, RULES, plan, error);
}

bool parseCoachPlanLines(const std::string& contents, std::vector<PlanEvent>* plan,
                         std::string* error) {
  return tool_common::parsePlanLines(contents, RULES, plan, error);
}

}  // namespace practice_team
