#include "tools/practice_team/coach_plan.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace practice_team {
namespace {

std::string trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) {
    return "";
  }
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool toBoundedLong(std::string_view text, long lo, long hi, long* value) {
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    return false;
  }
  *value = v;
  return true;
}

bool readWhen(const std::string& when, PlanEvent* ev, std::string* error) {
  if (when == "before_kick_off") {
    ev->when = PlanEvent::BEFORE_KICK_OFF;
    return true;
  }
  if (when == "half_time") {
    ev->when = PlanEvent::HALF_TIME;
    return true;
  }
  const std::string prefix = "stoppage@";
  if (when.rfind(prefix, 0) == 0 &&
      toBoundedLong(std::string_view(when).substr(prefix.size()), 0, 1000000000L, &ev->cycle)) {
    ev->when = PlanEvent::STOPPAGE;
    return true;
  }
  *error = "bad event time \"" + when + "\" (before_kick_off, half_time or stoppage@CYCLE)";
  return false;
}

bool readChange(const std::string& item, PlanEvent* ev, std::string* error) {
  const std::size_t eq = item.find('=');
  long unum = 0;
  long type = 0;
  if (eq == std::string::npos ||
      !toBoundedLong(std::string_view(item).substr(0, eq), 1, 11, &unum) ||
      !toBoundedLong(std::string_view(item).substr(eq + 1), 0, 1000, &type)) {
    *error = "bad change \"" + item + "\" (expected UNUM=TYPE, UNUM 1..11)";
    return false;
  }
  ev->changes.emplace_back(static_cast<int>(unum), static_cast<int>(type));
  return true;
}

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
  plan->clear();
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) {
    part = trim(part);
    if (part.empty()) {
      continue;
    }
    const std::size_t colon = part.find(':');
    if (colon == std::string::npos) {
      *error = "bad plan event \"" + part + "\" (expected WHEN:UNUM=TYPE,...)";
      return false;
    }
    PlanEvent ev;
    if (!readWhen(trim(part.substr(0, colon)), &ev, error)) {
      return false;
    }
    std::istringstream items(part.substr(colon + 1));
    std::string item;
    while (std::getline(items, item, ',')) {
      item = trim(item);
      if (!item.empty() && !readChange(item, &ev, error)) {
        return false;
      }
    }
    if (ev.changes.empty()) {
      *error = "plan event \"" + part + "\" changes nobody";
      return false;
    }
    plan->push_back(ev);
  }
  return true;
}

bool parseCoachPlanLines(const std::string& contents, std::vector<PlanEvent>* plan,
                         std::string* error) {
  plan->clear();
  std::istringstream in(contents);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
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
    PlanEvent ev;
    std::string reason;
    bool ok = readWhen(word, &ev, &reason);
    while (ok && words >> word) {
      ok = readChange(word, &ev, &reason);
    }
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
