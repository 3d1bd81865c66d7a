#include "lumo/world/motion_type_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lumo/game/game_mode.h"
#include "lumo/game/uniform_number.h"
#include "lumo/log/logger.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_player_object.h"
#include "lumo/world/global_world_model.h"

namespace lumo {

namespace {

std::size_t indexOf(int unum) { return static_cast<std::size_t>(unum - 1); }

std::uint32_t unumBit(int unum) { return std::uint32_t(1) << (unum - 1); }

MotionTypeAnalysis::TypeMask bit(int id) { return MotionTypeAnalysis::TypeMask(1) << id; }

int lowestType(MotionTypeAnalysis::TypeMask m) {
  int id = 0;
  while (m != 0 && (m & 1) == 0) {
    m >>= 1;
    ++id;
  }
  return id;
}

// The modes in which players move by themselves: open play, the set plays and the kick-off
// (no player may use the move command then).
bool analysableMode(const GameMode& mode) {
  switch (mode.type()) {
    case GameMode::PlayOn:
    case GameMode::KickOff:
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

// Where the referee may have put a player: within 12 m of the ball (the 9.15 m it clears plus
// a step) and, at a kick-off, within a metre of the halfway line, where it puts the players
// who stand in the other half.
constexpr double REFEREE_CLEAR_DIST2 = 144.0;
constexpr double KICK_OFF_LINE_DIST = 1.0;

}  // namespace

MotionTypeAnalysis::MotionTypeAnalysis(const GlobalWorldModel& world)
    : M_world(world),
      M_updated_time(-1, 0),
      M_playmode(1),
      M_analysing(0),
      M_prev_ball_pos(0.0, 0.0),
      M_prev_ball_vel(0.0, 0.0),
      M_restart_count(0),
      M_used_up(0),
      M_counted_types(0),
      M_pt_max(1),
      M_mult_default(false),
      M_type_count(-1),
      M_types_known(0),
      M_all_types(0),
      M_min_speed_max(0.0),
      M_max_inertia(0.0),
      M_min_kickable(0.0),
      M_min_catch_reach(0.0) {
  M_held.fill(0);
  M_counted_ids.fill(-2);
  M_speed_max.fill(0.0);
  M_inertia.fill(0.0);
  M_kickable.fill(0.0);
  M_catch_reach.fill(0.0);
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
  o.steps_read = 0;
  M_analysing |= unumBit(unum);
}

int MotionTypeAnalysis::stepsRead(int unum) const {
  return validUnum(unum) ? M_opponents[indexOf(unum)].steps_read : 0;
}

int MotionTypeAnalysis::determinedType(int unum) const {
  return validUnum(unum) ? M_opponents[indexOf(unum)].type : -1;
}

bool MotionTypeAnalysis::analysing(int unum) const {
  return validUnum(unum) && (M_analysing & unumBit(unum)) != 0;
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
  M_decays.clear();
  M_min_speed_max = std::numeric_limits<double>::infinity();
  M_max_inertia = 0.0;
  M_min_kickable = std::numeric_limits<double>::infinity();
  M_min_catch_reach = std::numeric_limits<double>::infinity();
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
    M_decays.add(id, t.playerDecay());
    M_speed_max[i] = t.playerSpeedMax();
    M_inertia[i] = t.inertiaMoment();
    M_kickable[i] = t.kickableArea();
    M_catch_reach[i] = t.maxCatchableDist();
    M_min_speed_max = std::min(M_min_speed_max, M_speed_max[i]);
    M_max_inertia = std::max(M_max_inertia, M_inertia[i]);
    M_min_kickable = std::min(M_min_kickable, M_kickable[i]);
    M_min_catch_reach = std::min(M_min_catch_reach, M_catch_reach[i]);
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
  if (M_analysing != 0 && next_step && same_mode && analysableMode(mode) && M_all_types != 0) {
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
  for (const GlobalPlayerObject* p : M_world.opponents()) {
    if (validUnum(p->unum())) {
      Seen& s = M_seen_opponents[indexOf(p->unum())];
      s.valid = true;
      s.goalie = p->goalie();
      s.pos = p->pos();
      s.vel = p->vel();
      s.body = p->body().degrees();
    }
  }
}

bool MotionTypeAnalysis::refereeMayHaveMoved(const GlobalPlayerObject& p) const {
  // The referee keeps the opponents away from the ball at our set plays and out of our
  // penalty area at our goal kick, puts players standing in the wrong half or in the centre
  // circle at a kick-off back, and puts players far off the field back.
  const GameMode& mode = M_world.gameMode();
  const Vector2D& pos = p.pos();
  if (mode.type() == GameMode::KickOff &&
      (std::fabs(pos.x) < KICK_OFF_LINE_DIST ||
       pos.squaredDistance(M_world.ball()) < REFEREE_CLEAR_DIST2)) {
    return true;
  }
  const bool our_set_play = mode.isTeamsSetPlay(M_world.ourSide());
  if (our_set_play && pos.squaredDistance(M_world.ball()) < REFEREE_CLEAR_DIST2) {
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
  const Vector2D& pos = p.pos();
  if (pos.squaredDistance(M_world.ball()) < ball_dist * ball_dist) {
    return true;
  }
  const double player_dist = 2.0 * sp.playerSize() + COLLISION_MARGIN;
  if (M_world.opponentNearestPlayerDist2(p.unum()) < player_dist * player_dist) {
    return true;
  }
  // The goal posts bounce a player that runs into them.
  const double post_dist = sp.playerSize() + 0.06 + 2.0;
  const Vector2D post(52.44, sp.goalWidth() / 2.0 + 0.06);
  const Vector2D abs_pos(std::fabs(pos.x), std::fabs(pos.y));
  return abs_pos.squaredDistance(post) < post_dist * post_dist;
}

MotionTypeAnalysis::TypeMask MotionTypeAnalysis::below(const std::array<double, MAX_TYPES>& value,
                                                       double limit, TypeMask of) const {
  TypeMask out = 0;
  for (TypeMask m = of; m != 0; m &= m - 1) {
    const int id = lowestType(m);
    if (value[static_cast<std::size_t>(id)] < limit) {
      out |= bit(id);
    }
  }
  return out;
}

void MotionTypeAnalysis::analyse() {
  const ServerParam& sp = ServerParam::instance();
  const SideID their_side = oppositeSide(M_world.ourSide());
  const double rand =
      sp.playerRand() * std::max(1.0, their_side == LEFT ? sp.prandFactorL() : sp.prandFactorR());
  const double max_moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const double turn_rounding = 2.0 * directionRounding(M_world.clientVersion());
  const double min_step2 = MIN_DISPLACEMENT * MIN_DISPLACEMENT;
  // The goalie may move itself in its free kick after a catch.
  const bool goalie_may_move = M_world.gameMode().type() == GameMode::FreeKick;

  const std::array<int, 11>& their_ids =
      their_side == LEFT ? M_world.playerTypeIdLeft() : M_world.playerTypeIdRight();
  countHeldTypes(their_ids);
  applyKick();

  for (const GlobalPlayerObject* p : M_world.opponents()) {
    const int unum = p->unum();
    if (!validUnum(unum) || (M_analysing & unumBit(unum)) == 0) {
      continue;
    }
    Opponent& o = M_opponents[indexOf(unum)];
    const Seen& last = M_seen_opponents[indexOf(unum)];
    if (!last.valid) {
      continue;
    }

    // The turn: collisions and the referee leave the body direction alone; a goalie's catch
    // turns it, so the goalie is left out. Only a turn beyond the smallest largest turn of
    // the types (that of the largest inertia) can rule a type out.
    const double slack = turn_rounding + 1.0e-6;
    const double angle = std::fabs(AngleDeg::normalize(p->body().degrees() - last.body));
    if (!p->goalie() && angle > slack) {
      const double last_speed = last.vel.length();
      const double speed = std::max(0.0, last_speed - 2.0 * printedHalfUnit(last_speed));
      const double limit = (1.0 + rand) * max_moment;
      if (angle > limit / (1.0 + M_max_inertia * speed) + slack) {
        for (TypeMask m = o.possible; m != 0; m &= m - 1) {
          const int id = lowestType(m);
          const double max_turn = limit / (1.0 + M_inertia[static_cast<std::size_t>(id)] * speed);
          if (angle > max_turn + slack) {
            o.possible &= ~bit(id);
          }
        }
      }
    }

    const Vector2D move = p->pos() - last.pos;
    const double move_dist2 = move.squaredLength();
    const bool may_move_itself = p->goalie() && goalie_may_move;
    if (move_dist2 >= min_step2 && !may_move_itself) {
      const DecayCheck check(last.pos, p->pos(), p->vel());
      const TypeMask fit = M_decays.fitting(check);
      // A step no type explains was not clean after all; it tells nothing.
      if (fit != 0) {
        ++o.steps_read;
        TypeMask out = o.possible & ~fit;
        // No type covers more than player_speed_max × (1 + player_rand) in a step.
        const double reach = M_min_speed_max * (1.0 + rand);
        if (move_dist2 > reach * reach) {
          const double shortest = std::sqrt(move_dist2) - check.displacementTolerance() - 1.0e-9;
          if (shortest > reach) {
            out |= below(M_speed_max, shortest / (1.0 + rand), o.possible);
          }
        }
        // Whether a referee or a collision could have moved the player matters only for a
        // step that rules something out.
        if (out != 0 && !refereeMayHaveMoved(*p) && !mayHaveCollided(*p)) {
          o.possible &= ~out;
        }
      }
    }

    o.possible &= ~usedUpTypes(o, their_ids[indexOf(unum)]);
    settle(unum, &o);
  }
}

void MotionTypeAnalysis::countHeldTypes(const std::array<int, 11>& their_ids) {
  // Every type a team holds after the kick-off's assignment counts against pt_max, and so
  // does a type left by a change after the kick-off. The coach knows: players never changed
  // hold type 0, determined players their type. Counted again only when something changed.
  const PlayerParam& pp = PlayerParam::instance();
  if (their_ids == M_counted_ids && pp.ptMax() == M_pt_max &&
      pp.allowMultDefaultType() == M_mult_default && M_counted_types == M_all_types) {
    return;
  }
  M_counted_ids = their_ids;
  M_counted_types = M_all_types;
  M_pt_max = pp.ptMax();
  M_mult_default = pp.allowMultDefaultType();
  M_held.fill(0);
  for (const int id : their_ids) {
    if (0 <= id && id < MAX_TYPES) {
      ++M_held[static_cast<std::size_t>(id)];
    }
  }
  M_used_up = 0;
  for (int id = 0; id < M_type_count && id < MAX_TYPES; ++id) {
    if (usedUp(id, M_held[static_cast<std::size_t>(id)])) {
      M_used_up |= bit(id);
    }
  }
}

bool MotionTypeAnalysis::usedUp(int id, int held) const {
  return held >= M_pt_max && !(id == 0 && M_mult_default);
}

MotionTypeAnalysis::TypeMask MotionTypeAnalysis::usedUpTypes(const Opponent& o,
                                                             int own_type) const {
  // The counts are of the whole team: the player's own type is not held by another, and the
  // type it left after the kick-off counts once more.
  const int previous = o.after_kick_off ? o.previous_type : -1;
  TypeMask used = M_used_up;
  for (const int id : {own_type, previous}) {
    if (id < 0 || id >= M_type_count || id >= MAX_TYPES) {
      continue;
    }
    const int held =
        M_held[static_cast<std::size_t>(id)] - (id == own_type ? 1 : 0) + (id == previous ? 1 : 0);
    used = usedUp(id, held) ? (used | bit(id)) : (used & ~bit(id));
  }
  return used;
}

void MotionTypeAnalysis::applyKick() {
  // The kick flag shows a kick command, also one that failed; the kickable area is used only
  // when the ball surely went where that kick sent it.
  if (M_world.clientVersion() <= 12) {
    return;
  }
  const GlobalPlayerObject* kicker = nullptr;
  int kickers = 0;
  for (const GlobalPlayerObject* p : M_world.opponents()) {
    if (p->kicked()) {
      ++kickers;
      kicker = p;
    }
  }
  if (kickers != 1 || !validUnum(kicker->unum()) || (M_analysing & unumBit(kicker->unum())) == 0 ||
      kicker->goalie()) {
    return;
  }
  for (const GlobalPlayerObject* p : M_world.teammates()) {
    if (p->kicked()) {
      return;  // two kickers
    }
  }
  Opponent& o = M_opponents[indexOf(kicker->unum())];
  const Seen& last = M_seen_opponents[indexOf(kicker->unum())];
  if (!last.valid) {
    return;
  }
  const ServerParam& sp = ServerParam::instance();
  const double dist =
      last.pos.distance(M_prev_ball_pos) - displacementTolerance(last.pos, M_prev_ball_pos);
  if (!(dist > M_min_kickable + 1.0e-9)) {
    return;  // within every type's area: tells nothing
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
  const double tackle_reach = sp.tackleDist() + 0.5;
  const double touch = sp.playerSize() + sp.ballSize() + COLLISION_MARGIN;
  for (const GlobalPlayerObject& p : M_world.players()) {
    if (p.tackleCount() > 0 &&
        p.pos().squaredDistance(M_prev_ball_pos) < tackle_reach * tackle_reach) {
      return;  // a tackle may have moved the ball
    }
    if (p.pos().squaredDistance(M_world.ball()) < touch * touch) {
      return;  // the ball may have hit a player
    }
  }
  o.possible &= ~below(M_kickable, dist - 1.0e-9, o.possible);
}

void MotionTypeAnalysis::goalieCaught(long cycle) {
  // The catch command came after the last view of its cycle and before the step: the goalie
  // and the ball stood where that view shows them, and a catch succeeds only with the ball
  // within the goalie type's largest catch distance.
  if (M_analysing == 0 || M_updated_time.cycle() != cycle) {
    return;
  }
  for (int unum = 1; unum <= 11; ++unum) {
    const Seen& s = M_seen_opponents[indexOf(unum)];
    if (!s.valid || !s.goalie) {
      continue;
    }
    if ((M_analysing & unumBit(unum)) == 0) {
      return;
    }
    const double dist =
        s.pos.distance(M_prev_ball_pos) - displacementTolerance(s.pos, M_prev_ball_pos);
    if (dist > M_min_catch_reach + 1.0e-9) {
      Opponent& o = M_opponents[indexOf(unum)];
      o.possible &= ~below(M_catch_reach, dist - 1.0e-9, o.possible);
      settle(unum, &o);
    }
    return;
  }
}

void MotionTypeAnalysis::settle(int unum, Opponent* o) {
  if (o->possible != 0 && (o->possible & (o->possible - 1)) != 0) {
    return;  // more than one type left
  }
  if (o->possible != 0) {
    o->type = lowestType(o->possible);
    M_analysing &= ~unumBit(unum);
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d type %d", unum, o->type);
  } else {
    // The evidence was misread somewhere: start again rather than guess.
    ++M_restart_count;
    o->possible = M_all_types;
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d no type left, restart", unum);
  }
}

}  // namespace lumo
