// Inference of the opponents' heterogeneous player types from their observed motion.
#ifndef LUMO_WORLD_PLAYER_TYPE_ANALYZER_H
#define LUMO_WORLD_PLAYER_TYPE_ANALYZER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lumo/game/game_time.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/world/motion_law.h"

namespace lumo {

class GlobalPlayerObject;
class GlobalWorldModel;
class PlayerType;

// Watches every player from one global view to the next and, for each opponent whose type
// the server reported as changed (reset), rules out every player type that cannot explain
// what the player did: how far it moved, how its speed decayed, how far it turned, from how
// far it kicked. When one type is left the opponent's type is determined; when none is left
// its analysis starts again. Only observations exactly one step apart, in an unchanged play
// mode of open play or a set play, are used.
// Member of the world model, which it reads and must outlive it. Allocates only when the
// number of player types changes. Single-threaded.
class PlayerTypeAnalyzer {
 public:
  // What is known and was observed of one player.
  struct Data {
    bool M_turned;          // the body direction changed since the last update
    bool M_kicked;          // the view showed the kick flag
    bool M_tackling;        // the view showed the tackle flag
    bool M_referee_moved;   // the referee may have moved the player (opponents only)
    bool M_collided;        // the player may have collided (opponents only); for one under analysis
                            // also a step that would rule a type out but broke the motion law
    bool M_kick_candidate;  // the player may have kicked the ball
    // The change notice came since the last view: in the step to the next view the turn,
    // dash and kick may have been made with the old type; only the decay is the new type's.
    bool M_mixed_step;
    Vector2D M_pos;                    // position at the last update
    Vector2D M_vel;                    // velocity at the last update
    double M_body;                     // body direction at the last update; -360 while unknown
    std::vector<int> M_invalid_flags;  // 1 where the type has been ruled out
    int M_type;  // 0: never analysed (default type), -1: being analysed, else the type found

    explicit Data(int player_types = 0);
    // Starts the analysis again: every type possible, the type unknown.
    void setUnknownType();
  };

  explicit PlayerTypeAnalyzer(const GlobalWorldModel& world);
  PlayerTypeAnalyzer(const PlayerTypeAnalyzer&) = delete;
  PlayerTypeAnalyzer& operator=(const PlayerTypeAnalyzer&) = delete;

  // The per-view entry point: analyses the step since the last call when it is usable.
  void update();

  // Restarts the analysis of the opponent with that uniform number (1..11).
  void reset(int unum);

  // The determined type of the opponent with that uniform number (1..11): 0 until its first
  // reset, -1 while undetermined.
  int playerTypeId(int unum) const;

  const GameTime& updatedTime() const { return M_updated_time; }
  int playmode() const { return M_playmode; }
  const std::array<Data, 11>& teammateData() const { return M_teammate_data; }
  const std::array<Data, 11>& opponentData() const { return M_opponent_data; }
  const std::vector<int>& opponentTypeUsedCount() const { return M_opponent_type_used_count; }

 private:
  void updateLastData();
  void analyze();
  void checkTurn();
  void checkTackle();
  void checkReferee();
  void checkCollisions();
  void checkKick();
  void checkPlayerDecay();
  void checkPlayerSpeedMax();
  // Brings the smallest bounds of the speed check up to date with the type set and the
  // server's player_rand and max_dash_power.
  void updateSpeedBounds(double player_rand);
  void checkTurnMoment();

  // Whether the step of p since its record broke the motion law (no type's decay times the
  // displacement is the velocity); then the record is marked collided. Found once per step.
  bool stepBreaksLaw(Data* d, const GlobalPlayerObject& p);
  // Rules out of d every remaining type for which rule(type) holds, unless the step broke the
  // motion law; only for an opponent under analysis.
  template <typename Rule>
  void ruleOut(Data* d, const GlobalPlayerObject& p, Rule rule);
  // Whether the step of p from prev_pos fits the motion law with the decay of some type (of
  // the first DecayTable::MAX_TYPES; a step only a later one fits counts as a collision).
  bool fitsSomeDecay(const Vector2D& prev_pos, const GlobalPlayerObject& p) const;
  // The one type left of the record's, or -1: the types not ruled out, without those in
  // excluded (bit t for type t) unless none would be left.
  static int remainingType(const Data& d, std::uint64_t excluded);
  // Brings the table of types by id up to date with the player type set.
  void updateTypeTable(std::size_t n);
  // Calls f(id, type) for every id 0..player_types - 1 that the player type set holds and that
  // the record has not ruled out yet.
  template <typename F>
  void forEachRemainingType(const Data& d, F f) const;

  const std::vector<const GlobalPlayerObject*>& teammates() const;
  const std::vector<const GlobalPlayerObject*>& opponents() const;
  // The record of a player of our team (our_team true) or of the opponents; null for a
  // uniform number outside 1..11.
  Data* data(bool our_team, int unum);

  const GlobalWorldModel& M_world;
  GameTime M_updated_time;
  int M_playmode;
  Vector2D M_prev_ball_pos;
  Vector2D M_prev_ball_vel;
  std::array<Data, 11> M_teammate_data;
  std::array<Data, 11> M_opponent_data;
  std::vector<int> M_opponent_type_used_count;
  // The player type set's entries by id (null where it has none), and its size when built.
  std::vector<const PlayerType*> M_types;
  std::size_t M_types_known = 0;
  DecayTable M_decay_table;    // the decays of M_types
  double M_max_inertia = 0.0;  // the largest inertia_moment of M_types
  // The smallest bounds of the speed check over the type set: a step within them rules no
  // type out. Keyed by what they are computed from.
  struct SpeedBounds {
    std::size_t types_known = 0;
    std::size_t type_slots = 0;
    double rand = -1.0;
    double max_dash_power = -1.0;
    double min_accel = 0.0;
    double max_decay = 1.0;
    double min_speed_max = 0.0;
  };
  SpeedBounds M_speed_bounds;
  // Per opponent in this step: 0 not yet looked at, 1 fits the motion law, -1 breaks it.
  std::array<signed char, 11> M_law_state{};

  // The largest squared kickable area of the player type set, refreshed with the type table.
  double M_max_kickable_area2 = -1.0;
};

}  // namespace lumo

#endif
