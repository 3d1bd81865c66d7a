// PracticeServer: the stand-in simulator. It listens at the online-coach port, registers up
// to two coaches (each answered from a socket of its own), sends them the parameters, the
// global view, the referee and the players' say messages in the forms of their protocol
// versions, enforces the coach rules with the real server's replies, plays a match between
// two simulated teams (coaching one of them itself), misbehaves on request, and keeps the
// scorecard. With a player port it also lets player clients (protocol 14) play one or both
// teams instead of its own players: each gets its sense_body, fullstate, referee calls and
// type-change notices, and drives its player with body commands. Owns its sockets, the world
// and the echo helper process; single-threaded.
#ifndef PRACTICE_SERVER_SERVER_H
#define PRACTICE_SERVER_SERVER_H

#include <poll.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/common/sexpr.h"
#include "tools/common/udp_endpoint.h"
#include "tools/practice_server/coach_rules.h"
#include "tools/practice_server/echo_probe.h"
#include "tools/practice_server/messages.h"
#include "tools/practice_server/options.h"
#include "tools/practice_server/param_table.h"
#include "tools/practice_server/referee.h"
#include "tools/practice_server/rng.h"
#include "tools/practice_server/scorecard.h"
#include "tools/practice_server/team_brain.h"
#include "tools/practice_server/world.h"

namespace practice {

using tool_common::addressText;
using tool_common::parseSexpr;
using tool_common::sameAddress;
using tool_common::Sexpr;
using tool_common::UdpEndpoint;

using Clock = std::chrono::steady_clock;

struct CoachSession {
  int card = 0;  // index into the scorecard's coaches
  int side = LEFT;
  std::string team;
  double version = 14.0;
  sockaddr_in address{};
  std::unique_ptr<UdpEndpoint> socket;
  bool active = false;  // registered and not gone
  bool eye = false;
  int compression = -1;  // -1: off, else the zlib level
  bool think_pending = false;
  Clock::time_point think_sent;
  bool bombed = false;
  std::unique_ptr<FreeformGate> freeform;
  std::set<std::pair<long, long>> tiles;
};

// One player client connected at the player port.
struct PlayerSession {
  int index = 0;  // the world's player: side * 11 + unum - 1
  int side = LEFT;
  int unum = 1;
  double version = 14.0;
  sockaddr_in address{};
  std::unique_ptr<UdpEndpoint> socket;
  bool active = false;  // connected and not gone
  bool think_pending = false;
  bool turn_neck_done = false;
  std::string view_width = "normal";
  int clang_min = 0;  // clang versions the player announced (0: none)
  int clang_max = 0;
};

class PracticeServer {
 public:
  explicit PracticeServer(const Options& options);
  ~PracticeServer();
  PracticeServer(const PracticeServer&) = delete;
  PracticeServer& operator=(const PracticeServer&) = delete;

  // Applies the options, opens the sockets and starts the echo helper.
  bool start(std::string* error);
  // Plays the match; returns when it is over (or `stop` was called).
  void run();
  // Ends the run at the next opportunity (safe to call from a signal handler).
  static void requestStop();

  const Scorecard& scorecard() const { return M_card; }
  int listenPort() const { return M_listen.port(); }
  // The player port, or 0 when there is none.
  int playerPort() const { return M_player_listen.fd() >= 0 ? M_player_listen.port() : 0; }

 private:
  // Steps and phases.
  void waitForCoaches();
  void stepOnce();
  void waitForDones();
  void serveUntil(Clock::time_point deadline);
  void stayUpSilent();
  bool allCoachesGone() const;
  // Sends a call of the referee to every coach and player.
  void announce(const Call& call);
  void announce(const std::vector<Call>& calls);
  // Carries out a player's body command and announces what it causes.
  void bodyCommand(int index, const Action& action);

  // Incoming datagrams.
  bool pollOnce(int timeout_ms);
  void readListen();
  void readSession(CoachSession& s, UdpEndpoint& from_socket);
  // The text of a coach's datagram in the receive buffer, inflated once the coach has asked
  // for compression; false (counted as undecodable) when it cannot be.
  bool decodeCommand(CoachSession& s, long len, std::string* text);
  void handleInit(const std::string& text, const sockaddr_in& from);
  void dispatch(CoachSession& s, const std::string& text);
  void reply(CoachSession& s, const std::string& command, const std::string& text);
  void handleChangePlayerType(CoachSession& s, const std::string& command);
  void changeToGoalie(CoachSession& s, const std::string& command, int unum);
  void handleSay(CoachSession& s, const std::string& command);
  void handleTeamGraphic(CoachSession& s, const std::string& command);
  void handleCompression(CoachSession& s, const std::string& command);

  // Player clients (server_players.cpp).
  void readPlayerListen();
  void handlePlayerInit(const std::string& text, const sockaddr_in& from);
  void readPlayer(PlayerSession& ps);
  void dispatchPlayer(PlayerSession& ps, const std::string& text);
  bool playerCommand(PlayerSession& ps, const std::string& command);
  void sendToPlayer(PlayerSession& ps, const std::string& text);
  // Each player's sense_body and, when its side gets them, fullstate.
  void sendPlayerStep();
  void sendPlayerThinks();
  void updatePlayersReady();
  // At the first kick-off, a side no player client came for is played by the server's own
  // team again.
  void restoreOwnTeams();
  int sideOfNewTeam(const std::string& team) const;
  bool teamExists(int side) const;

  // Outgoing datagrams.
  void send(CoachSession& s, const std::string& text);
  void sendRaw(CoachSession& s, const std::string& bytes);
  void broadcast(const std::string& text);
  void sendStartUp(CoachSession& s);
  void sendSays();
  // Tells one coach of a player's new type: its own team's coach hears the type, the other
  // coach only the uniform number (and its scorecard records the change).
  // Tells every player client of a player's new type: its team hears the type, the other
  // team only the uniform number.
  void noticePlayers(int side, int unum, int type);
  void noticeTypeChange(CoachSession& s, int side, int unum, int type, int from,
                        const std::string& by);
  void injectStepFaults();
  void sendForeign(CoachSession& s, bool always);
  bool faultsActive() const;

  // Rules and truth.
  SubPhase subPhase() const;
  std::string modeWord() const;
  // Checks and makes a type change; sends the notices. Returns the refusal or "".
  std::string changeType(int side, int unum, int type, const std::string& by,
                         CoachSession* requester);
  void kickOffTypes();
  void runOpponentPlan(bool half_time_now);
  void applyTiredness();
  void trackReveals(bool analysable_step);
  void judgeAnnouncement(CoachSession& s, const std::string& text);
  void finishScorecard();

  Options M_opts;
  ParamTable M_params;
  std::vector<HeteroType> M_types;
  std::unique_ptr<World> M_world;
  std::unique_ptr<Referee> M_referee;
  std::unique_ptr<TeamBrain> M_brain;
  std::array<std::unique_ptr<Roster>, 2> M_rosters;
  TeamNames M_names;
  Rng M_fault_rng;
  UdpEndpoint M_listen;
  UdpEndpoint M_player_listen;
  std::vector<std::unique_ptr<PlayerSession>> M_player_sessions;
  std::array<bool, 22> M_external{};  // driven by a client (or waiting for one)
  std::array<bool, 2> M_side_external{{false, false}};
  std::array<int, 2> M_side_joined{{0, 0}};  // players that connected to each side
  std::array<bool, 2> M_fullstate{{false, false}};
  UdpEndpoint M_foreign_address;
  UdpEndpoint M_foreign_port;
  std::vector<std::unique_ptr<CoachSession>> M_sessions;
  std::array<bool, 2> M_team_left_coach{{false, false}};  // a coach said bye for that side
  Scorecard M_card;
  Clock::time_point M_start;
  long M_steps = 0;
  bool M_silent = false;
  bool M_skip_this_step = false;
  int M_consecutive_missed = 0;
  long M_prev_analysable_cycle = -2;
  int M_foreign_rotation = 0;
  std::array<double, 22> M_heard_recovery{};
  EchoProbe M_echo;
  std::string M_recv_buffer;
  std::vector<pollfd> M_poll_fds;  // reused by every poll
  std::vector<CoachSession*> M_poll_owners;
  std::string M_bomb;  // prepared once when the bomb fault is asked for
};

}  // namespace practice

#endif
