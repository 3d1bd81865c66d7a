// The coach's picture of the game.
#ifndef LUMO_WORLD_GLOBAL_WORLD_MODEL_H
#define LUMO_WORLD_GLOBAL_WORLD_MODEL_H

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/game/side_id.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/world/global_player_object.h"
#include "lumo/world/motion_type_analysis.h"
#include "lumo/world/player_type_analyzer.h"
#include "lumo/world/player_type_use.h"

namespace lumo {

class AudioMemory;
class GlobalVisualSensor;

// Both teams' names and players, the ball, the play mode, every player's heterogeneous type,
// the cards, and the bookkeeping that limits what the coach may still do (substitutions,
// player types left, free-form messages). Fed by the coach agent with the global views, the
// referee's play modes and cards, the team names and the server's type change notices; read
// by the team coach. Owns its player records (kept across views so that counters, type and
// recovery survive) and the opponent type analyzer; shares the audio memory with the coach's
// audio sensor. The pointers it hands out stay valid until the next view is taken over.
// Not copyable. Single-threaded.
class GlobalWorldModel {
 public:
  using PlayerPtrCont = std::vector<const GlobalPlayerObject*>;

  // The analyses that determine opponent types.
  enum class TypeAnalysis : std::int8_t {
    ANALYZER = 0,  // PlayerTypeAnalyzer: what each type could have done in a step
    MOTION = 1,    // MotionTypeAnalysis: the motion law (decay, speed, turn, kick, pt_max)
  };
  // One determination an analysis made of an opponent after a change notice, or the
  // withdrawal of a type the model had taken. Every analysis's determinations are recorded,
  // also those the model did not take (taken false: it had one already, or the other
  // analysis had ruled the type out): tools compare when each analysis pinned each player.
  // Copyable value.
  struct TypeDetermination {
    GameTime time;        // the world time of the view that completed it
    int unum;             // the opponent's uniform number, 1..11
    int type;             // the type id it named (or that was withdrawn)
    TypeAnalysis source;  // which analysis made it (of a withdrawal: the one that had)
    bool taken;           // the model took it
    bool withdrawal;      // the model withdrew the type (taken false)
  };
  // The record holds at most this many determinations; later ones are counted only.
  static constexpr std::size_t TYPE_DETERMINATION_CAPACITY = 256;

  GlobalWorldModel();
  GlobalWorldModel(const GlobalWorldModel&) = delete;
  GlobalWorldModel& operator=(const GlobalWorldModel&) = delete;

  // Our side and the protocol version, once the server has accepted the coach.
  void init(SideID side, int version);
  void setAudioMemory(const std::shared_ptr<AudioMemory>& memory);
  // Takes the free-form allowance from the server parameters.
  void setServerParam();
  // Builds the list of player types our team may still take from the player parameters.
  void setPlayerParam();

  // Takes over a parsed global view at time; a second view at the same time is ignored.
  void updateAfterSeeGlobal(const GlobalVisualSensor& sensor, const GameTime& time);
  // Takes over a play mode announced by the referee.
  void updateGameMode(const GameMode& mode, const GameTime& time);
  // Sets the time for the decision of this cycle and takes over the heard recovery values.
  void updateJustBeforeDecision(const GameTime& time);

  void setTeamName(SideID side, const std::string& name);
  // Books a type change reported by the server; type -1 for an opponent whose new type was
  // not told, which restarts its analysis.
  void setPlayerType(SideID side, int unum, int type);
  void setYellowCard(SideID side, int unum);
  void setRedCard(SideID side, int unum);
  // Switches the motion analysis of opponent types on (the default) or off; off leaves the
  // determinations to the player type analyzer alone.
  void setMotionTypeAnalysis(bool on) { M_motion_type_analysis_on = on; }
  // Records a training announcement of the referee.
  void setTrainingTime(const GameTime& time) { M_training_time = time; }

  // The player of our team (respectively the opponents) with that uniform number, or null.
  const GlobalPlayerObject* teammate(int unum) const;
  const GlobalPlayerObject* opponent(int unum) const;
  // The type id of a player: -1 when unknown or on a bad side or number.
  int playerTypeId(SideID side, int unum) const;
  // Whether the server would accept a change of our player unum to type; a refusal is
  // reported on the standard error stream.
  bool canSubstitute(int unum, int type) const;
  // Whether a free-form message may be sent now (allowance left and, in play_on, inside a
  // send window).
  bool canSendFreeform() const;
  // Whether some player is within its kickable area of the ball.
  bool existKickablePlayer() const;
  // The player nearest to point, or null when there is none.
  const GlobalPlayerObject* getPlayerNearestTo(const Vector2D& point) const;
  bool isYellowCarded(SideID side, int unum) const;
  bool isRedCarded(SideID side, int unum) const;
  std::ostream& print(std::ostream& os) const;

  // Counts one free-form message sent by the coach.
  void incFreeformSendCount() { ++M_freeform_send_count; }

  int clientVersion() const { return M_client_version; }
  const std::shared_ptr<AudioMemory>& audioMemory() const { return M_audio_memory; }
  const GameTime& time() const { return M_time; }
  const GameTime& seeTime() const { return M_see_time; }
  const GameTime& trainingTime() const { return M_training_time; }
  SideID ourSide() const { return M_our_side; }
  const std::string& teamNameLeft() const { return M_left.M_team_name; }
  const std::string& teamNameRight() const { return M_right.M_team_name; }
  // The name of our team (the left name unless our side is right).
  const std::string& ourTeamName() const {
    return M_our_side == LEFT ? M_left.M_team_name : M_right.M_team_name;
  }
  const GameMode& gameMode() const { return M_game_mode; }
  const Vector2D& ball() const { return M_ball_pos; }
  const Vector2D& ballVel() const { return M_ball_vel; }
  const std::list<GlobalPlayerObject>& players() const { return M_players; }
  const PlayerPtrCont& playersLeft() const { return M_left.M_players; }
  const PlayerPtrCont& playersRight() const { return M_right.M_players; }
  const PlayerPtrCont& teammates() const { return ours().M_players; }
  const PlayerPtrCont& opponents() const { return theirs().M_players; }
  // The squared distance from opponent unum (1..11) to the nearest other player of the last
  // view, either team's; infinity when there is none or the number is bad. For the analyses'
  // collision checks, found once per view.
  double opponentNearestPlayerDist2(int unum) const;
  const PlayerTypeAnalyzer& playerTypeAnalyzer() const { return M_player_type_analyzer; }
  const MotionTypeAnalysis& motionTypeAnalysis() const { return M_motion_type_analysis; }
  bool motionTypeAnalysisOn() const { return M_motion_type_analysis_on; }
  // Every opponent type determination of either analysis and every withdrawal, in the order
  // made (within a view, by uniform number, a withdrawal first, then the analyzer's before the
  // motion analysis's). Reserved once; at most TYPE_DETERMINATION_CAPACITY entries.
  const std::vector<TypeDetermination>& typeDeterminations() const { return M_type_determinations; }
  // Determinations that did not fit into the record.
  std::size_t droppedTypeDeterminations() const { return M_dropped_type_determinations; }
  // How often a type the model had taken for opponent unum (1..11) was withdrawn; 0 for a bad
  // number.
  int opponentTypeWithdrawals(int unum) const;
  // Whether the type of opponent unum (1..11) is unknown because the model withdrew the one it
  // had taken (not because of a change notice): the players were told a wrong type.
  bool opponentTypeWithdrawn(int unum) const;
  // The types each team has used, as the simulator counts them for pt_max.
  const PlayerTypeUse& opponentTypeUse() const { return theirs().M_type_use; }
  const PlayerTypeUse& ourTypeUse() const { return ours().M_type_use; }
  const std::vector<int>& availablePlayerTypeId() const { return M_available_player_type_id; }
  int substituteCountLeft() const { return M_left.M_substitute_count; }
  int substituteCountRight() const { return M_right.M_substitute_count; }
  const std::array<int, 11>& playerTypeIdLeft() const { return M_left.M_player_type_id; }
  const std::array<int, 11>& playerTypeIdRight() const { return M_right.M_player_type_id; }
  const std::vector<int>& playerTypeUsedCountLeft() const {
    return M_left.M_player_type_used_count;
  }
  const std::vector<int>& playerTypeUsedCountRight() const {
    return M_right.M_player_type_used_count;
  }
  std::int64_t lastPlayOnStart() const { return M_last_playon_start; }
  int freeformAllowedCount() const { return M_freeform_allowed_count; }
  int freeformSendCount() const { return M_freeform_send_count; }

 private:
  // What the model keeps of one team. Copyable value.
  struct SideState {
    std::string M_team_name;
    PlayerPtrCont M_players;                 // the team's records in M_players, in the view's order
    int M_substitute_count = 0;              // substitutions after the kick-off
    std::array<int, 11> M_player_type_id{};  // by uniform number; -1 while unknown
    std::vector<int> M_player_type_used_count;  // by type id, from M_player_type_id
    PlayerTypeUse M_type_use;                   // the simulator's counts for pt_max
    std::array<bool, 11> M_yellow_card{};
    std::array<bool, 11> M_red_card{};
    std::array<GameTime, 11> M_type_change_time{};  // of the last reported change, by number
    std::array<bool, 11> M_type_reported{};         // a change was reported, by number
  };

  // The state of side (LEFT or RIGHT; anything else is taken for RIGHT).
  SideState& sideState(SideID side) { return side == LEFT ? M_left : M_right; }
  const SideState& sideState(SideID side) const { return side == LEFT ? M_left : M_right; }
  const SideState& ours() const { return M_our_side == LEFT ? M_left : M_right; }
  const SideState& theirs() const { return M_our_side == LEFT ? M_right : M_left; }
  SideState& theirs() { return M_our_side == LEFT ? M_right : M_left; }

  void updateTeamNames(const GlobalVisualSensor& sensor);
  void updatePlayers(const GlobalVisualSensor& sensor);
  void updatePlayerType();
  void updateOpponentNearestDist2();
  void updateTeammateStamina();
  // One verdict from both analyses on opponent unum after a view: takes a type an analysis
  // pinned that no analysis has ruled out, withdraws a taken type one rules out, and
  // restarts the opponent when the motion contradicts the type believed.
  void judgeOpponentType(int unum);
  // The types each analysis's evidence of the motion still allows for opponent unum (every
  // type when it knows nothing of the player). The pt_max rule is not in them: it is what
  // the model knows of the types, and an analysis may find that wrong.
  PlayerTypeUse::TypeMask analyzerTypes(int unum) const;
  bool analyzerAllows(int unum, int type) const;
  PlayerTypeUse::TypeMask motionTypes(int unum) const;
  void recordDetermination(TypeAnalysis source, int unum, int type, bool taken, bool withdrawal);
  // Stores the type for the opponent's change and prints the determination line.
  void takeType(TypeAnalysis source, int unum, int type);
  // Takes the opponent's type back to unknown and prints the withdrawal line.
  void withdrawType(int unum);
  // Restarts both analyses of opponent unum, as after a change notice.
  void restartOpponentAnalyses(int unum);
  // When a change made now counts for pt_max.
  PlayerTypeUse::When changeTime() const;
  // Takes from the available types the default type the server gives, without a notice, to
  // our players nobody changed before the first kick-off.
  void bookKickOffDefaultTypes();
  // At the first kick-off the server gives every opponent nobody changed a type of its own,
  // each with a notice, except up to pt_max of them that keep the default type silently. When
  // more opponents went without a notice than may keep it (notices lost, or never sent below
  // protocol 7), which of them kept it cannot be told: their types are unknown until the
  // analyses pin them. Once, at the kick-off call of time 0 or, when that call was lost, at
  // the first sign of a later time.
  void judgeKickOffOpponentTypes();

  // The first record of M_players with that side and number, or null.
  GlobalPlayerObject* findPlayer(SideID side, int unum);

  int M_client_version;
  std::shared_ptr<AudioMemory> M_audio_memory;
  GameTime M_time;
  GameTime M_see_time;
  SideID M_our_side;
  SideState M_left;
  SideState M_right;
  GameMode M_game_mode;
  Vector2D M_ball_pos;
  Vector2D M_ball_vel;
  std::list<GlobalPlayerObject> M_players;
  PlayerTypeAnalyzer M_player_type_analyzer;
  MotionTypeAnalysis M_motion_type_analysis;
  bool M_motion_type_analysis_on;
  // See opponentNearestPlayerDist2; found for the first MAX_OPPONENT_RECORDS opponents of a
  // view (a view shows eleven; more only from a broken one).
  static constexpr std::size_t MAX_OPPONENT_RECORDS = 32;
  std::array<double, 11> M_opponent_nearest_dist2;
  // Per opponent number: a change notice waits for a determination; the type each analysis
  // reported at the last view (to see new determinations).
  std::array<bool, 11> M_opponent_change_pending;
  std::array<bool, 11> M_opponent_changed;      // a change notice came (or was inferred)
  std::array<TypeAnalysis, 11> M_taken_source;  // the analysis whose type was taken
  std::array<int, 11> M_opponent_withdrawals;
  std::array<bool, 11> M_opponent_withdrawn;  // see opponentTypeWithdrawn
  std::array<int, 11> M_analyzer_type;
  std::array<int, 11> M_motion_type;
  std::vector<TypeDetermination> M_type_determinations;
  std::size_t M_dropped_type_determinations;
  std::vector<int> M_available_player_type_id;
  std::int64_t M_last_playon_start;
  int M_freeform_allowed_count;
  int M_freeform_send_count;
  // The time of the last training announcement of the referee.
  GameTime M_training_time;
  // The heard recovery list taken last: its time, and how many of its records.
  GameTime M_recovery_taken_time;
  std::size_t M_recovery_taken_count = 0;
  bool M_kick_off_types_booked = false;
  bool M_kick_off_opponent_types_judged = false;
};

}  // namespace lumo

#endif
