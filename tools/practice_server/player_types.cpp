/*
 * Turns a player type into its player_type text and back, and builds lists of types from embedded
 * messages or from seeded random draws. Writing and reading share one set of parameter names, so a
 * new parameter has to be added to the value list, the name list and the parser's lookup.
 * defaultTypes runs the stored texts through the parser. generateTypes starts from the values in a
 * ParamTable and shifts them by draws, then passes the shifted numbers through the same number
 * format the messages use. Nothing is shared between calls, so equal arguments give equal results.
 */
#include "tools/practice_server/player_types.h"

#include <algorithm>

#include "tools/practice_server/param_data.h"
#include "tools/practice_server/rng.h"

namespace practice {

// With the struct's defaults and a dash power of 100 this is 100 x 0.006 x 1.0 = 0.6.
double HeteroType::maxAccel(double max_dash_power) const {
  return max_dash_power * dash_power_rate * effort_max;
}

double HeteroType::realSpeedMax(double max_dash_power) const {
  const double v = maxAccel(max_dash_power) / (1.0 - player_decay);
  return std::min(v, player_speed_max);
}

// The order of the values is part of the protocol: below version 8 a reader knows a value by its
// position alone, so the first eleven must keep their places and additions belong at the end.
std::string HeteroType::message(double version) const {
  const double values[] = {player_speed_max,
                           stamina_inc_max,
                           player_decay,
                           inertia_moment,
                           dash_power_rate,
                           player_size,
                           kickable_margin,
                           kick_rand,
                           extra_stamina,
                           effort_max,
                           effort_min,
                           kick_power_rate,
                           foul_detect_probability,
                           catchable_area_l_stretch};
  // Paired with values by index; both arrays must have the same length and order, or numbers go
  // out under the wrong name.
  static const char* const names[] = {"player_speed_max",
                                      "stamina_inc_max",
                                      "player_decay",
                                      "inertia_moment",
                                      "dash_power_rate",
                                      "player_size",
                                      "kickable_margin",
                                      "kick_rand",
                                      "extra_stamina",
                                      "effort_max",
                                      "effort_min",
                                      "kick_power_rate",
                                      "foul_detect_probability",
                                      "catchable_area_l_stretch"};
  std::string msg = "(player_type ";
  // The positional form has no parentheses around the id and stops after effort_min, so a default
  // type starts "(player_type 0 1.05 45 0.4".
  if (version < 8.0) {
    msg += std::to_string(id);
    for (int i = 0; i < 11; ++i) {
      msg += ' ' + formatNumber(values[i]);
    }
    return msg + ')';
  }
  msg += "(id " + std::to_string(id) + ')';
  // The last three parameters are sent from version 14 on; versions 8 up to 14 get the first
  // eleven by name.
  const int n = version >= 14.0 ? 14 : 11;
  for (int i = 0; i < n; ++i) {
    msg += '(' + std::string(names[i]) + ' ' + formatNumber(values[i]) + ')';
  }
  return msg + ')';
}

// Fills a local type and copies it out at the end, so the caller's object is untouched on failure.
// The id must be the first pair. Parameters absent from the message keep the struct's defaults,
// and of a repeated name the last value counts.
bool parseTypeMessage(const std::string& message, HeteroType* type) {
  std::string head;
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!splitNamedParams(message, &head, &pairs) || head != "player_type" || pairs.empty() ||
      pairs[0].first != "id") {
    return false;
  }
  HeteroType t;
  t.id = std::atoi(pairs[0].second.c_str());
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const std::string& n = pairs[i].first;
    const double v = std::atof(pairs[i].second.c_str());
    // Maps the name to the member it sets; these names must match those written by message().
    double* field = n == "player_speed_max"           ? &t.player_speed_max
                    : n == "stamina_inc_max"          ? &t.stamina_inc_max
                    : n == "player_decay"             ? &t.player_decay
                    : n == "inertia_moment"           ? &t.inertia_moment
                    : n == "dash_power_rate"          ? &t.dash_power_rate
                    : n == "player_size"              ? &t.player_size
                    : n == "kickable_margin"          ? &t.kickable_margin
                    : n == "kick_rand"                ? &t.kick_rand
                    : n == "extra_stamina"            ? &t.extra_stamina
                    : n == "effort_max"               ? &t.effort_max
                    : n == "effort_min"               ? &t.effort_min
                    : n == "kick_power_rate"          ? &t.kick_power_rate
                    : n == "foul_detect_probability"  ? &t.foul_detect_probability
                    : n == "catchable_area_l_stretch" ? &t.catchable_area_l_stretch
                                                      : nullptr;
    // An unknown name rejects the whole message, not just that pair.
    if (!field) {
      return false;
    }
    *field = v;
  }
  *type = t;
  return true;
}

// A count of zero or less gives an empty list, and one above 18 gives 18 types.
std::vector<HeteroType> defaultTypes(int count) {
  std::vector<HeteroType> types;
  for (int i = 0; i < std::min(count, 18); ++i) {
    HeteroType t;
    parseTypeMessage(PLAYER_TYPES_V14[i], &t);
    types.push_back(t);
  }
  return types;
}

// One generator serves the whole list in order of id, so raising count adds types at the end and
// leaves the earlier ones as they were for the same seed and parameters.
std::vector<HeteroType> generateTypes(const ParamTable& p, int count, std::uint64_t seed) {
  Rng rng(seed);
  std::vector<HeteroType> types;
  HeteroType base;
  base.player_speed_max = p.value("player_speed_max");
  base.stamina_inc_max = p.value("stamina_inc_max");
  base.player_decay = p.value("player_decay");
  base.inertia_moment = p.value("inertia_moment");
  base.dash_power_rate = p.value("dash_power_rate");
  base.player_size = p.value("player_size");
  base.kickable_margin = p.value("kickable_margin");
  base.kick_rand = p.value("kick_rand");
  base.extra_stamina = p.value("extra_stamina");
  // The server parameter for the starting effort goes by another name than the type's member.
  base.effort_max = p.value("effort_init");
  base.effort_min = p.value("effort_min");
  base.kick_power_rate = p.value("kick_power_rate");
  base.foul_detect_probability = p.value("foul_detect_probability");
  base.catchable_area_l_stretch = 1.0;
  for (int id = 0; id < count; ++id) {
    HeteroType t = base;
    t.id = id;
    // Type 0 keeps the base values, without draws or rounding.
    if (id > 0) {
      // Every call takes the next number from the shared generator, so reordering, adding or
      // removing draws changes the types a given seed produces.
      const auto draw = [&rng, &p](const char* lo, const char* hi) {
        return rng.uniform(p.value(lo), p.value(hi));
      };
      t.player_speed_max += draw("player_speed_max_delta_min", "player_speed_max_delta_max");
      const double dpr = draw("new_dash_power_rate_delta_min", "new_dash_power_rate_delta_max");
      t.dash_power_rate += dpr;
      // The same draw moves both values, which ties dash power to stamina recovery. With a factor
      // of -6000, for example, a draw of 0.001 would lower stamina_inc_max by 6. Decay and
      // inertia, and margin and kick_rand, are tied the same way below.
      t.stamina_inc_max += dpr * p.value("new_stamina_inc_max_delta_factor");
      const double decay = draw("player_decay_delta_min", "player_decay_delta_max");
      t.player_decay += decay;
      t.inertia_moment += decay * p.value("inertia_moment_delta_factor");
      const double margin = draw("kickable_margin_delta_min", "kickable_margin_delta_max");
      t.kickable_margin += margin;
      t.kick_rand += margin * p.value("kick_rand_delta_factor");
      // One draw shifts three values: the extra stamina itself and, through their factors, both
      // effort limits.
      const double extra = draw("extra_stamina_delta_min", "extra_stamina_delta_max");
      t.extra_stamina += extra;
      t.effort_max += extra * p.value("effort_max_delta_factor");
      t.effort_min += extra * p.value("effort_min_delta_factor");
      t.kick_power_rate += draw("kick_power_rate_delta_min", "kick_power_rate_delta_max");
      // Assigned, not added: this range holds the stretch itself, while the other ranges hold
      // differences from the base.
      t.catchable_area_l_stretch =
          draw("catchable_area_l_stretch_min", "catchable_area_l_stretch_max");
      // Round as the server's messages do, so that what is sent is what is simulated.
      for (double* v :
           {&t.player_speed_max, &t.dash_power_rate, &t.stamina_inc_max, &t.player_decay,
            &t.inertia_moment, &t.kickable_margin, &t.kick_rand, &t.extra_stamina, &t.effort_max,
            &t.effort_min, &t.kick_power_rate, &t.catchable_area_l_stretch}) {
        *v = std::atof(formatNumber(*v).c_str());
      }
    }
    types.push_back(t);
  }
  return types;
}

}  // namespace practice
