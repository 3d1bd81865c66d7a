// Heterogeneous player types announced by the server, with the quantities the coach derives
// from them, and the process-wide set of all types by id.
//
// PlayerType is a plain copyable value (its dash distance table is copied with it); its
// derived values are computed from the server parameters current at construction.
// PlayerTypeSet is one process-wide instance created on first use; pointers it hands out stay
// valid until reset() because entries are never removed otherwise. Single-threaded.
#ifndef LUMO_PARAMS_PLAYER_TYPE_H
#define LUMO_PARAMS_PLAYER_TYPE_H

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lumo {

class AngleDeg;
class Vector2D;
struct player_type_t;

class PlayerType {
 public:
  // Number of entries of the dash distance table at most.
  static constexpr int MAX_DASH_TABLE_SIZE = 50;
  // What getMaxDashCyclesSavingRecovery returns when dashing never wears the stamina down.
  static constexpr int UNLIMITED_CYCLES = 0x7fffffff;

 private:
  int M_id;  // -1 while not yet read
  double M_player_speed_max;
  double M_stamina_inc_max;
  double M_player_decay;
  double M_inertia_moment;
  double M_dash_power_rate;
  double M_player_size;
  double M_kickable_margin;
  double M_kick_rand;
  double M_extra_stamina;
  double M_effort_max;
  double M_effort_min;
  double M_kick_power_rate;
  double M_foul_detect_probability;
  double M_catchable_area_l_stretch;

  double M_kickable_area;
  double M_reliable_catchable_dist;
  double M_max_catchable_dist;
  double M_real_speed_max;
  double M_player_speed_max2;
  double M_real_speed_max2;
  int M_cycles_to_reach_max_speed;  // -1 if never within 50 dashes
  std::vector<double> M_dash_distance_table;

 public:
  // The default type (id 0) from the current server parameters.
  PlayerType();
  // A type read from a player_type message: the named form from version 8 on, the positional
  // form below. Problems are reported; what could not be read keeps the default type's value.
  PlayerType(const char* msg, double version);
  // A type read from a game-log record.
  explicit PlayerType(const player_type_t& from);

  // Gives the announced values those of the default type (id unchanged).
  void setDefault();

  int id() const { return M_id; }
  double playerSpeedMax() const { return M_player_speed_max; }
  double staminaIncMax() const { return M_stamina_inc_max; }
  double playerDecay() const { return M_player_decay; }
  double inertiaMoment() const { return M_inertia_moment; }
  double dashPowerRate() const { return M_dash_power_rate; }
  double playerSize() const { return M_player_size; }
  double kickableMargin() const { return M_kickable_margin; }
  double kickRand() const { return M_kick_rand; }
  double extraStamina() const { return M_extra_stamina; }
  double effortMax() const { return M_effort_max; }
  double effortMin() const { return M_effort_min; }
  double kickPowerRate() const { return M_kick_power_rate; }
  double foulDetectProbability() const { return M_foul_detect_probability; }
  double catchableAreaLStretch() const { return M_catchable_area_l_stretch; }

  double kickableArea() const { return M_kickable_area; }
  double reliableCatchableDist() const;
  double maxCatchableDist() const { return M_max_catchable_dist; }
  double realSpeedMax() const { return M_real_speed_max; }
  double playerSpeedMax2() const { return M_player_speed_max2; }
  double realSpeedMax2() const { return M_real_speed_max2; }
  int cyclesToReachMaxSpeed() const { return M_cycles_to_reach_max_speed; }
  // Entry i: distance covered after i + 1 full dashes from standstill.
  const std::vector<double>& dashDistanceTable() const { return M_dash_distance_table; }

  // Acceleration of a dash of that power in that direction, effort not included.
  double dashRate(double power, double dir) const;
  double kickRate(double ball_dist, double dir_diff) const;
  double getDashPowerToKeepMaxSpeed(double effort) const;

  // Dashes of that power needed to come within 0.01 of the reachable speed.
  int cyclesToReachMaxSpeed(double dash_power) const;
  // Cycles of full dashes from standstill needed to cover dist.
  int cyclesToReachDistance(double dist) const;
  // Dashes of that power possible before the stamina reaches the recovery-decrement level;
  // UNLIMITED_CYCLES when the stamina recovered per cycle covers the dash.
  int getMaxDashCyclesSavingRecovery(double dash_power, double stamina, double recovery) const;

  // Largest catch distance with at least that success probability.
  double reliableCatchableDist(double probability) const;
  double getCatchProbability(double dist) const;

  // Shortens an acceleration that would push the speed beyond the type's limit to the length
  // that reaches the limit exactly; false (nothing changed) when no shortening is needed.
  bool normalizeAccel(const Vector2D& velocity, const AngleDeg& accel_dir, double* accel_mag) const;
  bool normalizeAccel(const Vector2D& velocity, Vector2D* accel) const;

  // The named player_type message form of this type.
  std::string toStr() const;
  std::ostream& print(std::ostream& os) const;
  void convertTo(player_type_t& to) const;

 private:
  void parseV8(const char* msg);
  void parseV7(const char* msg);
  void initAdditionalParams();
};

class PlayerTypeSet {
 private:
  std::map<int, PlayerType> M_player_type_map;
  PlayerType M_dummy_type;

 public:
  // The process-wide set, created on first use with the default type.
  static PlayerTypeSet& instance();

  // An empty set holding only its default dummy; the program uses instance().
  PlayerTypeSet();
  PlayerTypeSet(const PlayerTypeSet&) = delete;
  PlayerTypeSet& operator=(const PlayerTypeSet&) = delete;

  const std::map<int, PlayerType>& playerTypeMap() const { return M_player_type_map; }
  const PlayerType& dummyType() const { return M_dummy_type; }

  // Adds an announced type unless its id is taken or the set is full; the set becoming full
  // picks the dummy type.
  void insert(const PlayerType& type);

  // -1 gives the dummy type, a known id its type; any other id is reported and gives null.
  const PlayerType* get(int id) const;

  // Stores the default type of the current server parameters (unless id 0 is taken) and makes
  // it the dummy.
  void resetDefaultType();

  // Makes the fastest known type the dummy.
  void createDummyType();

  // Forgets every stored type and starts again as instance() does: the default type of the
  // current server parameters, stored under id 0 and made the dummy. Pointers handed out before
  // are invalid afterwards. For a new match in the same process, and for tests.
  void reset();

  std::ostream& print(std::ostream& os) const;
};

}  // namespace lumo

#endif
