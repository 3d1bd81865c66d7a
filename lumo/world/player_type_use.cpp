/*
 * Rebuilds the per-type counts from the players' latest changes and the tally of replaced ones,
 * rather than adjusting them in place. Each mutator ends in recount, which also works out an
 * exclusion mask per player. excludedFor hands out that mask, while accepts reads the counts
 * against the current pt_max. Changes must be fed in time order, because change judges the
 * outgoing record before overwriting it.
 */
#include "lumo/world/player_type_use.h"

#include <algorithm>

#include "lumo/game/uniform_number.h"
#include "lumo/params/player_param.h"

namespace lumo {

void PlayerTypeUse::clear() {
  M_players.fill(Player());
  M_replaced.fill(0);
  recount();
}

void PlayerTypeUse::change(int unum, When when, int type) {
  if (!validUnum(unum)) {
    return;
  }
  Player& p = M_players[static_cast<std::size_t>(unum - 1)];
  if (p.when == When::AFTER_KICK_OFF && known(p.type)) {
    ++M_replaced[static_cast<std::size_t>(p.type)];  // a type left stays used
  }
  // Must run before p.type is overwritten. A second change before the kick-off skips it, so just
  // the last type held then is counted.
  if (p.when == When::BEFORE_KICK_OFF && when != When::BEFORE_KICK_OFF) {
    p.kick_off_type = p.type;  // what the assignment counted
  }
  p.when = when;
  p.type = type;
  recount();
}

void PlayerTypeUse::setType(int unum, int type) {
  if (validUnum(unum)) {
    M_players[static_cast<std::size_t>(unum - 1)].type = type;
    recount();
  }
}

void PlayerTypeUse::recount() {
  ++M_revision;
  // A player assigned type 2 and later changed to 6 after time 0 adds one use to both, but is held
  // under 6 alone.
  M_used = M_replaced;
  M_held.fill(0);
  M_at_kick_off.fill(0);
  for (const Player& p : M_players) {
    if (p.when == When::NEVER) {
      continue;
    }
    if (known(p.type)) {
      ++M_held[static_cast<std::size_t>(p.type)];
      if (p.when == When::AFTER_KICK_OFF) {
        ++M_used[static_cast<std::size_t>(p.type)];
      }
    }
    // While the latest change came before the kick-off, the assignment counts its type.
    const int at_kick_off = p.when == When::BEFORE_KICK_OFF ? p.type : p.kick_off_type;
    if (known(at_kick_off)) {
      ++M_at_kick_off[static_cast<std::size_t>(at_kick_off)];
      ++M_used[static_cast<std::size_t>(at_kick_off)];
    }
  }
  const PlayerParam& pp = PlayerParam::instance();
  M_excluded_pt_max = pp.ptMax();
  M_excluded_mult_default = pp.allowMultDefaultType();
  M_excluded_types = pp.playerTypes();
  for (int unum = 1; unum <= 11; ++unum) {
    M_excluded[static_cast<std::size_t>(unum - 1)] =
        computeExcluded(unum, M_excluded_pt_max, M_excluded_mult_default, M_excluded_types);
  }
}

PlayerTypeUse::TypeMask PlayerTypeUse::excludedFor(int unum) const {
  if (!validUnum(unum)) {
    return 0;
  }
  const PlayerParam& pp = PlayerParam::instance();
  // The masks depend on these parameters, so if one has changed since recount the answer is worked
  // out afresh and not stored.
  if (pp.ptMax() == M_excluded_pt_max && pp.allowMultDefaultType() == M_excluded_mult_default &&
      pp.playerTypes() == M_excluded_types) {
    return M_excluded[static_cast<std::size_t>(unum - 1)];
  }
  return computeExcluded(unum, pp.ptMax(), pp.allowMultDefaultType(), pp.playerTypes());
}

PlayerTypeUse::TypeMask PlayerTypeUse::computeExcluded(int unum, int pt_max, bool mult_default,
                                                       int types) const {
  const Player& p = M_players[static_cast<std::size_t>(unum - 1)];
  if (p.when == When::NEVER) {
    return 0;
  }
  // The cap keeps the shift below within the 64 bits of the mask.
  const int n = std::min(types, MAX_TYPES);
  TypeMask out = 0;
  for (int t = 0; t < n; ++t) {
    if (t == 0 && mult_default) {
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(t);
    // The player's own change is not counted against itself.
    const int own = p.type == t ? 1 : 0;
    // With pt_max 1, a sole holder gives 1 - 1 = 0 and is not refused; a second holder gives 2 - 1
    // = 1 and is.
    bool refused = M_held[i] - own >= pt_max;
    if (p.when == When::AFTER_KICK_OFF) {
      refused = refused || M_used[i] - own >= pt_max;
    } else if (p.when == When::AT_KICK_OFF) {
      // Nothing is subtracted here: this player's entry in M_at_kick_off is its kick_off_type, not
      // the type of the latest change.
      refused = refused || M_at_kick_off[i] >= pt_max;
    }
    if (refused) {
      out |= TypeMask(1) << t;
    }
  }
  return out;
}

bool PlayerTypeUse::accepts(int unum, int type, bool after_kick_off) const {
  const PlayerParam& pp = PlayerParam::instance();
  if (!validUnum(unum) || !known(type)) {
    return true;  // nothing counted against it
  }
  if (type == 0 && pp.allowMultDefaultType()) {
    return true;
  }
  const std::size_t i = static_cast<std::size_t>(type);
  // Tested before the holder's waiver, so after the kick-off even a player holding the type is
  // refused once it is used up.
  if (after_kick_off && M_used[i] >= pp.ptMax()) {
    return false;
  }
  const Player& p = M_players[static_cast<std::size_t>(unum - 1)];
  const bool holds = p.when != When::NEVER && p.type == type;
  return holds || M_held[i] < pp.ptMax();
}

int PlayerTypeUse::usedCount(int type) const {
  return known(type) ? M_used[static_cast<std::size_t>(type)] : 0;
}

int PlayerTypeUse::heldCount(int type) const {
  return known(type) ? M_held[static_cast<std::size_t>(type)] : 0;
}

}  // namespace lumo
