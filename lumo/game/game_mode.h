// The current play mode as announced by the referee: its type, the side it belongs to, the
// time of the announcement and the scores carried by goal announcements.
// A copyable value type; single-threaded use. The referee word table behind parse() is
// process-wide, built on first use and read-only afterwards.
#ifndef LUMO_GAME_GAME_MODE_H
#define LUMO_GAME_GAME_MODE_H

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "lumo/game/game_time.h"
#include "lumo/game/side_id.h"

namespace lumo {

class GameMode {
 public:
  // The play modes; the order gives the numeric server codes and must not change.
  enum Type : std::int32_t {
    BeforeKickOff,
    TimeOver,
    PlayOn,
    KickOff,
    KickIn,
    FreeKick,
    CornerKick,
    GoalKick,
    AfterGoal,
    OffSide,
    PenaltyKick,
    HalfTime,
    Pause,
    HumanJudge,
    FoulCharge,
    FoulPush,
    FoulMultipleAttack,
    FoulBallOut,
    BackPass,
    FreeKickFault,
    CatchFault,
    IndirectFreeKick,
    PenaltySetup,
    PenaltyReady,
    PenaltyTaken,
    PenaltyMiss,
    PenaltyScore,
    PenaltyOnfield,
    PenaltyFoul,
    GoalieCatch,
    TimeExtended,
    MaxMode,  // one past the last real mode; also the answer for an unknown word
  };

  GameMode() = default;
  // A mode as if announced at time; the scores start at 0.
  GameMode(Type type, SideID side, const GameTime& time)
      : M_time(time), M_type(type), M_side(side) {}

  // The (type, side) of a referee word, (MaxMode, NEUTRAL) when unknown. A goal announcement
  // "goal_l_N" / "goal_r_N" gives (AfterGoal, side) and stores N as that side's score; a bare
  // "goal_l" / "goal_r" gives the same mode and leaves the score as it is.
  std::pair<Type, SideID> parse(const std::string& word);

  // Takes over the mode of a referee word heard at time. Returns false, changing nothing, for a
  // word that is not recognised. A free kick heard at the same time as a goalie catch of the same
  // side keeps the goalie catch.
  bool update(const std::string& word, const GameTime& time);

  const GameTime& time() const { return M_time; }
  Type type() const { return M_type; }
  SideID side() const { return M_side; }
  int scoreLeft() const { return M_score_left; }
  int scoreRight() const { return M_score_right; }

  // True in the modes in which the server clock stands still while play is stopped.
  bool isServerCycleStoppedMode() const;
  bool isGameEndMode() const { return M_type == TimeOver; }
  // True from PenaltySetup to PenaltyFoul.
  bool isPenaltyKickMode() const { return PenaltySetup <= M_type && M_type <= PenaltyFoul; }
  // True when the current mode is a set play of side: a restart it takes, or the other side's
  // offence.
  bool isTeamsSetPlay(SideID side) const;
  // The simulator's numeric play-mode code.
  int getServerPlayMode() const;

  // Writes "[cycle, stopped]", the mode text and the side text on one line, and flushes.
  std::ostream& print(std::ostream& os) const;

 private:
  GameTime M_time;
  Type M_type = BeforeKickOff;
  SideID M_side = NEUTRAL;
  std::int32_t M_score_left = 0;
  std::int32_t M_score_right = 0;
};

}  // namespace lumo

#endif
