#include "tools/practice_server/world.h"

#include <algorithm>
#include <cmath>

namespace practice {
namespace {

// Kick-off formation of the left team; the right team mirrors it.
const Vec FORMATION[11] = {{-49.4, 0.1},  {-34.9, -19.5}, {-37.0, -6.5}, {-38.0, 6.3},
                           {-35.6, 20.1}, {-22.9, -12.0}, {-23.7, -0.7}, {-23.0, 11.3},
                           {-9.2, -18.3}, {-5.5, 13.9},   {-0.6, -1.0}};

}  // namespace

World::World(const ParamTable& params, std::vector<HeteroType> types, std::uint64_t seed)
    : M_params(params), M_types(std::move(types)), M_rng(seed) {
  const ParamTable& p = params;
  M_ball_size = p.value("ball_size");
  M_ball_decay = p.value("ball_decay");
  M_ball_rand = p.value("ball_rand");
  M_ball_speed_max = p.value("ball_speed_max");
  M_ball_accel_max = p.value("ball_accel_max");
  M_player_rand = p.value("player_rand");
  M_max_dash_power = p.value("max_dash_power");
  M_min_dash_power = p.value("min_dash_power");
  M_maxmoment = p.value("maxmoment");
  M_minmoment = p.value("minmoment");
  M_stamina_max = p.value("stamina_max");
  M_recover_dec_thr = p.value("recover_dec_thr");
  M_recover_dec = p.value("recover_dec");
  M_recover_min = p.value("recover_min");
  M_recover_init = p.value("recover_init");
  M_effort_dec_thr = p.value("effort_dec_thr");
  M_effort_dec = p.value("effort_dec");
  M_effort_inc_thr = p.value("effort_inc_thr");
  M_effort_inc = p.value("effort_inc");
  M_tackle_dist = p.value("tackle_dist");
  M_tackle_width = p.value("tackle_width");
  M_tackle_exponent = p.value("tackle_exponent");
  M_tackle_power_rate = p.value("tackle_power_rate");
  M_tackle_cycles = p.intValue("tackle_cycles");
  M_catchable_area_l = p.value("catchable_area_l");
  if (M_min_dash_power >= 0.0) {
    // Protocol 14 servers allow backward dashes through the dash direction; the practice
    // players dash backwards with a negative power within minpower.
    M_min_dash_power = p.value("minpower");
  }
  for (int i = 0; i < 22; ++i) {
    Player& pl = M_players[i];
    pl.side = i < 11 ? LEFT : RIGHT;
    pl.unum = i % 11 + 1;
    pl.goalie = pl.unum == 1;
    changeType(pl, 0);
  }
  resetForKickOff();
}

Vec World::kickOffPosition(int side, int unum) {
  const Vec& f = FORMATION[unum - 1];
  return side == LEFT ? f : Vec(-f.x, -f.y);
}

void World::resetForKickOff() {
  for (Player& p : M_players) {
    p.pos = kickOffPosition(p.side, p.unum);
    p.pos.x += std::round(M_rng.uniform(-1.0, 1.0) * 10.0) / 10.0;
    p.pos.y += std::round(M_rng.uniform(-1.0, 1.0) * 10.0) / 10.0;
    p.vel = Vec();
    p.body = p.side == LEFT ? 0.0 : -180.0;
    p.neck = 0.0;
    p.tackle_cycles = 0;
    p.kicked = false;
  }
  placeBall(Vec());
}

void World::placeBall(const Vec& pos) {
  M_ball.pos = pos;
  M_ball.vel = Vec();
}

void World::changeType(Player& p, int type_id) {
  p.type_id = type_id;
  p.stamina = M_stamina_max;
  p.recovery = M_recover_init;
  p.effort = M_types[type_id].effort_max;
}

double World::kickableArea(const Player& p) const { return typeOf(p).kickableArea(M_ball_size); }

double World::dashAccel(const Player& p, double power) const {
  return power * typeOf(p).dash_power_rate * p.effort;
}

double World::turnAngle(const Player& p, double moment) const {
  return moment / (1.0 + typeOf(p).inertia_moment * p.vel.r());
}

double World::playerNoiseRate() const {
  return M_player_rand * (1.0 - M_player_rand) / (1.0 + M_player_rand);
}

void World::applyTurn(Player& p, double moment) {
  moment = std::clamp(moment, M_minmoment, M_maxmoment);
  const double noise = 1.0 + M_rng.uniform(-M_player_rand, M_player_rand);
  p.body = normalizeAngle(p.body + turnAngle(p, moment) * noise);
}

void World::consumeStamina(Player& p, double power) {
  const double cost = power >= 0.0 ? power : -2.0 * power;
  p.stamina = std::max(0.0, p.stamina - cost);
}

StepEvents World::step(const std::array<Action, 22>& actions) {
  StepEvents events;
  // Ball-moving commands act on the positions of the start of the step.
  Vec ball_accel;
  std::array<bool, 22> tackled_now{};
  for (int i = 0; i < 22; ++i) {
    Player& p = M_players[i];
    p.kicked = false;
    const Action& a = actions[i];
    if (p.tackle_cycles > 0) {
      continue;
    }
    const double dist = p.pos.dist(M_ball.pos);
    if (a.kind == ActionKind::KICK && dist <= kickableArea(p)) {
      const HeteroType& t = typeOf(p);
      const double power = std::clamp(a.power, 0.0, 100.0);
      const double dir_diff = std::fabs(normalizeAngle(a.dir));
      double rate = 1.0 - 0.25 * dir_diff / 180.0 -
                    0.25 * std::max(0.0, dist - M_ball_size - t.player_size) / t.kickable_margin;
      rate = std::max(0.0, rate);
      const double mag = std::min(t.kick_power_rate * power * rate, M_ball_accel_max);
      Vec accel = Vec::polar(mag, p.body + a.dir);
      double nx, ny;
      M_rng.inDisc(t.kick_rand * mag * 0.5, &nx, &ny);
      accel += Vec(nx, ny);
      ball_accel += accel;
      p.kicked = true;
      ++events.kickers;
      events.last_kicker = i;
    } else if (a.kind == ActionKind::TACKLE) {
      // Ball position in the player's body frame.
      const Vec rel = Vec::polar(dist, (M_ball.pos - p.pos).dir() - p.body);
      double prob = 0.0;
      if (rel.x >= 0.0 && rel.x <= M_tackle_dist && std::fabs(rel.y) <= M_tackle_width) {
        prob = 1.0 - std::pow(rel.x / M_tackle_dist, M_tackle_exponent) -
               std::pow(std::fabs(rel.y) / M_tackle_width, M_tackle_exponent);
      }
      p.tackle_cycles = M_tackle_cycles;
      tackled_now[i] = true;
      if (prob > 0.0 && M_rng.chance(prob)) {
        const double power = std::clamp(a.power, 0.0, 100.0);
        ball_accel += Vec::polar(std::min(M_tackle_power_rate * power, M_ball_accel_max), p.body);
        ++events.kickers;
        events.last_kicker = i;
        events.tackler = i;
      }
    } else if (a.kind == ActionKind::CATCH && p.goalie && dist <= M_catchable_area_l) {
      events.caught_by = i;
    }
  }

  // Players: dash acceleration within the speed limit, noise, turns, movement, decay.
  const double noise_rate = playerNoiseRate();
  for (int i = 0; i < 22; ++i) {
    Player& p = M_players[i];
    const HeteroType& t = typeOf(p);
    const Action& a = actions[i];
    Vec accel;
    if (p.tackle_cycles > 0) {
      // Frozen after a tackle (also in the step of the tackle itself).
    } else if (a.kind == ActionKind::DASH) {
      const double power = std::clamp(a.power, M_min_dash_power, M_max_dash_power);
      const double mag = dashAccel(p, power);
      accel = Vec::polar(mag, p.body);
      // Shorten the acceleration along its own direction so that the new speed stays within
      // the type's limit.
      const Vec v = p.vel + accel;
      if (v.r2() > t.player_speed_max * t.player_speed_max && accel.r() > 0.0) {
        const Vec unit = accel * (1.0 / accel.r());
        const double along = p.vel.x * unit.x + p.vel.y * unit.y;
        const double across2 = p.vel.r2() - along * along;
        const double limit2 = t.player_speed_max * t.player_speed_max - across2;
        const double m = limit2 > 0.0 ? std::max(0.0, std::sqrt(limit2) - along) : 0.0;
        accel = unit * std::min(m, accel.r());
      }
      consumeStamina(p, power);
    } else if (a.kind == ActionKind::TURN) {
      applyTurn(p, a.power);
    }
    Vec v = p.vel + accel;
    double nx, ny;
    M_rng.inDisc(noise_rate * v.r(), &nx, &ny);
    v += Vec(nx, ny);
    p.pos += v;
    p.vel = v * t.player_decay;
    if (p.tackle_cycles > 0 && !tackled_now[i]) {
      --p.tackle_cycles;
    }
    if (p.foul_cycles > 0) {
      --p.foul_cycles;
    }
    if (p.point_cycles > 0) {
      --p.point_cycles;
    }
  }

  // Ball.
  Vec bv = M_ball.vel + ball_accel;
  if (bv.r() > M_ball_speed_max) {
    bv *= M_ball_speed_max / bv.r();
  }
  double bx, by;
  M_rng.inDisc(M_ball_rand * bv.r(), &bx, &by);
  bv += Vec(bx, by);
  M_ball.pos += bv;
  M_ball.vel = bv * M_ball_decay;

  // Collisions between players: separate them and bounce their velocities back.
  std::vector<bool> hit(22, false);
  for (int i = 0; i < 22; ++i) {
    for (int j = i + 1; j < 22; ++j) {
      Player& a = M_players[i];
      Player& b = M_players[j];
      const double min_dist = typeOf(a).player_size + typeOf(b).player_size;
      Vec d = b.pos - a.pos;
      const double r = d.r();
      if (r >= min_dist) {
        continue;
      }
      const Vec unit = r > 1.0e-9 ? d * (1.0 / r) : Vec::polar(1.0, M_rng.uniform(-180.0, 180.0));
      const double push = (min_dist - r) / 2.0;
      a.pos -= unit * push;
      b.pos += unit * push;
      hit[i] = hit[j] = true;
    }
  }
  for (int i = 0; i < 22; ++i) {
    if (hit[i]) {
      M_players[i].vel *= -0.1;
      events.collided.push_back(i);
    }
  }

  // Stamina: recovery and effort fall when the stamina is low, then the stamina recovers.
  for (Player& p : M_players) {
    const HeteroType& t = typeOf(p);
    if (p.stamina <= M_recover_dec_thr * M_stamina_max) {
      p.recovery = std::max(M_recover_min, p.recovery - M_recover_dec);
    }
    if (p.stamina <= M_effort_dec_thr * M_stamina_max) {
      p.effort = std::max(t.effort_min, p.effort - M_effort_dec);
    } else if (p.stamina >= M_effort_inc_thr * M_stamina_max) {
      p.effort = std::min(t.effort_max, p.effort + M_effort_inc);
    }
    p.stamina = std::min(M_stamina_max, p.stamina + p.recovery * t.stamina_inc_max);
  }
  return events;
}

void World::stoppedStep(const std::array<Action, 22>& actions) {
  for (int i = 0; i < 22; ++i) {
    Player& p = M_players[i];
    p.kicked = false;
    p.vel = Vec();
    if (actions[i].kind == ActionKind::TURN) {
      applyTurn(p, actions[i].power);
    }
    if (p.foul_cycles > 0) {
      --p.foul_cycles;
    }
    if (p.point_cycles > 0) {
      --p.point_cycles;
    }
  }
  M_ball.vel = Vec();
}

}  // namespace practice
