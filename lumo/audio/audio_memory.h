// What the team's players said, as decoded by the say-message parsers.
//
// Fifteen kinds of records, each kept in its own list together with the time at which the list
// was filled: a list always holds the records of one time only, those of the most recent time at
// which that kind was heard. The last 30 player records are also kept, oldest first, with the
// time of each. One memory is created by the coach and shared (reference counted) by every
// parser and the world model. Single-threaded.
#ifndef LUMO_AUDIO_AUDIO_MEMORY_H
#define LUMO_AUDIO_AUDIO_MEMORY_H

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "lumo/game/game_time.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class AudioMemory {
 public:
  // Records; sender is always the speaker's uniform number (1 to 11).
  struct Ball {
    int sender;
    Vector2D pos;
    Vector2D vel;
  };
  struct Pass {
    int sender;
    int receiver;
    Vector2D pos;  // the receive point
  };
  struct OurIntercept {
    int sender;
    int unum;  // 1 to 11
    int cycle;
  };
  struct OppIntercept {
    int sender;
    int unum;  // opponent number, 1 to 11
    int cycle;
  };
  struct Goalie {
    int sender;
    Vector2D pos;
    AngleDeg body;
  };
  struct Player {
    int sender;
    int unum;  // 1 to 11 teammates, 12 to 22 opponents
    Vector2D pos;
    double body;     // -360 when not heard
    double stamina;  // -1 when not heard
  };
  struct OffsideLine {
    int sender;
    double x;
  };
  struct DefenseLine {
    int sender;
    double x;
  };
  struct WaitRequest {
    int sender;
  };
  struct PassRequest {
    int sender;
    Vector2D pos;
  };
  struct RunRequest {
    int sender;
    int runner;
    Vector2D pos;
  };
  struct Stamina {
    int sender;
    double rate;  // 0 to 1
  };
  struct Recovery {
    int sender;
    double rate;  // 0 to 1
  };
  struct Dribble {
    int sender;
    Vector2D target;
    int count;
  };
  struct FreeMessage {
    int sender;
    std::string message;
  };

  using PlayerHistory = std::deque<std::pair<GameTime, Player>>;

  // The number of player records kept in the history.
  static constexpr std::size_t MAX_PLAYER_HISTORY = 30;

  AudioMemory();
  virtual ~AudioMemory();

  AudioMemory(const AudioMemory&) = delete;
  AudioMemory& operator=(const AudioMemory&) = delete;

  // Setters: each replaces its kind's list when current is a newer time, then appends.
  virtual void setBall(int sender, const Vector2D& pos, const Vector2D& vel,
                       const GameTime& current);
  virtual void setPass(int sender, int receiver, const Vector2D& pos, const GameTime& current);
  // unum above 11 is opponent unum - 11; the stored cycle is max(0, cycle - 1).
  virtual void setIntercept(int sender, int unum, int cycle, const GameTime& current);
  virtual void setOpponentGoalie(int sender, const Vector2D& pos, const AngleDeg& body,
                                 const GameTime& current);
  // A player heard without body and stamina (stored as -360 and -1).
  virtual void setPlayer(int sender, int unum, const Vector2D& pos, const GameTime& current);
  virtual void setPlayer(int sender, int unum, const Vector2D& pos, double body, double stamina,
                         const GameTime& current);
  virtual void setOffsideLine(int sender, double x, const GameTime& current);
  virtual void setDefenseLine(int sender, double x, const GameTime& current);
  virtual void setWaitRequest(int sender, const GameTime& current);
  virtual void setPassRequest(int sender, const Vector2D& pos, const GameTime& current);
  virtual void setRunRequest(int sender, int runner, const Vector2D& pos, const GameTime& current);
  virtual void setStamina(int sender, double rate, const GameTime& current);
  virtual void setRecovery(int sender, double rate, const GameTime& current);
  virtual void setDribbleTarget(int sender, const Vector2D& target, int count,
                                const GameTime& current);
  virtual void setFreeMessage(int sender, const std::string& message, const GameTime& current);

  // Writes one entry such as (7 "Ball") per record of every kind heard at time(); no newline.
  virtual std::ostream& printDebug(std::ostream& os) const;

  // The time of the latest record of any kind.
  const GameTime& time() const { return M_time; }

  const std::vector<Ball>& ball() const { return M_ball; }
  const GameTime& ballTime() const { return M_ball_time; }
  const std::vector<Pass>& pass() const { return M_pass; }
  const GameTime& passTime() const { return M_pass_time; }
  const std::vector<OurIntercept>& ourIntercept() const { return M_our_intercept; }
  const GameTime& ourInterceptTime() const { return M_our_intercept_time; }
  const std::vector<OppIntercept>& oppIntercept() const { return M_opp_intercept; }
  const GameTime& oppInterceptTime() const { return M_opp_intercept_time; }
  const std::vector<Goalie>& goalie() const { return M_goalie; }
  const GameTime& goalieTime() const { return M_goalie_time; }
  const std::vector<Player>& player() const { return M_player; }
  const GameTime& playerTime() const { return M_player_time; }
  const std::vector<OffsideLine>& offsideLine() const { return M_offside_line; }
  const GameTime& offsideLineTime() const { return M_offside_line_time; }
  const std::vector<DefenseLine>& defenseLine() const { return M_defense_line; }
  const GameTime& defenseLineTime() const { return M_defense_line_time; }
  const std::vector<WaitRequest>& waitRequest() const { return M_wait_request; }
  const GameTime& waitRequestTime() const { return M_wait_request_time; }
  const std::vector<PassRequest>& passRequest() const { return M_pass_request; }
  const GameTime& passRequestTime() const { return M_pass_request_time; }
  const std::vector<RunRequest>& runRequest() const { return M_run_request; }
  const GameTime& runRequestTime() const { return M_run_request_time; }
  const std::vector<Stamina>& stamina() const { return M_stamina; }
  const GameTime& staminaTime() const { return M_stamina_time; }
  const std::vector<Recovery>& recovery() const { return M_recovery; }
  const GameTime& recoveryTime() const { return M_recovery_time; }
  const std::vector<Dribble>& dribble() const { return M_dribble; }
  const GameTime& dribbleTime() const { return M_dribble_time; }
  const std::vector<FreeMessage>& freeMessage() const { return M_free_message; }
  const GameTime& freeMessageTime() const { return M_free_message_time; }

  // The last player records with the time each was stored, oldest first.
  const PlayerHistory& playerHistory() const { return M_player_history; }

 private:
  template <typename Record>
  void store(std::vector<Record>& list, GameTime& list_time, Record&& record,
             const GameTime& current);
  void addPlayer(Player&& record, const GameTime& current);

  GameTime M_time;

  std::vector<Ball> M_ball;
  GameTime M_ball_time;
  std::vector<Pass> M_pass;
  GameTime M_pass_time;
  std::vector<OurIntercept> M_our_intercept;
  GameTime M_our_intercept_time;
  std::vector<OppIntercept> M_opp_intercept;
  GameTime M_opp_intercept_time;
  std::vector<Goalie> M_goalie;
  GameTime M_goalie_time;
  std::vector<Player> M_player;
  GameTime M_player_time;
  std::vector<OffsideLine> M_offside_line;
  GameTime M_offside_line_time;
  std::vector<DefenseLine> M_defense_line;
  GameTime M_defense_line_time;
  std::vector<WaitRequest> M_wait_request;
  GameTime M_wait_request_time;
  std::vector<PassRequest> M_pass_request;
  GameTime M_pass_request_time;
  std::vector<RunRequest> M_run_request;
  GameTime M_run_request_time;
  std::vector<Stamina> M_stamina;
  GameTime M_stamina_time;
  std::vector<Recovery> M_recovery;
  GameTime M_recovery_time;
  std::vector<Dribble> M_dribble;
  GameTime M_dribble_time;
  std::vector<FreeMessage> M_free_message;
  GameTime M_free_message_time;

  PlayerHistory M_player_history;
};

}  // namespace lumo

#endif
