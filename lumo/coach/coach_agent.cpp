#include "lumo/coach/coach_agent.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "lumo/audio/audio_memory.h"
#include "lumo/audio/say_message_parser.h"
#include "lumo/client/basic_client.h"
#include "lumo/client/version.h"
#include "lumo/coach/coach_agent_impl.h"
#include "lumo/coach/coach_command.h"
#include "lumo/log/logger.h"
#include "lumo/param/cmd_line_parser.h"
#include "lumo/param/conf_file_parser.h"
#include "lumo/param/param_map.h"
#include "lumo/param/scan_cursor.h"
#include "lumo/params/server_param.h"

namespace lumo {

namespace {

// The server counts its cycles up from 0. A cycle outside [0, MAX_CYCLE] can only come from a
// garbled message and would make the clock's arithmetic (next cycle, steps missed) overflow.
constexpr long MAX_CYCLE = 2147483647L;

// Whether the text is printable ASCII and tabs, apart from one line end closing it (the server
// ends its team_names reply so). The server's messages are plain text; anything else is a
// garbled or foreign datagram, which is not echoed raw to the terminal.
bool isPrintableText(const char* msg, std::size_t len) {
  // Only one line end is forgiven: a text closing with two still counts as unprintable because of
  // the first.
  if (len > 0 && msg[len - 1] == '\n') {
    --len;
  }
  unsigned bad = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(msg[i]);
    // The unsigned subtraction wraps for bytes below 0x20 to a huge value, so one comparison
    // covers both ends of the range: a space gives 0 and passes, '~' gives 0x5e and passes, 0x7f
    // gives 0x5f and fails.
    bad |= static_cast<unsigned>(c - 0x20u > 0x5eu && c != '\t');
  }
  return bad == 0;
}

// The text with every byte outside printable ASCII written as \xHH.
std::string escapeText(const char* msg) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = msg; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The backslash is escaped as well, so a "\x" in the output cannot be mistaken for text that
    // was in the message. Byte 0x1b is written as \x1B.
    if ((c < 0x20 && c != '\t') || c > 0x7e || c == '\\') {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

CoachAgent::Impl::Impl(CoachAgent& agent)
    : M_agent(agent),
      M_registered(false),
      M_think_received(false),
      M_server_cycle_stopped(true),
      M_last_decision_time(-1, 0),
      M_current_time(0, 0),
      M_eye_on(false),
      M_eye_retry_waited(0),
      M_play_mode_serial(0),
      M_play_mode_cycle(-1),
      M_opponent_notice_time(),
      M_team_graphic_send_time(-1, 0),
      M_team_graphic_send_count(0) {}

CoachAgent::CoachAgent() : M_impl(std::make_unique<Impl>(*this)) {
  M_worldmodel.setAudioMemory(std::make_shared<AudioMemory>());
}

CoachAgent::~CoachAgent() = default;

const GlobalVisualSensor& CoachAgent::visualSensor() const { return M_impl->M_visual; }

const CoachAudioSensor& CoachAgent::audioSensor() const { return M_impl->M_audio; }

bool CoachAgent::addSayMessageParser(std::shared_ptr<SayMessageParser> parser) {
  return M_impl->M_audio.addParser(std::move(parser));
}

int CoachAgent::addStandardSayMessageParsers() {
  int added = 0;
  for (auto& parser : standardSayMessageParsers(M_worldmodel.audioMemory())) {
    added += addSayMessageParser(std::move(parser)) ? 1 : 0;
  }
  return added;
}

bool CoachAgent::removeSayMessageParser(char header) {
  return M_impl->M_audio.removeParser(header);
}

//
// Options and logs
//

bool CoachAgent::initImpl(CmdLineParser& cmd_parser) {
  bool help = false;
  std::string coach_config_path;

  ParamMap system_param_map("System options");
  system_param_map.add()("help", "", BoolSwitch(&help), "print help message.")(
      "coach-config", "", &coach_config_path, "specifies coach config file.");

  ParamMap coach_param_map("Coach options");
  M_config.createParamMap(coach_param_map);

  // The system options are parsed first, because the path of the configuration file must be known
  // before the coach options are read.
  cmd_parser.parse(system_param_map);

  // Returning false makes init() fail, so asking for help ends the start in the same way as a bad
  // option value does.
  if (help) {
    std::cout << copyright() << std::endl;
    system_param_map.printHelp(std::cout, true);
    coach_param_map.printHelp(std::cout, true);
    return false;
  }

  if (!coach_config_path.empty()) {
    ConfFileParser conf_parser(coach_config_path, ":=", "");
    conf_parser.parse(coach_param_map);
  }

  // The command line overrides the configuration file.
  cmd_parser.parse(coach_param_map);

  // Written as the accepted range so that "nan", which compares false with everything, is
  // refused too (the version is cut to an integer and compared all over the coach).
  if (!(1.0 <= M_config.version() && M_config.version() < 15.0)) {
    std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
    return false;
  }

  // The flags come from the configuration, so this has to wait until both the file and the command
  // line have been read.
  M_impl->setDebugFlags();
  M_worldmodel.setMotionTypeAnalysis(M_config.motionTypeAnalysis());

  // The mode has to be set by now: run() chooses its loop by it, and openOfflineLog() decides by
  // it whether to read or write.
  if (M_config.offlineClientMode() && client()) {
    client()->setClientMode(BasicClient::OFFLINE);
  }
  return true;
}

void CoachAgent::Impl::setDebugFlags() {
  const CoachConfig& c = config();
  if (!c.debug()) {
    return;
  }
  const struct {
    std::int32_t level;
    bool on;
  } flags[] = {
      {Logger::SYSTEM, c.debugSystem()},
      {Logger::SENSOR, c.debugSensor()},
      {Logger::WORLD, c.debugWorld()},
      {Logger::ACTION, c.debugAction()},
      {Logger::INTERCEPT, c.debugIntercept()},
      {Logger::KICK, c.debugKick()},
      {Logger::HOLD, c.debugHold()},
      {Logger::DRIBBLE, c.debugDribble()},
      {Logger::PASS, c.debugPass()},
      {Logger::CROSS, c.debugCross()},
      {Logger::SHOOT, c.debugShoot()},
      {Logger::CLEAR, c.debugClear()},
      {Logger::BLOCK, c.debugBlock()},
      {Logger::MARK, c.debugMark()},
      {Logger::POSITIONING, c.debugPositioning()},
      {Logger::ROLE, c.debugRole()},
      {Logger::PLAN, c.debugPlan()},
      {Logger::TEAM, c.debugTeam()},
      {Logger::COMMUNICATION, c.debugCommunication()},
      {Logger::ANALYZER, c.debugAnalyzer()},
      {Logger::ACTION_CHAIN, c.debugActionChain()},
  };
  for (const auto& f : flags) {
    // The logger gets the address of M_current_time, not a copy of the time, which is why the
    // destructor takes the pointer back while debugging is on.
    dlog.setLogFlag(&M_current_time, f.level, f.on);
  }
}

std::string CoachAgent::Impl::logFilePath(const std::string& ext) const {
  return coachFilePath(config().logDir(), config().teamName(), ext);
}

// Serves recording and replay alike: the path is built from the same directory, team name and
// extension, and the client's mode decides whether it is written or read. A failure clears the
// alive flag, so the loop does not go on.
bool CoachAgent::Impl::openOfflineLog() {
  const std::string path = logFilePath(config().offlineLogExt());
  if (!client()->openOfflineLog(path)) {
    std::cerr << "Failed to open the offline client log file [" << path << "]" << std::endl;
    client()->setServerAlive(false);
    return false;
  }
  return true;
}

bool CoachAgent::Impl::openDebugLog() {
  const std::string path = logFilePath(config().debugLogExt());
  dlog.open(path);
  if (!dlog.isOpen()) {
    std::cerr << config().teamName() << " coach: "
              << " Failed to open the debug log file [" << path << "]" << std::endl;
    client()->setServerAlive(false);
    return false;
  }
  return true;
}

void CoachAgent::Impl::initDebug() {
  const CoachConfig& c = config();
  // In offline mode the log is the input, already opened by handleStartOffline(), and there is no
  // live game to show.
  if (client()->clientMode() == BasicClient::ONLINE) {
    if (c.debugServerConnect()) {
      M_agent.M_debug_client.connect(c.debugServerHost(), c.debugServerPort());
    }
    if (c.offlineLogging()) {
      openOfflineLog();
    }
  }

  if (c.debug()) {
    openDebugLog();
  }
  if (c.debugServerLogging()) {
    M_agent.M_debug_client.open(c.logDir(), c.teamName());
  }
}

//
// Start and stop
//

bool CoachAgent::handleStart() {
  if (!client()) {
    return false;
  }

  if (M_config.host().empty()) {
    std::cerr << M_config.teamName() << " coach: ***ERROR*** coach: server host name is empty"
              << std::endl;
    client()->setServerAlive(false);
    return false;
  }

  if (!client()->connectTo(M_config.host().c_str(), M_config.port(), M_config.intervalMSec())) {
    // The socket reported the cause (unknown host, no socket, bind failure).
    client()->setServerAlive(false);
    return false;
  }

  // This follows connectTo() because that call sets the alive flag; in the other order it would
  // undo the clearing done when the log cannot be opened.
  if (M_config.offlineLogging() && !M_impl->openOfflineLog()) {
    return false;
  }

  // Sent last, so that the server's reply finds the log already open and is recorded.
  M_impl->sendInitCommand();
  return true;
}

bool CoachAgent::handleStartOffline() {
  if (!client()) {
    return false;
  }
  if (!M_impl->openOfflineLog()) {
    return false;
  }
  // connectTo() is not called on this path, so the flag is set here; without it runOffline() would
  // return before its first message.
  client()->setServerAlive(true);
  return true;
}

void CoachAgent::handleExit() { finalize(); }

// When the alive flag is already down, after a silent server or an earlier goodbye,
// sendByeCommand() does nothing and only the closing line is printed.
void CoachAgent::finalize() {
  if (client()) {
    M_impl->sendByeCommand();
  }
  std::cout << M_config.teamName() << " coach: finished." << std::endl;
}

void CoachAgent::Impl::sendByeCommand() {
  // The goodbye goes out once: the end of the game is announced twice (time_up, time_over).
  if (!client()->isServerAlive()) {
    return;
  }
  M_agent.sendCommand(CoachByeCommand());
  // Ends the client's loop and also makes a second call return at the test above.
  client()->setServerAlive(false);
  // The simulator reads the goodbye only if our port is still open when it next sends.
  client()->linger(BYE_LINGER_MSEC);
}

//
// Messages
//

void CoachAgent::handleMessage() {
  if (!client()) {
    std::cerr << "CoachAgent::handleMessage(). Client is not registered." << std::endl;
    return;
  }

  // A copy, because parse() moves M_current_time while the queue is drained.
  const GameTime start_time = M_impl->M_current_time;
  int counter = 0;
  // Once the run is over (goodbye sent, init refused) nothing more is read or answered.
  while (client()->isServerAlive() && client()->recvMessage() > 0) {
    M_impl->parse(client()->message().c_str());
    ++counter;
  }

  const GameTime& now = M_impl->M_current_time;
  // Going from cycle 100 to 101 is normal, while 100 to 102 means a cycle went by without a
  // decision. Times with a stopped count are left out, since the cycle number stood still there.
  if (start_time.cycle() + 1 < now.cycle() && start_time.stopped() == 0 && now.stopped() == 0) {
    std::cerr << M_config.teamName()
              << " coach: parser used several steps -- missed an action!  received" << counter
              << " messages     start time=" << start_time << " end time=" << now << std::endl;
  }

  // Acting after the queue is empty lets the decision use everything received, including messages
  // queued behind the think message. Several think messages in one batch lead to one action.
  if (M_impl->M_think_received && client()->isServerAlive()) {
    M_impl->action();
  }
}

void CoachAgent::handleMessageOffline() {
  if (!client()) {
    std::cerr << "CoachAgent::handleMessageOffline(). Client is not registered." << std::endl;
    return;
  }

  // One message per call, so a replayed think message is acted on before the next line can change
  // the world model.
  if (client()->recvMessage() > 0) {
    M_impl->parse(client()->message().c_str());
  }

  if (M_impl->M_think_received) {
    dlog.addText(Logger::SYSTEM, "coach_agent: Got think message: decide action");
    M_impl->action();
  }
}

void CoachAgent::Impl::parse(const char* msg) {
  // This test comes before the dispatch because the error reports further down echo the message as
  // it is.
  if (!isPrintableText(msg, std::strlen(msg))) {
    std::cerr << config().teamName() << " coach: " << M_agent.M_worldmodel.time()
              << " received unprintable Message : [" << escapeText(msg) << "]" << std::endl;
    return;
  }
  // The blank at the end of each keyword belongs to the match, so a longer word with the same
  // beginning is not taken for it. "(think)" has no arguments and is matched with its closing
  // bracket.
  if (startsWith(msg, "(see_global ")) {
    analyzeSeeGlobal(msg);
  } else if (startsWith(msg, "(hear ")) {
    analyzeHear(msg);
  } else if (startsWith(msg, "(think)")) {
    M_think_received = true;
  } else if (startsWith(msg, "(change_player_type ")) {
    analyzeChangePlayerType(msg);
  } else if (startsWith(msg, "(clang ")) {
    analyzeCLangVer(msg);
  } else if (startsWith(msg, "(player_type ")) {
    analyzePlayerType(msg);
  } else if (startsWith(msg, "(player_param ")) {
    analyzePlayerParam(msg);
  } else if (startsWith(msg, "(server_param ")) {
    analyzeServerParam(msg);
  } else if (startsWith(msg, "(ok ")) {
    analyzeOK(msg);
  } else if (startsWith(msg, "(error ")) {
    analyzeError(msg);
  } else if (startsWith(msg, "(warning ")) {
    analyzeWarning(msg);
  } else if (startsWith(msg, "(score ")) {
    analyzeScore(msg);
  } else if (startsWith(msg, "(init ")) {
    analyzeInit(msg);
  } else if (startsWith(msg, "(include ")) {
    analyzeInclude(msg);
  } else {
    std::cerr << config().teamName() << " coach: " << M_agent.M_worldmodel.time()
              << " received unsupported Message : [" << msg << "]" << std::endl;
  }
}

//
// Clock
//

bool CoachAgent::Impl::analyzeCycle(const char* msg, bool by_see_global, ScanCursor* rest,
                                    std::int64_t* message_cycle) {
  long cycle = 0;
  ScanCursor cursor(msg, msg + std::strlen(msg));
  if (!scanMessageCycle(&cursor, &cycle) || cycle < 0 || cycle > MAX_CYCLE) {
    std::cerr << config().teamName() << " coach:" << M_agent.M_worldmodel.time()
              << " ***ERROR*** failed to parse time msg=[" << msg << "]" << std::endl;
    return false;
  }
  updateCurrentTime(cycle, by_see_global);
  dlog.setTime(M_current_time);
  if (rest) {
    *rest = cursor;
  }
  if (message_cycle) {
    *message_cycle = cycle;
  }
  return true;
}

void CoachAgent::Impl::updateCurrentTime(std::int64_t cycle, bool by_see_global) {
  if (cycle < M_current_time.cycle()) {
    // Overtaken on the way by a newer message: the clock does not run back.
    dlog.addText(Logger::SYSTEM, "late message of cycle %ld at (%ld, %ld)",
                 static_cast<long>(cycle), static_cast<long>(M_current_time.cycle()),
                 static_cast<long>(M_current_time.stopped()));
    return;
  }
  if (!M_server_cycle_stopped) {
    if (cycle != M_current_time.cycle()) {
      dlog.addText(-1, "CYCLE %ld-0  -------------------------------------------------",
                   static_cast<long>(cycle));
    }
    M_current_time.assign(cycle, 0);
    return;
  }

  if (cycle == M_current_time.cycle()) {
    if (by_see_global) {
      dlog.addText(-1, "CYCLE %ld-%ld -------------------- stopped time was updated by see_global",
                   static_cast<long>(cycle), static_cast<long>(M_current_time.stopped() + 1));
      M_current_time.assign(cycle, M_current_time.stopped() + 1);
    }
    return;
  }

  dlog.addText(-1, "CYCLE %ld-0 -------------------- return from cycle stop",
               static_cast<long>(cycle));
  if (cycle != M_current_time.cycle() + 1) {
    std::cerr << "coach: server cycle stopped mode:"
              << " previous server time is incorrect?? " << M_current_time << " -> " << cycle
              << std::endl;
    dlog.addText(
        Logger::SYSTEM,
        "server cycle stopped mode: previous server time is incorrect??  (%ld, %ld) -> %ld",
        static_cast<long>(M_current_time.cycle()), static_cast<long>(M_current_time.stopped()),
        static_cast<long>(cycle));
  }
  M_current_time.assign(cycle, 0);
}

// Caches the game mode's answer for updateCurrentTime(). It has to be called after the mode
// changes, or the clock goes on under the previous rule.
void CoachAgent::Impl::updateServerStatus() {
  M_server_cycle_stopped = M_game_mode.isServerCycleStoppedMode();
}

void CoachAgent::Impl::keepEyeOn(int waited_msec) {
  if (!M_registered || M_eye_on || !config().useEye()) {
    return;
  }
  if (waited_msec < M_eye_retry_waited) {
    M_eye_retry_waited = 0;  // a message came in between: the silence starts again
  }
  if (waited_msec - M_eye_retry_waited < EYE_RETRY_MSEC) {
    return;
  }
  M_eye_retry_waited = waited_msec;
  dlog.addText(Logger::SYSTEM, "no view after (eye on) for %d ms: asking again", waited_msec);
  M_agent.doEye(true);
}

void CoachAgent::Impl::analyzeSeeGlobal(const char* msg) {
  M_eye_on = true;
  // Whether the clock runs for this view: a stopped clock counts every view of its cycle.
  const bool running = !M_server_cycle_stopped;
  std::int64_t cycle = -1;
  if (!analyzeCycle(msg, true, nullptr, &cycle)) {
    return;
  }
  if (cycle < M_current_time.cycle()) {
    return;  // a late view: the world has moved on
  }
  if (running && M_visual.time() == M_current_time) {
    // A second view of a running cycle is a repeat on the way: the world has taken it.
    dlog.addText(Logger::SYSTEM, "repeated view of cycle %ld dropped", static_cast<long>(cycle));
    return;
  }
  // A view that does not parse is dropped whole (the sensor reported it): the world keeps the
  // last good one, with its players and what is known of them.
  if (M_visual.parse(msg, config().version(), M_current_time)) {
    M_agent.M_worldmodel.updateAfterSeeGlobal(M_visual, M_current_time);
  }
}

//
// Time-outs and decisions
//

void CoachAgent::handleTimeout(int /*timeout_count*/, int waited_msec) {
  if (!client()) {
    std::cerr << "CoachAgent::handleTimeout(). Client is not registered." << std::endl;
    return;
  }

  const long wait_limit = static_cast<long>(M_config.serverWaitSeconds()) * 1000;
  if (waited_msec > wait_limit) {
    if (M_config.useEye() || waited_msec > wait_limit * 2) {
      std::cout << M_config.teamName() << " coach: waited " << waited_msec / 1000
                << " seconds. server down??" << std::endl;
      client()->setServerAlive(false);
      return;
    }
    // Without the eye the server may simply have nothing to say: provoke an answer.
    doCheckBall();
  }

  M_impl->keepEyeOn(waited_msec);

  // No decision before the server has confirmed the registration: until its reply names our
  // side every command would go to the server's init port and be refused there.
  if (M_worldmodel.ourSide() != NEUTRAL && M_impl->M_current_time != M_impl->M_last_decision_time &&
      (M_impl->M_visual.time() == M_impl->M_current_time ||
       waited_msec >= 20 * ServerParam::instance().slowDownFactor())) {
    dlog.addText(Logger::SYSTEM, "----- TIMEOUT DECISION !! [%d]ms from last sensory", waited_msec);
    M_impl->action();
  }
}

void CoachAgent::Impl::action() {
  if (config().offlineLogging() && !ServerParam::instance().synchMode()) {
    client()->printOfflineThink();
  }

  if (M_current_time != M_last_decision_time) {
    // What was heard at this time is taken once, before its decision: taken again at a second
    // "(think)" of the same time (a repeat on the way) it would undo a change of type booked
    // since, which gives the player his recovery back.
    M_agent.M_worldmodel.updateJustBeforeDecision(M_current_time);
    M_type_requests.countDecision();
    M_agent.actionImpl();
    M_last_decision_time = M_current_time;
  }

  if (M_think_received) {
    M_agent.sendCommand(CoachDoneCommand());
    M_think_received = false;
  }

  printDebug();
}

void CoachAgent::Impl::printDebug() {
  if (config().debugServerConnect() || config().debugServerLogging()) {
    M_agent.M_debug_client.writeAll(M_agent.M_worldmodel);
  } else {
    M_agent.M_debug_client.clear();
  }
  // Flushed at the end of each action, so the log lines of a finished decision do not wait for the
  // next one.
  dlog.flush();
}

}  // namespace lumo
