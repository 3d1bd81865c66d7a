/*
 * Turns coach plan text into a list of events and writes an event's time back out. Both text forms
 * lean on the tool_common parser with one shared dialect: the one-line form is handed over whole,
 * while the file form is split here into lines and words that are passed on one at a time.
 */
#include "tools/practice_team/coach_plan.h"

#include <sstream>

#include "tools/common/command_line.h"

namespace practice_team {
namespace {

// A bad change names the bounds of the uniform number; every event changes somebody.
const tool_common::PlanDialect DIALECT = {
    "plan event", "event time", "UNUM=TYPE, UNUM 1..11", tool_common::readLong, 1000000000L, true};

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
  return tool_common::parsePlan(text, DIALECT, plan, error);
}

bool parseCoachPlanLines(const std::string& contents, std::vector<PlanEvent>* plan,
                         std::string* error) {
  plan->clear();
  std::istringstream in(contents);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Cut before the words are split, so a line holding just a comment has no first word and is
    // skipped, though still counted.
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    PlanEvent ev;
    std::string reason;
    bool ok = tool_common::parsePlanTime(word, DIALECT, &ev, &reason);
    while (ok && words >> word) {
      ok = tool_common::parsePlanChange(word, DIALECT, &ev, &reason);
    }
    // A lone "half_time" gets past the loop above without a single change, so it is refused here.
    if (ok && ev.changes.empty()) {
      ok = false;
      reason = "the event changes nobody";
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    plan->push_back(ev);
  }
  return true;
}

}  // namespace practice_team
