/*
 * Moves text messages between the simulator server and an agent, live over UDP or replayed from a
 * log. run() picks the loop by mode, the loop calls the agent's hooks, and the hooks call back
 * into recvMessage() and sendMessage(). M_server_alive keeps either loop going; the end of a
 * replay, a failed connection or the agent itself clears it. The client mode must be set before
 * connectTo() and openOfflineLog(), since both branch on it.
 */
#include "lumo/client/basic_client.h"

#include <sys/select.h>
#include <sys/time.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "lumo/client/exit_signal.h"
#include "lumo/client/soccer_agent.h"
#include "lumo/compress/gzcompressor.h"
#include "lumo/network/udp_socket.h"

namespace lumo {

BasicClient::BasicClient()
    : M_client_mode(ONLINE),
      M_server_alive(false),
      M_interval_msec(10),
      M_buffer(BUFFER_SIZE, '\0'),
      M_compression_level(0),
      M_received_count(0) {
  // Only capacity is set aside: the strings stay empty, and openOfflineLog() relies on that to
  // tell that no message has arrived yet.
  M_compressed_message.reserve(BUFFER_SIZE);
  M_received_message.reserve(BUFFER_SIZE);
}

BasicClient::~BasicClient() {
  if (M_offline_out.is_open()) {
    M_offline_out.flush();
    M_offline_out.close();
  }
}

void BasicClient::run(SoccerAgent* agent) {
  assert(agent);
  if (!agent) {
    return;
  }

  // A signal recorded before the loop skips it altogether, start hook included; the exit hook
  // below still runs.
  if (exitSignal() == 0) {
    if (M_client_mode == OFFLINE) {
      runOffline(agent);
    } else {
      runOnline(agent);
    }
  }

  if (exitSignal() != 0) {
    std::cerr << "Killed. Exiting..." << std::endl;
  }
  agent->handleExit();
}

void BasicClient::runOnline(SoccerAgent* agent) {
  // handleStart() must come first: it is expected to call connectTo(), which creates the socket
  // and sets the alive flag tested after it.
  if (!agent->handleStart() || !M_server_alive || !M_socket) {
    return;
  }

  // The descriptor is taken once for the whole loop, so a hook must not replace the socket by
  // calling connectTo() again.
  const int fd = M_socket->fd();
  fd_set read_template;
  FD_ZERO(&read_template);
  FD_SET(fd, &read_template);

  using Clock = std::chrono::steady_clock;
  int timeout_count = 0;
  long waited_msec = 0;
  Clock::time_point last_heard = Clock::now();
  // One more interval without a word from the server.
  const auto countTimeout = [&]() {
    ++timeout_count;
    waited_msec += M_interval_msec;
    agent->handleTimeout(timeout_count, static_cast<int>(waited_msec));
  };

  while (M_server_alive) {
    if (exitSignal() != 0) {
      return;
    }

    // select overwrites the set and may change the timeval, so both are built anew for each wait.
    // tv_usec has to stay below one million: 1500 ms becomes 1 s and 500000 us.
    fd_set read_fds = read_template;
    timeval interval;
    interval.tv_sec = M_interval_msec / 1000;
    interval.tv_usec = (M_interval_msec % 1000) * 1000;

    const int ready = ::select(fd + 1, &read_fds, nullptr, nullptr, &interval);
    if (ready < 0) {
      if (errno == EINTR && exitSignal() != 0) {
        return;  // the termination signal is handled by run()
      }
      std::perror("select");
      return;
    }

    if (ready == 0) {
      countTimeout();
      continue;
    }

    // The hook returns nothing, so a change in this count is the sign that recvMessage() accepted
    // at least one message.
    const long received = M_received_count;
    agent->handleMessage();
    if (M_received_count != received) {
      timeout_count = 0;
      waited_msec = 0;
      last_heard = Clock::now();
      continue;
    }
    // Only datagrams the socket dropped (foreign senders, cut or oversized ones) woke us: they
    // do not show the server alive. Count the interval once the clock says it has passed, as if
    // select had timed out, so that strangers cannot keep a coach waiting on a silent server.
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_heard);
    // With two intervals of 10 ms counted, waited_msec is 20: a stray datagram at 25 ms adds
    // nothing, one at 31 ms counts the third interval.
    if (since.count() >= waited_msec + M_interval_msec) {
      countTimeout();
    }
  }
}

// There is no wait here: the loop runs as fast as the agent reads, and ends after recvMessage()
// meets the end of the log and clears M_server_alive. An agent that reads nothing must clear the
// flag itself.
void BasicClient::runOffline(SoccerAgent* agent) {
  if (!agent->handleStartOffline()) {
    return;
  }
  while (M_server_alive) {
    if (exitSignal() != 0) {
      return;
    }
    agent->handleMessageOffline();
  }
}

bool BasicClient::connectTo(const char* hostname, int port, const long& interval_msec) {
  if (M_client_mode == OFFLINE) {
    M_socket.reset();
    return true;
  }

  M_socket = std::make_unique<UDPSocket>(hostname, port);
  if (!M_socket->isOpen()) {
    // The socket has reported why; the failure is only passed on from here.
    M_socket.reset();  // a closed socket must not be used for sends or receives
    M_server_alive = false;
    return false;
  }

  M_server_alive = true;
  // A refused interval does not fail the connection: 5 is reported, the earlier value stays and
  // connectTo() still returns true.
  setIntervalMSec(interval_msec);
  return true;
}

int BasicClient::sendMessage(const char* msg) {
  if (M_client_mode == OFFLINE) {
    return 1;
  }
  if (!M_socket || !msg) {
    return 0;
  }

  const std::size_t len = std::strlen(msg) + 1;  // the zero byte ends every datagram
  if (M_compression_level > 0 && M_compressor) {
    M_compressor->compress(msg, static_cast<int>(len), M_compressed_message);
    // An empty result means there is nothing to send, which is passed on as 0 like a missing
    // socket.
    if (M_compressed_message.empty()) {
      return 0;
    }
    return M_socket->send(M_compressed_message.data(), M_compressed_message.size());
  }
  return M_socket->send(msg, len);
}

// The server ends every message with a zero byte. A datagram without it was cut short on the
// way (or filled the whole receive area): its last value may be cut in the middle, so the
// message is dropped rather than read as if it were whole.
void BasicClient::reportUnterminated(int n) {
  std::cerr << "***ERROR*** BasicClient::recvMessage() a message of " << n
            << " bytes without its terminating zero byte. dropped." << std::endl;
}

int BasicClient::recvMessage() {
  if (M_client_mode == OFFLINE) {
    // Blank lines are skipped because a return of 0 stands for the end of the log.
    while (std::getline(M_offline_in, M_received_message)) {
      if (!M_received_message.empty()) {
        return static_cast<int>(M_received_message.size());
      }
    }
    M_server_alive = false;
    return 0;
  }

  if (!M_socket) {
    return 0;
  }

  // A dropped datagram leads to the next read instead of a return of 0, which would make a caller
  // draining the socket stop while good messages are still queued.
  for (;;) {
    const int n = M_socket->receive(M_buffer.data(), M_buffer.size());
    if (n <= 0) {
      return n;
    }

    if (M_compression_level > 0 && M_decompressor) {
      const int result = M_decompressor->decompress(M_buffer.data(), n, M_received_message);
      if (result == GZDecompressor::TOO_LARGE) {
        std::cerr << "***ERROR*** BasicClient::recvMessage() a compressed message of " << n
                  << " bytes inflates beyond " << GZDecompressor::MAX_MESSAGE_SIZE
                  << " bytes. dropped." << std::endl;
        continue;
      }
      // The text ends at the message's own zero byte.
      const std::size_t end = M_received_message.find('\0');
      if (end == std::string::npos) {
        reportUnterminated(n);
        continue;
      }
      M_received_message.resize(end);
    } else {
      // The search is bounded by n because bytes beyond it do not belong to this datagram.
      const char* zero = static_cast<const char*>(std::memchr(M_buffer.data(), '\0', n));
      if (!zero) {
        reportUnterminated(n);
        continue;
      }
      M_received_message.assign(M_buffer.data(), zero - M_buffer.data());
    }

    // Only accepted texts get here, so the log holds no dropped message. A text that ends in a
    // line end of its own leaves a blank line, which the replay skips.
    if (M_offline_out.is_open()) {
      M_offline_out << M_received_message << '\n';
    }
    ++M_received_count;
    // This is the datagram's length, not the text's: an uncompressed "(think)" gives 8 while
    // message() holds 7 characters. Even an empty text thus returns a positive value.
    return n;
  }
}

void BasicClient::linger(int msec) {
  if (M_client_mode == OFFLINE || !M_socket || msec <= 0) {
    return;
  }
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed up front, so neither arriving datagrams nor interrupted waits prolong
  // the linger; each pass waits only for what is left.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(msec);
  const int fd = M_socket->fd();
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return;
    }
    fd_set read_fds;
    FD_ZERO(&read_fds);
    FD_SET(fd, &read_fds);
    timeval wait;
    wait.tv_sec = static_cast<long>(left / 1000000);
    wait.tv_usec = static_cast<long>(left % 1000000);
    const int ready = ::select(fd + 1, &read_fds, nullptr, nullptr, &wait);
    if (ready < 0 && errno != EINTR) {
      return;
    }
    if (ready > 0) {
      // Reading straight from the socket, not through recvMessage(), leaves message(), the
      // received count and the offline log untouched.
      M_socket->receive(M_buffer.data(), M_buffer.size());
    }
  }
}

bool BasicClient::openOfflineLog(const std::string& filepath) {
  if (M_client_mode == OFFLINE) {
    if (M_offline_in.is_open()) {
      M_offline_in.close();
    }
    // Drops the end-of-file or failure state left by an earlier replay.
    M_offline_in.clear();
    M_offline_in.open(filepath);
    return M_offline_in.is_open();
  }

  if (M_offline_out.is_open()) {
    M_offline_out.close();
  }
  M_offline_out.clear();
  // Any earlier content at filepath is lost, also when the same log is opened a second time.
  M_offline_out.open(filepath, std::ios::out | std::ios::trunc);
  if (!M_offline_out.is_open()) {
    return false;
  }
  if (!M_received_message.empty()) {
    M_offline_out << M_received_message << '\n';
  }
  return true;
}

void BasicClient::printOfflineThink() {
  if (M_offline_out.is_open()) {
    M_offline_out << "(think)\n";
    // Flushing at each decision hands the lines so far to the system, so they survive an abrupt
    // end of the process.
    M_offline_out.flush();
  }
}

void BasicClient::setIntervalMSec(const long& interval_msec) {
  if (interval_msec <= 0) {
    std::cerr << "***ERROR*** interval msec must be positive value. [" << interval_msec << "]"
              << std::endl;
    return;
  }
  if (interval_msec < 10) {
    std::cerr << "***ERROR*** interval msec should be more than or equal 10. [" << interval_msec
              << "]" << std::endl;
    return;
  }
  M_interval_msec = interval_msec;
}

int BasicClient::setCompressionLevel(int level) {
  if (level < 0 || 9 < level) {
    std::cerr << "***ERROR*** unsupported compression level " << level << std::endl;
    // A refusal looks the same to the caller as setting the current level again; only the error
    // line tells them apart.
    return M_compression_level;
  }

  const int previous = M_compression_level;
  M_compression_level = level;
  // Both codecs exist exactly while the level is above 0. Each accepted non-zero level builds a
  // new pair, even when it equals the current one.
  if (level == 0) {
    M_compressor.reset();
    M_decompressor.reset();
  } else {
    M_compressor = std::make_unique<GZCompressor>(level);
    M_decompressor = std::make_unique<GZDecompressor>();
  }
  return previous;
}

}  // namespace lumo
