// The whole message dispatch of the coach: one team coach lives for the whole process and
// takes every input as the text of one datagram from the server, so its state (clock, play mode,
// world model, types, compression) carries across inputs. A fake server on loopback registers the
// coach with the real start-up messages, sends each input (compressed, as the server does,
// once the coach has confirmed compression), then the coach drains and runs one time-out.
// Every command the coach sends back must be well formed. When the run ends, the next input
// goes to a fresh coach.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command_check.h"
#include "fuzz_coach.h"
#include "lumo/client/basic_client.h"
#include "lumo/compress/gzcompressor.h"
#include "lumo/log/logger.h"
#include "server_setup.h"
#include "tests/support/scratch_dir.h"

namespace {

void fail(const char* what) {
  std::perror(what);
  std::abort();
}

class Harness {
 public:
  Harness() {
    M_fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (M_fd < 0) fail("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(M_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) fail("bind");
    socklen_t len = sizeof(addr);
    getsockname(M_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string port = std::to_string(ntohs(addr.sin_port));

    std::vector<const char*> argv = {
        "korvel_coach", "--host",      "127.0.0.1",          "--port",
        port.c_str(),   "--team_name", "DRAVIN_base",        "--use_team_graphic",
        "on",           "--log_dir",   M_dir.path().c_str(), "--server_wait_seconds",
        "1000"};
    for (const char* const* o = lumo_fuzz::debugOptions(); *o; ++o) {
      argv.push_back(*o);
    }
    argv.push_back(nullptr);
    if (!M_coach.init(&M_client, static_cast<int>(argv.size()) - 1, argv.data())) {
      std::abort();
    }
    if (!M_coach.handleStart()) {
      std::abort();
    }
    // The init command tells the coach's address.
    char buf[lumo::BasicClient::BUFFER_SIZE];
    M_coach_len = sizeof(M_coach_addr);
    if (recvfrom(M_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&M_coach_addr),
                 &M_coach_len) <= 0) {
      fail("recvfrom");
    }

    deliver("(init l ok)");
    for (const std::string& line : lumo_fuzz::parameterMessageLines()) {
      deliver(line);
    }
  }

  ~Harness() { close(M_fd); }

  bool alive() const { return M_client.isServerAlive(); }
  void exit() { M_coach.handleExit(); }

  // One datagram from the server with the text and its zero byte, then the coach's drain and
  // one time-out, then the check of what it sent.
  void deliver(const std::string& text) {
    std::string datagram = text;
    datagram.push_back('\0');
    if (M_client.compressionLevel() > 0) {
      std::string packed;
      M_compressor.compress(datagram.data(), static_cast<int>(datagram.size()), packed);
      datagram.swap(packed);
    }
    if (datagram.size() > static_cast<std::size_t>(lumo::BasicClient::BUFFER_SIZE)) {
      datagram.resize(lumo::BasicClient::BUFFER_SIZE);
    }
    if (sendto(M_fd, datagram.data(), datagram.size(), 0,
               reinterpret_cast<const sockaddr*>(&M_coach_addr), M_coach_len) < 0) {
      fail("sendto");
    }
    M_client.deliverPending(&M_coach);
    M_coach.handleTimeout(1, 50);
    checkSent();

    // The debug log only grows; start it afresh now and then.
    if (++M_count % 2000 == 0) {
      lumo::dlog.open(M_dir.file("DRAVIN_base-coach.log"));
    }
  }

 private:
  void checkSent() {
    char buf[65536];
    for (;;) {
      const ssize_t n = recvfrom(M_fd, buf, sizeof(buf), MSG_DONTWAIT, nullptr, nullptr);
      if (n < 0) {
        return;
      }
      std::string datagram(buf, static_cast<std::size_t>(n));
      if (M_client.compressionLevel() > 0 && !datagram.empty() &&
          static_cast<unsigned char>(datagram[0]) == 0x78) {
        std::string text;
        M_decompressor.decompress(datagram.data(), static_cast<int>(datagram.size()), text);
        datagram.swap(text);
      }
      lumo_fuzz::checkCommand(datagram);
    }
  }

  lumo_test::ScratchDir M_dir;
  int M_fd = -1;
  sockaddr_in M_coach_addr{};
  socklen_t M_coach_len = 0;
  lumo::BasicClient M_client;
  lumo_fuzz::FuzzCoach M_coach;
  lumo::GZCompressor M_compressor{3};
  lumo::GZDecompressor M_decompressor;
  long M_count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Harness> harness;
  if (!harness) {
    harness = std::make_unique<Harness>();
  }
  harness->deliver(std::string(reinterpret_cast<const char*>(data), size));
  // A run that has ended (refused init, game over) is followed by a fresh coach, as when the
  // program is started again.
  if (!harness->alive()) {
    harness->exit();
    harness.reset();
  }
  return 0;
}
