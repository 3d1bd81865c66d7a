/*
 * Packs a player's stamina and recovery into two-character say items and quotes them as a command,
 * with both items sharing the clamping and rounding of rateChar.
 */
#include "tools/practice_team/say_items.h"

#include <cmath>

#include "tools/common/vector_2d.h"

namespace practice_team {

using tool_common::clampTo;

char rateChar(double rate) {
  // Infinity also becomes rate 0 here, before the clamp could make it 1.
  if (!std::isfinite(rate)) {
    rate = 0.0;
  }
  const double last = static_cast<double>(SAY_ALPHABET.size() - 1);
  // Rate 0.5 gives 36.5, which lround takes away from zero to 37, the character 'B'.
  const long index = std::lround(last * clampTo(rate, 0.0, 1.0));
  return SAY_ALPHABET[static_cast<std::size_t>(index)];
}

std::string staminaItem(double stamina, const ServerParamInfo& param) {
  const double rate = param.stamina_max > 0.0 ? stamina / param.stamina_max : 0.0;
  return std::string{'s', rateChar(rate)};
}

std::string recoveryItem(double recovery, const ServerParamInfo& param) {
  const double span = param.recover_init - param.recover_min;
  const double rate = span > 0.0 ? (recovery - param.recover_min) / span : 1.0;
  return std::string{'r', rateChar(rate)};
}

std::string sayCommand(std::string_view message) {
  return "(say \"" + std::string(message) + "\")";
}

}  // namespace practice_team
