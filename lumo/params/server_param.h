// The simulator server's parameters: field geometry, the motion and stamina models, action
// limits, timing, the coach's message limits and the server's switches.
// One process-wide instance, created with the built-in defaults on the first call of
// instance() and overwritten by the server's server_param messages; it owns its parameter
// registry. Single-threaded: shared by every part of the program without locking.
// Every announced parameter is described once, in server_param_list.h; its member, accessor,
// default, registration and record copy all come from there.
#ifndef LUMO_PARAMS_SERVER_PARAM_H
#define LUMO_PARAMS_SERVER_PARAM_H

#include <memory>
#include <string>

#include "lumo/params/param_table.h"
#include "lumo/params/server_param_list.h"

namespace lumo {

class ParamMap;
struct server_params_t;

class ServerParam {
 public:
#define LUMO_SERVER_FIXED_CONSTANT(type, Accessor, CONSTANT, value) \
  static constexpr type CONSTANT = value;
  LUMO_SERVER_FIXED_TABLE(LUMO_SERVER_FIXED_CONSTANT)
#undef LUMO_SERVER_FIXED_CONSTANT

  // Built-in defaults of the announced parameters.
  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_DECLARE_CONSTANT, LUMO_PARAM_SKIP)

  // The process-wide instance, created on first use.
  static ServerParam& instance();

  ServerParam(const ServerParam&) = delete;
  ServerParam& operator=(const ServerParam&) = delete;
  ~ServerParam();

  // Reads a server_param message: the named form when version is 8 or more, the positional
  // form below 8. Returns true when the message was read. The derived values are recomputed
  // in every case.
  bool parse(const char* msg, double version);

  // Reads the positional (version 7) form. Returns false when a value fails to read; the
  // values read before it are kept, the later ones keep their previous values.
  bool parseV7(const char* msg);

  // Gives every parameter its built-in default and recomputes the derived values.
  void setDefaultParam();
  // Recomputes the kickable area, the catchable area, the control radius width and the
  // default type's real maximum speed from the current values.
  void setAdditionalParam();
  // Registers the 194 announced parameters; called once by the constructor.
  void createMap();

  // Factor in [0.00001, 1] by which a dash in direction dir (degrees, relative to the body)
  // is weakened.
  double dashDirRate(double dir) const;

  // All registered values as one text in the named message form, sorted by name.
  std::string toStr() const;

  // Copies the values into and out of the game-log record.
  void convertTo(server_params_t& rec) const;
  void convertFrom(const server_params_t& rec);

  // The registry of the announced parameters ("server_param").
  ParamMap& paramMap() { return *M_param_map; }
  const ParamMap& paramMap() const { return *M_param_map; }

#define LUMO_SERVER_FIXED_ACCESSOR(type, Accessor, CONSTANT, value) \
  type Accessor() const { return CONSTANT; }
  LUMO_SERVER_FIXED_TABLE(LUMO_SERVER_FIXED_ACCESSOR)
#undef LUMO_SERVER_FIXED_ACCESSOR

  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_DECLARE_ACCESSOR, LUMO_PARAM_DECLARE_ACCESSOR)

  // Derived values (setAdditionalParam).
  double controlRadiusWidth() const { return M_control_radius_width; }
  double kickableArea() const { return M_kickable_area; }
  double catchableArea() const { return M_catchable_area; }
  double defaultRealSpeedMax() const { return M_default_real_speed_max; }

  // Values carried only by the positional message; nothing else reads them.
  int v7ReservedStep() const { return M_v7_reserved_step; }
  double v7QuantizeStep(int i) const { return M_v7_quantize_step[i]; }

 private:
  ServerParam();

  std::unique_ptr<ParamMap> M_param_map;

  LUMO_SERVER_PARAM_TABLE(LUMO_PARAM_DECLARE_MEMBER, LUMO_PARAM_DECLARE_MEMBER)

  // Derived: control_radius - player_size
  double M_control_radius_width;
  // Derived: player_size + kickable_margin + ball_size
  double M_kickable_area;
  // Derived: the catch distance of the default type
  double M_catchable_area;
  // Derived: real top speed of the default player type
  double M_default_real_speed_max;
  // Only carried by the positional (version 7) message.
  int M_v7_reserved_step;
  double M_v7_quantize_step[7];
};

}  // namespace lumo

#endif
