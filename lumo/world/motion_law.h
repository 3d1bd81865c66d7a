// What one step of the simulator does to a player, as far as the coach's global view shows it.
//
// Each step the server adds the dash to a player's velocity, caps the speed at the type's
// player_speed_max, adds a noise vector of random length up to player_rand times that speed,
// moves the player by the velocity and multiplies the velocity by the type's player_decay. So
// in a step without a collision or a move by the referee, the velocity the next view shows is
// exactly player_decay times the displacement between the two views. The view prints every
// number with six significant digits; these helpers turn that precision into tolerances.
// Free functions, no state.
#ifndef LUMO_WORLD_MOTION_LAW_H
#define LUMO_WORLD_MOTION_LAW_H

#include "lumo/geometry/vector_2d.h"

namespace lumo {

// Half a unit of the sixth significant digit of v: the most by which the printed number may
// differ from the server's value. 0 for 0, which the server prints only for an exact zero.
double printedHalfUnit(double v);

// Whether a player that was at prev_pos and is now at pos, showing vel, can have moved with
// that decay in a clean step: each velocity component equals decay times the displacement
// within the rounding of the five printed numbers it is computed from.
bool fitsDecay(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel, double decay);

// fitsDecay for many decays of one step: the rounding of the printed numbers is found once.
class DecayCheck {
 public:
  DecayCheck(const Vector2D& prev_pos, const Vector2D& pos, const Vector2D& vel);
  bool fits(double decay) const;

 private:
  double M_dx, M_dy, M_vx, M_vy;
  double M_pos_x, M_pos_y, M_vel_x, M_vel_y;  // rounding of the positions and the velocity
};

// The most by which the length of the displacement pos - prev_pos may differ from the
// server's, from the rounding of the four printed coordinates.
double displacementTolerance(const Vector2D& prev_pos, const Vector2D& pos);

}  // namespace lumo

#endif
