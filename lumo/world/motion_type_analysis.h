// Opponent player types from the motion law of the simulator.
#ifndef LUMO_WORLD_MOTION_TYPE_ANALYSIS_H
#define LUMO_WORLD_MOTION_TYPE_ANALYSIS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "lumo/game/game_time.h"
#include "lumo/geometry/vector_2d.h"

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
//  - kickable area: a kick that surely moved the ball (the only kick flag of the view, no
//    tackle or touch that could have moved it) was made from within the kicker's area;
//  - pt_max: no more players of one team may hold a type than pt_max, counting the types the
//    coach knows (the players never changed still hold type 0, and those already pinned).
// Steps with a play-mode change, possible collisions (other players or the ball close, a
// goal post near), possible referee moves, and short displacements are not used for the
// decay and speed. When one type is left the opponent is determined; when none is left the
// evidence was misread: the set starts again and the restart is counted.
// Handles up to MAX_TYPES player types (ids 0..63); with more it determines nothing.
// Member of the world model, which it reads and must outlive it. Allocation-free.
// Single-threaded.
class MotionTypeAnalysis {
 public:
  using TypeMask = std::uint64_t;
  static constexpr int MAX_TYPES = 64;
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

  // Restarts the set of opponent unum (1..11) after a change notice. previous_type is the
  // type the coach knew before the change (-1 if none); after_kick_off tells whether the
  // change came after the kick-off's type assignment (then that old type counts as used).
  void reset(int unum, int previous_type, bool after_kick_off);

  // The determined type of opponent unum (1..11), -1 while undetermined or never changed.
  int determinedType(int unum) const;
  // Whether opponent unum was changed and its type is being looked for.
  bool analysing(int unum) const;
  // The types opponent unum may still have (bit t for type t); 0 if never changed.
  TypeMask possibleTypes(int unum) const;
  // How often the evidence left no type for some opponent and its set started again.
  int restartCount() const { return M_restart_count; }

 private:
  struct Opponent {
    bool changed = false;  // a change notice came; the type is looked for or found
    int type = -1;         // the determined type, -1 while undetermined
    TypeMask possible = 0;
    int previous_type = -1;  // the type before the change, counted as used after kick-off
    bool after_kick_off = false;
  };
  // What the last view showed of one player.
  struct Seen {
    bool valid = false;
    Vector2D pos;
    Vector2D vel;
    double body = 0.0;
  };

  void refreshTypes();
  void analyse();
  void applyKick();
  void applyPtMax(int unum, Opponent* o) const;
  void settle(int unum, Opponent* o);
  bool refereeMayHaveMoved(const GlobalPlayerObject& p) const;
  bool mayHaveCollided(const GlobalPlayerObject& p) const;
  void storeLastView();

  const GlobalWorldModel& M_world;
  GameTime M_updated_time;
  int M_playmode;
  std::array<Opponent, 11> M_opponents;
  std::array<Seen, 11> M_seen_opponents;
  std::array<Seen, 11> M_seen_teammates;
  Vector2D M_prev_ball_pos;
  Vector2D M_prev_ball_vel;
  int M_restart_count;

  // The player type set's values by id, refreshed when the set or player_types changes.
  int M_type_count;
  std::size_t M_types_known;
  TypeMask M_all_types;
  std::array<double, MAX_TYPES> M_decay;
  std::array<double, MAX_TYPES> M_speed_max;
  std::array<double, MAX_TYPES> M_inertia;
  std::array<double, MAX_TYPES> M_kickable;
};

}  // namespace lumo

#endif
