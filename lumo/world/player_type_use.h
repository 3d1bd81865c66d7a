// Which heterogeneous types one team may still change a player to, counted as the simulator
// counts them.
#ifndef LUMO_WORLD_PLAYER_TYPE_USE_H
#define LUMO_WORLD_PLAYER_TYPE_USE_H

#include <array>
#include <cstdint>

namespace lumo {

// The pt_max rule of the simulator, for one team. The reference is rcssserver's own code:
// OnlineCoach::change_player_type (src/coach.cpp) refuses a change
//  - to a type whose used count has reached pt_max ("no_left_of_that_type"), and
//  - to a type that pt_max players hold on the field, unless the player holds it already
//    ("max_of_that_type_on_field"),
// both waived for the default type while allow_mult_default_type is on. The used counts are
// those of src/team.cpp: Team::assignPlayerTypes sets them, at the first kick-off (time 0),
// to the number of players holding each type (a player never changed holds none), and
// Team::substitute adds one for each change after that (time > 0) and never takes one off: a
// type used at any time since the kick-off stays used, and a player changed away from a type
// frees nothing. A change at time 0 after the kick-off's assignment changes what the players
// hold but no used count.
// Fed with every change of the team and, when it was not told, the type found for it later;
// answers which types a player's latest change cannot have been to. A type not known counts
// for nothing, so the answer rules out no more than the simulator does as long as the types
// known are right. Type ids 0..MAX_TYPES - 1; others are never ruled out. Allocation-free
// value; single-threaded.
class PlayerTypeUse {
 public:
  using TypeMask = std::uint64_t;
  static constexpr int MAX_TYPES = 64;

  // When a change came, as the simulator counts it.
  enum class When : std::int8_t {
    NEVER = 0,        // the player was never changed
    BEFORE_KICK_OFF,  // before the kick-off's assignment: counted by it
    AT_KICK_OFF,      // at time 0 after the assignment: held, counted nowhere
    AFTER_KICK_OFF,   // after time 0: counted when made
  };

  PlayerTypeUse() { clear(); }
  void clear();

  // Player unum (1..11) was changed to type (-1 while not known).
  void change(int unum, When when, int type);
  // The type of the player's latest change became known (or, -1, was found wrong).
  void setType(int unum, int type);

  // The types the latest change of player unum cannot have been to, with pt_max and
  // allow_mult_default_type from the player parameters.
  TypeMask excludedFor(int unum) const;
  // Whether the simulator would accept a change of player unum to type now; after_kick_off:
  // the time is past 0.
  bool accepts(int unum, int type, bool after_kick_off) const;
  // The used count of type as far as known (after the kick-off), and the players holding it.
  int usedCount(int type) const;
  int heldCount(int type) const;
  // Grows with every change of what is known; the answers stay the same while it does not
  // (and pt_max and allow_mult_default_type stay).
  std::uint32_t revision() const { return M_revision; }

 private:
  // The latest change of each player and the type it held at the kick-off's assignment.
  struct Player {
    When when = When::NEVER;
    int type = -1;           // of the latest change, -1 while not known
    int kick_off_type = -1;  // held at the assignment, -1 when not known or never changed
  };
  void recount();
  TypeMask computeExcluded(int unum, int pt_max, bool mult_default, int types) const;
  static bool known(int type) { return 0 <= type && type < MAX_TYPES; }

  std::array<Player, 11> M_players;
  // Changes after the kick-off that a later change of the same player replaced, by type.
  std::array<int, MAX_TYPES> M_replaced;
  // From M_players and M_replaced: the used count and the players holding each type.
  std::array<int, MAX_TYPES> M_used;
  std::array<int, MAX_TYPES> M_held;
  std::array<int, MAX_TYPES> M_at_kick_off;  // held at the assignment
  std::uint32_t M_revision = 0;
  // excludedFor of each player, worked out by recount with these parameters.
  std::array<TypeMask, 11> M_excluded;
  int M_excluded_pt_max = -1;
  bool M_excluded_mult_default = false;
  int M_excluded_types = -1;
};

}  // namespace lumo

#endif
