/*
 * Formats a command as parenthesised protocol text with two decimals per number, so a dash of
 * 73.254 becomes "(dash 73.25)".
 */
#include "tools/practice_team/command.h"

#include <cstdio>

namespace practice_team {

std::string Command::text() const {
  char buf[64];
  switch (kind) {
    // Returns early because buf has not been written yet and the shared return would read it.
    case NONE:
      return "";
    case MOVE:
      std::snprintf(buf, sizeof buf, "(move %.2f %.2f)", a, b);
      break;
    case TURN:
      std::snprintf(buf, sizeof buf, "(turn %.2f)", a);
      break;
    case DASH:
      std::snprintf(buf, sizeof buf, "(dash %.2f)", a);
      break;
    case KICK:
      std::snprintf(buf, sizeof buf, "(kick %.2f %.2f)", a, b);
      break;
    case CATCH:
      std::snprintf(buf, sizeof buf, "(catch %.2f)", a);
      break;
  }
  return buf;
}

}  // namespace practice_team
