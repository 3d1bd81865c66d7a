/*
 * Keeps the state of the ball and 22 players and advances it in two stages. Between steps,
 * command() acts at once on positions and headings, or leaves a push in an object's acceleration
 * or a pending dash. step() then turns pending dashes into acceleration, runs the command timers,
 * moves objects as the phase permits, separates overlaps and updates stamina. The phase and the
 * index of the goalie holding the ball are shared state that gates both stages. Random draws come
 * from one generator, so changing the order of draws changes the outcome for a given seed.
 */
#include "tools/practice_server/world.h"

#include <algorithm>
#include <cmath>

namespace practice {
namespace {

// Kick-off formation of the left team; the right team mirrors it.
const Vec2 FORMATION[11] = {{-49.4, 0.1},  {-34.9, -19.5}, {-37.0, -6.5}, {-38.0, 6.3},
                            {-35.6, 20.1}, {-22.9, -12.0}, {-23.7, -0.7}, {-23.0, 11.3},
                            {-9.2, -18.3}, {-5.5, 13.9},   {-0.6, -1.0}};

// The simulator's smallest distance and the nudge that keeps separated objects apart.
constexpr double EPS = 1.0e-10;
// Separating one pair can push a player into a third, so the search repeats. The cap bounds the
// work in a crowd, and some overlap may remain when it is reached.
constexpr int MAX_COLLISION_LOOPS = 10;
// The catch direction's limits (not announced at protocol 14; the simulator's defaults).
constexpr double MAX_CATCH_ANGLE = 180.0;

// Passing the negative of a heading turns a field vector into a frame whose x axis points along
// that heading: (0, 1) rotated by -90 becomes (1, 0), straight ahead of a body facing 90.
Vec2 rotated(const Vec2& v, double deg) {
  const double c = std::cos(deg * DEG);
  const double s = std::sin(deg * DEG);
  return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// A zero vector has no direction, so it gets the x axis instead of a division by zero. A negative
// length reverses the vector, which goalieCatch can use when ball and goalie overlap.
Vec2 withLength(const Vec2& v, double length) {
  const double r = v.r();
  return r > 0.0 ? v * (length / r) : Vec2(length, 0.0);
}

// Where the collisions of one loop put an object: the mean of the places found.
struct CollisionPlace {
  Vec2 sum;
  int count = 0;
  // Unlike sum and count, this flag survives apply(), so after the last loop collisions() still
  // knows which objects touched something in an earlier one.
  bool collided = false;

  void add(const Vec2& p) {
    sum += p;
    ++count;
    collided = true;
  }
  void apply(Vec2* pos) {
    // With no place found the position stays untouched. Two places, say x = 1 and x = 2, give 1.5.
    if (count > 0) {
      *pos = sum * (1.0 / count);
    }
    sum = Vec2();
    count = 0;
  }
};

}  // namespace

// The table is kept by reference and must outlive the world. The motion values are copied here
// once, so later changes to the table do not reach them. The type list must not be empty, because
// the players start with type 0.
World::World(const ParamTable& params, std::vector<HeteroType> types, std::uint64_t seed)
    : M_params(params), M_types(std::move(types)), M_rng(seed) {
  const ParamTable& p = params;
  M_ball_size = p.value("ball_size");
  M_ball_decay = p.value("ball_decay");
  M_ball_rand = p.value("ball_rand");
  M_ball_speed_max = p.value("ball_speed_max");
  M_ball_accel_max = p.value("ball_accel_max");
  M_player_rand = p.value("player_rand");
  M_player_accel_max = p.value("player_accel_max");
  M_max_dash_power = p.value("max_dash_power");
  M_min_dash_power = p.value("min_dash_power");
  M_max_dash_angle = p.value("max_dash_angle");
  M_min_dash_angle = p.value("min_dash_angle");
  M_dash_angle_step = p.value("dash_angle_step");
  M_side_dash_rate = p.value("side_dash_rate");
  M_back_dash_rate = p.value("back_dash_rate");
  M_maxmoment = p.value("maxmoment");
  M_minmoment = p.value("minmoment");
  M_maxneckmoment = p.value("maxneckmoment");
  M_minneckmoment = p.value("minneckmoment");
  M_maxneckang = p.value("maxneckang");
  M_minneckang = p.value("minneckang");
  M_maxpower = p.value("maxpower");
  M_minpower = p.value("minpower");
  M_stamina_max = p.value("stamina_max");
  M_stamina_capacity = p.value("stamina_capacity");
  M_recover_dec_thr = p.value("recover_dec_thr");
  M_recover_dec = p.value("recover_dec");
  M_recover_min = p.value("recover_min");
  M_effort_dec_thr = p.value("effort_dec_thr");
  M_effort_dec = p.value("effort_dec");
  M_effort_inc_thr = p.value("effort_inc_thr");
  M_effort_inc = p.value("effort_inc");
  M_tackle_dist = p.value("tackle_dist");
  M_tackle_back_dist = p.value("tackle_back_dist");
  M_tackle_width = p.value("tackle_width");
  M_tackle_exponent = p.value("tackle_exponent");
  M_tackle_power_rate = p.value("tackle_power_rate");
  M_max_tackle_power = p.value("max_tackle_power");
  M_max_back_tackle_power = p.value("max_back_tackle_power");
  M_tackle_rand_factor = p.value("tackle_rand_factor");
  M_tackle_cycles = p.intValue("tackle_cycles");
  M_catch_ban_cycle = p.intValue("catch_ban_cycle");
  M_goalie_max_moves = p.intValue("goalie_max_moves");
  M_catchable_area_l = p.value("catchable_area_l");
  M_catchable_area_w = p.value("catchable_area_w");
  M_catch_probability = p.value("catch_probability");
  // Must follow the reads above: changeType fills stamina and capacity from the cached values.
  // Indexes 0 to 10 are the left team and 11 to 21 the right, so index = side * 11 + unum - 1.
  for (int i = 0; i < 22; ++i) {
    Player& pl = M_players[i];
    pl.side = i < 11 ? LEFT : RIGHT;
    pl.unum = i % 11 + 1;
    pl.goalie = pl.unum == 1;
    changeType(pl, 0);
  }
  resetForKickOff();
}

// Expects unum from 1 to 11; there is no range check. The right team's place is the left one
// turned by 180 degrees, so both coordinates change sign.
Vec2 World::kickOffPosition(int side, int unum) {
  const Vec2& f = FORMATION[unum - 1];
  return side == LEFT ? f : Vec2(-f.x, -f.y);
}

// A catch is made in PLAY_ON, and the holder survives a change to SET_PLAY so that the goalie can
// still move with the ball. Entering another phase, PLAY_ON included, releases it.
void World::setPhase(Phase phase) {
  M_phase = phase;
  if (phase != Phase::SET_PLAY) {
    M_catcher = -1;
  }
}

void World::resetForKickOff(const std::array<bool, 22>& keep) {
  for (int i = 0; i < 22; ++i) {
    Player& p = M_players[i];
    if (keep[i] || !p.enabled) {
      continue;
    }
    p.pos = kickOffPosition(p.side, p.unum);
    // Shifts the place by a multiple of 0.1 between -1.0 and 1.0: a draw of 0.437 becomes 4.37,
    // rounds to 4 and gives 0.4.
    p.pos.x += std::round(M_rng.uniform(-1.0, 1.0) * 10.0) / 10.0;
    p.pos.y += std::round(M_rng.uniform(-1.0, 1.0) * 10.0) / 10.0;
    p.vel = Vec2();
    p.accel = Vec2();
    p.body = p.side == LEFT ? 0.0 : -180.0;
    p.neck = 0.0;
  }
  placeBall(Vec2());
}

void World::placeBall(const Vec2& pos) {
  M_ball.pos = pos;
  M_ball.vel = Vec2();
  M_ball.accel = Vec2();
}

void World::disable(Player& p) {
  p.enabled = false;
  // Parks players in a row 3 m outside the side line, spaced by number: number 4 stands at x = -12
  // on the left team and x = 12 on the right, so parked players do not share a spot.
  p.pos = Vec2(-(p.unum * 3.0 * (p.side == LEFT ? 1.0 : -1.0)), -PITCH_HALF_WIDTH - 3.0);
  p.vel = Vec2();
  p.accel = Vec2();
  // A goalie taken off must not keep the ball, or step() would go on placing the ball at the
  // parking spot.
  if (M_catcher == p.side * 11 + p.unum - 1) {
    M_catcher = -1;
  }
}

void World::placePlayersInTheirField(int kick_off_side) {
  for (Player& p : M_players) {
    if (!p.enabled) {
      continue;
    }
    const double size = typeOf(p).player_size;
    if (p.side == LEFT && p.pos.x > 0.0) {
      p.pos.x = -size;
    } else if (p.side == RIGHT && p.pos.x < 0.0) {
      p.pos.x = size;
    }
    // Runs after the half-way correction, so the distance is measured from the corrected place.
    // With size 0.3, a right player at (-5, 0) first goes to (0.3, 0), then out to (9.45, 0) if
    // the left team kicks off.
    if (p.side != kick_off_side) {
      const double clear = KICK_OFF_CLEAR_DISTANCE + size;
      if (p.pos.r() < clear) {
        p.pos = withLength(p.pos, clear);
      }
    }
  }
}

// type_id must be a valid index into the type list. It is set before recoverAll, which takes the
// starting effort from the new type.
void World::changeType(Player& p, int type_id) {
  p.type_id = type_id;
  recoverAll(p);
}

void World::recoverAll(Player& p) {
  p.stamina = M_stamina_max;
  p.recovery = 1.0;
  p.effort = M_types[p.type_id].effort_max;
  p.capacity = M_stamina_capacity;
}

double World::kickableArea(const Player& p) const { return typeOf(p).kickableArea(M_ball_size); }

// Compares squared distances, which avoids a square root; a ball exactly on the edge counts as
// kickable.
bool World::ballKickable(const Player& p) const {
  const double area = kickableArea(p);
  return (M_ball.pos - p.pos).r2() <= area * area;
}

double World::dashAccel(const Player& p, double power) const {
  return power * typeOf(p).dash_power_rate * p.effort;
}

// Speed makes turning harder: with inertia 5 and speed 0.4, a moment of 60 turns 60 / (1 + 2) = 20
// degrees. A standing player turns by the full moment.
double World::turnAngle(const Player& p, double moment) const {
  return moment / (1.0 + typeOf(p).inertia_moment * p.vel.r());
}

// Takes two draws, length then direction, even when max_length is zero.
Vec2 World::noise(double max_length) {
  const double length = M_rng.uniform(0.0, max_length);
  return Vec2::polar(length, M_rng.uniform(-180.0, 180.0));
}

bool World::ballMayMove() const { return M_phase == Phase::PLAY_ON || M_phase == Phase::SET_PLAY; }

// ---------------------------------------------------------------------------------------
// Commands.

CommandResult World::command(int index, const Action& a) {
  CommandResult result;
  Player& p = M_players[index];
  // command_done blocks a second body command until step() clears it. Kick, tackle and catch set
  // it even when they achieve nothing, so a missed attempt still uses up the turn.
  if (!p.enabled || a.kind == ActionKind::NONE || p.command_done) {
    return result;
  }
  switch (a.kind) {
    case ActionKind::DASH:
      p.command_done = true;
      p.dashing = true;
      p.dash_power = std::clamp(a.power, M_min_dash_power, M_max_dash_power);
      p.dash_dir = std::clamp(a.dir, M_min_dash_angle, M_max_dash_angle);
      // Snaps the direction to the nearest multiple of the step: with step 45, a direction of 50
      // becomes 45. A step near zero means any angle is allowed and would otherwise be a divisor.
      if (M_dash_angle_step >= EPS) {
        p.dash_dir = M_dash_angle_step * std::rint(p.dash_dir / M_dash_angle_step);
      }
      break;
    case ActionKind::TURN: {
      p.command_done = true;
      const double moment = std::clamp(a.power, M_minmoment, M_maxmoment);
      // The noise scales the turn instead of being added to it, so a zero moment leaves the body
      // exactly where it was.
      const double rate = 1.0 + M_rng.uniform(-M_player_rand, M_player_rand);
      p.body = normalizeAngle(p.body + rate * turnAngle(p, moment));
      ++p.counts.turn;
      break;
    }
    case ActionKind::KICK:
      result = kick(p, a.power, a.dir);
      break;
    case ActionKind::TACKLE:
      result = tackle(p, a.dir);
      break;
    case ActionKind::CATCH:
      result = goalieCatch(index, p, a.dir);
      break;
    case ActionKind::MOVE: {
      // Moves are given in the player's own frame, so the right team's coordinates both change
      // sign: (-10, 5) becomes (10, -5) on the field.
      const double s = p.side == LEFT ? 1.0 : -1.0;
      if (M_phase == Phase::BEFORE_KICK_OFF || M_phase == Phase::AFTER_GOAL) {
        p.pos = Vec2(a.power * s + 0.0, a.dir * s + 0.0);  // no -0
        collisions(nullptr);
      } else if (M_phase == Phase::SET_PLAY && M_catcher == index) {
        // A negative maximum means no limit. A refused move returns before command_done is set, so
        // the player can still give another command for this step.
        if (M_goalie_max_moves >= 0 && p.moves_since_catch >= M_goalie_max_moves) {
          return result;
        }
        p.pos = Vec2(a.power * s + 0.0, a.dir * s + 0.0);
        ++p.moves_since_catch;
      } else {
        return result;
      }
      p.command_done = true;
      ++p.counts.move;
      break;
    }
    case ActionKind::NONE:
      break;
  }
  return result;
}

// Works apart from command_done, so a neck turn can accompany a body command. The moment is
// limited first, then the resulting angle.
void World::turnNeck(int index, double moment) {
  Player& p = M_players[index];
  moment = std::clamp(moment, M_minneckmoment, M_maxneckmoment);
  p.neck = std::clamp(p.neck + moment, M_minneckang, M_maxneckang);
  ++p.counts.turn_neck;
}

CommandResult World::kick(Player& p, double power, double dir) {
  CommandResult result;
  p.command_done = true;
  // step() lowers this to 0 on the next step, which frees the player for a new command, and to -1
  // on the one after.
  p.kick_cycles = 1;
  power = std::clamp(power, M_minpower, M_maxpower);
  dir = std::clamp(dir, M_minmoment, M_maxmoment);
  if (!ballMayMove() || !ballKickable(p)) {
    return result;
  }
  const HeteroType& t = typeOf(p);
  const Vec2 rel = M_ball.pos - p.pos;
  // 0 when the ball is straight ahead, 1 when it is straight behind.
  const double dir_diff = std::fabs(normalizeAngle(rel.dir() - p.body)) / 180.0;
  const double dist_ball = rel.r() - t.player_size - M_ball_size;
  // A ball touching the player straight ahead gets full power. One straight behind at the full
  // kickable margin loses a quarter for each term and gets half.
  const double eff_power =
      power * t.kick_power_rate * (1.0 - 0.25 * dir_diff - 0.25 * dist_ball / t.kickable_margin);
  Vec2 accel = Vec2::polar(eff_power, dir + p.body);
  // Noise grows with a poor ball position (0.5 to 1.0 over the same range) and with ball speed. A
  // still ball ahead at contact gives a factor of 0.5 + 0.5 = 1, scaled by the share of full power
  // used.
  const double pos_rate = 0.5 + 0.25 * (dir_diff + dist_ball / t.kickable_margin);
  const double speed_rate = 0.5 + 0.5 * (M_ball.vel.r() / (M_ball_speed_max * M_ball_decay));
  const double max_rand = t.kick_rand * (power / M_maxpower) * (pos_rate + speed_rate);
  accel += noise(max_rand);
  // Added rather than assigned, so kicks and tackles by several players before the same step
  // combine. moveObject limits the total.
  M_ball.accel += accel;
  M_catcher = -1;
  ++p.counts.kick;
  result.kicked = true;
  return result;
}

CommandResult World::tackle(Player& p, double dir) {
  CommandResult result;
  p.command_done = true;
  // Set before the outcome is known: hit or miss, the player stays blocked until step() has
  // counted this down to zero.
  p.tackle_cycles = M_tackle_cycles;
  ++p.counts.tackle;
  const Vec2 to_ball = rotated(M_ball.pos - p.pos, -p.body);
  const double reach = to_ball.x > 0.0 ? M_tackle_dist : M_tackle_back_dist;
  // A zero reach on the ball's side rules out the tackle there, and the return keeps it from
  // becoming a divisor below.
  if (std::fabs(reach) <= 1.0e-5) {
    return result;
  }
  // Failure grows with the ball's offset along and across the body. With reach 2, width 1 and
  // exponent 6, a ball at (1, 0.5) gives 1/64 + 1/64, about 0.03, so the tackle succeeds about 97
  // times in 100.
  const double fail = std::pow(std::fabs(to_ball.x) / reach, M_tackle_exponent) +
                      std::pow(std::fabs(to_ball.y) / M_tackle_width, M_tackle_exponent);
  // The draw is skipped when failure is certain but comes before the phase test, so for the same
  // ball position a stopped clock does not alter the random stream.
  if (fail >= 1.0 || !M_rng.chance(1.0 - fail) || !ballMayMove()) {
    return result;
  }
  const HeteroType& t = typeOf(p);
  const double angle = std::clamp(dir, M_minmoment, M_maxmoment);
  // Blends by tackle angle: 0 gives the full forward power, 180 the backward power and 90 their
  // mean. With 100 and 0, an angle of 90 gives 50 before the rate.
  double eff_power = (M_max_back_tackle_power + (M_max_tackle_power - M_max_back_tackle_power) *
                                                    (1.0 - std::fabs(angle) / 180.0)) *
                     M_tackle_power_rate;
  eff_power *= 1.0 - 0.5 * (std::fabs(to_ball.dir()) / 180.0);
  Vec2 accel = Vec2::polar(eff_power, angle + p.body);
  const double pos_rate = 0.5 + 0.5 * (1.0 - fail);
  const double speed_rate = 0.5 + 0.5 * (M_ball.vel.r() / (M_ball_speed_max * M_ball_decay));
  accel += noise(t.kick_rand * M_tackle_rand_factor * (pos_rate + speed_rate));
  M_ball.accel += accel;
  M_catcher = -1;
  result.tackled = true;
  return result;
}

CommandResult World::goalieCatch(int index, Player& p, double dir) {
  CommandResult result;
  p.command_done = true;
  if (!p.goalie || p.catch_ban > 0 || M_phase != Phase::PLAY_ON) {
    return result;
  }
  // The ban starts before the area test, so an attempt with the ball out of reach also costs the
  // waiting time.
  p.catch_ban = M_catch_ban_cycle;
  const HeteroType& t = typeOf(p);
  // The stretch widens the area into a sure part and an uncertain part around the nominal length.
  // With length 1.0 and stretch 1.2, l_max is 1.2 and l_min is 0.8.
  const double delta = M_catchable_area_l * (t.catchable_area_l_stretch - 1.0);
  const double l_max = M_catchable_area_l + delta;
  const double l_min = M_catchable_area_l - delta;
  const double catch_angle = p.body + std::clamp(dir, -MAX_CATCH_ANGLE, MAX_CATCH_ANGLE);
  const Vec2 rel = rotated(M_ball.pos - p.pos, -catch_angle);
  const double half_w = M_catchable_area_w / 2.0;
  if (rel.x < 0.0 || rel.x > l_max || std::fabs(rel.y) > half_w) {
    return result;
  }
  double probability = M_catch_probability;
  // Beyond l_min the chance falls linearly to zero at l_max: with limits 0.8 and 1.2, a ball at
  // 1.0 has half the probability. With stretch 1 the limits coincide and the area test has already
  // returned, so the divisor is not zero here.
  if (rel.x > l_min) {
    probability -= M_catch_probability * ((rel.x - l_min) / (l_max - l_min));
    probability = std::clamp(probability, 0.0, 1.0);
  }
  ++p.counts.catch_ball;
  p.moves_since_catch = 0;
  if (M_rng.chance(probability)) {
    // The goalie steps to the ball and holds it.
    const Vec2 to_ball = M_ball.pos - p.pos;
    // The distance left until the two just touch. It is negative if they overlap, which moves the
    // goalie back.
    const double reach = to_ball.r() - M_ball_size - t.player_size;
    p.pos += withLength(to_ball, reach);
    p.body = to_ball.dir();
    p.vel = Vec2();
    // Must precede collisions(), which skips the holder against the ball; the goalie can still be
    // pushed by other players.
    M_catcher = index;
    collisions(nullptr);
    result.caught = true;
  } else {
    // The ball bounces off the goalie's hands.
    Vec2 v = rotated(M_ball.vel, -catch_angle);
    v.x = -v.x;
    // The reflected velocity minus the present one, so adding it at the next step yields the
    // reflection, if the limits allow: a speed of -1 along the catch direction needs +2 to become
    // +1.
    M_ball.accel += rotated(v, catch_angle) - M_ball.vel;
    result.punched = true;
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// The step.

void World::applyDash(Player& p) {
  p.dashing = false;
  ++p.counts.dash;
  const double power = p.dash_power;
  // Each leg spends half of a forward dash's power, or the whole of a backward one's.
  double consumed = power < 0.0 ? -2.0 * power : power;
  if (consumed < 1.0e-5) {
    return;
  }
  const HeteroType& t = typeOf(p);
  // Extra stamina lets a tired player dash beyond what is left. With stamina 60 and no extra, a
  // dash of -50 wants 100, gets 60 and acts as -30.
  consumed = std::min(consumed, p.stamina + t.extra_stamina);
  const double effective =
      std::clamp(power < 0.0 ? -consumed / 2.0 : consumed, M_min_dash_power, M_max_dash_power);
  const double abs_dir = std::fabs(p.dash_dir);
  // Interpolates between forward (1), side at 90 degrees and back at 180. With a side rate of 0.4
  // and a back rate of 0.6, 45 degrees gives 0.7 and 135 gives 0.5.
  const double dir_rate = std::clamp(
      abs_dir > 90.0 ? M_back_dash_rate -
                           (M_back_dash_rate - M_side_dash_rate) * (1.0 - (abs_dir - 90.0) / 90.0)
                     : M_side_dash_rate + (1.0 - M_side_dash_rate) * (1.0 - abs_dir / 90.0),
      0.0, 1.0);
  const double magnitude = std::fabs(p.effort * effective * dir_rate * t.dash_power_rate);
  Vec2 accel = Vec2::polar(magnitude, p.body + p.dash_dir);
  // The magnitude is unsigned, so a negative power reverses the push here.
  if (effective < 0.0) {
    accel = accel * -1.0;
  }
  p.accel += accel;
  p.stamina = std::max(0.0, p.stamina - consumed);
}

void World::moveObject(Vec2* pos, Vec2* vel, Vec2* accel, double max_accel, double max_speed,
                       double rand, double decay) {
  // The speed limit is applied when there is a push, before the noise, so noise can carry an
  // object slightly past it. The position then uses the velocity before decay: at speed 1.0 and
  // decay 0.4 the object moves 1.0 and keeps 0.4.
  if (accel->x != 0.0 || accel->y != 0.0) {
    const double a = accel->r();
    if (a > max_accel) {
      *accel *= max_accel / a;
    }
    *vel += *accel;
    const double speed = vel->r();
    if (speed > max_speed) {
      *vel *= max_speed / speed;
    }
  }
  *vel += noise(rand * vel->r());
  *pos += *vel;
  *vel *= decay;
  *accel = Vec2();
}

void World::updateStamina(Player& p) {
  const HeteroType& t = typeOf(p);
  // Recovery and effort change before the gain is computed, so a drop in recovery already reduces
  // this step's gain.
  if (p.stamina <= M_recover_dec_thr * M_stamina_max) {
    if (p.recovery > M_recover_min) {
      p.recovery -= M_recover_dec;
    }
    p.recovery = std::max(p.recovery, M_recover_min);
  }
  if (p.stamina <= M_effort_dec_thr * M_stamina_max) {
    if (p.effort > t.effort_min) {
      p.effort -= M_effort_dec;
    }
    p.effort = std::max(p.effort, t.effort_min);
  }
  if (p.stamina >= M_effort_inc_thr * M_stamina_max && p.effort < t.effort_max) {
    p.effort = std::min(p.effort + M_effort_inc, t.effort_max);
  }
  // The gain never lifts stamina above the maximum. With recovery 0.5 and a type gain of 40 it is
  // 20, or 5 if 5 is all the capacity left; a negative capacity parameter turns that limit off.
  double inc = std::min(p.recovery * t.stamina_inc_max, M_stamina_max - p.stamina);
  if (M_stamina_capacity >= 0.0) {
    inc = std::min(inc, p.capacity);
    p.capacity = std::max(0.0, p.capacity - inc);
  }
  p.stamina = std::min(M_stamina_max, p.stamina + inc);
}

void World::collisions(StepEvents* events) {
  // Places are gathered first and applied after all pairs have been checked, so each check in a
  // loop sees the same positions. An object in several collisions goes to the mean of its places.
  std::array<CollisionPlace, 22> places;
  CollisionPlace ball_place;
  const bool play_on = M_phase == Phase::PLAY_ON;
  // Sets two objects apart around their midpoint, a little more than touching.
  const auto part = [this](const Vec2& a, double size_a, const Vec2& b, double size_b, Vec2* to_a,
                           Vec2* to_b) {
    const Vec2 mid = (a + b) * 0.5;
    Vec2 mid2a = a - mid;
    Vec2 mid2b = b - mid;
    // Each object goes half the summed sizes from the midpoint, whatever its own size. Two of size
    // 0.3 at x = 0 and 0.4 have their midpoint at 0.2 and end at about -0.1 and 0.5.
    const double half = (size_a + size_b) / 2.0 + EPS;
    // Coinciding centres give no direction to separate along, so a random one is drawn and the two
    // go opposite ways.
    if ((a.x == b.x && a.y == b.y) || (mid2a.r() < EPS && mid2b.r() < EPS)) {
      const double angle = M_rng.uniform(-180.0, 180.0);
      mid2a = Vec2::polar(half, angle);
      mid2b = Vec2::polar(half, angle + 180.0);
    } else {
      mid2a = withLength(mid2a, half);
      mid2b = withLength(mid2b, half);
    }
    const double min2 = (size_a + size_b) * (size_a + size_b);
    // Rounding can leave the pair a hair too close, which would count as a new collision in the
    // next loop; this stretches the gap by small factors until it is enough.
    for (int n = 0; n < 10 && ((mid + mid2a) - (mid + mid2b)).r2() < min2; ++n) {
      mid2a *= 1.0001;
      mid2b *= 1.0001;
    }
    *to_a = mid + mid2a;
    *to_b = mid + mid2b;
  };
  bool collided = true;
  for (int loop = 0; collided && loop < MAX_COLLISION_LOOPS; ++loop) {
    collided = false;
    for (int i = 0; i < 22; ++i) {
      Player& p = M_players[i];
      const double size = typeOf(p).player_size;
      const double reach = M_ball_size + size;
      if (!p.enabled || i == M_catcher || (M_ball.pos - p.pos).r2() >= reach * reach) {
        continue;
      }
      collided = true;
      p.ball_collide = true;
      if (events) {
        // A player touched in several loops is listed once for each, whereas the collided list
        // below holds each player at most once.
        events->ball_touchers.push_back(i);
      }
      if (play_on) {
        Vec2 to_ball, to_player;
        part(M_ball.pos, M_ball_size, p.pos, size, &to_ball, &to_player);
        ball_place.add(to_ball);
        places[i].add(to_player);
      } else {
        // The ball stays on its spot; the player is pushed off it.
        Vec2 away = p.pos - M_ball.pos;
        away = (away.x == 0.0 && away.y == 0.0)
                   ? Vec2::polar(reach + EPS, M_rng.uniform(-180.0, 180.0))
                   : withLength(away, reach + EPS);
        ball_place.add(M_ball.pos);
        places[i].add(M_ball.pos + away);
      }
    }
    for (int i = 0; i < 21; ++i) {
      for (int j = i + 1; j < 22; ++j) {
        Player& a = M_players[i];
        Player& b = M_players[j];
        const double sa = typeOf(a).player_size;
        const double sb = typeOf(b).player_size;
        if (!a.enabled || !b.enabled || (a.pos - b.pos).r2() >= (sa + sb) * (sa + sb)) {
          continue;
        }
        collided = true;
        a.player_collide = true;
        b.player_collide = true;
        Vec2 to_a, to_b;
        part(a.pos, sa, b.pos, sb, &to_a, &to_b);
        places[i].add(to_a);
        places[j].add(to_b);
      }
    }
    ball_place.apply(&M_ball.pos);
    for (int i = 0; i < 22; ++i) {
      places[i].apply(&M_players[i].pos);
    }
  }
  // Applied once after the loops, so repeated contacts in one step do not multiply the velocity
  // again. It also holds for a ball kept on its spot.
  if (ball_place.collided) {
    M_ball.vel *= -0.1;
  }
  for (int i = 0; i < 22; ++i) {
    if (places[i].collided) {
      M_players[i].vel *= -0.1;
      if (events) {
        events->collided.push_back(i);
      }
    }
  }
}

StepEvents World::step() {
  StepEvents events;
  // Dashes come first so that their push is in the acceleration before movement. They are spent in
  // any phase, so a dash before kick-off costs stamina though the push is then discarded.
  for (Player& p : M_players) {
    if (p.dashing) {
      applyDash(p);
    }
    if (p.kick_cycles >= 0) {
      --p.kick_cycles;
    }
    if (p.tackle_cycles > 0) {
      --p.tackle_cycles;
    }
    if (p.foul_cycles > 0) {
      --p.foul_cycles;
    }
    // A new command is accepted once the kick, tackle and foul timers have all run out. With
    // tackle_cycles 10, that is during the tenth step after the tackle.
    if (p.kick_cycles <= 0 && p.tackle_cycles == 0 && p.foul_cycles == 0) {
      p.command_done = false;
    }
    if (p.point_cycles > 0) {
      --p.point_cycles;
    }
  }
  switch (M_phase) {
    case Phase::BEFORE_KICK_OFF:
      // Turns take effect; nobody moves.
      for (Player& p : M_players) {
        p.vel = Vec2();
        p.accel = Vec2();
      }
      break;
    case Phase::TIME_OVER:
      for (Player& p : M_players) {
        p.accel = Vec2();
      }
      break;
    default:
      for (Player& p : M_players) {
        if (p.enabled) {
          moveObject(&p.pos, &p.vel, &p.accel, M_player_accel_max, typeOf(p).player_speed_max,
                     M_player_rand, typeOf(p).player_decay);
        }
      }
      moveObject(&M_ball.pos, &M_ball.vel, &M_ball.accel, M_ball_accel_max, M_ball_speed_max,
                 M_ball_rand, M_ball_decay);
      collisions(&events);
      // Done after collisions, so the ball follows a goalie who has been pushed; its own movement
      // in this step is overwritten.
      if (M_catcher >= 0) {
        // The goalie holds the ball in front of its body.
        const Player& g = M_players[M_catcher];
        M_ball.pos = g.pos + Vec2::polar(typeOf(g).player_size + M_ball_size, g.body);
      }
      break;
  }
  for (Player& p : M_players) {
    if (p.enabled) {
      updateStamina(p);
    }
    // Lowered at the end of the step in every phase, for absent players too: a ban of 5 ends with
    // the fifth step.
    if (p.catch_ban > 0) {
      --p.catch_ban;
    }
  }
  return events;
}

}  // namespace practice
