// The text of a coach plan: when a tool's own coach changes which of its players get which
// heterogeneous type. The one-line form holds the whole plan:
//   before_kick_off:4=11,3=12;stoppage@100:7=16,2=10;half_time:6=14
// events separated by ';', each WHEN:UNUM=TYPE,... with blanks allowed around every part. The
// form of a plan file has one event a line, its changes after blanks, '#' starting a comment:
//   stoppage@100 7=16 2=10
// WHEN is before_kick_off, half_time or stoppage@CYCLE; UNUM 1..11, TYPE 0..1000. The practice
// server (its opponent's plan) and the practice team (its coach's plan) read it with their own
// rules: their reading of a number, the latest cycle, whether an event must change somebody.
// Functions are thread-safe.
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
struct PlanRules {
  // Reads the whole text as a number within [lo, hi].
  bool (*read_number)(std::string_view text, long lo, long hi, long* value);
  long max_cycle;         // of stoppage@CYCLE
  bool changes_required;  // whether an event must change somebody
};

// Reads the one-line form. False with a one-line reason on bad text; an empty text is an empty
// plan.
[[nodiscard]] bool parsePlan(const std::string& text, const PlanRules& rules,
                             std::vector<PlanEvent>* plan, std::string* error);

// Reads the form of a plan file. False with "line N: " and the reason on a bad line.
[[nodiscard]] bool parsePlanLines(const std::string& contents, const PlanRules& rules,
                                  std::vector<PlanEvent>* plan, std::string* error);

}  // namespace tool_common

#endif
