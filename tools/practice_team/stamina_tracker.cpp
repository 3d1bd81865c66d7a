#include "tools/practice_team/stamina_tracker.h"

#include <algorithm>

namespace practice_team {

void StaminaTracker::update(double stamina, double effort, double capacity,
                            const PlayerTypeInfo& type) {
  if (M_known) {
    // What the simulator added at the end of the cycle had recovery stayed as it was.
    double inc = M_recovery * type.stamina_inc_max;
    if (M_param.stamina_capacity >= 0.0 && M_capacity >= 0.0) {
      inc = std::min(inc, M_capacity);
    }
    // Lowering recovery would have added recover_dec × stamina_inc_max less: the middle of the
    // two is the edge between the cases.
    const double after_dash = stamina - inc + 0.5 * M_param.recover_dec * type.stamina_inc_max;
    if (after_dash <= M_param.recover_dec_thr * M_param.stamina_max &&
        M_recovery > M_param.recover_min) {
      M_recovery = std::max(M_param.recover_min, M_recovery - M_param.recover_dec);
    }
  }
  M_known = true;
  M_stamina = stamina;
  M_effort = effort;
  M_capacity = capacity;
}

void StaminaTracker::restore() { M_recovery = 1.0; }

}  // namespace practice_team
