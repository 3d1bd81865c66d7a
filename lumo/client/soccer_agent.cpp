#include "lumo/client/soccer_agent.h"

namespace lumo {

SoccerAgent::SoccerAgent() : M_client(nullptr) {}

SoccerAgent::~SoccerAgent() = default;

bool SoccerAgent::handleStartOffline() { return true; }

void SoccerAgent::handleMessageOffline() {}

}  // namespace lumo
