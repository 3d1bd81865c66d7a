/*
 * Binds an agent to its client, has the derived class read the options, and gives the offline
 * hooks defaults so that agents without replay need not override them.
 */
#include "lumo/client/soccer_agent.h"

#include <cassert>
#include <iostream>

#include "lumo/client/basic_client.h"
#include "lumo/client/version.h"
#include "lumo/param/cmd_line_parser.h"

namespace lumo {

SoccerAgent::SoccerAgent() : M_client(nullptr) {}

SoccerAgent::~SoccerAgent() = default;

bool SoccerAgent::init(BasicClient* client, int argc, const char* const* argv) {
  std::cout << copyright() << std::flush;

  assert(client);
  if (!client) {
    return false;
  }
  // Attached before initImpl(), whose overrides may already use client().
  M_client = client;

  CmdLineParser cmd_parser(argc, argv);
  if (!initImpl(cmd_parser)) {
    M_client->setServerAlive(false);
    return false;
  }
  return true;
}

bool SoccerAgent::handleStartOffline() { return true; }

void SoccerAgent::handleMessageOffline(const std::string& /*text*/) {}

}  // namespace lumo
