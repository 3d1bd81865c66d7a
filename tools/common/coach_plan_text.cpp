/*
 * Both parsers clear the caller's list, cut the text into events and pass the pieces to the same
 * two helpers, one for the time and one for a change, so the two forms share one grammar and
 * differ in their separators. How strictly a number is read comes from PlanRules. Reading stops at
 * the first error and leaves the events before it in the list, so the list counts as a plan just
 * when the result is true.
 */
#include "tools/common/coach_plan_text.h"

#include <sstream>

#include "tools/common/command_line.h"

namespace tool_common {
namespace {

// Reads an event's WHEN into event.
bool parsePlanTime(const std::string& when, const PlanRules& rules, PlanEvent* event,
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
  // The prefix must stand at position 0; "stoppage@100" then hands "100" to the caller's number
  // reader. A failed read falls through to the error below.
  if (when.rfind(STOPPAGE, 0) == 0 &&
      rules.read_number(std::string_view(when).substr(STOPPAGE.size()), 0, rules.max_cycle,
                        &event->cycle)) {
    event->when = PlanEvent::STOPPAGE;
    return true;
  }
  *error = "bad event time \"" + when + "\" (before_kick_off, half_time or stoppage@CYCLE)";
  return false;
}

// Reads one UNUM=TYPE and adds it to the event's changes.
bool parsePlanChange(const std::string& item, const PlanRules& rules, PlanEvent* event,
                     std::string* error) {
  const std::size_t eq = item.find('=');
  long unum = 0;
  long type = 0;
  // The missing '=' is tested first, because npos + 1 would wrap to 0 and pass the whole item as
  // the type. "7=16" splits into "7" and "16".
  if (eq == std::string::npos ||
      !rules.read_number(std::string_view(item).substr(0, eq), 1, 11, &unum) ||
      !rules.read_number(std::string_view(item).substr(eq + 1), 0, 1000, &type)) {
    *error = "bad change \"" + item + "\" (expected UNUM=TYPE, UNUM 1..11)";
    return false;
  }
  // Both values are within their small ranges here, so the casts lose nothing. A player named
  // twice keeps both pairs, in text order.
  event->changes.emplace_back(static_cast<int>(unum), static_cast<int>(type));
  return true;
}

}  // namespace

bool parsePlan(const std::string& text, const PlanRules& rules, std::vector<PlanEvent>* plan,
               std::string* error) {
  plan->clear();
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) {
    part = trim(part);
    // Blank parts are skipped, so a trailing ';' is accepted.
    if (part.empty()) {
      continue;
    }
    const std::size_t colon = part.find(':');
    if (colon == std::string::npos) {
      *error = "bad plan event \"" + part + "\" (expected WHEN:UNUM=TYPE,...)";
      return false;
    }
    PlanEvent event;
    if (!parsePlanTime(trim(part.substr(0, colon)), rules, &event, error)) {
      return false;
    }
    std::istringstream items(part.substr(colon + 1));
    std::string item;
    while (std::getline(items, item, ',')) {
      item = trim(item);
      if (!item.empty() && !parsePlanChange(item, rules, &event, error)) {
        return false;
      }
    }
    // "half_time:" gets here with no changes and passes when the rules allow that.
    if (rules.changes_required && event.changes.empty()) {
      *error = "plan event \"" + part + "\" changes nobody";
      return false;
    }
    plan->push_back(event);
  }
  return true;
}

bool parsePlanLines(const std::string& contents, const PlanRules& rules,
                    std::vector<PlanEvent>* plan, std::string* error) {
  plan->clear();
  std::istringstream in(contents);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the reported number matches the file.
    ++number;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    PlanEvent event;
    std::string reason;
    bool ok = parsePlanTime(word, rules, &event, &reason);
    // Blanks separate changes here, so "7 = 16" fails at the word "7", which has no '='.
    while (ok && words >> word) {
      ok = parsePlanChange(word, rules, &event, &reason);
    }
    if (ok && rules.changes_required && event.changes.empty()) {
      ok = false;
      reason = "the event changes nobody";
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    plan->push_back(event);
  }
  return true;
}

}  // namespace tool_common
