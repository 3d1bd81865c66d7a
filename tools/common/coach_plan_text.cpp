/*
 * Turns the one-line plan text into a list of events by cutting it at ';', then at the first ':',
 * then at ','. parsePlan drives the work: parsePlanTime sets when the event happens and
 * parsePlanChange appends one change per item, both into the same event. That event joins the plan
 * only once all of it has been read. The dialect supplies the number reader, the cycle bound and
 * the words of a fault.
 */
#include "tools/common/coach_plan_text.h"

#include <sstream>

#include "tools/common/command_line.h"

namespace tool_common {

bool parsePlanTime(const std::string& when, const PlanDialect& dialect, PlanEvent* event,
                   std::string* error) {
  static const std::string STOPPAGE = "stoppage@";
  if (when == "before_kick_off") {
    event->when = PlanEvent::BEFORE_KICK_OFF;
    return true;
  }
  if (when == "half_time") {
    event->when = PlanEvent::HALF_TIME;
    return true;
  }
  // rfind from position 0 can match only at the start, so this is a prefix test. "stoppage@100"
  // leaves "100" for the dialect's reader, and a number it refuses ends in the error below.
  if (when.rfind(STOPPAGE, 0) == 0 &&
      dialect.read_number(std::string_view(when).substr(STOPPAGE.size()), 0, dialect.max_cycle,
                          &event->cycle)) {
    event->when = PlanEvent::STOPPAGE;
    return true;
  }
  *error = std::string("bad ") + dialect.event_time + " \"" + when +
           "\" (before_kick_off, half_time or stoppage@CYCLE)";
  return false;
}

bool parsePlanChange(const std::string& item, const PlanDialect& dialect, PlanEvent* event,
                     std::string* error) {
  const std::size_t eq = item.find('=');
  long unum = 0;
  long type = 0;
  // The npos test has to come first, because npos + 1 wraps to 0 and would read the whole item as
  // the type.
  if (eq == std::string::npos ||
      !dialect.read_number(std::string_view(item).substr(0, eq), 1, 11, &unum) ||
      !dialect.read_number(std::string_view(item).substr(eq + 1), 0, 1000, &type)) {
    *error = "bad change \"" + item + "\" (expected " + dialect.change + ")";
    return false;
  }
  event->changes.emplace_back(static_cast<int>(unum), static_cast<int>(type));
  return true;
}

bool parsePlan(const std::string& text, const PlanDialect& dialect, std::vector<PlanEvent>* plan,
               std::string* error) {
  plan->clear();
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) {
    part = trim(part);
    // Blank parts are skipped, so a trailing ';' or a doubled one is no fault.
    if (part.empty()) {
      continue;
    }
    const std::size_t colon = part.find(':');
    if (colon == std::string::npos) {
      *error =
          std::string("bad ") + dialect.event + " \"" + part + "\" (expected WHEN:UNUM=TYPE,...)";
      return false;
    }
    PlanEvent event;
    if (!parsePlanTime(trim(part.substr(0, colon)), dialect, &event, error)) {
      return false;
    }
    std::istringstream items(part.substr(colon + 1));
    std::string item;
    while (std::getline(items, item, ',')) {
      item = trim(item);
      if (!item.empty() && !parsePlanChange(item, dialect, &event, error)) {
        return false;
      }
    }
    if (dialect.changes_required && event.changes.empty()) {
      *error = std::string(dialect.event) + " \"" + part + "\" changes nobody";
      return false;
    }
    // Events stored before a faulty one stay in the plan when parsePlan returns false.
    plan->push_back(event);
  }
  return true;
}

}  // namespace tool_common
