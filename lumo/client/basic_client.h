// The agent's link to the simulator server: UDP socket, event loop, offline client log.
#ifndef LUMO_CLIENT_BASIC_CLIENT_H
#define LUMO_CLIENT_BASIC_CLIENT_H

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class GZCompressor;
class GZDecompressor;
class SoccerAgent;
class UDPSocket;

// Owns the socket to the server, the codec pair while compression is on and the offline
// client log files. run() waits for datagrams with a time-out of intervalMSec() and calls
// the agent's hooks; in offline mode it replays an offline client log instead. The offline
// client log holds one received message per line; "(think)" lines mark decisions taken
// without the server's "(think)". One client per process, owned by main. Not copyable.
// Single-threaded.
class BasicClient {
 public:
  enum ClientMode {
    ONLINE = 0,
    OFFLINE = 1,
  };

  // Size of the receive area: the largest datagram accepted.
  static constexpr int BUFFER_SIZE = 8192;

  BasicClient();
  BasicClient(const BasicClient&) = delete;
  BasicClient& operator=(const BasicClient&) = delete;
  virtual ~BasicClient();

  // Runs the online or offline loop for agent, then calls its exit hook exactly once. A
  // termination signal recorded with recordExitSignal() ends the loop at once; run then
  // writes "Killed. Exiting..." to the standard error stream before the exit hook.
  void run(SoccerAgent* agent);

  // Online: opens a socket to hostname:port, marks the server alive and sets the interval;
  // false (and not alive) when the socket cannot be made. Offline: drops the socket.
  bool connectTo(const char* hostname, int port, const long& interval_msec);

  // Sends msg with its terminating zero byte, compressed while compression is on. Returns
  // the bytes sent, 0 when nothing could be sent, -1 on a socket error; 1 in offline mode.
  int sendMessage(const char* msg);

  // Reads the next message into message(). Online: returns the datagram's length, 0 when
  // nothing is waiting, -1 on a socket error; a datagram whose text lacks its terminating zero
  // byte (cut short), one from a foreign sender and a decompression bomb are reported and
  // skipped. Offline: returns the next non-empty line's
  // length, or 0 and marks the server not alive at the end of the log.
  int recvMessage();

  // Keeps the socket open for up to msec after a last message (the goodbye), reading and
  // dropping whatever arrives, so that the server reads the message before it sends to a
  // closed port: the simulator drops a client whose port answered "unreachable" without
  // reading what that client had queued. Does nothing offline or without a socket.
  void linger(int msec);

  // Online: (re)creates the offline client log at filepath, starting it with the message
  // received last. Offline: opens filepath for replay.
  bool openOfflineLog(const std::string& filepath);
  // Marks a decision point in the offline client log being written.
  void printOfflineThink();

  // Values below 10 are refused with an error line; the interval then stays.
  void setIntervalMSec(const long& interval_msec);
  void setServerAlive(bool alive) { M_server_alive = alive; }
  // Accepts 0 (off) to 9 and returns the previous level; any other value is refused with an
  // error line and the current level is returned.
  int setCompressionLevel(int level);

  bool isServerAlive() const { return M_server_alive; }
  // The text of the message received or replayed last.
  const std::string& message() const { return M_received_message; }
  ClientMode clientMode() const { return M_client_mode; }
  void setClientMode(ClientMode mode) { M_client_mode = mode; }
  long intervalMSec() const { return M_interval_msec; }
  int compressionLevel() const { return M_compression_level; }

 private:
  void runOnline(SoccerAgent* agent);
  static void reportUnterminated(int n);
  void runOffline(SoccerAgent* agent);

  ClientMode M_client_mode;
  std::unique_ptr<UDPSocket> M_socket;
  std::ifstream M_offline_in;
  std::ofstream M_offline_out;
  bool M_server_alive;
  long M_interval_msec;
  std::vector<char> M_buffer;
  std::unique_ptr<GZCompressor> M_compressor;
  std::unique_ptr<GZDecompressor> M_decompressor;
  int M_compression_level;
  long M_received_count;  // messages handed out by recvMessage, online
  std::string M_compressed_message;
  std::string M_received_message;
};

}  // namespace lumo

#endif
