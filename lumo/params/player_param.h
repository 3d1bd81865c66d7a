// The parameters with which the simulator server generates the heterogeneous player types:
// how many types there are, how many substitutions a coach may make, how many players of one
// type a team may field, and the ranges of each type's deviations from the default type.
// One process-wide instance, created with the built-in defaults on the first call of
// instance() and overwritten by the server's player_param message; it owns its parameter
// registry. Single-threaded: shared without locking. Every announced parameter is described
// once, in player_param_list.h.
#ifndef LUMO_PARAMS_PLAYER_PARAM_H
#define LUMO_PARAMS_PLAYER_PARAM_H

#include <memory>
#include <string>

#include "lumo/params/param_table.h"
#include "lumo/params/player_param_list.h"

namespace lumo {

class ParamMap;
struct player_params_t;

class PlayerParam {
 public:
  // Built-in defaults.
  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_DECLARE_CONSTANT, LUMO_PARAM_SKIP)

  // Largest player_types, subs_max and pt_max a message may set (their field in the server's
  // binary record is a 16-bit integer).
  static constexpr int MAX_COUNT = 32767;

  // The process-wide instance, created on first use.
  static PlayerParam& instance();

  PlayerParam(const PlayerParam&) = delete;
  PlayerParam& operator=(const PlayerParam&) = delete;
  ~PlayerParam();

  // Reads a player_param message: the named form when version is 8 or more, the positional
  // form below 8. Returns true when the message was read. A player_types, subs_max or pt_max
  // outside 0..MAX_COUNT is reported and refused: the previous value stays, the result is false.
  bool parse(const char* msg, double version);

  // Reads the positional (version 7) form: player_types, subs_max, pt_max and the sixteen
  // ranges from player_speed_max_delta_min through effort_min_delta_factor. Returns false
  // when a value fails to read; the values read before it are kept.
  bool parseV7(const char* msg);

  // Gives every parameter its built-in default.
  void setDefaultParam();
  // Registers the parameters; called once by the constructor.
  void createMap();

  // All registered values as one text in the named message form, sorted by name.
  std::string toStr() const;

  // Copies the values into and out of the game-log record.
  void convertTo(player_params_t& rec) const;
  void convertFrom(const player_params_t& rec);

  // The registry of the announced parameters ("player_param").
  ParamMap& paramMap() { return *M_param_map; }
  const ParamMap& paramMap() const { return *M_param_map; }

  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_DECLARE_ACCESSOR, LUMO_PARAM_DECLARE_ACCESSOR)

 private:
  PlayerParam();

  std::unique_ptr<ParamMap> M_param_map;

  LUMO_PLAYER_PARAM_TABLE(LUMO_PARAM_DECLARE_MEMBER, LUMO_PARAM_DECLARE_MEMBER)
};

}  // namespace lumo

#endif
