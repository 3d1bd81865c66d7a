// Private state and analysers of CoachAgent; included only by the agent's own sources.
#ifndef LUMO_COACH_COACH_AGENT_IMPL_H
#define LUMO_COACH_COACH_AGENT_IMPL_H

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "lumo/audio/coach_audio_sensor.h"
#include "lumo/coach/coach_agent.h"
#include "lumo/coach/player_type_requests.h"
#include "lumo/game/game_mode.h"
#include "lumo/game/game_time.h"
#include "lumo/param/scan_cursor.h"
#include "lumo/world/global_visual_sensor.h"

namespace lumo {

// Whether msg begins with prefix (plain byte comparison).
inline bool startsWith(const char* msg, const char* prefix) {
  return std::strncmp(msg, prefix, std::strlen(prefix)) == 0;
}

class BasicClient;

// The coach's clock, the dispatch of server messages to their analysers and the handshake.
// Owned by its CoachAgent, which it reaches through M_agent. Single-threaded.
class CoachAgent::Impl {
 public:
  // How long the socket stays open after the goodbye (the simulator reads its clients every
  // 10 ms in real time and at once in synchronous mode).
  static constexpr int BYE_LINGER_MSEC = 100;

  explicit Impl(CoachAgent& agent);

  // Option and log file set-up (coach_agent.cpp).
  void setDebugFlags();
  // log_dir, a "/" unless it is empty or ends with one, the team name, "-coach" and ext.
  std::string logFilePath(const std::string& ext) const;
  bool openOfflineLog();
  bool openDebugLog();
  void initDebug();

  // Dispatch, clock and decision (coach_agent.cpp).
  void parse(const char* msg);
  // Reads the message's cycle and moves the clock; rest, when given, is left just after the
  // cycle number.
  // cycle, when given, receives the message's cycle. The clock never runs back: a message of an
  // earlier cycle than the clock's (one that arrived late) leaves it as it is.
  bool analyzeCycle(const char* msg, bool by_see_global, ScanCursor* rest = nullptr,
                    std::int64_t* cycle = nullptr);
  void updateCurrentTime(std::int64_t cycle, bool by_see_global);
  void updateServerStatus();
  void analyzeSeeGlobal(const char* msg);
  void action();
  void printDebug();
  void sendByeCommand();

  // Handshake, replies, notices and hearing (coach_agent_reply.cpp).
  void sendInitCommand();
  void analyzeInit(const char* msg);
  void sendSettingCommands();
  void analyzeServerParam(const char* msg);
  void analyzePlayerParam(const char* msg);
  void analyzePlayerType(const char* msg);
  void analyzeCLangVer(const char*) {}
  void analyzeOK(const char* msg);
  void analyzeOKTeamGraphic(const char* msg);
  void analyzeTeamNames(const char* msg);
  void analyzeChangePlayerType(const char* msg);
  void analyzeError(const char* msg);
  void analyzeWarning(const char* msg);
  void analyzeScore(const char* msg);
  void analyzeInclude(const char* msg);
  void analyzeHear(const char* msg);
  // The sender's group from just after its opening parenthesis.
  void analyzeHearPlayer(const char* msg, const ScanCursor& group);
  // rest: just after the sender word "referee"; cycle: the message's.
  void analyzeHearReferee(const char* msg, ScanCursor rest, std::int64_t cycle);

  // With the eye asked for and no sign of it yet (neither "(ok eye on)" nor a view), asks
  // again each EYE_RETRY_MSEC of silence: a lost "(eye on)" would leave the coach blind.
  void keepEyeOn(int waited_msec);
  static constexpr int EYE_RETRY_MSEC = 500;

  // What the server's answer to one of our change requests depends on, as we see it now.
  PlayerTypeChangeState playerTypeChangeState() const;

  // Writes the console prefix: team name, " coach: " and the world model's time.
  std::ostream& printPrefix(std::ostream& os) const;
  BasicClient* client() const { return M_agent.client(); }
  const CoachConfig& config() const { return M_agent.M_config; }

  CoachAgent& M_agent;
  // The server accepted the init command (a valid init reply arrived).
  bool M_registered;
  bool M_think_received;
  bool M_server_cycle_stopped;
  GameTime M_last_decision_time;
  GameTime M_current_time;
  GameMode M_game_mode;
  GlobalVisualSensor M_visual;
  CoachAudioSensor M_audio;

  // The eye is on: "(ok eye on)" or a view arrived. The silence at the last "(eye on)" sent
  // again (0: none since the last message).
  bool M_eye_on;
  int M_eye_retry_waited;

  // Our change_player_type requests and the server's answers to them.
  PlayerTypeRequests M_type_requests;
  // Play-mode announcements taken, and the cycle of the last one: one for an earlier cycle
  // arrived late and is not taken over a newer one.
  std::int64_t M_play_mode_serial;
  std::int64_t M_play_mode_cycle;
  // The time of the last change notice of each opponent (uniform number 1..11): a second one
  // at the same time is a repeat on the way and would count a second substitution.
  std::array<GameTime, 11> M_opponent_notice_time;

  // The time of the last doTeamGraphic call and the number of calls made at that time.
  GameTime M_team_graphic_send_time;
  int M_team_graphic_send_count;

  // The stream every command is rendered into (sendCommand), reused to avoid a new stream
  // per command.
  std::ostringstream M_command_stream;
};

}  // namespace lumo

#endif
