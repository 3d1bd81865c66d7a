#include "lumo/world/player_type_analyzer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "lumo/game/game_mode.h"
#include "lumo/game/uniform_number.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_player_object.h"
#include "lumo/world/global_world_model.h"
#include "lumo/world/kick_evidence.h"
#include "lumo/world/motion_law.h"

namespace lumo {

namespace {

// A negative count is raised to 0 before the cast, as it would otherwise become a huge unsigned
// size for the resizes in update().
std::size_t playerTypeCount() {
  return static_cast<std::size_t>(std::max(0, PlayerParam::instance().playerTypes()));
}

// Brings a vector to n entries: longer ones are cut, shorter ones are filled with zeros.
void fitTo(std::size_t n, std::vector<int>* v) {
  if (v->size() != n) {
    v->resize(n, 0);
  }
}

double maxAccel(const PlayerType& t) {
  return t.effortMax() * t.dashPowerRate() * ServerParam::instance().maxDashPower();
}

}  // namespace

PlayerTypeAnalyzer::Data::Data(int player_types)
    : M_turned(false),
      M_kicked(false),
      M_tackling(false),
      M_referee_moved(false),
      M_collided(false),
      M_kick_candidate(false),
      M_mixed_step(false),
      M_pos(Vector2D::INVALIDATED),
      M_vel(0.0, 0.0),
      M_body(-360.0),
      M_invalid_flags(static_cast<std::size_t>(std::max(0, player_types)), 0),
      M_type(0) {}

// Type -1 is what puts a player under analysis. The flags go back to 0 with it, so the new search
// starts with every type possible and evidence about the former type is dropped.
void PlayerTypeAnalyzer::Data::setUnknownType() {
  std::fill(M_invalid_flags.begin(), M_invalid_flags.end(), 0);
  M_type = -1;
}

// The time starts at cycle -1 so that a first view at cycle 0 already counts as the next step in
// update(). The previous positions are still invalid then, and the rules that need them skip the
// player.
PlayerTypeAnalyzer::PlayerTypeAnalyzer(const GlobalWorldModel& world)
    : M_world(world),
      M_updated_time(-1, 0),
      M_playmode(1),
      M_prev_ball_pos(0.0, 0.0),
      M_prev_ball_vel(0.0, 0.0) {
  const int n = PlayerParam::instance().playerTypes();
  M_teammate_data.fill(Data(n));
  M_opponent_data.fill(Data(n));
}

const std::vector<const GlobalPlayerObject*>& PlayerTypeAnalyzer::teammates() const {
  return M_world.teammates();
}

const std::vector<const GlobalPlayerObject*>& PlayerTypeAnalyzer::opponents() const {
  return M_world.opponents();
}

// Maps uniform number 1 to index 0 and so on. The result is null for an invalid number, so callers
// test it before use.
PlayerTypeAnalyzer::Data* PlayerTypeAnalyzer::data(bool our_team, int unum) {
  if (!validUnum(unum)) {
    return nullptr;
  }
  const std::size_t index = static_cast<std::size_t>(unum - 1);
  return our_team ? &M_teammate_data[index] : &M_opponent_data[index];
}

// Visits the types not ruled out yet. An id with no entry in the type set is passed over, and
// taking the smaller of the two sizes keeps both lookups in range.
template <typename F>
void PlayerTypeAnalyzer::forEachRemainingType(const Data& d, F f) const {
  const std::size_t n = std::min(M_types.size(), d.M_invalid_flags.size());
  for (std::size_t id = 0; id < n; ++id) {
    if (M_types[id] != nullptr && d.M_invalid_flags[id] == 0) {
      f(id, *M_types[id]);
    }
  }
}

void PlayerTypeAnalyzer::update() {
  const GameTime& now = M_world.time();
  if (now == M_updated_time) {
    return;
  }

  const std::size_t n = playerTypeCount();
  for (Data& d : M_teammate_data) {
    fitTo(n, &d.M_invalid_flags);
  }
  for (Data& d : M_opponent_data) {
    fitTo(n, &d.M_invalid_flags);
  }
  fitTo(n, &M_opponent_type_used_count);
  updateTypeTable(n);

  if (now.cycle() == M_updated_time.cycle() + 1 || now.stopped() == M_updated_time.stopped() + 1) {
    M_updated_time = now;
    const GameMode& mode = M_world.gameMode();
    const int playmode = mode.getServerPlayMode();
    if (playmode == M_playmode) {
      switch (mode.type()) {
        case GameMode::PlayOn:
        case GameMode::KickIn:
        case GameMode::FreeKick:
        case GameMode::CornerKick:
        case GameMode::GoalKick:
          analyze();
          break;
        default:
          break;
      }
    } else {
      M_playmode = playmode;
    }
  } else {
    M_updated_time = now;
  }
  for (Data& d : M_opponent_data) {
    d.M_mixed_step = false;
  }

  updateLastData();
}

// Rebuilds the lookup by id and the extremes derived from the set. M_types holds pointers into the
// type set, not copies, so the entries there must stay in place.
void PlayerTypeAnalyzer::updateTypeTable(std::size_t n) {
  // The set only grows (and never replaces an entry), so its size tells when to look again.
  const auto& types = PlayerTypeSet::instance().playerTypeMap();
  if (M_types.size() == n && M_types_known == types.size()) {
    return;
  }
  // Ids outside 0..n-1 are left out, and ids the set lacks stay null, which is why later loops
  // test for null.
  M_types.assign(n, nullptr);
  for (const auto& entry : types) {
    if (entry.first >= 0 && static_cast<std::size_t>(entry.first) < n) {
      M_types[static_cast<std::size_t>(entry.first)] = &entry.second;
    }
  }
  M_types_known = types.size();
  M_decay_table.clear();
  for (std::size_t id = 0; id < M_types.size(); ++id) {
    if (M_types[id] != nullptr) {
      M_decay_table.add(static_cast<int>(id), M_types[id]->playerDecay());
    }
  }
  // The largest inertia gives the smallest turn limit; checkTurnMoment() uses it to pass over
  // harmless turns without looking at single types.
  M_max_inertia = 0.0;
  for (const PlayerType* t : M_types) {
    if (t != nullptr) {
      M_max_inertia = std::max(M_max_inertia, t->inertiaMoment());
    }
  }
  // The kick check looks for kickers within the largest kickable area of the types there are
  // now, so it follows the set rather than the first one it saw.
  M_max_kickable_area2 = -1.0;
  // The start value of -1 is below any squared distance, so with an empty set no player can pass
  // the distance test in checkKick().
  for (const auto& entry : types) {
    const double ka = entry.second.kickableArea();
    M_max_kickable_area2 = std::max(M_max_kickable_area2, ka * ka);
  }
}

void PlayerTypeAnalyzer::reset(int unum) {
  if (!validUnum(unum)) {
    std::cerr << "player_type_analyzer" << ' ' << __LINE__ << " Illegal unum = " << unum
              << std::endl;
    return;
  }
  Data& d = M_opponent_data[static_cast<std::size_t>(unum - 1)];
  d.setUnknownType();
  // The simulator carries out a turn, dash or kick when the command comes, with the type the
  // player has then, and decays the velocity at the end of the cycle with the type it has
  // then: the step in which the change took effect may show the old type's turn, dash and
  // kick, and only its decay is surely the new type's.
  d.M_mixed_step = true;
}

// The result is -1 both while the type is being looked for and for an illegal number; only the
// latter prints a message.
int PlayerTypeAnalyzer::playerTypeId(int unum) const {
  if (!validUnum(unum)) {
    std::cerr << "PlayerTypeAnalyzer::playerTypeId() Illegal unum " << unum << std::endl;
    return -1;
  }
  return M_opponent_data[static_cast<std::size_t>(unum - 1)].M_type;
}

// Teammates are stored too, since they can be the kicker and checkKick() must be able to tell that
// an opponent was not the only candidate.
void PlayerTypeAnalyzer::updateLastData() {
  M_prev_ball_pos = M_world.ball();
  M_prev_ball_vel = M_world.ballVel();
  for (const GlobalPlayerObject* p : teammates()) {
    if (Data* d = data(true, p->unum())) {
      d->M_pos = p->pos();
      d->M_vel = p->vel();
      d->M_body = p->body().degrees();
    }
  }
  for (const GlobalPlayerObject* p : opponents()) {
    if (Data* d = data(false, p->unum())) {
      d->M_pos = p->pos();
      d->M_vel = p->vel();
      d->M_body = p->body().degrees();
    }
  }
}

void PlayerTypeAnalyzer::analyze() {
  checkTurn();
  checkTackle();
  checkReferee();
  checkCollisions();
  checkKick();
  checkPlayerDecay();
  checkPlayerSpeedMax();
  checkTurnMoment();

  const int n = PlayerParam::instance().playerTypes();
  const PlayerTypeUse& use = M_world.opponentTypeUse();
  for (const GlobalPlayerObject* p : opponents()) {
    Data* d = data(false, p->unum());
    if (d == nullptr) {
      std::cerr << "player_type_analyzer" << ' ' << __LINE__ << " Illegal uniform number "
                << p->unum() << std::endl;
      continue;
    }
    if (d->M_type != -1 || d->M_referee_moved) {
      continue;
    }
    const int ruled_out = static_cast<int>(std::count_if(
        d->M_invalid_flags.begin(), d->M_invalid_flags.end(), [](int flag) { return flag != 0; }));
    if (ruled_out == n) {
      std::cout << M_world.time() << ' ' << M_world.ourTeamName()
                << " Coach: no player type for opponent " << p->unum() << ". restart analysis."
                << std::endl;
      d->setUnknownType();
      continue;
    }
    // Of the types the motion leaves, those the simulator would have refused for the change
    // (pt_max as it counts, PlayerTypeUse) are out, unless that leaves none: then the types
    // the model knows are wrong somewhere, and the motion decides alone. The flags keep what
    // the motion showed.
    const int type = remainingType(*d, use.excludedFor(p->unum()));
    if (type >= 0) {
      // The world model prints the determination it takes, from this analyzer or another.
      d->M_type = type;
      ++M_opponent_type_used_count[static_cast<std::size_t>(type)];
    }
  }
}

int PlayerTypeAnalyzer::remainingType(const Data& d, std::uint64_t excluded) {
  int first = -1;
  int count = 0;
  int first_allowed = -1;
  int allowed = 0;
  for (std::size_t id = 0; id < d.M_invalid_flags.size(); ++id) {
    if (d.M_invalid_flags[id] != 0) {
      continue;
    }
    first = first < 0 ? static_cast<int>(id) : first;
    ++count;
    if (id >= static_cast<std::size_t>(PlayerTypeUse::MAX_TYPES) || ((excluded >> id) & 1) == 0) {
      first_allowed = first_allowed < 0 ? static_cast<int>(id) : first_allowed;
      ++allowed;
    }
  }
  if (allowed > 0) {
    return allowed == 1 ? first_allowed : -1;
  }
  return count == 1 ? first : -1;
}

// Flags are cleared for all players first, so one absent from the view does not keep the flag of
// an earlier step.
void PlayerTypeAnalyzer::checkTurn() {
  for (Data& d : M_teammate_data) {
    d.M_turned = false;
  }
  for (Data& d : M_opponent_data) {
    d.M_turned = false;
  }
  const auto check = [this](const std::vector<const GlobalPlayerObject*>& players, bool ours) {
    for (const GlobalPlayerObject* p : players) {
      Data* d = data(ours, p->unum());
      if (d != nullptr && d->M_body != -360.0 && std::fabs(p->body().degrees() - d->M_body) > 0.5) {
        d->M_turned = true;
      }
    }
  };
  check(teammates(), true);
  check(opponents(), false);
}

void PlayerTypeAnalyzer::checkTackle() {
  const auto check = [this](const std::vector<const GlobalPlayerObject*>& players, bool ours) {
    for (const GlobalPlayerObject* p : players) {
      if (Data* d = data(ours, p->unum())) {
        d->M_tackling = p->tackleCount() > 0;
      }
    }
  };
  check(teammates(), true);
  check(opponents(), false);
}

// Marks opponents standing where the referee may have put them, as such a displacement says
// nothing about their own movement. It judges by the position after the step.
void PlayerTypeAnalyzer::checkReferee() {
  for (Data& d : M_opponent_data) {
    d.M_referee_moved = false;
  }
  const GameMode& mode = M_world.gameMode();
  const bool our_set_play = mode.isTeamsSetPlay(M_world.ourSide());
  const Vector2D& ball = M_world.ball();
  for (const GlobalPlayerObject* p : opponents()) {
    Data* d = data(false, p->unum());
    if (d == nullptr) {
      continue;
    }
    const Vector2D& pos = p->pos();
    // The limit is the square of 12, so this covers opponents within 12 of the ball while our team
    // has the set play.
    const bool near_ball = our_set_play && pos.squaredDistance(ball) < 144.0;
    const bool in_penalty_area = our_set_play && mode.type() == GameMode::GoalKick &&
                                 std::fabs(pos.x) > 34.0 && std::fabs(pos.y) < 22.16;
    const bool outside_field = std::fabs(pos.x) > 55.5 || std::fabs(pos.y) > 37.0;
    if (near_ball || in_penalty_area || outside_field) {
      d->M_referee_moved = true;
    }
  }
}

// Marks opponents that may have been pushed in this step, judged by the distances after it. Each
// limit is the touching distance plus a margin, compared squared to spare the root.
void PlayerTypeAnalyzer::checkCollisions() {
  for (Data& d : M_opponent_data) {
    d.M_collided = false;
  }
  const ServerParam& sp = ServerParam::instance();
  const double ball_dist = sp.playerSize() + sp.ballSize() + 0.02;
  const double ball_dist2 = ball_dist * ball_dist;
  const double player_dist = 2.0 * sp.playerSize() + 0.02;
  const double player_dist2 = player_dist * player_dist;
  const double post_dist = sp.playerSize() + 0.06 + 2.0;
  const double post_dist2 = post_dist * post_dist;
  // One post stands for all four: positions are folded into the positive quarter by their absolute
  // values, so (-52, -7) is compared as (52, 7).
  const Vector2D post(52.44, sp.goalWidth() / 2.0 + 0.06);
  const Vector2D& ball = M_world.ball();

  const std::vector<const GlobalPlayerObject*>& opps = opponents();
  for (const GlobalPlayerObject* p : opps) {
    Data* d = data(false, p->unum());
    if (d == nullptr) {
      continue;
    }
    if (p->pos().squaredDistance(ball) < ball_dist2) {
      d->M_collided = true;
    }
    // Another player of either team within reach (the model finds the nearest once a view;
    // a pair of opponents marks both, as each is the other's nearest or nearer).
    if (M_world.opponentNearestPlayerDist2(p->unum()) < player_dist2) {
      d->M_collided = true;
    }
    if (!d->M_collided) {
      const Vector2D abs_pos(std::fabs(p->pos().x), std::fabs(p->pos().y));
      if (abs_pos.squaredDistance(post) < post_dist2) {
        d->M_collided = true;
      }
    }
  }
  // Whether the step broke the motion law is found only for a step that would rule a type
  // out (ruleOut): most steps of a player under analysis rule out nothing.
  M_law_state.fill(0);
}

// Tells whether the step contradicts the decay of every type, and then also marks the player as
// collided, so that later rules in the same view skip it. Without a previous position nothing can
// be tested and the step passes.
bool PlayerTypeAnalyzer::stepBreaksLaw(Data* d, const GlobalPlayerObject& p) {
  if (!d->M_pos.isValid() || !validUnum(p.unum())) {
    return false;
  }
  // Result kept for the view: 0 not tested, 1 fits some decay, -1 fits none. Several rules may ask
  // about the same opponent, but the table is searched once; checkCollisions() sets it back to 0.
  signed char& state = M_law_state[static_cast<std::size_t>(p.unum() - 1)];
  if (state == 0) {
    state = fitsSomeDecay(d->M_pos, p) ? 1 : -1;
  }
  if (state < 0) {
    // The view's velocity is not the decay of any type times the displacement: the player
    // was pushed in a collision whose partner the distances no longer show (one of our
    // players the referee took away from the ball or out of a penalty area), or the referee
    // moved it. Such a step tells nothing about the type.
    d->M_collided = true;
    return true;
  }
  return false;
}

// Flags the remaining types for which the rule holds, unless the step itself is unusable. The rule
// may be called twice for a type, so it must have no side effects.
template <typename Rule>
void PlayerTypeAnalyzer::ruleOut(Data* d, const GlobalPlayerObject& p, Rule rule) {
  if (d->M_type != -1) {
    return;  // not under analysis: its record is cleared when its analysis starts
  }
  // The first pass only asks whether anything would be ruled out; the motion law is checked only
  // if so. No flag is written before that check, so a disturbed step leaves the record untouched.
  bool any = false;
  forEachRemainingType(*d, [&](std::size_t, const PlayerType& t) { any = any || rule(t); });
  if (!any || stepBreaksLaw(d, p)) {
    return;
  }
  forEachRemainingType(*d, [&](std::size_t id, const PlayerType& t) {
    if (rule(t)) {
      d->M_invalid_flags[id] = 1;
    }
  });
}

// Tests against all types of the table, not just the player's remaining ones: the question is
// whether the step was undisturbed, not which type made it.
bool PlayerTypeAnalyzer::fitsSomeDecay(const Vector2D& prev_pos,
                                       const GlobalPlayerObject& p) const {
  return M_decay_table.fitting(DecayCheck(prev_pos, p.pos(), p.vel())) != 0;
}

void PlayerTypeAnalyzer::checkKick() {
  for (Data& d : M_teammate_data) {
    d.M_kicked = false;
    d.M_kick_candidate = false;
  }
  for (Data& d : M_opponent_data) {
    d.M_kicked = false;
    d.M_kick_candidate = false;
  }

  const ServerParam& sp = ServerParam::instance();
  const Vector2D& ball = M_world.ball();
  const Vector2D& ball_vel = M_world.ballVel();
  const double noise = M_prev_ball_vel.length() * sp.ballRand();
  const double decay = sp.ballDecay();
  const bool ball_kicked = std::fabs(ball_vel.x - decay * M_prev_ball_vel.x) > noise * decay ||
                           std::fabs(ball_vel.y - decay * M_prev_ball_vel.y) > noise * decay ||
                           std::fabs(ball.x - (M_prev_ball_pos.x + M_prev_ball_vel.x)) > noise;

  int candidates = 0;
  const GlobalPlayerObject* last_opponent = nullptr;
  const bool kick_flag_known = M_world.clientVersion() > 12;
  const auto find = [&](const std::vector<const GlobalPlayerObject*>& players, bool ours) {
    for (const GlobalPlayerObject* p : players) {
      Data* d = data(ours, p->unum());
      if (d == nullptr) {
        continue;
      }
      if (kick_flag_known) {
        if (!p->kicked()) {
          continue;
        }
        d->M_kicked = true;
        d->M_kick_candidate = true;
      } else {
        if (d->M_turned || d->M_tackling || !d->M_pos.isValid() ||
            !(d->M_pos.squaredDistance(M_prev_ball_pos) < M_max_kickable_area2)) {
          continue;
        }
        d->M_kick_candidate = true;
      }
      ++candidates;
      if (!ours) {
        last_opponent = p;
      }
    }
  };
  find(teammates(), true);
  find(opponents(), false);

  if (!ball_kicked || candidates != 1 || last_opponent == nullptr) {
    return;
  }
  Data* d = data(false, last_opponent->unum());
  if (d->M_collided || d->M_mixed_step) {
    return;
  }
  // A kick flag shows a kick command, also one that missed: the kicker's distance tells only
  // when nothing else can have moved the ball (a tackle, a collision, a post).
  if (ballMayHaveMovedOtherwise(M_world, M_prev_ball_pos)) {
    return;
  }
  const double dist = d->M_pos.distance(M_prev_ball_pos);
  ruleOut(d, *last_opponent, [&](const PlayerType& t) { return t.kickableArea() + 0.001 < dist; });
}

void PlayerTypeAnalyzer::checkPlayerDecay() {
  const double player_rand = ServerParam::instance().playerRand();
  for (const GlobalPlayerObject* p : opponents()) {
    Data* d = data(false, p->unum());
    if (d == nullptr || d->M_collided || d->M_referee_moved ||
        !(d->M_turned || d->M_kicked || d->M_tackling) || !d->M_pos.isValid()) {
      continue;
    }
    if (p->pos().squaredDistance(d->M_pos) < 0.0001) {
      continue;
    }
    const double noise = d->M_vel.length() * player_rand;
    if (noise < 0.00001) {
      continue;
    }
    // The view prints both velocities to six significant digits: the noise worked out from
    // them may be off by their rounding, divided by the decay for the new one and with the
    // noise bound's own share for the old one. (A fixed slack of 1e-7 ruled a player's own
    // type out after a turn with the noise all but at its largest.)
    const Vector2D& vel = p->vel();
    const double prev_rounding = printedHalfUnit(d->M_vel.x) + printedHalfUnit(d->M_vel.y);
    const double vel_rounding = printedHalfUnit(vel.x) + printedHalfUnit(vel.y);
    ruleOut(d, *p, [&](const PlayerType& t) {
      const double decay = t.playerDecay();
      Vector2D e = vel - d->M_vel * decay;
      if (std::fabs(decay) > 0.000001) {
        e /= decay;
      }
      const double rounding =
          vel_rounding / std::max(decay, 0.000001) + (1.0 + player_rand) * prev_rounding;
      return e.length() > noise + rounding + 0.0000001;
    });
  }
}

void PlayerTypeAnalyzer::updateSpeedBounds(double player_rand) {
  const double max_dash_power = ServerParam::instance().maxDashPower();
  if (M_speed_bounds.types_known == M_types_known && M_speed_bounds.type_slots == M_types.size() &&
      M_speed_bounds.rand == player_rand && M_speed_bounds.max_dash_power == max_dash_power) {
    return;
  }
  M_speed_bounds.types_known = M_types_known;
  M_speed_bounds.type_slots = M_types.size();
  M_speed_bounds.rand = player_rand;
  M_speed_bounds.max_dash_power = max_dash_power;
  M_speed_bounds.min_accel = std::numeric_limits<double>::infinity();
  M_speed_bounds.max_decay = 0.0;
  M_speed_bounds.min_speed_max = std::numeric_limits<double>::infinity();
  for (const PlayerType* t : M_types) {
    if (t != nullptr) {
      M_speed_bounds.min_accel = std::min(M_speed_bounds.min_accel, maxAccel(*t));
      M_speed_bounds.max_decay = std::max(M_speed_bounds.max_decay, t->playerDecay());
      M_speed_bounds.min_speed_max = std::min(M_speed_bounds.min_speed_max, t->playerSpeedMax());
    }
  }
}

namespace {

// The largest noise of a step as a share of the step shown. The server adds noise of length up
// to player_rand times the velocity u before the noise, so the step m = u + noise is at least
// (1 - player_rand) |u| long and the noise at most player_rand / (1 - player_rand) |m|. (The
// share player_rand / (1 + player_rand) is a lower bound: with it a large noise against the
// motion ruled the player's own type out.)
double noiseShare(double player_rand) {
  // With player_rand 0.1 the share is 0.111. From 1 upwards the formula gives no bound, and the
  // huge value keeps the acceleration test from ruling out types for a moving player.
  return player_rand < 1.0 ? player_rand / (1.0 - player_rand) : 1.0e9;
}

// The longest step of a player with that top speed and dash, from the velocity the last view
// showed. In a step the server adds the dash to the velocity the player carries (the one the
// last view showed), caps the sum at player_speed_max, adds noise of up to player_rand times
// that, and moves the player by the result: at most (1 + player_rand) × min(player_speed_max,
// |shown velocity| + max acceleration). (The bound (1 + player_rand) × (real speed max × (1 +
// player_rand) × player_decay + max acceleration) is too tight: the noisy velocity is what
// decays into the next step, so a run of noise along the dash carries a player past its
// noise-free top speed, and a sprint ruled the sprinter's own type out.)
double longestStep(double speed_max, double max_accel, double prev_speed, double player_rand) {
  return (1.0 + player_rand) * std::min(speed_max, prev_speed + max_accel);
}

}  // namespace

void PlayerTypeAnalyzer::checkPlayerSpeedMax() {
  const double player_rand = teamPlayerRand(oppositeSide(M_world.ourSide()));
  updateSpeedBounds(player_rand);
  for (const GlobalPlayerObject* p : opponents()) {
    Data* d = data(false, p->unum());
    if (d == nullptr || d->M_type != -1 || d->M_turned || d->M_kicked || d->M_referee_moved ||
        d->M_tackling || d->M_collided || d->M_mixed_step || !d->M_pos.isValid()) {
      continue;
    }
    const Vector2D move = p->pos() - d->M_pos;
    const double accel = (move - d->M_vel).length();
    const double speed = p->vel().length();
    // The step and the carried speed as the server had them may differ from the printed
    // ones by their rounding.
    const double move_dist = move.length() - displacementTolerance(d->M_pos, p->pos());
    const double prev_speed =
        d->M_vel.length() + printedHalfUnit(d->M_vel.x) + printedHalfUnit(d->M_vel.y);
    // Within the smallest bounds of the set (the largest decay, the weakest dash, the
    // shortest reach) the step rules no type out.
    if (accel <= speed / M_speed_bounds.max_decay * noiseShare(player_rand) +
                     M_speed_bounds.min_accel + 0.0001 &&
        move_dist <= longestStep(M_speed_bounds.min_speed_max, M_speed_bounds.min_accel, prev_speed,
                                 player_rand)) {
      continue;
    }
    ruleOut(d, *p, [&](const PlayerType& t) {
      const double decay = t.playerDecay();
      const double max_accel = maxAccel(t);
      return accel > speed / decay * noiseShare(player_rand) + max_accel + 0.0001 ||
             move_dist > longestStep(t.playerSpeedMax(), max_accel, prev_speed, player_rand);
    });
  }
}

void PlayerTypeAnalyzer::checkTurnMoment() {
  const ServerParam& sp = ServerParam::instance();
  const double player_rand = sp.playerRand();
  const double max_moment = std::max(std::fabs(sp.maxMoment()), std::fabs(sp.minMoment()));
  for (const GlobalPlayerObject* p : opponents()) {
    Data* d = data(false, p->unum());
    if (d == nullptr || !d->M_turned || d->M_mixed_step) {
      continue;
    }
    if (d->M_type != -1) {
      continue;  // not under analysis
    }
    const double angle = std::fabs(AngleDeg::normalize(p->body().degrees() - d->M_body));
    const double prev_speed = d->M_vel.length();
    // No type turns less than the one of the largest inertia.
    if (!(angle >
          (1.0 + player_rand) * (max_moment / (1.0 + M_max_inertia * prev_speed)) + 1.0001)) {
      continue;
    }
    forEachRemainingType(*d, [&](std::size_t id, const PlayerType& t) {
      const double max_turn = max_moment / (1.0 + t.inertiaMoment() * prev_speed);
      if (angle > (1.0 + player_rand) * max_turn + 1.0001) {
        d->M_invalid_flags[id] = 1;
      }
    });
  }
}

}  // namespace lumo
