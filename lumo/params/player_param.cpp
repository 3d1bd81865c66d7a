#include "lumo/params/player_param.h"

#include <iostream>
#include <sstream>

#include "lumo/param/param_map.h"
#include "lumo/param/rcss_param_parser.h"
#include "lumo/params/param_record.h"
#include "lumo/params/param_text.h"
#include "lumo/params/rcg_records.h"

namespace lumo {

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
  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_SET_DEFAULT, LUMO_PARAM_SET_DEFAULT)
}

void PlayerParam::createMap() {
  M_param_map->add() LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_REGISTER, LUMO_PARAM_REGISTER);
}

bool PlayerParam::parse(const char* msg, double version) {
  if (!msg) {
    return false;
  }
  const int player_types = M_player_types;
  const int subs_max = M_subs_max;
  const int pt_max = M_pt_max;
  bool result = false;
  // Whether several players may keep the default type is in the message only from protocol
  // 12 on (the named form of older versions and the positional form leave it out). Without it
  // the simulator's own default holds: no more than pt_max players of the default type. Taking
  // the built-in "true" for granted made the coach pick the default type for field players,
  // refuse its own choice, and leave them to the types the simulator hands out at kick-off.
  M_allow_mult_default_type = false;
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
  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_TO_RECORD, LUMO_PARAM_TO_RECORD)
}

void PlayerParam::convertFrom(const player_params_t& rec) {
  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_FROM_RECORD, LUMO_PARAM_FROM_RECORD)
}

}  // namespace lumo
