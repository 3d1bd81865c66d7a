// PlayerAgent: the protocol side of one practice player. It turns each server message into
// the commands to send back: in synchronous mode one command and "(done)" at each "(think)"; in
// real-time mode (no think ever seen) one command at each full state from the second on. It owns
// the player's Brain and follows the player's own stamina and recovery (StaminaTracker) from its
// entry in each full state; every `say_period` commands it says them, for its coach to hear. No
// socket here: the caller sends what it returns. Not copyable; single-threaded.
#ifndef PRACTICE_TEAM_PLAYER_AGENT_H
#define PRACTICE_TEAM_PLAYER_AGENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/practice_team/brain.h"
#include "tools/practice_team/messages.h"
#include "tools/practice_team/stamina_tracker.h"

namespace practice_team {

struct PlayerSettings {
  BrainOptions brain;
  int say_period = 10;  // commands between two says of stamina and recovery; 0: never
};

class PlayerAgent {
 public:
  // Sense-body messages without any full state after which the agent asks for full state on.
  static constexpr int FULLSTATE_PATIENCE = 20;

  // `seed` is this player's own seed (see playerSeed).
  PlayerAgent(std::string team, int version, bool goalie, std::uint32_t seed,
              const PlayerSettings& settings = PlayerSettings());
  PlayerAgent(const PlayerAgent&) = delete;
  PlayerAgent& operator=(const PlayerAgent&) = delete;

  std::string initCommand() const;

  // Handles one message. Commands to send go to `out` in order; a line worth printing once
  // (a warning or error from the server, a missing full state) goes to `notes`.
  void handle(const ServerMessage& m, std::vector<std::string>* out,
              std::vector<std::string>* notes);

  bool connected() const { return M_side != 0; }
  char side() const { return M_side; }
  int unum() const { return M_unum; }
  // The play mode and time last heard or seen.
  const std::string& mode() const { return M_mode; }
  long time() const { return M_time; }
  bool matchStarted() const { return M_started; }
  bool timeOver() const { return M_time_over; }
  bool synchronous() const { return M_sync; }
  // Commands sent so far, by Command::Kind.
  long sent(Command::Kind kind) const { return M_sent[kind]; }
  long says() const { return M_says; }
  const StaminaTracker& stamina() const { return M_stamina; }

 private:
  void act(std::vector<std::string>* out);
  void trackStamina(const FullState& fs);
  void setMode(const std::string& mode, long time);

  std::string M_team;
  int M_version;
  bool M_goalie;
  std::uint32_t M_seed;
  PlayerSettings M_settings;
  StaminaTracker M_stamina;
  int M_own_type = -1;
  std::string M_stamina_mode;  // the play mode of the last full state tracked
  long M_acts = 0;
  long M_says = 0;
  char M_side = 0;
  int M_unum = 0;
  std::unique_ptr<Brain> M_brain;
  TypeTable M_types;
  std::string M_mode;
  long M_time = 0;
  bool M_started = false;
  bool M_time_over = false;
  bool M_sync = false;
  bool M_have_fullstate = false;
  int M_fullstates_without_think = 0;
  int M_bodies_without_fullstate = 0;
  long M_sent[6] = {0, 0, 0, 0, 0, 0};
};

// The seed of one player's random stream: from the team's seed, the team name (so two teams
// run with the same seed still differ) and the player's place in the connection order.
std::uint32_t playerSeed(std::uint32_t seed, const std::string& team, int index);

}  // namespace practice_team

#endif
