#include "tools/practice_team/stamina_tracker.h"

#include <algorithm>

namespace practice_team {

void StaminaTracker::update(double stamina, double effort, double capacity,
                            const PlayerTypeInfo& type) {
  if (M_known) {
    // What the simulator added at the end of the cycle, with recovery kept or lowered first.
    double inc_kept = M_recovery * type.stamina_inc_max;
    double inc_lowered =
        std::max(M_param.recover_min, M_recovery - M_param.recover_dec) * type.stamina_inc_max;
    if (M_param.stamina_capacity >= 0.0 && M_capacity >= 0.0) {
      inc_kept = std::min(inc_kept, M_capacity);
      inc_lowered = std::min(inc_lowered, M_capacity);
    }
    // The stamina after the dash is the reported one less the addition; the two cases differ
    // by a tenth of a unit at most, and the middle between them is taken as the edge.
    const double after_dash = stamina - 0.5 * (inc_kept + inc_lowered);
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
