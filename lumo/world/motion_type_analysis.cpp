#include "lumo/world/motion_type_analysis.h"

#include <algorithm>
#include <cmath>

#include "lumo/game/game_mode.h"
#include "lumo/log/logger.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_player_object.h"
#include "lumo/world/global_world_model.h"
#include "lumo/world/motion_law.h"

namespace lumo {

namespace {

bool validUnum(int unum) { return 1 <= unum && unum <= 11; }

std::size_t indexOf(int unum) { return static_cast<std::size_t>(unum - 1); }

MotionTypeAnalysis::TypeMask bit(int id) { return MotionTypeAnalysis::TypeMask(1) << id; }

int popCount(MotionTypeAnalysis::TypeMask m) {
  int n = 0;
  for (; m != 0; m &= m - 1) {
    ++n;
  }
  return n;
}

int lowestType(MotionTypeAnalysis::TypeMask m) {
  int id = 0;
  while (m != 0 && (m & 1) == 0) {
    m >>= 1;
    ++id;
  }
  return id;
}

// The modes in which players move by themselves: open play and the set plays.
bool analysableMode(const GameMode& mode) {
  switch (mode.type()) {
    case GameMode::PlayOn:
    case GameMode::KickIn:
    case GameMode::FreeKick:
    case GameMode::CornerKick:
    case GameMode::GoalKick:
      return true;
    default:
      return false;
  }
}

// The rounding of a printed direction: protocol 7 and later round to whole degrees, older
// ones cut the fraction off.
double directionRounding(int client_version) { return client_version >= 7 ? 0.5 : 1.0; }

}  // namespace

MotionTypeAnalysis::MotionTypeAnalysis(const GlobalWorldModel& world)
    : M_world(world),
      M_updated_time(-1, 0),
      M_playmode(1),
      M_prev_ball_pos(0.0, 0.0),
      M_prev_ball_vel(0.0, 0.0),
      M_restart_count(0),
      M_type_count(-1),
      M_types_known(0),
      M_all_types(0) {
  M_decay.fill(0.0);
  M_speed_max.fill(0.0);
  M_inertia.fill(0.0);
  M_kickable.fill(0.0);
}

void MotionTypeAnalysis::reset(int unum, int previous_type, bool after_kick_off) {
  if (!validUnum(unum)) {
    return;
  }
  // A coach that registers late hears the changes right after the player types, before any
  // view: the set must start from those types.
  refreshTypes();
  Opponent& o = M_opponents[indexOf(unum)];
  o.changed = true;
  o.type = -1;
  o.possible = M_all_types;
  o.previous_type = previous_type;
  o.after_kick_off = after_kick_off;
}

int MotionTypeAnalysis::determinedType(int unum) const {
  return validUnum(unum) ? M_opponents[indexOf(unum)].type : -1;
}

bool MotionTypeAnalysis::analysing(int unum) const {
  return validUnum(unum) && M_opponents[indexOf(unum)].changed &&
         M_opponents[indexOf(unum)].type == -1;
}

MotionTypeAnalysis::TypeMask MotionTypeAnalysis::possibleTypes(int unum) const {
  return validUnum(unum) && M_opponents[indexOf(unum)].changed ? M_opponents[indexOf(unum)].possible
                                                               : 0;
}

void MotionTypeAnalysis::refreshTypes() {
  // The set only grows and never replaces an entry, so its size tells when to look again.
  const int n = PlayerParam::instance().playerTypes();
  const auto& types = PlayerTypeSet::instance().playerTypeMap();
  if (n == M_type_count && types.size() == M_types_known) {
    return;
  }
  M_type_count = n;
  M_types_known = types.size();
  M_all_types = 0;
  if (n > MAX_TYPES) {
    return;  // more types than the mask holds: nothing is determined
  }
  for (const auto& entry : types) {
    const int id = entry.first;
    if (id < 0 || id >= n) {
      continue;
    }
    const PlayerType& t = entry.second;
    const std::size_t i = static_cast<std::size_t>(id);
    M_decay[i] = t.playerDecay();
    M_speed_max[i] = t.playerSpeedMax();
    M_inertia[i] = t.inertiaMoment();
    M_kickable[i] = t.kickableArea();
    M_all_types |= bit(id);
  }
  for (Opponent& o : M_opponents) {
    o.possible &= M_all_types;
  }
}

void MotionTypeAnalysis::update() {
  const GameTime& now = M_world.time();
  if (now == M_updated_time) {
    return;
  }
  refreshTypes();

  const bool next_step =
      now.cycle() == M_updated_time.cycle() + 1 || now.stopped() == M_updated_time.stopped() + 1;
  const GameMode& mode = M_world.gameMode();
  const int playmode = mode.getServerPlayMode();
  const bool same_mode = playmode == M_playmode;
  M_updated_time = now;
  M_playmode = playmode;
  if (next_step && same_mode && analysableMode(mode) && M_all_types != 0) {
    analyse();
  }
  storeLastView();
}

void MotionTypeAnalysis::storeLastView() {
  M_prev_ball_pos = M_world.ball();
  M_prev_ball_vel = M_world.ballVel();
  for (Seen& s : M_seen_opponents) {
    s.valid = false;
  }
  for (Seen& s : M_seen_teammates) {
    s.valid = false;
  }
  const auto store = [](const GlobalWorldModel::PlayerPtrCont& players,
                        std::array<Seen, 11>* seen) {
    for (const GlobalPlayerObject* p : players) {
      if (validUnum(p->unum())) {
        Seen& s = (*seen)[indexOf(p->unum())];
        s.valid = true;
        s.pos = p->pos();
        s.vel = p->vel();
        s.body = p->body().degrees();
      }
    }
  };
  store(M_world.opponents(), &M_seen_opponents);
  store(M_world.teammates(), &M_seen_teammates);
}

bool MotionTypeAnalysis::refereeMayHaveMoved(const GlobalPlayerObject& p) const {
  // The referee keeps the opponents away from the ball at our set plays and out of our
  // penalty area at our goal kick, and puts players far off the field back.
  const GameMode& mode = M_world.gameMode();
  const bool our_set_play = mode.isTeamsSetPlay(M_world.ourSide());
  const Vector2D& pos = p.pos();
  if (our_set_play && pos.squaredDistance(M_world.ball()) < 144.0) {
    return true;
  }
  if (our_set_play && mode.type() == GameMode::GoalKick && std::fabs(pos.x) > 34.0 &&
      std::fabs(pos.y) < 22.16) {
    return true;
  }
  return std::fabs(pos.x) > 55.5 || std::fabs(pos.y) > 37.0;
}

bool MotionTypeAnalysis::mayHaveCollided(const GlobalPlayerObject& p) const {
  const ServerParam& sp = ServerParam::instance();
  const double ball_dist = sp.playerSize() + sp.ballSize() + COLLISION_MARGIN;
  if (p.pos().squaredDistance(M_world.ball()) < ball_dist * ball_dist) {
    return true;
  }
  const double player_dist = 2.0 * sp.playerSize() + COLLISION_MARGIN;
  const double player_dist2 = player_dist * player_dist;
  for (const GlobalPlayerObject& other : M_world.players()) {
    if (&other != &p && p.pos().squaredDistance(other.pos()) < player_dist2) {
      return true;
    }
  }
  // The goal posts bounce a player that runs into them.
  const double post_dist = sp.playerSize() + 0.06 + 2.0;
  const Vector2D post(52.44, sp.goalWidth() / 2.0 + 0.06);
  const Vector2D abs_pos(std::fabs(p.pos().x), std::fabs(p.pos().y));
  return abs_pos.squaredDistance(post) < post_dist * post_dist;
}

void MotionTypeAnalysis::analyse() {
  const ServerParam& sp = ServerParam::instance();
  const SideID their_side = oppositeSide(M_world.ourSide());
  const double rand =
      sp.playerRand() * std::max(1.0, their_side == LEFT ? sp.prandFactorL() : sp.prandFactorR());
  const double max_moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const double turn_rounding = 2.0 * directionRounding(M_world.clientVersion());

  applyKick();

  for (const GlobalPlayerObject* p : M_world.opponents()) {
    if (!validUnum(p->unum())) {
      continue;
    }
    Opponent& o = M_opponents[indexOf(p->unum())];
    const Seen& last = M_seen_opponents[indexOf(p->unum())];
    if (!o.changed || o.type != -1 || !last.valid) {
      continue;
    }

    // The turn: collisions and the referee leave the body direction alone; a goalie may
    // move itself after a catch, so it is left out everywhere.
    if (!p->goalie()) {
      const double angle = std::fabs(AngleDeg::normalize(p->body().degrees() - last.body));
      const double speed =
          std::max(0.0, last.vel.length() - 2.0 * printedHalfUnit(last.vel.length()));
      for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
        if ((o.possible & bit(id)) == 0) {
          continue;
        }
        const double max_turn =
            (1.0 + rand) * max_moment / (1.0 + M_inertia[static_cast<std::size_t>(id)] * speed);
        if (angle > max_turn + turn_rounding + 1.0e-6) {
          o.possible &= ~bit(id);
        }
      }
    }

    const Vector2D move = p->pos() - last.pos;
    const double move_dist = move.length();
    const bool may_move_itself = p->goalie() && M_world.gameMode().type() != GameMode::PlayOn;
    if (!may_move_itself && move_dist >= MIN_DISPLACEMENT && !refereeMayHaveMoved(*p) &&
        !mayHaveCollided(*p)) {
      TypeMask fit = 0;
      const DecayCheck check(last.pos, p->pos(), p->vel());
      for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
        if ((M_all_types & bit(id)) != 0 && check.fits(M_decay[static_cast<std::size_t>(id)])) {
          fit |= bit(id);
        }
      }
      // A step no type explains was not clean after all; it tells nothing.
      if (fit != 0) {
        o.possible &= fit;
        const double shortest = move_dist - displacementTolerance(last.pos, p->pos());
        for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
          if ((o.possible & bit(id)) != 0 &&
              shortest > M_speed_max[static_cast<std::size_t>(id)] * (1.0 + rand) + 1.0e-9) {
            o.possible &= ~bit(id);
          }
        }
      }
    }

    applyPtMax(p->unum(), &o);
    settle(p->unum(), &o);
  }
}

void MotionTypeAnalysis::applyKick() {
  // The kick flag shows a kick command, also one that failed; the kickable area is used only
  // when the ball surely went where that kick sent it.
  if (M_world.clientVersion() <= 12) {
    return;
  }
  const ServerParam& sp = ServerParam::instance();
  const GlobalPlayerObject* kicker = nullptr;
  int kickers = 0;
  const double tackle_reach = sp.tackleDist() + 0.5;
  const double touch = sp.playerSize() + sp.ballSize() + COLLISION_MARGIN;
  for (const GlobalPlayerObject& p : M_world.players()) {
    if (p.kicked()) {
      ++kickers;
      kicker = &p;
    }
    if (p.tackleCount() > 0 &&
        p.pos().squaredDistance(M_prev_ball_pos) < tackle_reach * tackle_reach) {
      return;  // a tackle may have moved the ball
    }
    if (p.pos().squaredDistance(M_world.ball()) < touch * touch) {
      return;  // the ball may have hit a player
    }
  }
  if (kickers != 1 || kicker->side() == M_world.ourSide() || !validUnum(kicker->unum())) {
    return;
  }
  const Vector2D abs_ball(std::fabs(M_world.ball().x), std::fabs(M_world.ball().y));
  const Vector2D post(52.44, sp.goalWidth() / 2.0 + 0.06);
  if (abs_ball.squaredDistance(post) < 9.0) {
    return;  // the ball may have hit a post
  }
  // Did the ball leave its free motion (decay times its noisy velocity)?
  const Vector2D free_move = M_world.ballVel() / sp.ballDecay();
  const double change = (free_move - M_prev_ball_vel).length();
  if (!(change > sp.ballRand() * M_prev_ball_vel.length() + 1.0e-3)) {
    return;
  }
  Opponent& o = M_opponents[indexOf(kicker->unum())];
  const Seen& last = M_seen_opponents[indexOf(kicker->unum())];
  if (!o.changed || o.type != -1 || !last.valid || kicker->goalie()) {
    return;
  }
  const double dist =
      last.pos.distance(M_prev_ball_pos) - displacementTolerance(last.pos, M_prev_ball_pos);
  for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
    if ((o.possible & bit(id)) != 0 && M_kickable[static_cast<std::size_t>(id)] + 1.0e-9 < dist) {
      o.possible &= ~bit(id);
    }
  }
}

void MotionTypeAnalysis::applyPtMax(int unum, Opponent* o) const {
  // Every type a team holds after the kick-off's assignment counts against pt_max, and so
  // does a type left by a change after the kick-off. The coach knows: players never changed
  // hold type 0, determined players their type.
  const PlayerParam& pp = PlayerParam::instance();
  const int pt_max = pp.ptMax();
  const SideID their_side = oppositeSide(M_world.ourSide());
  std::array<int, MAX_TYPES> held{};
  for (int other = 1; other <= 11; ++other) {
    if (other == unum) {
      continue;
    }
    const int id = M_world.playerTypeId(their_side, other);
    if (0 <= id && id < MAX_TYPES) {
      ++held[static_cast<std::size_t>(id)];
    }
  }
  if (o->after_kick_off && 0 <= o->previous_type && o->previous_type < MAX_TYPES) {
    ++held[static_cast<std::size_t>(o->previous_type)];
  }
  for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
    if (id == 0 && pp.allowMultDefaultType()) {
      continue;
    }
    if (held[static_cast<std::size_t>(id)] >= pt_max) {
      o->possible &= ~bit(id);
    }
  }
}

void MotionTypeAnalysis::settle(int unum, Opponent* o) {
  const int left = popCount(o->possible);
  if (left == 1) {
    o->type = lowestType(o->possible);
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d type %d", unum, o->type);
  } else if (left == 0) {
    // The evidence was misread somewhere: start again rather than guess.
    ++M_restart_count;
    o->possible = M_all_types;
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d no type left, restart", unum);
  }
}

}  // namespace lumo
