// The team's own coach.
#ifndef TEAM_KORVEL_COACH_H
#define TEAM_KORVEL_COACH_H

#include <array>
#include <vector>

#include "lumo/coach/coach_agent.h"
#include "lumo/graphic/team_graphic.h"

namespace lumo {
class PlayerType;
}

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
  void doSubstituteTiredPlayers();

  // Picks the fastest type among candidates (sorting them in place), removes that one entry
  // and returns its id; -1 when there is none.
  int getFastestType(std::vector<const lumo::PlayerType*>& candidates) const;

  // Asks the server to change player unum to type when the limits allow it.
  void substituteTo(int unum, int type);
  // Announces the opponents' types when one was newly determined.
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

  // The first substitution is made at most once per process.
  static bool S_first_substituted;
};

#endif
