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
#include "lumo/world/kick_evidence.h"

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
      M_contradicted(0),
      M_prev_ball_pos(0.0, 0.0),
      M_prev_ball_vel(0.0, 0.0),
      M_restart_count(0),
      M_type_count(-1),
      M_types_known(0),
      M_all_types(0),
      M_types_complete(false),
      M_min_speed_max(0.0),
      M_max_inertia(0.0),
      M_min_kickable(0.0),
      M_min_catch_reach(0.0) {
  M_speed_max.fill(0.0);
  M_inertia.fill(0.0);
  M_kickable.fill(0.0);
  M_catch_reach.fill(0.0);
}

void MotionTypeAnalysis::reset(int unum) {
  if (!validUnum(unum)) {
    return;
  }
  // A coach that registers late hears the changes right after the player types, before any
  // view: the set must start from those types.
  refreshTypes();
  Opponent& o = M_opponents[indexOf(unum)];
  o.changed = true;
  o.type = -1;
  o.physical = M_all_types;
  o.possible = M_all_types;
  o.steps_read = 0;
  o.settled = false;
  o.mixed_step = true;
  M_analysing |= unumBit(unum);
  M_contradicted &= ~unumBit(unum);
}

MotionTypeAnalysis::TypeMask MotionTypeAnalysis::physicalTypes(int unum) const {
  return validUnum(unum) && M_opponents[indexOf(unum)].changed ? M_opponents[indexOf(unum)].physical
                                                               : 0;
}

int MotionTypeAnalysis::stepsRead(int unum) const {
  return validUnum(unum) ? M_opponents[indexOf(unum)].steps_read : 0;
}

int MotionTypeAnalysis::determinedType(int unum) const {
  return validUnum(unum) ? M_opponents[indexOf(unum)].type : -1;
}

bool MotionTypeAnalysis::analysing(int unum) const {
  return validUnum(unum) && (M_analysing & unumBit(unum)) != 0 &&
         M_opponents[indexOf(unum)].type < 0;
}

bool MotionTypeAnalysis::contradicted(int unum) const {
  return validUnum(unum) && (M_contradicted & unumBit(unum)) != 0;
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
  M_types_complete = false;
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
  M_types_complete = n > 0 && M_all_types == (n == MAX_TYPES ? ~TypeMask(0) : (bit(n) - 1));
  for (Opponent& o : M_opponents) {
    o.physical &= M_all_types;
    o.possible &= M_all_types;
    o.settled = false;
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
  M_contradicted = 0;
  if (next_step && same_mode && analysableMode(mode) && M_all_types != 0) {
    analyse();
  }
  for (Opponent& o : M_opponents) {
    o.mixed_step = false;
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
  const double rand = teamPlayerRand(their_side);
  const double max_moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  const double turn_rounding = 2.0 * directionRounding(M_world.clientVersion());
  const double min_step2 = MIN_DISPLACEMENT * MIN_DISPLACEMENT;
  // The goalie may move itself in its free kick after a catch.
  const bool goalie_may_move = M_world.gameMode().type() == GameMode::FreeKick;
  const std::array<int, 11>& their_ids =
      their_side == LEFT ? M_world.playerTypeIdLeft() : M_world.playerTypeIdRight();
  int kicker = 0;
  const TypeMask kick_out = kickRulesOut(&kicker);

  for (const GlobalPlayerObject* p : M_world.opponents()) {
    const int unum = p->unum();
    if (!validUnum(unum)) {
      continue;
    }
    Opponent& o = M_opponents[indexOf(unum)];
    // A changed opponent narrows its set; one never changed is checked against the type
    // the world model believes it holds.
    const bool kept = (M_analysing & unumBit(unum)) != 0;
    const int believed = their_ids[indexOf(unum)];
    if (!kept && !(0 <= believed && believed < MAX_TYPES)) {
      continue;
    }
    const TypeMask candidates = kept ? o.physical : (bit(believed) & M_all_types);
    const Seen& last = M_seen_opponents[indexOf(unum)];
    if (!last.valid || candidates == 0) {
      continue;
    }
    // The simulator carries out a player's turn, dash and kick when the command comes, with
    // the type the player has then, and moves, caps and decays the velocity at the end of the
    // cycle with the type it has then. In the step in which the change took effect (its
    // notice came since the last view) the command may have come before the change: the
    // turn, the acceleration and the kick may be the old type's, and the velocity the old
    // type's too when the player did not dash; only the decay is surely the new type's.
    const bool decay_only = kept && o.mixed_step;
    TypeMask out = unum == kicker && !decay_only ? (kick_out & candidates) : 0;

    // The turn: collisions and the referee leave the body direction alone; a goalie's catch
    // turns it, so the goalie is left out. Only a turn beyond the smallest largest turn of
    // the types (that of the largest inertia) can rule a type out.
    const double slack = turn_rounding + 1.0e-6;
    const double angle = std::fabs(AngleDeg::normalize(p->body().degrees() - last.body));
    if (!p->goalie() && !decay_only && angle > slack) {
      const double last_speed = last.vel.length();
      const double speed = std::max(0.0, last_speed - 2.0 * printedHalfUnit(last_speed));
      const double limit = (1.0 + rand) * max_moment;
      if (angle > limit / (1.0 + M_max_inertia * speed) + slack) {
        for (TypeMask m = candidates; m != 0; m &= m - 1) {
          const int id = lowestType(m);
          const double max_turn = limit / (1.0 + M_inertia[static_cast<std::size_t>(id)] * speed);
          if (angle > max_turn + slack) {
            out |= bit(id);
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
        if (kept) {
          ++o.steps_read;
        }
        TypeMask step_out = candidates & ~fit;
        // No type covers more than player_speed_max × (1 + player_rand) in a step.
        const double reach = M_min_speed_max * (1.0 + rand);
        if (!decay_only && move_dist2 > reach * reach) {
          const double shortest = std::sqrt(move_dist2) - check.displacementTolerance() - 1.0e-9;
          if (shortest > reach) {
            step_out |= below(M_speed_max, shortest / (1.0 + rand), candidates);
          }
        }
        // Whether a referee or a collision could have moved the player matters only for a
        // step that rules something out.
        if (step_out != 0 && !refereeMayHaveMoved(*p) && !mayHaveCollided(*p)) {
          out |= step_out;
        }
      }
    }

    if (kept) {
      settle(unum, &o, out);
    } else if (out != 0) {
      // The type believed since the kick-off, or since its last change, is ruled out: the
      // player was changed without the coach hearing of it.
      M_contradicted |= unumBit(unum);
      dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d does not move as type %d",
                   unum, believed);
    }
  }
}

MotionTypeAnalysis::TypeMask MotionTypeAnalysis::kickRulesOut(int* kicker_unum) const {
  // The kick flag shows a kick command, also one that failed; the kickable area is used only
  // when the ball surely went where that kick sent it.
  *kicker_unum = 0;
  if (M_world.clientVersion() <= 12) {
    return 0;
  }
  const GlobalPlayerObject* kicker = nullptr;
  int kickers = 0;
  for (const GlobalPlayerObject* p : M_world.opponents()) {
    if (p->kicked()) {
      ++kickers;
      kicker = p;
    }
  }
  if (kickers != 1 || !validUnum(kicker->unum()) || kicker->goalie()) {
    return 0;
  }
  for (const GlobalPlayerObject* p : M_world.teammates()) {
    if (p->kicked()) {
      return 0;  // two kickers
    }
  }
  const Seen& last = M_seen_opponents[indexOf(kicker->unum())];
  if (!last.valid) {
    return 0;
  }
  const ServerParam& sp = ServerParam::instance();
  const double dist =
      last.pos.distance(M_prev_ball_pos) - displacementTolerance(last.pos, M_prev_ball_pos);
  if (!(dist > M_min_kickable + 1.0e-9)) {
    return 0;  // within every type's area: tells nothing
  }
  // Did the ball leave its free motion (decay times its noisy velocity)?
  const Vector2D free_move = M_world.ballVel() / sp.ballDecay();
  const double change = (free_move - M_prev_ball_vel).length();
  if (!(change > sp.ballRand() * M_prev_ball_vel.length() + 1.0e-3)) {
    return 0;
  }
  if (ballMayHaveMovedOtherwise(M_world, M_prev_ball_pos)) {
    return 0;
  }
  *kicker_unum = kicker->unum();
  return below(M_kickable, dist - 1.0e-9, M_all_types);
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
      settle(unum, &o, below(M_catch_reach, dist - 1.0e-9, o.physical));
    }
    return;
  }
}

void MotionTypeAnalysis::settle(int unum, Opponent* o, TypeMask out) {
  const PlayerTypeUse& use = M_world.opponentTypeUse();
  const PlayerParam& pp = PlayerParam::instance();
  if ((o->physical & out) == 0 && o->settled && o->use_revision == use.revision() &&
      o->pt_max == pp.ptMax() && o->mult_default == pp.allowMultDefaultType()) {
    return;  // nothing new: most steps of a player already determined
  }
  o->use_revision = use.revision();
  o->pt_max = pp.ptMax();
  o->mult_default = pp.allowMultDefaultType();
  o->settled = true;
  o->physical &= ~out;
  if (o->physical == 0) {
    // The evidence was misread somewhere, or the player was changed unheard: start again
    // rather than guess.
    ++M_restart_count;
    M_contradicted |= unumBit(unum);
    o->physical = M_all_types;
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d no type left, restart", unum);
  }
  // The pt_max rule narrows what the motion allows, but never to nothing: then the types the
  // world model knows are wrong somewhere, and the motion decides alone.
  const TypeMask allowed = o->physical & ~use.excludedFor(unum);
  o->possible = allowed != 0 ? allowed : o->physical;
  const int before = o->type;
  o->type =
      M_types_complete && (o->possible & (o->possible - 1)) == 0 ? lowestType(o->possible) : -1;
  if (o->type >= 0 && o->type != before) {
    dlog.addText(Logger::ANALYZER, "motion_type_analysis: opponent %d type %d", unum, o->type);
  }
}

}  // namespace lumo
