// The team's own coach.
#ifndef TEAM_KORVEL_COACH_H
#define TEAM_KORVEL_COACH_H

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "lumo/coach/coach_agent.h"
#include "lumo/graphic/team_graphic.h"

namespace lumo {
class PlayerType;
}

// What the choice of the fastest player type looks at in one candidate.
struct TypeSpeed {
  int id;
  double real_speed_max;
  int cycles_to_reach_max_speed;
  double stamina_cost;  // stamina lost per cycle while running at top speed
};

// The choice rule of KorvelCoach::getFastestType over candidates whose TypeSpeed profile_of
// gives. Sorts candidates in place (faster first; about equally fast, within 0.005, the one
// reaching its top speed sooner first), scans down the speed order while the next candidate is
// within 0.01 of the current choice, preferring fewer cycles to top speed and, on equal cycles,
// a strictly lower stamina cost. Removes the chosen entry and returns its id; -1 when there is
// none.
template <typename T, typename ProfileOf>
int pickFastestType(std::vector<T>& candidates, ProfileOf profile_of);

// The coaching policy of this side on top of CoachAgent: before kick-off it gives each field
// player the fastest player type still available and the goalie the default type; late in the
// game, while play is stopped, it replaces tired players within the substitution limit; it
// announces the opponents' player types in a free-form message as soon as they are
// determined; and it uploads the team logo tile by tile before kick-off. Owns its logo.
// Single-threaded.
class KorvelCoach : public lumo::CoachAgent {
 public:
  KorvelCoach();
  ~KorvelCoach() override;

  // The substitution policy for the current decision.
  void doSubstitute();
  void doFirstSubstitute();
  // Before the kick-off, sends again the first substitution's requests that got no answer
  // within their flight: the kick-off's assignment would otherwise give those players a type
  // of the server's.
  void resendFirstSubstitute();
  void doSubstituteTiredPlayers();

  // Picks the fastest type among candidates (sorting them in place), removes that one entry
  // and returns its id; -1 when there is none.
  int getFastestType(std::vector<const lumo::PlayerType*>& candidates) const;

  // Asks the server to change player unum to type when the limits allow it; prints the change
  // only when the command went out.
  void substituteTo(int unum, int type);
  // Announces the opponents' types when one was newly determined. The types count as
  // announced only when the free-form message went out.
  void sayPlayerTypes();
  // Uploads the logo tiles the server has not confirmed yet.
  void sendTeamGraphic();

  const lumo::TeamGraphic& teamGraphic() const { return M_team_graphic; }

 protected:
  bool initImpl(lumo::CmdLineParser& cmd_parser) override;
  void actionImpl() override;
  void handleServerParam() override {}
  void handlePlayerParam() override {}
  void handlePlayerType() override {}

 private:
  // Our substitutions made after kick-off, as the world model counts them.
  int ourSubstituteCount() const;

  lumo::TeamGraphic M_team_graphic;
  // The opponents' type ids (uniform number 1..11) as last announced.
  std::array<int, 11> M_opponent_player_type_id;
  // The text of the announcement, reserved once so that building one does not allocate.
  std::string M_player_types_message;
  // The first substitution is made at most once per coach.
  bool M_first_substituted;
};

template <typename T, typename ProfileOf>
int pickFastestType(std::vector<T>& candidates, ProfileOf profile_of) {
  if (candidates.empty()) {
    return -1;
  }

  // An insertion sort: the order is not a strict weak ordering (being about equally fast is
  // not transitive), which std::sort does not allow and may answer by reading outside the
  // range. The lists hold a few dozen entries at most.
  const auto before = [&profile_of](const T& a, const T& b) {
    const TypeSpeed pa = profile_of(a);
    const TypeSpeed pb = profile_of(b);
    if (std::abs(pa.real_speed_max - pb.real_speed_max) < 0.005) {
      return pa.cycles_to_reach_max_speed < pb.cycles_to_reach_max_speed;
    }
    return pa.real_speed_max > pb.real_speed_max;
  };
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    T value = candidates[i];
    std::size_t j = i;
    for (; j > 0 && before(value, candidates[j - 1]); --j) {
      candidates[j] = candidates[j - 1];
    }
    candidates[j] = value;
  }

  if (profile_of(candidates.front()).real_speed_max < -0.01) {
    return -1;
  }

  std::size_t best = candidates.size();
  int best_cycles = 100;
  double ref_speed = 0.0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const TypeSpeed p = profile_of(candidates[i]);
    if (p.cycles_to_reach_max_speed < best_cycles) {
      best = i;
      best_cycles = p.cycles_to_reach_max_speed;
      ref_speed = p.real_speed_max;
    } else if (p.cycles_to_reach_max_speed == best_cycles && best != candidates.size() &&
               p.stamina_cost < profile_of(candidates[best]).stamina_cost) {
      best = i;
      ref_speed = p.real_speed_max;
    }
    if (i + 1 < candidates.size() &&
        ref_speed - 0.01 > profile_of(candidates[i + 1]).real_speed_max) {
      break;
    }
  }

  if (best == candidates.size()) {
    return -1;
  }
  const int id = profile_of(candidates[best]).id;
  candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
  return id;
}

#endif
