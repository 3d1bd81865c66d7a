#include "lumo/params/player_param.h"

#include <iostream>
#include <sstream>

#include "lumo/geometry/fixed_point.h"
#include "lumo/param/param_map.h"
#include "lumo/param/rcss_param_parser.h"
#include "lumo/params/param_text.h"
#include "lumo/params/rcg_records.h"

namespace lumo {

using param_text::fromInt16Net;
using param_text::int16Net;
using param_text::readValues;

PlayerParam& PlayerParam::instance() {
  static PlayerParam s_instance;
  return s_instance;
}

PlayerParam::PlayerParam() : M_param_map(std::make_unique<ParamMap>("player_param")) {
  setDefaultParam();
  createMap();
}

PlayerParam::~PlayerParam() = default;

void PlayerParam::setDefaultParam() {
  M_player_types = DEFAULT_PLAYER_TYPES;
  M_subs_max = DEFAULT_SUBS_MAX;
  M_pt_max = DEFAULT_PT_MAX;
  M_allow_mult_default_type = DEFAULT_ALLOW_MULT_DEFAULT_TYPE;
  M_player_speed_max_delta_min = DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN;
  M_player_speed_max_delta_max = DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX;
  M_stamina_inc_max_delta_factor = DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR;
  M_player_decay_delta_min = DEFAULT_PLAYER_DECAY_DELTA_MIN;
  M_player_decay_delta_max = DEFAULT_PLAYER_DECAY_DELTA_MAX;
  M_inertia_moment_delta_factor = DEFAULT_INERTIA_MOMENT_DELTA_FACTOR;
  M_dash_power_rate_delta_min = DEFAULT_DASH_POWER_RATE_DELTA_MIN;
  M_dash_power_rate_delta_max = DEFAULT_DASH_POWER_RATE_DELTA_MAX;
  M_player_size_delta_factor = DEFAULT_PLAYER_SIZE_DELTA_FACTOR;
  M_kickable_margin_delta_min = DEFAULT_KICKABLE_MARGIN_DELTA_MIN;
  M_kickable_margin_delta_max = DEFAULT_KICKABLE_MARGIN_DELTA_MAX;
  M_kick_rand_delta_factor = DEFAULT_KICK_RAND_DELTA_FACTOR;
  M_extra_stamina_delta_min = DEFAULT_EXTRA_STAMINA_DELTA_MIN;
  M_extra_stamina_delta_max = DEFAULT_EXTRA_STAMINA_DELTA_MAX;
  M_effort_max_delta_factor = DEFAULT_EFFORT_MAX_DELTA_FACTOR;
  M_effort_min_delta_factor = DEFAULT_EFFORT_MIN_DELTA_FACTOR;
  M_random_seed = DEFAULT_RANDOM_SEED;
  M_new_dash_power_rate_delta_min = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN;
  M_new_dash_power_rate_delta_max = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX;
  M_new_stamina_inc_max_delta_factor = DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR;
  M_kick_power_rate_delta_min = DEFAULT_KICK_POWER_RATE_DELTA_MIN;
  M_kick_power_rate_delta_max = DEFAULT_KICK_POWER_RATE_DELTA_MAX;
  M_foul_detect_probability_delta_factor = DEFAULT_FOUL_DETECT_PROBABILITY_DELTA_FACTOR;
  M_catchable_area_l_stretch_min = DEFAULT_CATCHABLE_AREA_L_STRETCH_MIN;
  M_catchable_area_l_stretch_max = DEFAULT_CATCHABLE_AREA_L_STRETCH_MAX;
}

void PlayerParam::createMap() {
  // clang-format off
  M_param_map->add()
      ("player_types", "", &M_player_types)
      ("subs_max", "", &M_subs_max)
      ("pt_max", "", &M_pt_max)
      ("allow_mult_default_type", "", &M_allow_mult_default_type)
      ("player_speed_max_delta_min", "", &M_player_speed_max_delta_min)
      ("player_speed_max_delta_max", "", &M_player_speed_max_delta_max)
      ("stamina_inc_max_delta_factor", "", &M_stamina_inc_max_delta_factor)
      ("player_decay_delta_min", "", &M_player_decay_delta_min)
      ("player_decay_delta_max", "", &M_player_decay_delta_max)
      ("inertia_moment_delta_factor", "", &M_inertia_moment_delta_factor)
      ("dash_power_rate_delta_min", "", &M_dash_power_rate_delta_min)
      ("dash_power_rate_delta_max", "", &M_dash_power_rate_delta_max)
      ("player_size_delta_factor", "", &M_player_size_delta_factor)
      ("kickable_margin_delta_min", "", &M_kickable_margin_delta_min)
      ("kickable_margin_delta_max", "", &M_kickable_margin_delta_max)
      ("kick_rand_delta_factor", "", &M_kick_rand_delta_factor)
      ("extra_stamina_delta_min", "", &M_extra_stamina_delta_min)
      ("extra_stamina_delta_max", "", &M_extra_stamina_delta_max)
      ("effort_max_delta_factor", "", &M_effort_max_delta_factor)
      ("effort_min_delta_factor", "", &M_effort_min_delta_factor)
      ("random_seed", "", &M_random_seed)
      ("new_dash_power_rate_delta_min", "", &M_new_dash_power_rate_delta_min)
      ("new_dash_power_rate_delta_max", "", &M_new_dash_power_rate_delta_max)
      ("new_stamina_inc_max_delta_factor", "", &M_new_stamina_inc_max_delta_factor)
      ("kick_power_rate_delta_min", "", &M_kick_power_rate_delta_min)
      ("kick_power_rate_delta_max", "", &M_kick_power_rate_delta_max)
      ("foul_detect_probability_delta_factor", "", &M_foul_detect_probability_delta_factor)
      ("catchable_area_l_stretch_min", "", &M_catchable_area_l_stretch_min)
      ("catchable_area_l_stretch_max", "", &M_catchable_area_l_stretch_max);
  // clang-format on
}

bool PlayerParam::parse(const char* msg, double version) {
  if (!msg) {
    return false;
  }
  const int player_types = M_player_types;
  const int subs_max = M_subs_max;
  const int pt_max = M_pt_max;
  bool result = false;
  if (version >= 8.0) {
    RCSSParamParser parser(msg);
    result = parser.parse(*M_param_map);
  } else {
    result = parseV7(msg);
  }

  // The three counts size the coach's tables of types; a count that does not fit the 16 bits
  // the server's own record gives it is refused and the previous value stays.
  const struct {
    const char* name;
    int* value;
    int previous;
  } counts[] = {{"player_types", &M_player_types, player_types},
                {"subs_max", &M_subs_max, subs_max},
                {"pt_max", &M_pt_max, pt_max}};
  for (const auto& count : counts) {
    if (*count.value < 0 || *count.value > MAX_COUNT) {
      std::cerr << "player_param: " << count.name << " out of range: " << *count.value << std::endl;
      *count.value = count.previous;
      result = false;
    }
  }
  return result;
}

bool PlayerParam::parseV7(const char* msg) {
  std::istringstream in(msg ? msg : "");
  std::string type_word;
  if (!(in >> type_word)) {
    return false;
  }
  return readValues(
      in, M_player_types, M_subs_max, M_pt_max, M_player_speed_max_delta_min,
      M_player_speed_max_delta_max, M_stamina_inc_max_delta_factor, M_player_decay_delta_min,
      M_player_decay_delta_max, M_inertia_moment_delta_factor, M_dash_power_rate_delta_min,
      M_dash_power_rate_delta_max, M_player_size_delta_factor, M_kickable_margin_delta_min,
      M_kickable_margin_delta_max, M_kick_rand_delta_factor, M_extra_stamina_delta_min,
      M_extra_stamina_delta_max, M_effort_max_delta_factor, M_effort_min_delta_factor);
}

std::string PlayerParam::toStr() const { return paramsToStr("player_param", *M_param_map); }

void PlayerParam::convertTo(player_params_t& rec) const {
  rec.player_types = int16Net(M_player_types);
  rec.subs_max = int16Net(M_subs_max);
  rec.pt_max = int16Net(M_pt_max);
  rec.player_speed_max_delta_min = toFixed32Net(M_player_speed_max_delta_min);
  rec.player_speed_max_delta_max = toFixed32Net(M_player_speed_max_delta_max);
  rec.stamina_inc_max_delta_factor = toFixed32Net(M_stamina_inc_max_delta_factor);
  rec.player_decay_delta_min = toFixed32Net(M_player_decay_delta_min);
  rec.player_decay_delta_max = toFixed32Net(M_player_decay_delta_max);
  rec.inertia_moment_delta_factor = toFixed32Net(M_inertia_moment_delta_factor);
  rec.dash_power_rate_delta_min = toFixed32Net(M_dash_power_rate_delta_min);
  rec.dash_power_rate_delta_max = toFixed32Net(M_dash_power_rate_delta_max);
  rec.player_size_delta_factor = toFixed32Net(M_player_size_delta_factor);
  rec.kickable_margin_delta_min = toFixed32Net(M_kickable_margin_delta_min);
  rec.kickable_margin_delta_max = toFixed32Net(M_kickable_margin_delta_max);
  rec.kick_rand_delta_factor = toFixed32Net(M_kick_rand_delta_factor);
  rec.extra_stamina_delta_min = toFixed32Net(M_extra_stamina_delta_min);
  rec.extra_stamina_delta_max = toFixed32Net(M_extra_stamina_delta_max);
  rec.effort_max_delta_factor = toFixed32Net(M_effort_max_delta_factor);
  rec.effort_min_delta_factor = toFixed32Net(M_effort_min_delta_factor);
  rec.random_seed = static_cast<std::int32_t>(htonl(static_cast<std::uint32_t>(M_random_seed)));
  rec.new_dash_power_rate_delta_min = toFixed32Net(M_new_dash_power_rate_delta_min);
  rec.new_dash_power_rate_delta_max = toFixed32Net(M_new_dash_power_rate_delta_max);
  rec.new_stamina_inc_max_delta_factor = toFixed32Net(M_new_stamina_inc_max_delta_factor);
  rec.kick_power_rate_delta_min = toFixed32Net(M_kick_power_rate_delta_min);
  rec.kick_power_rate_delta_max = toFixed32Net(M_kick_power_rate_delta_max);
  rec.foul_detect_probability_delta_factor = toFixed32Net(M_foul_detect_probability_delta_factor);
  rec.catchable_area_l_stretch_min = toFixed32Net(M_catchable_area_l_stretch_min);
  rec.catchable_area_l_stretch_max = toFixed32Net(M_catchable_area_l_stretch_max);
  rec.allow_mult_default_type = int16Net(M_allow_mult_default_type ? 1 : 0);
}

void PlayerParam::convertFrom(const player_params_t& rec) {
  M_player_types = fromInt16Net(rec.player_types);
  M_subs_max = fromInt16Net(rec.subs_max);
  M_pt_max = fromInt16Net(rec.pt_max);
  M_player_speed_max_delta_min = fromFixed32Net(rec.player_speed_max_delta_min);
  M_player_speed_max_delta_max = fromFixed32Net(rec.player_speed_max_delta_max);
  M_stamina_inc_max_delta_factor = fromFixed32Net(rec.stamina_inc_max_delta_factor);
  M_player_decay_delta_min = fromFixed32Net(rec.player_decay_delta_min);
  M_player_decay_delta_max = fromFixed32Net(rec.player_decay_delta_max);
  M_inertia_moment_delta_factor = fromFixed32Net(rec.inertia_moment_delta_factor);
  M_dash_power_rate_delta_min = fromFixed32Net(rec.dash_power_rate_delta_min);
  M_dash_power_rate_delta_max = fromFixed32Net(rec.dash_power_rate_delta_max);
  M_player_size_delta_factor = fromFixed32Net(rec.player_size_delta_factor);
  M_kickable_margin_delta_min = fromFixed32Net(rec.kickable_margin_delta_min);
  M_kickable_margin_delta_max = fromFixed32Net(rec.kickable_margin_delta_max);
  M_kick_rand_delta_factor = fromFixed32Net(rec.kick_rand_delta_factor);
  M_extra_stamina_delta_min = fromFixed32Net(rec.extra_stamina_delta_min);
  M_extra_stamina_delta_max = fromFixed32Net(rec.extra_stamina_delta_max);
  M_effort_max_delta_factor = fromFixed32Net(rec.effort_max_delta_factor);
  M_effort_min_delta_factor = fromFixed32Net(rec.effort_min_delta_factor);
  M_random_seed = static_cast<std::int32_t>(ntohl(static_cast<std::uint32_t>(rec.random_seed)));
  M_new_dash_power_rate_delta_min = fromFixed32Net(rec.new_dash_power_rate_delta_min);
  M_new_dash_power_rate_delta_max = fromFixed32Net(rec.new_dash_power_rate_delta_max);
  M_new_stamina_inc_max_delta_factor = fromFixed32Net(rec.new_stamina_inc_max_delta_factor);
  M_kick_power_rate_delta_min = fromFixed32Net(rec.kick_power_rate_delta_min);
  M_kick_power_rate_delta_max = fromFixed32Net(rec.kick_power_rate_delta_max);
  M_foul_detect_probability_delta_factor = fromFixed32Net(rec.foul_detect_probability_delta_factor);
  M_catchable_area_l_stretch_min = fromFixed32Net(rec.catchable_area_l_stretch_min);
  M_catchable_area_l_stretch_max = fromFixed32Net(rec.catchable_area_l_stretch_max);
  M_allow_mult_default_type = fromInt16Net(rec.allow_mult_default_type) != 0;
}

}  // namespace lumo
