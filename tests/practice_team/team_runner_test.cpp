// The practice_team program against a stand-in server on loopback: registration order, the
// answer to each think, the end of the match, signals and bad arguments.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/loopback_udp.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using lumo_test::Datagram;
using lumo_test::LoopbackPeer;

const std::string PROGRAM = std::string(LUMO_BINARY_DIR) + "/practice_team";

// Cuts at the first zero byte, which ends a message on the wire; without one, find gives npos and
// the whole text stays.
std::string text(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// The server side of one team: an init port and, per player, the port that answers it.
class FakeTeamServer {
 public:
  bool ok() const { return M_listener.ok(); }
  int port() const { return M_listener.port(); }

  // Takes the 11 inits, answering each from a new port as the simulator does; returns them.
  std::vector<std::string> acceptTeam(char side) {
    // The order of arrival gives the numbers: the first init becomes player 1. After 5 seconds
    // without an init the loop stops, so callers see a failed registration as fewer than 11
    // entries.
    std::vector<std::string> inits;
    for (int unum = 1; unum <= 11; ++unum) {
      std::optional<Datagram> d = M_listener.receive(5000);
      if (!d) {
        break;
      }
      inits.push_back(d->bytes);
      // The new peer and the client's address both have to be stored before send, which looks them
      // up by unum - 1.
      M_players.push_back(std::make_unique<LoopbackPeer>());
      M_clients.push_back(d->from);
      send(unum,
           "(init " + std::string(1, side) + " " + std::to_string(unum) + " before_kick_off)");
    }
    return inits;
  }

  // unum runs from 1 to the number of players accepted so far. The zero byte is added here, so
  // callers pass plain text.
  void send(int unum, const std::string& message) {
    M_players[unum - 1]->sendTo(message + std::string(1, '\0'), M_clients[unum - 1]);
  }
  void sendAll(const std::string& message) {
    for (int unum = 1; unum <= static_cast<int>(M_players.size()); ++unum) {
      send(unum, message);
    }
  }
  // The next text a player sent to its own port; empty when none came in time.
  std::string receive(int unum, int guard_msec = 3000) {
    std::optional<Datagram> d = M_players[unum - 1]->receive(guard_msec);
    return d ? text(d->bytes) : std::string();
  }
  // Reads what the player sends until its "(bye)"; false when it does not come in time.
  bool receiveUntilBye(int unum) {
    // The wait applies to each message, not to the whole loop; commands still queued ahead of the
    // goodbye are read and dropped.
    for (std::string t = receive(unum); !t.empty(); t = receive(unum)) {
      if (t == "(bye)") {
        return true;
      }
    }
    return false;
  }

 private:
  LoopbackPeer M_listener;
  // Entry i of this list and of M_clients belong to player i + 1; acceptTeam adds to both
  // together.
  std::vector<std::unique_ptr<LoopbackPeer>> M_players;
  std::vector<sockaddr_in> M_clients;
};

// Builds a state with the ball at rest in the centre and the players on a slanted line: player 1
// at (-8, -25), player 11 at (-38, 25).
std::string fullState(long time, const std::string& mode) {
  std::string fs = "(fullstate " + std::to_string(time) + " (pmode " + mode +
                   ") (vmode high normal) (score 0 0) ((b) 0 0 0 0)";
  for (int u = 1; u <= 11; ++u) {
    fs += " ((p l " + std::to_string(u) + (u == 1 ? " g" : "") + " 0) " +
          std::to_string(-5 - 3 * u) + " " + std::to_string(-30 + 5 * u) +
          " 0 0 90 0 (stamina 8000 1 1 130600))";
  }
  return fs + ")";
}

// Members are destroyed in reverse order: the program run goes first, while the server's sockets
// and the directory still exist.
struct Started {
  lumo_test::ScratchDir dir;
  FakeTeamServer server;
  std::unique_ptr<lumo_test::ProgramRun> run;
};

// The server is built first because its port is one of the program's arguments. Returns without
// waiting for the players; acceptTeam does that.
std::unique_ptr<Started> startTeam(std::vector<std::string> extra) {
  auto s = std::make_unique<Started>();
  std::vector<std::string> args = {"--team", "PRACTICE", "--port",
                                   std::to_string(s->server.port())};
  args.insert(args.end(), extra.begin(), extra.end());
  s->run = std::make_unique<lumo_test::ProgramRun>(PROGRAM, args, s->dir.path());
  return s;
}

TEST(TeamRunnerTest, RegistersInOrderAnswersThinksAndSaysByeAtTimeOver) {
  std::unique_ptr<Started> s = startTeam({"--seed", "5"});
  ASSERT_TRUE(s->server.ok() && s->run->started());
  const std::vector<std::string> inits = s->server.acceptTeam('l');
  ASSERT_EQ(inits.size(), 11u);
  EXPECT_EQ(inits[0], std::string("(init PRACTICE (version 14) (goalie))") + '\0');
  for (std::size_t i = 1; i < inits.size(); ++i) {
    EXPECT_EQ(inits[i], std::string("(init PRACTICE (version 14))") + '\0') << i;
  }
  // Synchronous mode: one full state and a think per cycle, one command and "(done)" back.
  for (long cycle = 0; cycle < 3; ++cycle) {
    s->server.sendAll(fullState(0, "before_kick_off"));
    s->server.sendAll("(think)");
    for (int unum = 1; unum <= 11; ++unum) {
      std::string first = s->server.receive(unum);
      if (cycle == 0) {
        EXPECT_EQ(first.rfind("(move ", 0), 0u) << unum << " " << first;
      }
      if (first != "(done)") {
        // A player may say its stamina after its command.
        std::string next = s->server.receive(unum);
        if (next.rfind("(say \"", 0) == 0) {
          next = s->server.receive(unum);
        }
        EXPECT_EQ(next, "(done)") << unum;
      }
    }
  }
  s->server.sendAll("(hear 0 referee kick_off_l)");
  s->server.send(7, "(hear 600 referee time_over)");
  for (int unum = 1; unum <= 11; ++unum) {
    EXPECT_TRUE(s->server.receiveUntilBye(unum)) << unum;
  }
  const lumo_test::ProgramResult r = s->run->wait();
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.out.find("practice_team: PRACTICE: 11 players connected on side l"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("practice_team: PRACTICE (l) ends at cycle 600 (time over)"),
            std::string::npos)
      << r.out;
}

TEST(TeamRunnerTest, EndsWhenTheServerFallsSilentAfterKickOff) {
  std::unique_ptr<Started> s = startTeam({"--wait-seconds", "0.5"});
  ASSERT_EQ(s->server.acceptTeam('r').size(), 11u);
  s->server.sendAll("(hear 0 referee kick_off_r)");
  s->server.sendAll(fullState(1, "kick_off_r"));  // real time: no think
  for (int unum = 1; unum <= 11; ++unum) {
    EXPECT_TRUE(s->server.receiveUntilBye(unum)) << unum;
  }
  const lumo_test::ProgramResult r = s->run->wait();
  // Silence once the match has begun counts as a normal end with status 0, while a server that
  // never answers gives status 1.
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.out.find("silent"), std::string::npos) << r.out;
}

TEST(TeamRunnerTest, ASignalEndsWithByeAndStatusOne) {
  std::unique_ptr<Started> s = startTeam({});
  ASSERT_EQ(s->server.acceptTeam('l').size(), 11u);
  s->run->signal(SIGTERM);
  for (int unum = 1; unum <= 11; ++unum) {
    // Plain receive, not receiveUntilBye: no state or think was sent, so the goodbye has to be the
    // first message.
    EXPECT_EQ(s->server.receive(unum), "(bye)") << unum;
  }
  EXPECT_EQ(s->run->wait().exit_status, 1);
}

TEST(TeamRunnerTest, GivesUpOnAServerThatNeverAnswers) {
  LoopbackPeer silent;  // bound, so nothing else takes the port, but never answering
  lumo_test::ScratchDir dir;
  lumo_test::ProgramRun run(
      PROGRAM, {"--team", "T", "--port", std::to_string(silent.port()), "--wait-seconds", "0.3"},
      dir.path());
  const lumo_test::ProgramResult r = run.wait();
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("no answer from a simulator"), std::string::npos) << r.err;
  // It repeated nothing within the wait: one init only.
  ASSERT_TRUE(silent.receive(100).has_value());
  // The init waited in the socket while the program ran; with that one taken, a repeated init
  // would still be pending.
  EXPECT_FALSE(silent.hasPending());
}

TEST(TeamRunnerTest, BadArgumentsGiveOneUsageLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--team"},
      {"--team", "T", "--bogus"},
      {"--team", "T", "--seed", "x"},
      {"--team", "T", "--coach-plan", "stoppage@x:1=2"}};
  for (const auto& args : bad) {
    lumo_test::ScratchDir dir;
    lumo_test::ProgramRun run(PROGRAM, args, dir.path());
    const lumo_test::ProgramResult r = run.wait();
    EXPECT_EQ(r.exit_status, 2) << (args.empty() ? "" : args.back());
    EXPECT_EQ(lumo_test::splitLines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("usage: practice_team"), std::string::npos) << r.err;
  }
  lumo_test::ScratchDir dir;
  lumo_test::ProgramRun help(PROGRAM, {"--help"}, dir.path());
  // Help needs no team, and its text goes to standard output instead of the error stream.
  const lumo_test::ProgramResult r = help.wait();
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find("server::fullstate_r=true"), std::string::npos);
}

}  // namespace
