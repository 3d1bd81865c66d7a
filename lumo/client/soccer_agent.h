// Abstract agent driven by the client event loop.
#ifndef LUMO_CLIENT_SOCCER_AGENT_H
#define LUMO_CLIENT_SOCCER_AGENT_H

#include <string>

namespace lumo {

class BasicClient;
class CmdLineParser;

// Anything that can read its options, start, react to one incoming server message, react to
// a receive time-out and shut down. BasicClient calls the hooks in a fixed pattern: the
// start hook once, then the message and time-out hooks while the server is alive, then the
// exit hook exactly once. The client reads every message and hands its text over; the agent
// never reads from the client itself. The client is borrowed: it must outlive the agent's run.
// Not copyable. Single-threaded.
class SoccerAgent {
 public:
  SoccerAgent();
  SoccerAgent(const SoccerAgent&) = delete;
  SoccerAgent& operator=(const SoccerAgent&) = delete;
  virtual ~SoccerAgent();

  // Prints the framework banner, attaches client and reads the options from the arguments
  // through initImpl. On failure marks the client not alive and returns false.
  bool init(BasicClient* client, int argc, const char* const* argv);

 protected:
  friend class BasicClient;

  // Reads every option the agent knows; false stops the program before any connection.
  virtual bool initImpl(CmdLineParser& cmd_parser) = 0;
  // Online: connects through the client, sends the first command; false when it cannot start.
  virtual bool handleStart() = 0;
  // Offline: prepares the replay input and marks the client alive; false to stop.
  virtual bool handleStartOffline();
  // Online: the text of one message the server sent, in the order received. The messages
  // pending at one wake-up come one after another, then handleMessagesEnd.
  virtual void handleMessageText(const std::string& text) = 0;
  // Online: every message pending at one wake-up has been handed over (none when only datagrams
  // the client dropped woke it): the time to decide.
  virtual void handleMessagesEnd() = 0;
  // Offline: the text of the next replayed message (a non-empty line of the offline client
  // log).
  virtual void handleMessageOffline(const std::string& text);
  // timeout_count consecutive empty waits, waited_msec milliseconds since the last message.
  virtual void handleTimeout(int timeout_count, int waited_msec) = 0;
  // Called once when the loop ends.
  virtual void handleExit() = 0;

  // The event loop driving this agent; null until init.
  BasicClient* client() const { return M_client; }

 private:
  BasicClient* M_client;
};

}  // namespace lumo

#endif
