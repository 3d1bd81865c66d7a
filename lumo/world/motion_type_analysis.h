// Opponent player types from the motion law of the simulator.
#ifndef LUMO_WORLD_MOTION_TYPE_ANALYSIS_H
#define LUMO_WORLD_MOTION_TYPE_ANALYSIS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "lumo/game/game_time.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/world/motion_law.h"

namespace lumo {

class GlobalPlayerObject;
class GlobalWorldModel;

// Keeps, for every opponent whose type the server reported as changed, the set of player
// types it may still have, and narrows it only by what rules a type out beyond doubt:
//  - decay: in a clean step the view's velocity is exactly player_decay times the
//    displacement (motion_law.h); every type whose decay misses it by more than the printed
//    precision is out. A step no type fits was not clean (collision, referee) and is skipped;
//  - top speed: a step is at most player_speed_max × (1 + player_rand) long;
//  - turn: a turn is at most (1 + player_rand) × the largest moment / (1 + inertia_moment ×
//    speed), plus the rounding of the printed directions;
//  - kickable area: a kick that surely moved the ball (kick_evidence.h) was made from within
//    the kicker's area;
//  - catchable area: a goalie's successful catch (the referee's goalie_catch_ball) was made
//    with the ball within its type's largest catch distance, from where the last view showed
//    the goalie and the ball when the catch command came;
//  - pt_max: the types the simulator would have refused for the change (PlayerTypeUse, from
//    the types the world model knows). This rule alone never empties the set: when the
//    motion leaves only types it excludes, the known types are wrong somewhere and the motion
//    decides alone.
// The step in which the change took effect is read for its decay alone (see analyse).
// Steps with a play-mode change, possible collisions (other players or the ball close, a
// goal post near), possible referee moves, and short displacements are not used for the
// decay and speed. Open play, the set plays and the kick-off are used (the players move by
// themselves then; the referee's moves at a kick-off are kept away from by position). When
// one type is left the opponent is determined, and its steps are still checked: a later
// step that rules the type out leaves another the motion allows, or, when none is left, the
// evidence was misread or the player was changed unheard: the set starts again and the
// restart is counted and reported (contradicted). The same checks watch every opponent
// never reported changed against the type the world model believes it holds.
// The values of the player type set are kept in tables by id, refreshed when the set grows;
// a view costs a few comparisons per opponent.
// Handles up to MAX_TYPES player types (ids 0..63); with more it determines nothing.
// Member of the world model, which it reads and must outlive it. Allocation-free.
// Single-threaded.
class MotionTypeAnalysis {
 public:
  using TypeMask = std::uint64_t;
  static constexpr int MAX_TYPES = DecayTable::MAX_TYPES;
  // Shortest displacement whose decay is used: a collision can mimic a decay only in a step
  // much shorter than this (its velocity is −0.1 times the pre-collision one).
  static constexpr double MIN_DISPLACEMENT = 0.2;
  // Extra distance beyond touching at which a player may still have collided: pushes of
  // several collisions in one step are averaged, so partners may end up farther apart.
  static constexpr double COLLISION_MARGIN = 0.3;

  explicit MotionTypeAnalysis(const GlobalWorldModel& world);
  MotionTypeAnalysis(const MotionTypeAnalysis&) = delete;
  MotionTypeAnalysis& operator=(const MotionTypeAnalysis&) = delete;

  // The per-view entry point: uses the step since the last call when it is usable.
  void update();

  // Restarts the set of opponent unum (1..11) after a change notice, heard or inferred.
  void reset(int unum);

  // The referee announced that the opponents' goalie caught the ball at cycle: the catch
  // command came with the positions of the last view, if that view is of the same cycle.
  void goalieCaught(long cycle);

  // The determined type of opponent unum (1..11), -1 while undetermined or never changed.
  int determinedType(int unum) const;
  // Whether opponent unum was changed and its type is being looked for.
  bool analysing(int unum) const;
  // Whether the last view's step of opponent unum ruled out the type it was believed to hold
  // (never changed: the world model's type; changed: the set emptied and started again).
  bool contradicted(int unum) const;
  // The types opponent unum may still have (bit t for type t); 0 if never changed.
  TypeMask possibleTypes(int unum) const;
  // Of those, before the pt_max rule: the types its motion allows.
  TypeMask physicalTypes(int unum) const;
  // How often the evidence left no type for some opponent and its set started again.
  int restartCount() const { return M_restart_count; }
  // The steps of opponent unum since its change that were long enough, in a usable play
  // mode, for their decay to be read (some type's decay fits them); 0 if never changed. A
  // player never determined with none has shown nothing of its type.
  int stepsRead(int unum) const;

 private:
  struct Opponent {
    bool changed = false;   // a change notice came; the type is looked for or found
    int type = -1;          // the determined type, -1 while undetermined
    TypeMask physical = 0;  // the types the motion allows
    TypeMask possible = 0;  // of those, the ones pt_max allows (all of them if it allows none)
    int steps_read = 0;     // see stepsRead
    // What possible was last worked out from: the pt_max counts' revision and settings.
    std::uint32_t use_revision = 0;
    int pt_max = -1;
    bool mult_default = false;
    bool settled = false;  // possible is up to date with physical
    // The change notice came since the last view: the step to the next view is partly the
    // old type's (see analyse).
    bool mixed_step = false;
  };
  // What the last view showed of one opponent.
  struct Seen {
    bool valid = false;
    bool goalie = false;
    Vector2D pos;
    Vector2D vel;
    double body = 0.0;
  };

  void refreshTypes();
  void analyse();
  // The types the kick of the view rules out for its kicker, and the kicker's number (0 if
  // the view shows no usable kick).
  TypeMask kickRulesOut(int* kicker) const;
  // Narrows the set of opponent unum by out and determines or restarts it.
  void settle(int unum, Opponent* o, TypeMask out);
  bool refereeMayHaveMoved(const GlobalPlayerObject& p) const;
  bool mayHaveCollided(const GlobalPlayerObject& p) const;
  void storeLastView();
  // The types of the set `of` whose value (one per id) is below limit.
  TypeMask below(const std::array<double, MAX_TYPES>& value, double limit, TypeMask of) const;

  const GlobalWorldModel& M_world;
  GameTime M_updated_time;
  int M_playmode;
  std::array<Opponent, 11> M_opponents;
  std::array<Seen, 11> M_seen_opponents;
  std::uint32_t M_analysing;     // bit unum - 1 while that opponent's set is kept
  std::uint32_t M_contradicted;  // bit unum - 1: see contradicted
  Vector2D M_prev_ball_pos;
  Vector2D M_prev_ball_vel;
  int M_restart_count;

  // The player type set's values by id, refreshed when the set or player_types changes.
  int M_type_count;
  std::size_t M_types_known;
  TypeMask M_all_types;
  // Every id of 0..player_types - 1 has its parameters: with one missing (its message lost)
  // the one type left of the known ones may not be the player's, and nothing is determined.
  bool M_types_complete;
  DecayTable M_decays;
  double M_min_speed_max;
  double M_max_inertia;
  double M_min_kickable;
  double M_min_catch_reach;
  std::array<double, MAX_TYPES> M_speed_max;
  std::array<double, MAX_TYPES> M_inertia;
  std::array<double, MAX_TYPES> M_kickable;
  std::array<double, MAX_TYPES> M_catch_reach;
};

}  // namespace lumo

#endif
