/*
 * Checks how init() ties an agent to its client and command line. init() prints the banner and
 * passes the parsed arguments to initImpl(), whose answer is fixed when the agent is constructed
 * and decides the result. Standard output is captured around the call, so the banner can be
 * compared exactly.
 */
#include "lumo/client/soccer_agent.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "lumo/client/basic_client.h"
#include "lumo/client/version.h"
#include "lumo/param/cmd_line_parser.h"
#include "tests/support/output_capture.h"

namespace {

// An agent that keeps the arguments its option reader was given.
class RecordingAgent : public lumo::SoccerAgent {
 public:
  explicit RecordingAgent(bool accept) : M_accept(accept) {}

  std::list<std::string> args;
  using lumo::SoccerAgent::client;

 protected:
  bool initImpl(lumo::CmdLineParser& cmd_parser) override {
    args = cmd_parser.args();
    return M_accept;
  }
  bool handleStart() override { return false; }
  void handleMessageText(const std::string&) override {}
  void handleMessagesEnd() override {}
  void handleTimeout(int, int) override {}
  void handleExit() override {}

 private:
  bool M_accept;
};

const char* const ARGV[] = {"korvel_coach", "--team_name=RIVAL", "-p", "6001"};

TEST(SoccerAgentTest, InitPrintsTheBannerAndHandsTheArgumentsToTheOptionReader) {
  lumo::BasicClient client;
  RecordingAgent agent(true);
  EXPECT_EQ(agent.client(), nullptr);

  EXPECT_EQ(lumo_test::stdoutOf([&] { EXPECT_TRUE(agent.init(&client, 4, ARGV)); }),
            lumo::copyright());

  EXPECT_EQ(agent.client(), &client);
  // The program name is dropped and "--team_name=RIVAL" is split at the equals sign, so four argv
  // entries still give four arguments.
  const std::list<std::string> expected = {"--team_name", "RIVAL", "-p", "6001"};
  EXPECT_EQ(agent.args, expected);
}

TEST(SoccerAgentTest, RefusedOptionsMarkTheClientNotAlive) {
  lumo::BasicClient client;
  // Set first, so that the false below can only come from init().
  client.setServerAlive(true);
  RecordingAgent agent(false);

  lumo_test::stdoutOf([&] { EXPECT_FALSE(agent.init(&client, 1, ARGV)); });
  EXPECT_FALSE(client.isServerAlive());
}

}  // namespace
