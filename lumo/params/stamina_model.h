// Stamina bookkeeping of one player, as the simulator does it: stamina, effort, recovery and
// the remaining stamina capacity, and how dashes and idle cycles change them.
//
// A plain copyable value; reads the server parameters at every call. Single-threaded.
#ifndef LUMO_PARAMS_STAMINA_MODEL_H
#define LUMO_PARAMS_STAMINA_MODEL_H

namespace lumo {

class GameTime;
class PlayerType;

class StaminaModel {
 private:
  double M_stamina;
  double M_effort;
  double M_recovery;
  double M_capacity;  // negative when the server does not limit it

 public:
  StaminaModel();

  // Full stamina, the type's highest effort, the initial recovery and capacity.
  void init(const PlayerType& type);

  double stamina() const { return M_stamina; }
  double effort() const { return M_effort; }
  double recovery() const { return M_recovery; }
  double capacity() const { return M_capacity; }

  // Takes what a player senses of itself; recovery is reset at the start of each normal half.
  void updateBySenseBody(double stamina, double effort, double capacity,
                         const GameTime& current_time);
  void updateByFullstate(double stamina, double effort, double recovery, double capacity);

  // One cycle without a dash.
  void simulateWait(const PlayerType& type);
  void simulateWaits(const PlayerType& type, int n_wait);
  // One cycle with a dash of that power (a backward dash costs twice its power).
  void simulateDash(const PlayerType& type, double dash_power);
  void simulateDashes(const PlayerType& type, int n_dash, double dash_power);
  void simulate(const PlayerType& type, int n_wait, int n_dash, double dash_power);

  // The dash power nearest to dash_power that keeps the stamina above the safe level.
  double getSafetyDashPower(const PlayerType& type, double dash_power) const;
};

}  // namespace lumo

#endif
