// The say items this team's players send their coach about themselves. A say message is items
// written back to back, each a header character and characters of a 74-character alphabet:
//  - stamina:  's' and the character of stamina / stamina_max;
//  - recovery: 'r' and the character of (recovery - recover_min) / (recover_init - recover_min).
// A rate r in [0, 1] is the character whose index in the alphabet is the nearest integer of
// 73 × r (0 for "0", 73 for "_"); rates outside are clamped first. Functions on values;
// thread-safe.
#ifndef PRACTICE_TEAM_SAY_ITEMS_H
#define PRACTICE_TEAM_SAY_ITEMS_H

#include <string>
#include <string_view>

#include "tools/practice_team/messages.h"

namespace practice_team {

// The alphabet of say messages, by index.
constexpr std::string_view SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";

char rateChar(double rate);
std::string staminaItem(double stamina, const ServerParamInfo& param);
std::string recoveryItem(double recovery, const ServerParamInfo& param);

// The say command of a message, quoted: (say "...").
std::string sayCommand(std::string_view message);

}  // namespace practice_team

#endif
