#include "lumo/world/global_world_model.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "lumo/audio/audio_memory.h"
#include "lumo/game/uniform_number.h"
#include "lumo/log/logger.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_visual_sensor.h"

namespace lumo {

namespace {

// Recounts a used-count vector from the type ids of one team: one element per player type,
// each id other than -1 counted once (ids beyond the vector are left out).
void recount(const std::array<int, 11>& ids, std::vector<int>* used) {
  // Starts from zero, so the result depends on the ids alone and not on earlier counts. With 18
  // player types, ten ids of 0 and one of 3, the vector gets 18 elements with 10 at index 0 and 1
  // at index 3.
  used->assign(static_cast<std::size_t>(std::max(0, PlayerParam::instance().playerTypes())), 0);
  for (const int id : ids) {
    if (id >= 0 && static_cast<std::size_t>(id) < used->size()) {
      ++(*used)[static_cast<std::size_t>(id)];
    }
  }
}

// The length of normal time in cycles, or 0 when the server parameters do not give one.
std::int64_t normalTimeCycles() {
  const ServerParam& sp = ServerParam::instance();
  if (sp.halfTime() <= 0 || sp.nrNormalHalfs() <= 0) {
    return 0;
  }
  // A half time of 300 and 2 halves give 300 * 2 * 10 = 6000 cycles. The cast comes first so that
  // the whole product is computed in 64 bits.
  return static_cast<std::int64_t>(sp.halfTime()) * sp.nrNormalHalfs() * 10;
}

// Whether side and unum name a player of a team; otherwise one line on stderr naming the
// accessor that was asked.
bool validPlayer(const char* accessor, SideID side, int unum) {
  // The accessors pick a side's state and index its arrays with unum - 1, so they must return
  // their fallback when this answers false.
  if (side == NEUTRAL) {
    std::cerr << "***ERROR*** (GlobalWorldModel::" << accessor << ") "
              << "invalid side = " << static_cast<int>(side) << std::endl;
    return false;
  }
  if (!validUnum(unum)) {
    std::cerr << "***ERROR*** (GlobalWorldModel::" << accessor << ") "
              << "invalid unum = " << unum << std::endl;
    return false;
  }
  return true;
}

}  // namespace

GlobalWorldModel::GlobalWorldModel()
    : M_client_version(0),
      M_time(-1, 0),
      M_see_time(-1, 0),
      M_our_side(NEUTRAL),
      M_ball_pos(0.0, 0.0),
      M_ball_vel(0.0, 0.0),
      M_player_type_analyzer(*this),
      M_motion_type_analysis(*this),
      M_motion_type_analysis_on(true),
      M_dropped_type_determinations(0),
      M_last_playon_start(0),
      M_freeform_allowed_count(ServerParam::instance().sayCoachCntMax()),
      M_freeform_send_count(0),
      M_training_time(-1, 0) {
  for (SideState* side : {&M_left, &M_right}) {
    side->M_player_type_id.fill(0);
    side->M_player_type_used_count.assign(1, 11);
    side->M_yellow_card.fill(false);
    side->M_red_card.fill(false);
    side->M_players.reserve(11);
  }
  M_opponent_change_pending.fill(false);
  M_opponent_nearest_dist2.fill(std::numeric_limits<double>::infinity());
  M_opponent_changed.fill(false);
  M_taken_source.fill(TypeAnalysis::ANALYZER);
  M_opponent_withdrawals.fill(0);
  M_opponent_withdrawn.fill(false);
  M_analyzer_type.fill(0);
  M_motion_type.fill(-1);
  M_type_determinations.reserve(TYPE_DETERMINATION_CAPACITY);
}

void GlobalWorldModel::init(SideID side, int version) {
  M_our_side = side;
  M_client_version = version;
}

void GlobalWorldModel::setAudioMemory(const std::shared_ptr<AudioMemory>& memory) {
  M_audio_memory = memory;
}

void GlobalWorldModel::setServerParam() {
  M_freeform_allowed_count = ServerParam::instance().sayCoachCntMax();
}

void GlobalWorldModel::setPlayerParam() {
  const PlayerParam& pp = PlayerParam::instance();
  // A repeated player_param (a duplicated datagram) rebuilds the list rather than doubling it.
  // At most eleven copies of an id (a team fields eleven players): this bounds the list when a
  // server announces an absurd pt_max. The list only loses an id per change to it and is never
  // refilled, so with a pt_max above eleven a twelfth change to one type would be refused here.
  M_available_player_type_id.clear();
  const int copies = std::min(pp.ptMax(), 11);
  // Type 0 is listed only when its use is limited; otherwise canSubstitute accepts it without
  // counting. With a pt_max of 1, 18 types and a limited default type, the list holds the 18 ids 0
  // to 17 once each.
  if (!pp.allowMultDefaultType()) {
    for (int i = 0; i < copies; ++i) {
      M_available_player_type_id.push_back(0);
    }
  }
  for (int id = 1; id < pp.playerTypes(); ++id) {
    for (int i = 0; i < copies; ++i) {
      M_available_player_type_id.push_back(id);
    }
  }
}

void GlobalWorldModel::updateAfterSeeGlobal(const GlobalVisualSensor& sensor,
                                            const GameTime& time) {
  const GameTime last = M_see_time;
  // A view follows the last one when the cycle or the stopped count went up by one, or when play
  // resumed within the cycle. After (100, 3), the times (101, 0), (100, 4) and (100, 0) pass
  // silently. A gap is only reported and does not stop the update.
  if (!(time.cycle() == last.cycle() + 1 || time.stopped() == last.stopped() + 1 ||
        (time.cycle() == last.cycle() && last.stopped() > 0 && time.stopped() == 0))) {
    std::cerr << "global_world_model " << __LINE__ << " missed cycles? last updated time = " << last
              << " current = " << time << std::endl;
  }

  M_time = time;
  // A second view of the same time must not be merged: the record counters count views, and the
  // analyses would be run twice for one moment.
  if (time == last) {
    return;
  }

  // Held apart from M_time, which game mode changes and decisions also move; the check for missed
  // views needs the time of the last view itself.
  M_see_time = time;
  updateTeamNames(sensor);
  M_ball_pos = sensor.ballPos();
  M_ball_vel = sensor.ballVel();
  updatePlayers(sensor);
  updatePlayerType();
}

void GlobalWorldModel::updateTeamNames(const GlobalVisualSensor& sensor) {
  // An empty name means the sensor has not learnt it yet, so a name already stored here is kept.
  if (!sensor.teamNameLeft().empty()) {
    M_left.M_team_name = sensor.teamNameLeft();
  }
  if (!sensor.teamNameRight().empty()) {
    M_right.M_team_name = sensor.teamNameRight();
  }
}

void GlobalWorldModel::updatePlayers(const GlobalVisualSensor& sensor) {
  // Records seen again are moved (not copied) into the new list in the view's order, so
  // they keep their type, recovery, card and counters; the rest are dropped.
  std::list<GlobalPlayerObject> new_players;
  for (const GlobalPlayerObject& seen : sensor.players()) {
    auto it = M_players.begin();
    while (it != M_players.end() && !(it->side() == seen.side() && it->unum() == seen.unum())) {
      ++it;
    }
    if (it != M_players.end()) {
      it->update(seen);
      // The splice takes the record out of M_players without moving it in memory. A second entry
      // with the same side and number in one view therefore finds no match and gets a record of
      // its own.
      new_players.splice(new_players.end(), M_players, it);
    } else {
      new_players.push_back(seen);
    }
  }
  M_players.swap(new_players);

  // The pointer lists must be refilled before this method returns. The swap left the dropped
  // records in new_players, which destroys them at the end, while the kept records have the same
  // addresses as before.
  M_left.M_players.clear();
  M_right.M_players.clear();
  for (const GlobalPlayerObject& p : M_players) {
    sideState(p.side()).M_players.push_back(&p);
  }
  updateOpponentNearestDist2();
}

void GlobalWorldModel::updateOpponentNearestDist2() {
  // Each pair once: opponents with each other, then each opponent with our players.
  const PlayerPtrCont& opps = opponents();
  const PlayerPtrCont& mates = teammates();
  const std::size_t n = std::min<std::size_t>(opps.size(), MAX_OPPONENT_RECORDS);
  // Indexed by place in the opponent list, not by uniform number, since a number may be out of
  // range or appear twice.
  std::array<double, MAX_OPPONENT_RECORDS> nearest;
  nearest.fill(std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2D& pos = opps[i]->pos();
    // Starting at i + 1 measures a pair once and credits both ends. With opponents at (0, 0) and
    // (3, 4) and a teammate at (1, 0), both opponents first get 25; the teammate then lowers them
    // to 1 and 20.
    for (std::size_t j = i + 1; j < n; ++j) {
      const double d2 = pos.squaredDistance(opps[j]->pos());
      nearest[i] = std::min(nearest[i], d2);
      nearest[j] = std::min(nearest[j], d2);
    }
    for (const GlobalPlayerObject* mate : mates) {
      nearest[i] = std::min(nearest[i], pos.squaredDistance(mate->pos()));
    }
  }
  M_opponent_nearest_dist2.fill(std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < n; ++i) {
    const int unum = opps[i]->unum();
    // Here the result moves from list places to uniform numbers. Two records with one number keep
    // the smaller distance, and an opponent not in view stays at infinity.
    if (1 <= unum && unum <= 11) {
      double& d2 = M_opponent_nearest_dist2[static_cast<std::size_t>(unum - 1)];
      d2 = std::min(d2, nearest[i]);
    }
  }
}

double GlobalWorldModel::opponentNearestPlayerDist2(int unum) const {
  // Infinity also answers for a number out of range, so a caller comparing distances needs no
  // separate check; it has to expect infinity for an unseen opponent as well.
  if (unum < 1 || unum > 11) {
    return std::numeric_limits<double>::infinity();
  }
  return M_opponent_nearest_dist2[static_cast<std::size_t>(unum - 1)];
}

void GlobalWorldModel::updatePlayerType() {
  M_player_type_analyzer.update();
  if (M_motion_type_analysis_on) {
    M_motion_type_analysis.update();
  }

  for (int unum = 1; unum <= 11; ++unum) {
    judgeOpponentType(unum);
  }

  // The opponents' counts (the right side's while our side is not known yet).
  SideState& them = M_our_side == RIGHT ? M_left : M_right;
  recount(them.M_player_type_id, &them.M_player_type_used_count);

  for (GlobalPlayerObject& p : M_players) {
    if (validUnum(p.unum()) && (p.side() == LEFT || p.side() == RIGHT)) {
      p.setPlayerType(sideState(p.side()).M_player_type_id[static_cast<std::size_t>(p.unum() - 1)]);
    } else {
      p.setPlayerType(-1);
    }
  }
}

namespace {

using TypeMask = PlayerTypeUse::TypeMask;

constexpr TypeMask ALL_TYPES = ~TypeMask(0);

TypeMask typeBit(int type) {
  return 0 <= type && type < PlayerTypeUse::MAX_TYPES ? TypeMask(1) << type : 0;
}

}  // namespace

PlayerTypeUse::TypeMask GlobalWorldModel::analyzerTypes(int unum) const {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  if (!M_opponent_changed[i]) {
    return ALL_TYPES;
  }
  const PlayerTypeAnalyzer::Data& d = M_player_type_analyzer.opponentData()[i];
  if (d.M_type >= 0) {
    return d.M_type < PlayerTypeUse::MAX_TYPES ? typeBit(d.M_type) : ALL_TYPES;
  }
  // Ids beyond the mask are never ruled out here.
  TypeMask allowed = ALL_TYPES;
  const std::size_t n =
      std::min(d.M_invalid_flags.size(), static_cast<std::size_t>(PlayerTypeUse::MAX_TYPES));
  for (std::size_t id = 0; id < n; ++id) {
    if (d.M_invalid_flags[id] != 0) {
      allowed &= ~(TypeMask(1) << id);
    }
  }
  return allowed;
}

bool GlobalWorldModel::analyzerAllows(int unum, int type) const {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  if (!M_opponent_changed[i] || type < 0) {
    return true;
  }
  const PlayerTypeAnalyzer::Data& d = M_player_type_analyzer.opponentData()[i];
  if (d.M_type >= 0) {
    return d.M_type == type || d.M_type >= PlayerTypeUse::MAX_TYPES;
  }
  const std::size_t t = static_cast<std::size_t>(type);
  return t >= d.M_invalid_flags.size() || d.M_invalid_flags[t] == 0;
}

PlayerTypeUse::TypeMask GlobalWorldModel::motionTypes(int unum) const {
  if (!M_motion_type_analysis_on || !M_opponent_changed[static_cast<std::size_t>(unum - 1)]) {
    return ALL_TYPES;
  }
  const TypeMask physical = M_motion_type_analysis.physicalTypes(unum);
  return physical != 0 ? physical : ALL_TYPES;
}

void GlobalWorldModel::judgeOpponentType(int unum) {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  int& entry = theirs().M_player_type_id[i];
  int analyzer = M_player_type_analyzer.playerTypeId(unum);
  int motion = M_motion_type_analysis_on ? M_motion_type_analysis.determinedType(unum) : -1;
  // New determinations since the last view (the analyzer's 0 of a player never changed is
  // none).
  const bool new_analyzer = M_opponent_changed[i] && analyzer != -1 && M_analyzer_type[i] == -1;
  const bool new_motion = motion != -1 && M_motion_type[i] == -1;
  M_analyzer_type[i] = analyzer;
  M_motion_type[i] = motion;
  const int analyzer_named = analyzer;
  const int motion_named = motion;
  bool analyzer_taken = false;
  bool motion_taken = false;

  if (M_motion_type_analysis_on && M_motion_type_analysis.contradicted(unum)) {
    // A clean step ruled out the type the player was believed to hold, or left no type for
    // its change: it was changed without the coach hearing of it, or the evidence since the
    // change was misread. Either way, the player starts again as after a change notice.
    if (entry >= 0) {
      withdrawType(unum);
    }
    theirs().M_type_use.change(unum, changeTime(), -1);
    restartOpponentAnalyses(unum);
  } else if (M_opponent_changed[i]) {
    // A taken type that an analysis rules out now is withdrawn; the analysis that had named
    // it starts again, the other keeps its evidence.
    if (entry >= 0 && (!analyzerAllows(unum, entry) || (motionTypes(unum) & typeBit(entry)) == 0)) {
      const int wrong = entry;
      withdrawType(unum);
      if (analyzer == wrong) {
        M_player_type_analyzer.reset(unum);
        M_analyzer_type[i] = analyzer = -1;
      }
      if (motion == wrong) {
        M_motion_type_analysis.reset(unum);
        M_motion_type[i] = motion = -1;
      }
    }
    if (entry == -1 && M_opponent_change_pending[i]) {
      const TypeMask both = analyzerTypes(unum) & motionTypes(unum);
      if (both == 0) {
        // The analyses disagree: the one that pinned a type the other has ruled out starts
        // again (both when neither has pinned one).
        const bool neither = analyzer == -1 && motion == -1;
        if (analyzer != -1 || neither) {
          M_player_type_analyzer.reset(unum);
          M_analyzer_type[i] = -1;
        }
        if (motion != -1 || neither) {
          M_motion_type_analysis.reset(unum);
          M_motion_type[i] = -1;
        }
      } else if (analyzer != -1 && (both & typeBit(analyzer)) != 0) {
        takeType(TypeAnalysis::ANALYZER, unum, analyzer);
        analyzer_taken = true;
      } else if (motion != -1 && (both & typeBit(motion)) != 0) {
        takeType(TypeAnalysis::MOTION, unum, motion);
        motion_taken = true;
      }
    }
  }
  if (new_analyzer) {
    recordDetermination(TypeAnalysis::ANALYZER, unum, analyzer_named, analyzer_taken, false);
  }
  if (new_motion) {
    recordDetermination(TypeAnalysis::MOTION, unum, motion_named, motion_taken, false);
  }
}

void GlobalWorldModel::recordDetermination(TypeAnalysis source, int unum, int type, bool taken,
                                           bool withdrawal) {
  if (M_type_determinations.size() < TYPE_DETERMINATION_CAPACITY) {
    M_type_determinations.push_back(
        TypeDetermination{M_time, unum, type, source, taken, withdrawal});
  } else {
    ++M_dropped_type_determinations;
  }
}

void GlobalWorldModel::takeType(TypeAnalysis source, int unum, int type) {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  M_opponent_change_pending[i] = false;
  M_opponent_withdrawn[i] = false;
  M_taken_source[i] = source;
  theirs().M_player_type_id[i] = type;
  theirs().M_type_use.setType(unum, type);
  std::cout << M_time << ' ' << ourTeamName() << " Coach: determined opponent " << unum
            << " type = " << type << std::endl;
}

void GlobalWorldModel::withdrawType(int unum) {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  int& entry = theirs().M_player_type_id[i];
  std::cout << M_time << ' ' << ourTeamName() << " Coach: withdrawn opponent " << unum
            << " type = " << entry << std::endl;
  recordDetermination(M_taken_source[i], unum, entry, false, true);
  ++M_opponent_withdrawals[i];
  M_opponent_withdrawn[i] = true;
  entry = -1;
  theirs().M_type_use.setType(unum, -1);
  M_opponent_change_pending[i] = true;
}

void GlobalWorldModel::restartOpponentAnalyses(int unum) {
  const std::size_t i = static_cast<std::size_t>(unum - 1);
  M_player_type_analyzer.reset(unum);
  M_motion_type_analysis.reset(unum);
  M_opponent_change_pending[i] = true;
  M_opponent_changed[i] = true;
  // Whatever either analysis names from the next view on is a new determination.
  M_analyzer_type[i] = -1;
  M_motion_type[i] = -1;
}

PlayerTypeUse::When GlobalWorldModel::changeTime() const {
  if (M_time.cycle() > 0) {
    return PlayerTypeUse::When::AFTER_KICK_OFF;
  }
  // The kick-off's assignment comes just before the kick-off is announced.
  return M_game_mode.type() == GameMode::BeforeKickOff ? PlayerTypeUse::When::BEFORE_KICK_OFF
                                                       : PlayerTypeUse::When::AT_KICK_OFF;
}

bool GlobalWorldModel::opponentTypeWithdrawn(int unum) const {
  return validUnum(unum) && M_opponent_withdrawn[static_cast<std::size_t>(unum - 1)];
}

int GlobalWorldModel::opponentTypeWithdrawals(int unum) const {
  return validUnum(unum) ? M_opponent_withdrawals[static_cast<std::size_t>(unum - 1)] : 0;
}

void GlobalWorldModel::updateGameMode(const GameMode& mode, const GameTime& time) {
  if (M_motion_type_analysis_on && mode.type() == GameMode::GoalieCatch &&
      mode.side() == oppositeSide(M_our_side)) {
    M_motion_type_analysis.goalieCaught(time.cycle());
    // The catch may have ruled out the goalie's type: judged before the next decision.
    for (int unum = 1; unum <= 11; ++unum) {
      judgeOpponentType(unum);
    }
  }
  if (M_game_mode.type() != GameMode::PlayOn && mode.type() == GameMode::PlayOn) {
    M_last_playon_start = time.cycle();
  }
  M_time = time;
  M_game_mode = mode;
  if (mode.type() == GameMode::KickOff && time.cycle() == 0) {
    bookKickOffDefaultTypes();
    judgeKickOffOpponentTypes();
  } else if (time.cycle() > 0) {
    judgeKickOffOpponentTypes();  // the kick-off call was lost
  }

  switch (mode.type()) {
    case GameMode::BeforeKickOff:
    case GameMode::TimeOver:
    case GameMode::AfterGoal:
    case GameMode::OffSide:
    case GameMode::BackPass:
    case GameMode::FreeKickFault:
    case GameMode::CatchFault:
      return;
    default:
      break;
  }

  const std::int64_t normal_time = normalTimeCycles();
  if (time.cycle() <= 0 || normal_time <= 0) {
    return;
  }
  if (time.cycle() % normal_time == 0) {
    std::cerr << ourTeamName() << " coach: " << time << " new freeform allowed" << std::endl;
    M_freeform_allowed_count += ServerParam::instance().sayCoachCntMax();
  }
}

void GlobalWorldModel::updateJustBeforeDecision(const GameTime& time) {
  M_time = time;
  if (time.cycle() > 0) {
    judgeKickOffOpponentTypes();  // the kick-off call was lost
  }
  updateTeammateStamina();
}

void GlobalWorldModel::updateTeammateStamina() {
  const ServerParam& sp = ServerParam::instance();
  const std::int64_t half = static_cast<std::int64_t>(sp.halfTime()) * 10;
  // The server restores every player at the kick-off of each half of normal time: the kick-off
  // called at the start of a half tells of it as well, when the break's announcements were lost.
  const bool half_kick_off =
      M_game_mode.type() == GameMode::KickOff && half > 0 && M_game_mode.time().cycle() % half == 0;
  if (M_time.cycle() < half * sp.nrNormalHalfs() &&
      (M_game_mode.type() == GameMode::BeforeKickOff || half_kick_off)) {
    for (GlobalPlayerObject& p : M_players) {
      p.M_recovery = sp.recoverInit();
    }
    return;
  }

  // The coach agent always gives the model a memory; without one there is nothing heard.
  if (!M_audio_memory) {
    return;
  }
  // The players answer the same step as the coach: what they say at a time mostly arrives
  // after the coach's decision of that time. So the records heard since the last decision are
  // taken, each once, whether heard at this time or at the one before.
  const GameTime heard = M_audio_memory->recoveryTime();
  const std::vector<AudioMemory::Recovery>& records = M_audio_memory->recovery();
  const bool same_list = heard == M_recovery_taken_time;
  if (heard.cycle() < 0 || heard.cycle() > M_time.cycle() ||
      (heard.cycle() == M_time.cycle() && heard.stopped() > M_time.stopped()) ||
      (same_list && M_recovery_taken_count >= records.size())) {
    return;
  }
  const std::size_t first = same_list ? M_recovery_taken_count : 0;
  M_recovery_taken_time = heard;
  M_recovery_taken_count = records.size();

  for (std::size_t i = first; i < records.size(); ++i) {
    const AudioMemory::Recovery& r = records[i];
    if (!validUnum(r.sender)) {
      continue;
    }
    // Said at or before the player's change of type, it tells of the player he replaced.
    const GameTime& changed = ours().M_type_change_time[static_cast<std::size_t>(r.sender - 1)];
    if (changed.cycle() > heard.cycle() ||
        (changed.cycle() == heard.cycle() && changed.stopped() >= heard.stopped())) {
      continue;
    }
    const double recovery = sp.recoverMin() + (sp.recoverInit() - sp.recoverMin()) * r.rate;
    dlog.addText(Logger::WORLD,
                 "global_world_model:(updateTeammateStamina) sender=%d recovery=%.3f", r.sender,
                 recovery);
    if (GlobalPlayerObject* p = findPlayer(M_our_side, r.sender)) {
      p->M_recovery = recovery;
    }
  }
}

void GlobalWorldModel::bookKickOffDefaultTypes() {
  // At the first kick-off the server gives every player no coach changed a type of its own,
  // the lowest one not used up, goalie first, unless any number may keep the default type. A
  // player that gets the default type keeps the type he has: no notice tells of it, yet it
  // counts against pt_max.
  if (M_kick_off_types_booked || M_our_side == NEUTRAL ||
      PlayerParam::instance().allowMultDefaultType()) {
    return;
  }
  M_kick_off_types_booked = true;
  int unchanged = 0;
  for (bool reported : ours().M_type_reported) {
    unchanged += reported ? 0 : 1;
  }
  for (; unchanged > 0; --unchanged) {
    const auto it =
        std::find(M_available_player_type_id.begin(), M_available_player_type_id.end(), 0);
    if (it == M_available_player_type_id.end()) {
      break;
    }
    dlog.addText(Logger::WORLD, "global_world_model: erase available player type 0 (kick-off)");
    M_available_player_type_id.erase(it);
  }
}

void GlobalWorldModel::judgeKickOffOpponentTypes() {
  if (M_kick_off_opponent_types_judged || M_our_side == NEUTRAL) {
    return;
  }
  M_kick_off_opponent_types_judged = true;
  const PlayerParam& pp = PlayerParam::instance();
  const ServerParam& sp = ServerParam::instance();
  // Without an assignment (any number may keep the default type, or a game of no halves)
  // every opponent nobody changed keeps it.
  if (pp.allowMultDefaultType() || (sp.nrNormalHalfs() == 0 && sp.nrExtraHalfs() == 0)) {
    return;
  }
  // The assignment covers the players that joined: those of the last view (all eleven numbers
  // when the coach has seen none).
  std::array<bool, 11> joined{};
  for (const GlobalPlayerObject* p : opponents()) {
    if (validUnum(p->unum())) {
      joined[static_cast<std::size_t>(p->unum() - 1)] = true;
    }
  }
  if (std::none_of(joined.begin(), joined.end(), [](bool j) { return j; })) {
    joined.fill(true);
  }
  SideState& them = theirs();
  // Changed players known to hold the default type use it up as well.
  int may_keep = pp.ptMax();
  std::vector<int> silent;
  for (int unum = 1; unum <= 11; ++unum) {
    const std::size_t i = static_cast<std::size_t>(unum - 1);
    if (!joined[i]) {
      continue;
    }
    if (!them.M_type_reported[i]) {
      silent.push_back(unum);
    } else if (them.M_player_type_id[i] == 0) {
      --may_keep;
    }
  }
  if (static_cast<int>(silent.size()) <= std::max(0, may_keep)) {
    return;  // each of them kept the default type
  }
  for (const int unum : silent) {
    dlog.addText(Logger::WORLD,
                 "global_world_model: opponent %d: no notice at the kick-off, type unknown", unum);
    const std::size_t i = static_cast<std::size_t>(unum - 1);
    them.M_player_type_id[i] = -1;
    // Whatever he holds, the assignment counted it.
    them.M_type_use.change(unum, PlayerTypeUse::When::BEFORE_KICK_OFF, -1);
    M_opponent_withdrawn[i] = false;
    restartOpponentAnalyses(unum);
  }
  recount(them.M_player_type_id, &them.M_player_type_used_count);
}

void GlobalWorldModel::setTeamName(SideID side, const std::string& name) {
  if (name.empty()) {
    std::cerr << "global_world_model" << ':' << __LINE__ << " *** ERROR *** Empty team name "
              << std::endl;
  }
  // The name stands until a view comes whose sensor has learnt one for this side.
  if (side == LEFT || side == RIGHT) {
    sideState(side).M_team_name = name;
  } else {
    std::cerr << "global_world_model" << ':' << __LINE__
              << " *** ERROR *** Invalid side = " << static_cast<int>(side) << std::endl;
  }
}

void GlobalWorldModel::setPlayerType(SideID side, int unum, int type) {
  if (side == NEUTRAL) {
    std::cerr << "global_world_model" << ':' << __LINE__
              << " ***ERROR*** Illegal side = " << static_cast<int>(side) << std::endl;
    return;
  }
  if (!validUnum(unum)) {
    std::cerr << "global_world_model" << ':' << __LINE__ << " ***ERROR*** Illegal unum " << unum
              << std::endl;
    return;
  }
  if (type != -1 && (type < 0 || type >= PlayerParam::instance().playerTypes())) {
    std::cerr << "global_world_model" << ':' << __LINE__ << " ***ERROR*** Illegal player type id "
              << type << std::endl;
    return;
  }

  const std::size_t index = static_cast<std::size_t>(unum - 1);
  SideState& state = sideState(side);
  state.M_player_type_id[index] = type;
  state.M_type_use.change(unum, changeTime(), type);
  if (side != M_our_side) {
    M_opponent_withdrawn[index] = false;
  }
  state.M_type_change_time[index] = M_time;
  state.M_type_reported[index] = true;
  if (M_time.cycle() > 0) {
    ++state.M_substitute_count;
  }
  recount(state.M_player_type_id, &state.M_player_type_used_count);

  if (GlobalPlayerObject* p = findPlayer(side, unum)) {
    p->M_card = GlobalPlayerObject::NO_CARD;
    p->M_recovery = ServerParam::instance().recoverInit();
  }

  if (side == M_our_side) {
    for (auto it = M_available_player_type_id.begin(); it != M_available_player_type_id.end();
         ++it) {
      if (*it == type) {
        dlog.addText(Logger::WORLD, "global_world_model: erase available player type %d", type);
        M_available_player_type_id.erase(it);
        break;
      }
    }
  } else if (type == -1) {
    restartOpponentAnalyses(unum);
  } else {
    // A change whose type was told: nothing to look for.
    M_opponent_change_pending[index] = false;
    M_opponent_changed[index] = false;
  }
}

void GlobalWorldModel::setYellowCard(SideID side, int unum) {
  if (!validUnum(unum)) {
    std::cerr << ourTeamName() << " coach:"
              << " ***ERROR*** (GlobalWorldModel::setYellowCard) "
              << " Illegal uniform number" << unum << std::endl;
    return;
  }
  // The card goes to two places: the record, which is lost when the player drops out of view, and
  // the array of the side, which answers isYellowCarded even when no record exists.
  if (GlobalPlayerObject* p = findPlayer(side, unum)) {
    p->M_card = GlobalPlayerObject::YELLOW;
  }
  if (side == LEFT || side == RIGHT) {
    sideState(side).M_yellow_card[static_cast<std::size_t>(unum - 1)] = true;
  } else {
    std::cerr << ourTeamName() << " coach:"
              << " ***ERROR*** (GlobalWorldModel::setYellowCard) "
              << " Illegal side" << std::endl;
  }
}

void GlobalWorldModel::setRedCard(SideID side, int unum) {
  if (!validUnum(unum)) {
    std::cerr << ourTeamName() << " coach:"
              << " ***ERROR*** (GlobalWorldModel::setRedCard) "
              << " Illegal uniform number" << unum << std::endl;
    return;
  }
  // Stored twice like the yellow card; on the record, red replaces yellow, while the yellow mark
  // in the side's array stays set.
  if (GlobalPlayerObject* p = findPlayer(side, unum)) {
    p->M_card = GlobalPlayerObject::RED;
  }
  if (side == LEFT || side == RIGHT) {
    sideState(side).M_red_card[static_cast<std::size_t>(unum - 1)] = true;
  } else {
    std::cerr << ourTeamName() << " coach:"
              << " ***ERROR*** (GlobalWorldModel::setRedCard) "
              << " Illegal side" << std::endl;
  }
}

GlobalPlayerObject* GlobalWorldModel::findPlayer(SideID side, int unum) {
  // Searches the current list and answers null for a player the last view did not show. The
  // pointer must not be kept across views, as the next one may drop the record.
  for (GlobalPlayerObject& p : M_players) {
    if (p.side() == side && p.unum() == unum) {
      return &p;
    }
  }
  return nullptr;
}

const GlobalPlayerObject* GlobalWorldModel::teammate(int unum) const {
  // The list of one side is enough to match by number alone. The result is borrowed from M_players
  // and lasts only as long as the record stays in view.
  for (const GlobalPlayerObject* p : teammates()) {
    if (p->unum() == unum) {
      return p;
    }
  }
  return nullptr;
}

const GlobalPlayerObject* GlobalWorldModel::opponent(int unum) const {
  for (const GlobalPlayerObject* p : opponents()) {
    if (p->unum() == unum) {
      return p;
    }
  }
  return nullptr;
}

int GlobalWorldModel::playerTypeId(SideID side, int unum) const {
  if (!validPlayer("playerTypeId", side, unum)) {
    return -1;
  }
  // The check above guarantees 1 to 11, which gives an index of 0 to 10.
  const std::size_t index = static_cast<std::size_t>(unum - 1);
  return sideState(side).M_player_type_id[index];
}

bool GlobalWorldModel::isYellowCarded(SideID side, int unum) const {
  if (!validPlayer("isYellowCarded", side, unum)) {
    return false;
  }
  const std::size_t index = static_cast<std::size_t>(unum - 1);
  return sideState(side).M_yellow_card[index];
}

bool GlobalWorldModel::isRedCarded(SideID side, int unum) const {
  if (!validPlayer("isRedCarded", side, unum)) {
    return false;
  }
  const std::size_t index = static_cast<std::size_t>(unum - 1);
  return sideState(side).M_red_card[index];
}

bool GlobalWorldModel::canSubstitute(int unum, int type) const {
  if (M_our_side == NEUTRAL) {
    return true;
  }
  const PlayerParam& pp = PlayerParam::instance();
  const std::string& name = ourTeamName();

  if (!validUnum(unum)) {
    std::cerr << name << " coach:"
              << " ***WARNING*** (GlobalWorldModel::canSubstitute)"
              << " illegal uniform number " << unum << std::endl;
    dlog.addText(Logger::WORLD, "global_world_model: (canSubstitute) illegal uniform number %d",
                 unum);
    return false;
  }
  if (type < 0 || type >= pp.playerTypes()) {
    std::cerr << name << " coach:"
              << " ***WARNING*** (GlobalWorldModel::canSubstitute)"
              << " illegal player type id " << type << std::endl;
    dlog.addText(Logger::WORLD, "global_world_model: (canSubstitute) illegal player type id %d",
                 type);
    return false;
  }
  const int substitute_count = ours().M_substitute_count;
  if (M_time.cycle() > 0 && substitute_count >= pp.subsMax()) {
    std::cerr << name << " coach:"
              << " over the substitution max." << std::endl;
    dlog.addText(Logger::WORLD, "global_world_model: (canSubstitute) over the substitution max");
    return false;
  }
  if (type == 0 && pp.allowMultDefaultType()) {
    dlog.addText(Logger::WORLD, "global_world_model: (canSubstitute) allow multiple default type");
    return true;
  }
  const std::vector<int>& used = ours().M_player_type_used_count;
  if (static_cast<std::size_t>(type) >= used.size()) {
    std::cerr << name << " coach: "
              << " used_count range over "
              << "vector::_M_range_check" << std::endl;
    dlog.addText(Logger::WORLD,
                 "global_world_model: (canSubstitute) used_count range over. type=%d", type);
    return false;
  }
  // The players holding the type (counting the players never changed as holding the default
  // type), and after the kick-off every use of it since (PlayerTypeUse: the simulator's used
  // count only grows).
  int count = used[static_cast<std::size_t>(type)];
  if (M_time.cycle() > 0) {
    count = std::max(count, ours().M_type_use.usedCount(type));
  }
  if (count >= pp.ptMax()) {
    std::cerr << name << " coach:"
              << " over the ptMax. type=" << type << " used_count=" << count << std::endl;
    dlog.addText(Logger::WORLD,
                 "global_world_model: (canSubstitute) over the ptMax. type=%d used_count=%d", type,
                 count);
    return false;
  }
  dlog.addText(Logger::WORLD, "global_world_model: (canSubstitute) ok. unum=%d type=%d", unum,
               type);
  return true;
}

bool GlobalWorldModel::canSendFreeform() const {
  // A negative allowance means no limit. Otherwise the budget is checked before the mode, so a
  // spent budget also blocks messages while play is stopped.
  if (M_freeform_allowed_count >= 0 && M_freeform_send_count >= M_freeform_allowed_count) {
    return false;
  }
  if (M_game_mode.type() != GameMode::PlayOn) {
    return true;
  }
  const ServerParam& sp = ServerParam::instance();
  const std::int64_t elapsed = M_time.cycle() - M_last_playon_start;
  const std::int64_t wait_period = sp.freeformWaitPeriod();
  // The first full wait period after play_on starts is closed. Without this test the modulo below
  // would open a window right at the start.
  if (elapsed <= wait_period) {
    return false;
  }
  // With a wait period of 0 no window can be computed (the modulo would divide by zero), so
  // nothing may be sent during play_on.
  if (wait_period == 0) {
    return false;
  }
  // With a wait period of 600 and a send period of 20, elapsed cycles 601 to 619 are open, 620 to
  // 1199 closed, and 1200 to 1219 open again.
  return (elapsed % wait_period) < sp.freeformSendPeriod();
}

bool GlobalWorldModel::existKickablePlayer() const {
  const ServerParam& sp = ServerParam::instance();
  const PlayerTypeSet& type_set = PlayerTypeSet::instance();
  for (const GlobalPlayerObject& p : M_players) {
    // playerTypeId reports a bad side or number and answers -1, the set's dummy type; an id
    // the set does not hold falls back to the server's kickable area.
    const int id = playerTypeId(p.side(), p.unum());
    const PlayerType* type = nullptr;
    if (id == -1 || type_set.playerTypeMap().count(id) != 0) {
      type = type_set.get(id);
    }
    const double kickable_area = type != nullptr ? type->kickableArea() : sp.kickableArea();
    // Compares squares to save the root: an area of 1.0 accepts a squared distance of 0.99, while
    // a player exactly on the edge does not count.
    if (p.pos().squaredDistance(M_ball_pos) < kickable_area * kickable_area) {
      return true;
    }
  }
  return false;
}

const GlobalPlayerObject* GlobalWorldModel::getPlayerNearestTo(const Vector2D& point) const {
  const GlobalPlayerObject* nearest = nullptr;
  // Also the search limit: a player about 447 or more away from the point is never chosen, and the
  // answer is null if no one is nearer.
  double min_dist2 = 200000.0;
  for (const GlobalPlayerObject& p : M_players) {
    const double d2 = p.pos().squaredDistance(point);
    // Strictly less, so of two players at equal distance the one earlier in the view's order is
    // returned.
    if (d2 < min_dist2) {
      min_dist2 = d2;
      nearest = &p;
    }
  }
  return nearest;
}

std::ostream& GlobalWorldModel::print(std::ostream& os) const {
  os << "coach world " << M_time << '\n'
     << "Ball: " << '(' << M_ball_pos.x << ", " << M_ball_pos.y << ')' << ' ' << '(' << M_ball_vel.x
     << ", " << M_ball_vel.y << ')' << '\n';
  for (const GlobalPlayerObject& p : M_players) {
    p.print(os) << '\n';
  }
  os.flush();
  return os;
}

}  // namespace lumo
