#include "tools/practice_server/messages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/practice_server/param_table.h"

namespace practice {

// `percentageChar` uses positions in this string as values 0 to 73, so reordering or shortening it
// changes what each character means.
const char* const SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";

// The clamp keeps the index inside the alphabet: 0 gives '0', 1 gives '_', and 0.5 gives 36.5,
// which rounds to 37, the letter 'B'.
char percentageChar(double rate) {
  rate = std::clamp(rate, 0.0, 1.0);
  return SAY_ALPHABET[static_cast<int>(std::lround(73.0 * rate))];
}

namespace {

// Rounding comes after normalising, so the text can be 180 although the normalised angle is below
// it: 179.6 becomes 180.
std::string angle(double deg) {
  return std::to_string(static_cast<long>(std::lround(normalizeAngle(deg))));
}

// Appends goals, ball and enabled players, each with a leading space, and leaves the outer bracket
// for the caller to close. From version 7 on the names are short and the team name is quoted;
// below that they are long and unquoted.
void appendObjects(std::string* out, const World& world, const TeamNames& names, double version,
                   bool flags) {
  const bool v7 = version >= 7.0;
  const Ball& b = world.ball();
  *out += v7 ? " ((g r) 52.5 0) ((g l) -52.5 0) ((b) "
             : " ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) ";
  *out += formatNumber(b.pos.x) + ' ' + formatNumber(b.pos.y) + ' ' + formatNumber(b.vel.x) + ' ' +
          formatNumber(b.vel.y) + ')';
  for (const Player& p : world.players()) {
    if (!p.enabled) {
      continue;
    }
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
    // At most one of t, k and f is written, the first that applies, and an older client gets only
    // the letters its version has. The card is judged separately, so a tackling player with a
    // yellow card gives " t y" at version 14.
    if (flags && version >= 8.0) {
      if (p.tackle_cycles > 0) {
        *out += " t";
      } else if (version >= 13.0 && p.kicked()) {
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

// Passing 7.0 selects the short names and at the same time rules out the pointing direction, which
// needs version 8.
std::string okLook(const World& world, const TeamNames& names, long cycle) {
  std::string out = "(ok look " + std::to_string(cycle);
  appendObjects(&out, world, names, 7.0, false);
  return out + ')';
}

std::string ballPlace(const World& world, double goal_width) {
  const Vec2& b = world.ball().pos;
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

namespace {

// The simulator's Quantize: the nearest multiple of `step`.
double quantize(double v, double step) { return std::rint(v / step) * step; }

// Degrees cut toward zero, as the simulator's integer angles of a player's own body are.
long truncatedDegrees(double deg) { return static_cast<long>(normalizeAngle(deg)); }

// Follows the same order of precedence as the flags in `appendObjects`, but has no version checks,
// since its only user writes a single protocol form.
std::string stateFlags(const Player& p) {
  std::string out;
  if (p.tackle_cycles > 0) {
    out += " t";
  } else if (p.kicked()) {
    out += " k";
  } else if (p.foul_cycles > 0) {
    out += " f";
  }
  if (p.card == Card::RED) {
    out += " r";
  } else if (p.card == Card::YELLOW) {
    out += " y";
  }
  return out;
}

// A constant, so both messages that use it report an arm that cannot move and has no target, even
// while the player is pointing.
const char* const NO_ARM = " (arm (movable 0) (expires 0) (target 0 0) (count 0))";

}  // namespace

// The speed's direction is relative to where the head faces: moving toward 100 with body 30 and
// neck 20 gives 50. The speed itself is rounded to hundredths, 0.456 to 0.46, while angles lose
// their fraction, -45.9 to -45.
std::string senseBody(const Player& p, long cycle, const std::string& view_width) {
  const CommandCounts& c = p.counts;
  std::string out = "(sense_body " + std::to_string(cycle) + " (view_mode high " + view_width +
                    ") (stamina " + formatNumber(p.stamina) + ' ' + formatNumber(p.effort) + ' ' +
                    formatNumber(p.capacity) + ") (speed " +
                    formatNumber(quantize(p.vel.r(), 0.01)) + ' ' +
                    std::to_string(truncatedDegrees(p.vel.dir() - p.body - p.neck)) +
                    ") (head_angle " + std::to_string(truncatedDegrees(p.neck)) + ")";
  out += " (kick " + std::to_string(c.kick) + ") (dash " + std::to_string(c.dash) + ") (turn " +
         std::to_string(c.turn) + ") (say " + std::to_string(c.say) + ") (turn_neck " +
         std::to_string(c.turn_neck) + ") (catch " + std::to_string(c.catch_ball) + ") (move " +
         std::to_string(c.move) + ") (change_view " + std::to_string(c.change_view) + ")";
  out += NO_ARM;
  out += " (focus (target none) (count 0)) (tackle (expires " + std::to_string(p.tackle_cycles) +
         ") (count " + std::to_string(c.tackle) + "))";
  // Ball and player can both be listed; "none" stands only when neither was hit.
  out += " (collision";
  if (p.ball_collide) {
    out += " (ball)";
  }
  if (p.player_collide) {
    out += " (player)";
  }
  if (!p.ball_collide && !p.player_collide) {
    out += " none";
  }
  out += ") (foul (charged " + std::to_string(p.foul_cycles) + ") (card ";
  out += p.card == Card::RED ? "red" : p.card == Card::YELLOW ? "yellow" : "none";
  // Closes the card, the foul and the whole message.
  return out + ")))";
}

std::string fullState(const World& world, const Player& self, long cycle, const std::string& pmode,
                      int score_left, int score_right, const std::string& view_width) {
  const CommandCounts& c = self.counts;
  // These counts carry no names, so their order is their meaning. It differs from the order in
  // `senseBody`, where catch and move come after turn_neck.
  std::string out = "(fullstate " + std::to_string(cycle) + " (pmode " + pmode + ") (vmode high " +
                    view_width + ") (count " + std::to_string(c.kick) + ' ' +
                    std::to_string(c.dash) + ' ' + std::to_string(c.turn) + ' ' +
                    std::to_string(c.catch_ball) + ' ' + std::to_string(c.move) + ' ' +
                    std::to_string(c.turn_neck) + ' ' + std::to_string(c.change_view) + ' ' +
                    std::to_string(c.say) + ')';
  out.reserve(4096);
  out += NO_ARM;
  // The player's own score comes first: at 2 to 1 for the left team, a right player reads "1 2".
  // The parameters are copies, so the swap stays local.
  if (self.side == RIGHT) {
    std::swap(score_left, score_right);
  }
  out += " (score " + std::to_string(score_left) + ' ' + std::to_string(score_right) + ')';
  const Ball& b = world.ball();
  out += " ((b) " + formatNumber(b.pos.x) + ' ' + formatNumber(b.pos.y) + ' ' +
         formatNumber(b.vel.x) + ' ' + formatNumber(b.vel.y) + ')';
  for (const Player& p : world.players()) {
    if (!p.enabled) {
      continue;
    }
    out += " ((p ";
    out += sideLetter(p.side);
    out += ' ' + std::to_string(p.unum) + (p.goalie ? " g " : " ") + std::to_string(p.type_id) +
           ") " + formatNumber(p.pos.x) + ' ' + formatNumber(p.pos.y) + ' ' +
           formatNumber(p.vel.x) + ' ' + formatNumber(p.vel.y) + ' ' + formatNumber(p.body) + ' ' +
           formatNumber(p.neck);
    // The body and neck angles before this are in degrees and only the arm's is in radians. With
    // point_dir 90, body 30 and neck 0, the 60 degrees become about 1.047.
    if (p.point_cycles > 0) {
      // The arm's target relative to the head, ten metres away; its direction in radians.
      out += " 10 " + formatNumber(normalizeAngle(p.point_dir - p.body - p.neck) * DEG);
    }
    out += " (stamina " + formatNumber(p.stamina) + ' ' + formatNumber(p.effort) + ' ' +
           formatNumber(p.recovery) + ' ' + formatNumber(p.capacity) + ')' + stateFlags(p) + ')';
  }
  return out + ')';
}

// The text is put between the quotes without escaping. SAY_ALPHABET holds no quote character, so a
// text made from it cannot end the string early.
std::string hearPlayer(long cycle, const std::string& team, int unum, const std::string& text,
                       bool goalie) {
  return "(hear " + std::to_string(cycle) + " (p \"" + team + "\" " + std::to_string(unum) +
         (goalie ? " goalie" : "") + ") \"" + text + "\")";
}

}  // namespace practice
