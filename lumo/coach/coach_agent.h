// The online coach agent: options, connection, message dispatch, clock and decision cycle.
#ifndef LUMO_COACH_COACH_AGENT_H
#define LUMO_COACH_COACH_AGENT_H

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lumo/client/soccer_agent.h"
#include "lumo/coach/coach_config.h"
#include "lumo/coach/coach_debug_client.h"
#include "lumo/world/global_world_model.h"

namespace lumo {

class CoachAudioSensor;
class CoachCommand;
class GlobalVisualSensor;
class SayMessageParser;
class TeamGraphic;

// The SoccerAgent of the online coach. Reads the "System options" and "Coach options",
// connects to the server and registers as the coach of its team, dispatches every message by
// its leading word (global view, hear messages, parameter sets, replies and notices), keeps
// the coach's clock through running and stopped play, runs the team's decision `actionImpl`
// at most once per distinct time and answers "(think)" with "(done)". A subclass supplies the
// coaching policy. Owns its configuration, world model, debug client and private analysers;
// borrows the BasicClient given to init, which must outlive the run. Not copyable.
// Single-threaded.
class CoachAgent : public SoccerAgent {
 public:
  using TileSet = std::set<std::pair<int, int>>;

  CoachAgent();
  ~CoachAgent() override;

  const CoachConfig& config() const { return M_config; }
  const GlobalWorldModel& world() const { return M_worldmodel; }
  CoachDebugClient& debugClient() { return M_debug_client; }
  // The (x, y) logo tiles the server has acknowledged.
  const TileSet& teamGraphicOKSet() const { return M_team_graphic_ok_set; }
  const GlobalVisualSensor& visualSensor() const;
  const CoachAudioSensor& audioSensor() const;

  // Registers a say-message parser under its header character; false when refused.
  bool addSayMessageParser(std::shared_ptr<SayMessageParser> parser);
  // Registers one parser of each of the twenty standard item kinds, all writing into the world
  // model's audio memory. Returns how many were accepted.
  int addStandardSayMessageParsers();
  bool removeSayMessageParser(char header);

  // Says goodbye to a live server and prints the finished line. The whole of handleExit.
  void finalize();

  // The command operations. Each returns true when the text went out.
  bool sendCommand(const CoachCommand& com);
  bool doEye(bool on);
  bool doLook();
  bool doCheckBall();
  bool doTeamNames();
  // Refuses (with a line on stderr) a uniform number outside 1..11 or an unknown type id, and
  // holds back (false, nothing sent) a request playerTypeChangeHeld names.
  bool doChangePlayerType(int unum, int type);
  // Whether a change of player unum to type is held back now: a request for that player is
  // still in flight, or the server refused one like it and nothing it depends on (play mode,
  // our substitutions, our types) has changed since.
  bool playerTypeChangeHeld(int unum, int type) const;
  // Our change requests sent and not answered yet, as (unum, type).
  std::vector<std::pair<int, int>> playerTypeChangesInFlight() const;
  // Our change requests that got no answer at all within their flight (lost, or both answers
  // were), each player's latest, as (unum, type); sent again they stay one request.
  std::vector<std::pair<int, int>> playerTypeChangesUnanswered() const;
  // One change_player_type per pair; the result of the last one (false when empty).
  bool doChangePlayerTypes(const std::vector<std::pair<int, int>>& types);
  // Sends a free-form message when its length and the server's rules allow it now; only a
  // message that went out counts against the allowance.
  bool doSayFreeform(const std::string& msg);
  // Uploads tile (x, y) of team_graphic; at most max_team_graphic_per_cycle calls per time.
  bool doTeamGraphic(int x, int y, const TeamGraphic& team_graphic);

 protected:
  bool initImpl(CmdLineParser& cmd_parser) override;
  bool handleStart() override;
  bool handleStartOffline() override;
  void handleMessageText(const std::string& text) override;
  void handleMessagesEnd() override;
  void handleMessageOffline(const std::string& text) override;
  void handleTimeout(int timeout_count, int waited_msec) override;
  void handleExit() override;

  // The coaching decision for one time.
  virtual void actionImpl() = 0;
  // Called after the corresponding parameter message has been stored.
  virtual void handleServerParam() {}
  virtual void handlePlayerParam() {}
  virtual void handlePlayerType() {}

  // The world model for subclasses that set it up (e.g. give it their audio memory).
  GlobalWorldModel& mutableWorld() { return M_worldmodel; }

 private:
  class Impl;
  friend class Impl;
  // Feeds a replayed log through the agent's message hooks and watches its session.
  friend class CoachLogReplay;

  std::unique_ptr<Impl> M_impl;
  CoachConfig M_config;
  CoachDebugClient M_debug_client;
  GlobalWorldModel M_worldmodel;
  TileSet M_team_graphic_ok_set;
};

}  // namespace lumo

#endif
