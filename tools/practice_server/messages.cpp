#include "tools/practice_server/messages.h"

#include <algorithm>
#include <cmath>

#include "tools/practice_server/param_table.h"

namespace practice {

const char* const SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";

char percentageChar(double rate) {
  rate = std::clamp(rate, 0.0, 1.0);
  return SAY_ALPHABET[static_cast<int>(std::lround(73.0 * rate))];
}

namespace {

std::string angle(double deg) {
  return std::to_string(static_cast<long>(std::lround(normalizeAngle(deg))));
}

void appendObjects(std::string* out, const World& world, const TeamNames& names, double version,
                   bool flags) {
  const bool v7 = version >= 7.0;
  const Ball& b = world.ball();
  *out += v7 ? " ((g r) 52.5 0) ((g l) -52.5 0) ((b) "
             : " ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) ";
  *out += formatNumber(b.pos.x) + ' ' + formatNumber(b.pos.y) + ' ' + formatNumber(b.vel.x) + ' ' +
          formatNumber(b.vel.y) + ')';
  for (const Player& p : world.players()) {
    if (v7) {
      *out += " ((p \"" + names.of(p.side) + "\" " + std::to_string(p.unum);
    } else {
      *out += " ((player " + names.of(p.side) + ' ' + std::to_string(p.unum);
    }
    if (p.goalie) {
      *out += " goalie";
    }
    *out += ") " + formatNumber(p.pos.x) + ' ' + formatNumber(p.pos.y) + ' ' +
            formatNumber(p.vel.x) + ' ' + formatNumber(p.vel.y) + ' ' + angle(p.body) + ' ' +
            angle(p.neck);
    if (v7 && version >= 8.0 && p.point_cycles > 0) {
      *out += ' ' + angle(p.point_dir);
    }
    if (flags && version >= 8.0) {
      if (p.tackle_cycles > 0) {
        *out += " t";
      } else if (version >= 13.0 && p.kicked) {
        *out += " k";
      } else if (version >= 14.0 && p.foul_cycles > 0) {
        *out += " f";
      }
      if (version >= 14.0 && p.card == Card::YELLOW) {
        *out += " y";
      } else if (version >= 14.0 && p.card == Card::RED) {
        *out += " r";
      }
    }
    *out += ')';
  }
}

}  // namespace

std::string seeGlobal(const World& world, const TeamNames& names, long cycle, double version) {
  std::string out = "(see_global " + std::to_string(cycle);
  out.reserve(2048);
  appendObjects(&out, world, names, version, true);
  return out + ')';
}

std::string okLook(const World& world, const TeamNames& names, long cycle) {
  std::string out = "(ok look " + std::to_string(cycle);
  appendObjects(&out, world, names, 7.0, false);
  return out + ')';
}

std::string ballPlace(const World& world, double goal_width) {
  const Vec& b = world.ball().pos;
  if (std::fabs(b.x) > PITCH_HALF_LENGTH && std::fabs(b.y) < goal_width / 2.0) {
    return b.x < 0.0 ? "goal_l" : "goal_r";
  }
  if (std::fabs(b.x) > PITCH_HALF_LENGTH || std::fabs(b.y) > PITCH_HALF_WIDTH) {
    return "out_of_field";
  }
  return "in_field";
}

std::string hearReferee(long cycle, const std::string& word) {
  return "(hear " + std::to_string(cycle) + " referee " + word + ')';
}

std::string hearPlayer(long cycle, const std::string& team, int unum, const std::string& text) {
  return "(hear " + std::to_string(cycle) + " (p \"" + team + "\" " + std::to_string(unum) +
         ") \"" + text + "\")";
}

}  // namespace practice
