// The text of a coach plan: when a tool's own coach changes which of its players get which
// heterogeneous type. One line holds the whole plan:
//   before_kick_off:4=11,3=12;stoppage@100:7=16,2=10;half_time:6=14
// events separated by ';', each WHEN:UNUM=TYPE,... with blanks allowed around every part.
// WHEN is before_kick_off, half_time or stoppage@CYCLE; UNUM 1..11, TYPE 0..1000. The practice
// server (its opponent's plan) and the practice team (its coach's plan) read it, each in its
// own dialect: its wording of a fault, its reading of a number, its bounds. Functions are
// thread-safe.
#ifndef TOOLS_COMMON_COACH_PLAN_TEXT_H
#define TOOLS_COMMON_COACH_PLAN_TEXT_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool_common {

struct PlanEvent {
  enum When { BEFORE_KICK_OFF, HALF_TIME, STOPPAGE };

  When when = BEFORE_KICK_OFF;
  long cycle = 0;                            // STOPPAGE: the first stoppage at or after it
  std::vector<std::pair<int, int>> changes;  // uniform number, type id
};

// How one tool reads its plans.
struct PlanDialect {
  // The words a fault names an event and an event's time with ("plan event", "event time"),
  // and the form of a change it shows ("UNUM=TYPE").
  const char* event;
  const char* event_time;
  const char* change;
  // Reads the whole text as a number within [lo, hi].
  bool (*read_number)(std::string_view text, long lo, long hi, long* value);
  long max_cycle;         // of stoppage@CYCLE
  bool changes_required;  // whether an event must change somebody
};

// Reads the one-line form. False with a one-line reason on bad text; an empty text is an empty
// plan.
[[nodiscard]] bool parsePlan(const std::string& text, const PlanDialect& dialect,
                             std::vector<PlanEvent>* plan, std::string* error);

// Reads an event's WHEN into event.
[[nodiscard]] bool parsePlanTime(const std::string& when, const PlanDialect& dialect,
                                 PlanEvent* event, std::string* error);

// Reads one UNUM=TYPE and adds it to the event's changes.
[[nodiscard]] bool parsePlanChange(const std::string& item, const PlanDialect& dialect,
                                   PlanEvent* event, std::string* error);

}  // namespace tool_common

#endif
