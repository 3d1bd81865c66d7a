// The coach agent's handshake, server replies, notices, hearing and command operations.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>

#include "lumo/client/basic_client.h"
#include "lumo/coach/coach_agent.h"
#include "lumo/coach/coach_agent_impl.h"
#include "lumo/coach/coach_command.h"
#include "lumo/coach/parameter_messages.h"
#include "lumo/game/side_id.h"
#include "lumo/game/uniform_number.h"
#include "lumo/graphic/team_graphic.h"
#include "lumo/log/logger.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo {

// Stamps the line with the world model's time rather than M_current_time, and returns the stream
// so that callers can chain their own text. No space follows the time, so the caller's text has to
// bring its own separator.
std::ostream& CoachAgent::Impl::printPrefix(std::ostream& os) const {
  return os << config().teamName() << " coach: " << M_agent.M_worldmodel.time();
}

//
// Command operations
//

bool CoachAgent::sendCommand(const CoachCommand& com) {
  // Without a client nothing is rendered at all, so every operation built on this one simply
  // reports false.
  if (!client()) {
    return false;
  }
  // One stream serves every command: clear its text and state, keep its storage.
  std::ostringstream& os = M_impl->M_command_stream;
  // str() replaces only the text, while clear() resets the error flags. Both are needed, because a
  // failed state left by one command would make the stream swallow the next.
  os.str(std::string());
  os.clear();
  com.toStr(os);
  const std::string text = os.str();
  // A command with invalid data writes nothing. The empty text is how that refusal arrives here,
  // and it must not reach the server as a message.
  if (text.empty()) {
    return false;
  }
  return client()->sendMessage(text.c_str()) > 0;
}

bool CoachAgent::doEye(bool on) { return sendCommand(CoachEyeCommand(on)); }

bool CoachAgent::doLook() { return sendCommand(CoachLookCommand()); }

bool CoachAgent::doCheckBall() { return sendCommand(CoachCheckBallCommand()); }

bool CoachAgent::doTeamNames() { return sendCommand(CoachTeamNamesCommand()); }

bool CoachAgent::doChangePlayerType(int unum, int type) {
  if (!validUnum(unum)) {
    std::cerr << M_config.teamName() << "coach: " << M_worldmodel.time()
              << " (doChangePlayerType) Illegal player number = " << unum << std::endl;
    return false;
  }
  if (type < 0 || PlayerParam::instance().playerTypes() <= type) {
    M_impl->printPrefix(std::cerr)
        << "(doChangePlayerType) Illegal player type = " << type << std::endl;
    return false;
  }
  if (playerTypeChangeHeld(unum, type)) {
    dlog.addText(Logger::SYSTEM, "(doChangePlayerType) held back: player %d to type %d", unum,
                 type);
    return false;
  }
  if (!sendCommand(CoachChangePlayerTypeCommand(unum, type))) {
    return false;
  }
  M_impl->M_type_requests.sent(unum, type);
  return true;
}

bool CoachAgent::playerTypeChangeHeld(int unum, int type) const {
  return M_impl->M_type_requests.held(unum, type, M_impl->playerTypeChangeState());
}

std::vector<std::pair<int, int>> CoachAgent::playerTypeChangesInFlight() const {
  return M_impl->M_type_requests.inFlight();
}

std::vector<std::pair<int, int>> CoachAgent::playerTypeChangesUnanswered() const {
  return M_impl->M_type_requests.unanswered();
}

PlayerTypeChangeState CoachAgent::Impl::playerTypeChangeState() const {
  const GlobalWorldModel& world = M_agent.M_worldmodel;
  PlayerTypeChangeState state;
  state.play_mode_serial = M_play_mode_serial;
  state.substitute_count =
      world.ourSide() == RIGHT ? world.substituteCountRight() : world.substituteCountLeft();
  state.available_types = world.availablePlayerTypeId();
  state.our_types = world.ourSide() == RIGHT ? world.playerTypeIdRight() : world.playerTypeIdLeft();
  return state;
}

bool CoachAgent::doChangePlayerTypes(const std::vector<std::pair<int, int>>& types) {
  bool result = false;
  // A refused pair does not stop the loop, and each pair travels as its own command. For {(3, 1),
  // (12, 2)} the first change is sent and the second refused, so the result is false although
  // player 3's request went out.
  for (const std::pair<int, int>& t : types) {
    result = doChangePlayerType(t.first, t.second);
  }
  return result;
}

bool CoachAgent::doSayFreeform(const std::string& msg) {
  // The version 7 path below calls the client directly instead of going through sendCommand, so it
  // needs this check of its own.
  if (!client()) {
    return false;
  }
  // The limit applies to the bare message, before the say wrapper is added. Exactly
  // sayCoachMsgSize() characters still pass; the cast keeps the comparison between signed values.
  if (msg.empty() || static_cast<int>(msg.length()) > ServerParam::instance().sayCoachMsgSize()) {
    M_impl->printPrefix(std::cerr)
        << " ***WARNING** invalid free form message length = " << msg.length() << std::endl;
    return false;
  }

  // Below version 7 the text goes out as a plain say command, and the game mode decides the
  // moment: during PlayOn it is refused, in other modes it is sent and counted.
  if (M_config.version() < 7.0) {
    if (M_worldmodel.gameMode().type() == GameMode::PlayOn) {
      M_impl->printPrefix(std::cerr)
          << " ***WARNING*** cannot send message while playon. " << std::endl;
      return false;
    }
    if (!sendCommand(CoachSayCommand(msg))) {
      return false;
    }
    M_worldmodel.incFreeformSendCount();
    return true;
  }

  // The message goes between double quotes without escaping: a double quote inside it would
  // end the text early and break the command.
  if (msg.find('"') != std::string::npos) {
    M_impl->printPrefix(std::cerr)
        << " ***WARNING*** free form message contains a double quote. not sent." << std::endl;
    return false;
  }

  // The world model holds both the rule and the counter: canSendFreeform is asked before sending,
  // and incFreeformSendCount records the use afterwards. Keep the two together, or the allowance
  // drifts from what was really sent.
  if (!M_worldmodel.canSendFreeform()) {
    M_impl->printPrefix(std::cerr) << " ***WARNING*** cannot send freeform now. " << std::endl;
    return false;
  }

  const std::string text = freeformSayText(M_config.version(), msg);
  if (client()->sendMessage(text.c_str()) <= 0) {
    return false;
  }
  // Only a message that went out uses up the allowance.
  M_worldmodel.incFreeformSendCount();
  return true;
}

bool CoachAgent::doTeamGraphic(int x, int y, const TeamGraphic& team_graphic) {
  if (!client()) {
    return false;
  }
  // The per-time count lives in this agent, so that agents never share it.
  if (M_impl->M_team_graphic_send_time != M_impl->M_current_time) {
    M_impl->M_team_graphic_send_count = 0;
  }
  M_impl->M_team_graphic_send_time = M_impl->M_current_time;

  // Counted before the tile is looked up, so a call for a tile that is not in the graphic uses up
  // the allowance too. With a limit of 2, the third call at one time returns false without a
  // message, whatever the first two achieved.
  ++M_impl->M_team_graphic_send_count;
  if (M_impl->M_team_graphic_send_count > M_config.maxTeamGraphicPerCycle()) {
    return false;
  }

  const TeamGraphic::Map::const_iterator it = team_graphic.tiles().find(TeamGraphic::Index(x, y));
  if (it == team_graphic.tiles().end()) {
    M_impl->printPrefix(std::cerr) << " ***WARNING*** The xpm tile (" << x << "," << y
                                   << ") does not found in the team graphic." << std::endl;
    return false;
  }

  const std::string text = teamGraphicTileText(x, y, *it->second);
  return client()->sendMessage(text.c_str()) > 0;
}

//
// Registration
//

void CoachAgent::Impl::sendInitCommand() {
  // Registration starts here. The reply comes back later as a message of its own and is handled by
  // analyzeInit, or by analyzeError when the server refuses.
  if (!client()->isServerAlive()) {
    std::cerr << config().teamName() << " coach: server is not alive" << std::endl;
    return;
  }

  // An empty name makes CoachInitCommand leave the name out, so a disabled option and a missing
  // name give the same text.
  const std::string coach_name =
      (config().useCoachName() && !config().coachName().empty()) ? config().coachName() : "";
  const CoachInitCommand com(config().teamName(), config().version(), coach_name);
  if (!M_agent.sendCommand(com)) {
    std::cerr << config().teamName() << " coach: Failed to init coach...\nExit ..." << std::endl;
    // No reply can follow an init that was not sent, so the server is marked as gone rather than
    // waited for.
    client()->setServerAlive(false);
  }
}

// Completes the handshake. The side letter must be known first, because the world model is set up
// with it; a reply without a usable side marks the server as not alive and leaves M_registered
// false.
void CoachAgent::Impl::analyzeInit(const char* msg) {
  char side = '?';
  if (std::sscanf(msg, "(init %c ok)", &side) != 1) {
    client()->setServerAlive(false);
    return;
  }

  const SideID our_side = sideFromLetter(side);
  if (our_side == NEUTRAL) {
    printPrefix(std::cerr) << " received unexpected init message. " << msg << std::endl;
    client()->setServerAlive(false);
    return;
  }

  // From here on analyzeError treats an error as a notice to print, no longer as a refused
  // registration.
  M_registered = true;
  M_agent.M_worldmodel.init(our_side, static_cast<int>(config().version()));

  if (config().useEye()) {
    M_agent.doEye(true);
  }
  // The audio sensor gets the team name under the same option that lets analyzeHearPlayer pass
  // messages to it.
  if (config().hearSay()) {
    M_audio.setTeamName(config().teamName());
  }

  // Logging is set up before the settings are sent, because sendSettingCommands writes its command
  // to the debug log.
  initDebug();
  sendSettingCommands();
}

void CoachAgent::Impl::sendSettingCommands() {
  const int level = config().compression();
  // Only levels 1 to 9 are requested; a level such as 0 means that no compression command is sent.
  // The client's own level stays untouched here and changes in analyzeOK, once the server has
  // confirmed the request.
  if (level < 1 || 9 < level) {
    return;
  }
  std::ostringstream os;
  CoachCompressionCommand(level).toStr(os);
  const std::string text = os.str();
  if (!text.empty()) {
    dlog.addText(Logger::SYSTEM, "---- send[%s]", text.c_str());
    client()->sendMessage(text.c_str());
  }
}

//
// Parameter sets
//

void CoachAgent::Impl::analyzeServerParam(const char* msg) {
  loadServerParamMessage(msg, config().version());
  const ServerParam& param = ServerParam::instance();

  if (!param.synchMode() && param.slowDownFactor() > 1) {
    client()->setIntervalMSec(static_cast<long>(config().intervalMSec()) * param.slowDownFactor());
  }

  M_agent.M_worldmodel.setServerParam();
  M_agent.handleServerParam();
}

void CoachAgent::Impl::analyzePlayerParam(const char* msg) {
  loadPlayerParamMessage(msg, config().version());
  M_agent.M_worldmodel.setPlayerParam();
  M_agent.handlePlayerParam();
}

void CoachAgent::Impl::analyzePlayerType(const char* msg) {
  loadPlayerTypeMessage(msg, config().version());
  M_agent.handlePlayerType();
}

//
// Replies and notices
//

void CoachAgent::Impl::analyzeOK(const char* msg) {
  if (startsWith(msg, "(ok say)")) {
    return;
  }
  if (startsWith(msg, "(ok team_graphic ")) {
    analyzeOKTeamGraphic(msg);
    return;
  }
  if (startsWith(msg, "(ok look ")) {
    printPrefix(std::cout) << "recv (ok look ..." << std::endl;
    return;
  }
  if (startsWith(msg, "(ok check_ball ")) {
    printPrefix(std::cout) << " recv (ok check_ball ..." << std::endl;
    return;
  }
  if (startsWith(msg, "(ok change_player_type ")) {
    analyzeChangePlayerType(msg);
    return;
  }
  if (startsWith(msg, "(ok compression ")) {
    int level = 0;
    if (std::sscanf(msg, "(ok compression %d)", &level) == 1) {
      printPrefix(std::cout) << " set compression level " << level << std::endl;
      client()->setCompressionLevel(level);
    }
    return;
  }
  if (startsWith(msg, "(ok eye ")) {
    printPrefix(std::cout) << " recv " << msg << std::endl;
    if (startsWith(msg, "(ok eye on)")) {
      M_eye_on = true;
    }
    return;
  }
  if (startsWith(msg, "(ok team_names ")) {
    printPrefix(std::cout) << " recv " << msg << std::endl;
    analyzeTeamNames(msg);
    return;
  }
  printPrefix(std::cout) << " recv " << msg << std::endl;
}

void CoachAgent::Impl::analyzeOKTeamGraphic(const char* msg) {
  int x = -1;
  int y = -1;
  // Both numbers must be read and be non-negative. The set ignores repeats, so a tile acknowledged
  // twice is held once.
  if (std::sscanf(msg, "(ok team_graphic %d %d)", &x, &y) == 2 && x >= 0 && y >= 0) {
    M_agent.M_team_graphic_ok_set.insert(std::make_pair(x, y));
    return;
  }
  printPrefix(std::cout) << " recv illegal message. " << msg << std::endl;
}

void CoachAgent::Impl::analyzeTeamNames(const char* msg) {
  char left[32];
  char right[32];
  // The width 31 leaves room for the terminating null in the 32-byte buffers, and a longer name
  // ends the scan early. The scan stops at the closing parenthesis, so names may contain spaces. A
  // reply with only the left team gives 1, and right is then never read.
  const int n = std::sscanf(msg, "(ok team_names (team l %31[^)]) (team r %31[^)]))", left, right);
  if (n >= 1) {
    M_agent.M_worldmodel.setTeamName(LEFT, left);
  }
  if (n == 2) {
    M_agent.M_worldmodel.setTeamName(RIGHT, right);
  }
}

void CoachAgent::Impl::analyzeChangePlayerType(const char* msg) {
  int unum = -1;
  int type = -1;
  GlobalWorldModel& world = M_agent.M_worldmodel;
  // Our own change is told twice, by the reply to the request and by the notice; whichever
  // arrives first records it (either may be lost or come late), the other is no news.
  if (std::sscanf(msg, " ( ok change_player_type %d %d ) ", &unum, &type) == 2) {
    if (M_type_requests.confirmedByReply(unum, type)) {
      world.setPlayerType(world.ourSide(), unum, type);
    }
    return;
  }

  const int n = std::sscanf(msg, " ( change_player_type %d %d ) ", &unum, &type);
  if (n == 2) {
    if (M_type_requests.confirmedByNotice(unum, type)) {
      world.setPlayerType(world.ourSide(), unum, type);
    }
    return;
  }
  if (n == 1 || std::sscanf(msg, " ( change_player_type %d ) ", &unum) == 1) {
    // An opponent changed type; the server does not tell which.
    // A replay's watcher sees every notice, a repeat too.
    if (M_on_opponent_change) {
      M_on_opponent_change(unum);
    }
    if (validUnum(unum)) {
      GameTime& last = M_opponent_notice_time[static_cast<std::size_t>(unum - 1)];
      if (last == M_current_time) {
        // Two changes of one player in one step leave him changed once: this is a repeat.
        return;
      }
      last = M_current_time;
    }
    const SideID their_side = (world.ourSide() == LEFT ? RIGHT : LEFT);
    world.setPlayerType(their_side, unum, -1);
    return;
  }
  std::cerr << " ***ERROR*** parse error. " << msg << std::endl;
}

void CoachAgent::Impl::analyzeError(const char* msg) {
  printPrefix(std::cerr) << " recv " << msg << std::endl;
  if (!M_registered) {
    // The answer to the init command itself (no_such_team, illegal_client_version,
    // already_have_coach, ...): the server will never send this coach anything else.
    std::cerr << config().teamName()
              << " coach: ***ERROR*** the server refused the registration. Exit." << std::endl;
    client()->setServerAlive(false);
    return;
  }
  M_type_requests.refused(msg, playerTypeChangeState());
}

void CoachAgent::Impl::analyzeWarning(const char* msg) {
  printPrefix(std::cerr) << " recv " << msg << std::endl;
  // A refused change request is not made again until what the refusal depends on changed.
  M_type_requests.refused(msg, playerTypeChangeState());
}

void CoachAgent::Impl::analyzeScore(const char* msg) {
  printPrefix(std::cerr) << " recv " << msg << std::endl;
}

void CoachAgent::Impl::analyzeInclude(const char* msg) {
  printPrefix(std::cerr) << " recv " << msg << std::endl;
}

//
// Hearing
//

void CoachAgent::Impl::analyzeHear(const char* msg) {
  // The header is read once: the cycle, then the sender; the analyses go on from there.
  ScanCursor rest(msg, msg);
  std::int64_t cycle = -1;
  if (!analyzeCycle(msg, false, &rest, &cycle)) {
    return;
  }

  std::string_view sender;
  if (!rest.readWord(127, &sender)) {
    printPrefix(std::cerr) << " Error. failed to parse audio sender. [" << msg << std::endl;
    return;
  }

  if (sender == "referee") {
    analyzeHearReferee(msg, rest, cycle);
  } else if (sender.substr(0, 2) == "(p") {
    if (cycle < M_current_time.cycle()) {
      // Overtaken on the way: what the player said then (his recovery before a change of
      // type, say) is older than what the coach knows now.
      dlog.addText(Logger::SYSTEM, "late say message of cycle %ld dropped",
                   static_cast<long>(cycle));
      return;
    }
    // The player's group goes on right after its opening parenthesis.
    analyzeHearPlayer(msg, ScanCursor(sender.data() + 1, rest.end()));
  }
  // Any other sender (the trainer) is not followed.
}

void CoachAgent::Impl::analyzeHearPlayer(const char* msg, const ScanCursor& group) {
  if (config().hearSay()) {
    M_audio.parsePlayerGroup(msg, group, M_current_time);
  }
}

void CoachAgent::Impl::analyzeHearReferee(const char* msg, ScanCursor rest, std::int64_t cycle) {
  // The play-mode word: white space, then up to 511 characters before a closing parenthesis.
  rest.skipSpace();
  const std::string_view text = rest.rest();
  const std::string word(text.substr(0, std::min<std::size_t>(text.find(')'), 511)));
  if (word.empty()) {
    printPrefix(std::cerr) << " ***ERROR*** Failed to scan playmode." << msg << std::endl;
    return;
  }

  GlobalWorldModel& world = M_agent.M_worldmodel;
  GameMode mode = M_game_mode;
  if (mode.update(word, M_current_time)) {
    if (cycle < M_play_mode_cycle) {
      // Overtaken by a newer announcement: the play mode stays the newer one.
      dlog.addText(Logger::SYSTEM, "late play mode %s of cycle %ld after cycle %ld dropped",
                   word.c_str(), static_cast<long>(cycle), static_cast<long>(M_play_mode_cycle));
      return;
    }
    M_game_mode = mode;
    M_play_mode_cycle = cycle;
    ++M_play_mode_serial;
    updateServerStatus();
    if (M_game_mode.isGameEndMode()) {
      sendByeCommand();
    } else {
      world.updateGameMode(M_game_mode, M_current_time);
    }
    return;
  }

  if (startsWith(word.c_str(), "yellow_card")) {
    char side = '?';
    int unum = -1;
    if (std::sscanf(word.c_str(), "yellow_card_%c_%d", &side, &unum) != 2) {
      printPrefix(std::cerr) << " could not parse the yellow card message [" << msg << "]"
                             << std::endl;
      return;  // reported here; the world model is not asked to refuse it again
    }
    world.setYellowCard(sideFromLetter(side), unum);
  } else if (startsWith(word.c_str(), "red_card")) {
    char side = '?';
    int unum = -1;
    if (std::sscanf(word.c_str(), "red_card_%c_%d", &side, &unum) != 2) {
      printPrefix(std::cerr) << " could not parse the red card message [" << msg << "]"
                             << std::endl;
      return;  // reported here; the world model is not asked to refuse it again
    }
    world.setRedCard(sideFromLetter(side), unum);
  } else if (startsWith(word.c_str(), "training")) {
    world.setTrainingTime(M_current_time);
  } else {
    printPrefix(std::cerr) << " Unknown playmode string." << word << std::endl;
  }
}

}  // namespace lumo
