/*
 * Predicts a player's stamina, effort, recovery and remaining capacity cycle by cycle. State is
 * set by init() or overwritten from observations, then the simulate methods advance it in place,
 * so predicting without losing the current state takes a copy. Every simulated cycle ends in
 * simulateWait(), which a dash reaches after paying its cost. Limits come from the shared
 * ServerParam and from the PlayerType passed in.
 */
#include "lumo/params/stamina_model.h"

#include <algorithm>
#include <cmath>

#include "lumo/game/game_time.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo {

namespace {

// Stamina still to be spent on a dash of that power.
double consumption(const double dash_power) {
  // Backward power costs double: -50 spends 100 stamina.
  return dash_power >= 0.0 ? dash_power : -2.0 * dash_power;
}

}  // namespace

StaminaModel::StaminaModel()
    : M_stamina(4000.0), M_effort(1.0), M_recovery(1.0), M_capacity(-1.0) {}

void StaminaModel::init(const PlayerType& type) {
  const ServerParam& SP = ServerParam::instance();
  M_stamina = SP.staminaMax();
  M_effort = type.effortMax();
  M_recovery = SP.recoverInit();
  M_capacity = SP.staminaCapacity();
}

void StaminaModel::updateBySenseBody(const double stamina, const double effort,
                                     const double capacity, const GameTime& current_time) {
  M_stamina = stamina;
  M_effort = effort;
  M_capacity = capacity;

  const ServerParam& SP = ServerParam::instance();
  // Ten cycles per unit of half_time: 300 gives 3000 cycles. Recovery is not among the observed
  // values, so it is only reset at the first cycle of each normal half, here 1 and 3001. The half
  // > 0 test also guards the modulo.
  const long long half = static_cast<long long>(SP.halfTime()) * 10;
  const long long cycle = current_time.cycle();
  if (half > 0 && SP.nrNormalHalfs() >= 0 && cycle < half * SP.nrNormalHalfs() &&
      cycle % half == 1) {
    M_recovery = SP.recoverInit();
  }
}

void StaminaModel::updateByFullstate(const double stamina, const double effort,
                                     const double recovery, const double capacity) {
  M_stamina = stamina;
  M_effort = effort;
  M_recovery = recovery;
  M_capacity = capacity;
}

void StaminaModel::simulateWait(const PlayerType& type) {
  const ServerParam& SP = ServerParam::instance();
  // All thresholds below use the stamina from before this cycle's gain.
  const double stamina = M_stamina;

  if (stamina <= SP.recoverDecThr() * SP.staminaMax() && M_recovery > SP.recoverMin()) {
    M_recovery = std::max(SP.recoverMin(), M_recovery - SP.recoverDec());
  }

  // With the defaults, effort falls at 1200 or less, rises at 2400 or more, and holds in between.
  if (stamina <= SP.effortDecThr() * SP.staminaMax()) {
    if (M_effort > type.effortMin()) {
      M_effort = std::max(type.effortMin(), M_effort - SP.effortDec());
    }
  } else if (stamina >= SP.effortIncThr() * SP.staminaMax() && M_effort < type.effortMax()) {
    M_effort = std::min(type.effortMax(), M_effort + SP.effortInc());
  }

  // Uses the recovery just lowered above. At 3980 of 4000 the gain is 20, not 45.
  const double inc = std::min(SP.staminaMax() - stamina, type.staminaIncMax() * M_recovery);
  // A negative server capacity means no limit. Otherwise the gain is drawn from the capacity: with
  // 10 left and a gain of 20, stamina rises by 10 and capacity drops to 0.
  if (SP.staminaCapacity() >= 0.0) {
    M_stamina = std::min(SP.staminaMax(), stamina + std::min(M_capacity, inc));
    M_capacity = std::max(0.0, M_capacity - inc);
  } else {
    M_stamina = std::min(SP.staminaMax(), stamina + inc);
  }
}

void StaminaModel::simulateWaits(const PlayerType& type, const int n_wait) {
  for (int i = 0; i < n_wait; ++i) {
    simulateWait(type);
  }
}

void StaminaModel::simulateDash(const PlayerType& type, const double dash_power) {
  M_stamina = std::max(0.0, M_stamina - consumption(dash_power));
  simulateWait(type);
}

void StaminaModel::simulateDashes(const PlayerType& type, const int n_dash,
                                  const double dash_power) {
  for (int i = 0; i < n_dash; ++i) {
    simulateDash(type, dash_power);
  }
}

void StaminaModel::simulate(const PlayerType& type, const int n_wait, const int n_dash,
                            const double dash_power) {
  // Waiting first matters, because the dashes then start from the recovered stamina.
  simulateWaits(type, n_wait);
  simulateDashes(type, n_dash, dash_power);
}

double StaminaModel::getSafetyDashPower(const PlayerType& type, const double dash_power) const {
  const ServerParam& SP = ServerParam::instance();

  double power = dash_power;
  if (power < SP.minDashPower()) {
    power = SP.minDashPower();
  }
  if (power > SP.maxDashPower()) {
    power = SP.maxDashPower();
  }
  const double required = power > 0.0 ? power : -2.0 * power;

  // With the capacity used up, the player may spend its extra stamina.
  const double threshold = (0.0 <= M_capacity && M_capacity <= 0.00001)
                               ? -type.extraStamina()
                               : SP.recoverDecThr() * SP.staminaMax() + 1.0;

  // The extra 1.0 in the threshold keeps stamina just above the level where recovery starts to
  // drop. With defaults and 1300 stamina, 99 is usable: power 100 becomes 99, and -100 becomes
  // -49.5 because of the double cost.
  const double usable = std::min(required, std::max(0.0, M_stamina - threshold));
  const double result = power < 0.0 ? usable * -0.5 : usable;

  return std::fabs(power) < std::fabs(result) ? power : result;
}

}  // namespace lumo
