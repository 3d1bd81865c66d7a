// The pieces from which a parameter set is built out of its one table.
//
// A table (server_param_list.h, player_param_list.h) is a macro that calls P or U once per
// announced parameter, in registration order:
//   P(type, name, Accessor, CONSTANT, default, registration, record)
// type is double, int, bool or string; name is the parameter's name in the server's messages
// and, prefixed with M_, the member; Accessor reads the member; CONSTANT is the class constant
// holding the default; registration is value (a plain option) or switch (a bool option that
// needs no value); record is rec when the game-log record has a field of that name, none
// otherwise. U has the same arguments for the parameters whose default has no named constant
// (their CONSTANT slot is _ and unused).
//
// Each macro below turns one table row into one piece of the parameter class: member,
// accessor, constant, default assignment, registration, record copy in both directions. The
// record copies call the field conversions of param_record.h, which only the parameter sets'
// sources include.
#ifndef LUMO_PARAMS_PARAM_TABLE_H
#define LUMO_PARAMS_PARAM_TABLE_H

#include <string>

#define LUMO_PARAM_VALUE_double double
#define LUMO_PARAM_VALUE_int int
#define LUMO_PARAM_VALUE_bool bool
#define LUMO_PARAM_VALUE_string std::string

#define LUMO_PARAM_CONSTANT_double double
#define LUMO_PARAM_CONSTANT_int int
#define LUMO_PARAM_CONSTANT_bool bool
#define LUMO_PARAM_CONSTANT_string const char*

#define LUMO_PARAM_RESULT_double double
#define LUMO_PARAM_RESULT_int int
#define LUMO_PARAM_RESULT_bool bool
#define LUMO_PARAM_RESULT_string const std::string&

// Class body: the DEFAULT_ constant, the accessor, the member.
#define LUMO_PARAM_DECLARE_CONSTANT(type, name, Accessor, CONSTANT, init, reg, rec) \
  static constexpr LUMO_PARAM_CONSTANT_##type CONSTANT = init;
#define LUMO_PARAM_DECLARE_ACCESSOR(type, name, Accessor, CONSTANT, init, reg, rec) \
  LUMO_PARAM_RESULT_##type Accessor() const { return M_##name; }
#define LUMO_PARAM_DECLARE_MEMBER(type, name, Accessor, CONSTANT, init, reg, rec) \
  LUMO_PARAM_VALUE_##type M_##name;
#define LUMO_PARAM_SKIP(type, name, Accessor, CONSTANT, init, reg, rec)

// Member functions: the built-in default, the registration, the record copy.
#define LUMO_PARAM_SET_DEFAULT(type, name, Accessor, CONSTANT, init, reg, rec) M_##name = init;
#define LUMO_PARAM_REGISTER(type, name, Accessor, CONSTANT, init, reg, rec) \
  (#name, "", LUMO_PARAM_REGISTERED_##reg(&M_##name))
#define LUMO_PARAM_REGISTERED_value(member) member
#define LUMO_PARAM_REGISTERED_switch(member) BoolSwitch(member)
#define LUMO_PARAM_TO_RECORD(type, name, Accessor, CONSTANT, init, reg, rec) \
  LUMO_PARAM_TO_RECORD_##rec(name)
#define LUMO_PARAM_TO_RECORD_rec(name) param_table::toRecord(&rec.name, M_##name);
#define LUMO_PARAM_TO_RECORD_none(name)
#define LUMO_PARAM_FROM_RECORD(type, name, Accessor, CONSTANT, init, reg, rec) \
  LUMO_PARAM_FROM_RECORD_##rec(name)
#define LUMO_PARAM_FROM_RECORD_rec(name) param_table::fromRecord(rec.name, &M_##name);
#define LUMO_PARAM_FROM_RECORD_none(name)

#endif
