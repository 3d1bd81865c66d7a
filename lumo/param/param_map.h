// Registry of named, typed options bound to program variables.
//
// A ParamMap owns option objects (ParamEntity) that each point at a variable owned by
// someone else; those variables must outlive the map. Readers (command line, configuration
// file, server messages) look an option up by name and hand it the value text, which the
// option converts and stores through its pointer. Registration and conversion problems are
// reported on the standard error stream; nothing throws. Single-threaded.
#ifndef LUMO_PARAM_PARAM_MAP_H
#define LUMO_PARAM_PARAM_MAP_H

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace lumo {

// One option: its names, its help text and how its value is read and written.
class ParamEntity {
 private:
  std::string M_long_name;
  std::string M_short_name;
  std::string M_description;

 public:
  ParamEntity(const std::string& long_name, const std::string& short_name,
              const char* description = "");
  virtual ~ParamEntity();

  const std::string& longName() const { return M_long_name; }
  const std::string& shortName() const { return M_short_name; }
  const std::string& description() const { return M_description; }

  // True only for options that take no value on the command line.
  virtual bool isSwitch() const { return false; }

  // Converts the value text and stores it; false (variable unchanged) when it cannot.
  virtual bool analyze(const std::string& value) = 0;

  // Writes the usage form: "--long [ -short ] <Value>".
  virtual std::ostream& printFormat(std::ostream& os) const;

  // Writes the current value of the bound variable.
  virtual std::ostream& printValue(std::ostream& os) const = 0;
};

using ParamPtr = std::shared_ptr<ParamEntity>;

// Registration tags selecting the kind of a bool option. Copyable.
class BoolSwitch {
 private:
  bool* M_value_ptr;

 public:
  explicit BoolSwitch(bool* value_ptr) : M_value_ptr(value_ptr) {}
  bool* ptr() const { return M_value_ptr; }
};

class NegateBool {
 private:
  bool* M_value_ptr;

 public:
  explicit NegateBool(bool* value_ptr) : M_value_ptr(value_ptr) {}
  bool* ptr() const { return M_value_ptr; }
};

class NegateSwitch {
 private:
  bool* M_value_ptr;

 public:
  explicit NegateSwitch(bool* value_ptr) : M_value_ptr(value_ptr) {}
  bool* ptr() const { return M_value_ptr; }
};

// An option holding a value of type ValueType (int, double, std::string or bool).
template <typename ValueType>
class ParamGeneric : public ParamEntity {
 private:
  ValueType* M_value_ptr;

 public:
  ParamGeneric(const std::string& long_name, const std::string& short_name, ValueType* value_ptr,
               const char* description = "")
      : ParamEntity(long_name, short_name, description), M_value_ptr(value_ptr) {}

  bool analyze(const std::string& value) override;
  std::ostream& printValue(std::ostream& os) const override;
};

// Strings are stored as given and printed between double quotes.
template <>
bool ParamGeneric<std::string>::analyze(const std::string& value);
template <>
std::ostream& ParamGeneric<std::string>::printValue(std::ostream& os) const;

extern template class ParamGeneric<int>;
extern template class ParamGeneric<double>;
extern template class ParamGeneric<std::string>;

// A bool option taking a value word ("true", "on", "1", "yes" or their opposites), stored
// inverted when it was registered through NegateBool.
template <>
class ParamGeneric<bool> : public ParamEntity {
 private:
  bool M_negate;
  bool* M_value_ptr;

 public:
  ParamGeneric(const std::string& long_name, const std::string& short_name, bool* value_ptr,
               const char* description = "")
      : ParamEntity(long_name, short_name, description), M_negate(false), M_value_ptr(value_ptr) {}
  ParamGeneric(const std::string& long_name, const std::string& short_name, const NegateBool& value,
               const char* description = "")
      : ParamEntity(long_name, short_name, description), M_negate(true), M_value_ptr(value.ptr()) {}

  bool analyze(const std::string& value) override;
  std::ostream& printValue(std::ostream& os) const override;
};

// A bool option that needs no value: given alone it switches on (off when negated).
class ParamSwitch : public ParamEntity {
 private:
  bool M_negate;
  bool* M_value_ptr;

 public:
  ParamSwitch(const std::string& long_name, const std::string& short_name, const BoolSwitch& value,
              const char* description = "")
      : ParamEntity(long_name, short_name, description),
        M_negate(false),
        M_value_ptr(value.ptr()) {}
  ParamSwitch(const std::string& long_name, const std::string& short_name,
              const NegateSwitch& value, const char* description = "")
      : ParamEntity(long_name, short_name, description), M_negate(true), M_value_ptr(value.ptr()) {}

  bool isSwitch() const override { return true; }
  bool analyze(const std::string& value) override;
  std::ostream& printFormat(std::ostream& os) const override;
  std::ostream& printValue(std::ostream& os) const override;
};

// Tells whether an option's long name equals a given name.
class LongNamePredicate {
 private:
  std::string M_long_name;

 public:
  explicit LongNamePredicate(const std::string& long_name) : M_long_name(long_name) {}
  bool operator()(const ParamPtr& param) const;
};

// The registry of one option group. Not copyable.
class ParamMap {
 public:
  // Chained registration: map.add()("name", "n", &value, "help")("other", "", &x);
  class Registrar {
   private:
    ParamMap& M_param_map;

   public:
    explicit Registrar(ParamMap& param_map) : M_param_map(param_map) {}

    Registrar& operator()(const std::string& long_name, const std::string& short_name, int* value,
                          const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name,
                          double* value, const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name,
                          std::string* value, const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name, bool* value,
                          const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name,
                          const NegateBool& value, const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name,
                          const BoolSwitch& value, const char* description = "");
    Registrar& operator()(const std::string& long_name, const std::string& short_name,
                          const NegateSwitch& value, const char* description = "");
  };

 private:
  Registrar M_registrar;
  std::string M_group_name;
  std::vector<ParamPtr> M_parameters;
  std::map<std::string, ParamPtr> M_long_name_map;
  std::map<std::string, ParamPtr> M_short_name_map;

 public:
  explicit ParamMap(const std::string& group_name);
  ParamMap(const ParamMap&) = delete;
  ParamMap& operator=(const ParamMap&) = delete;

  const std::string& groupName() const { return M_group_name; }
  // All options in registration order.
  const std::vector<ParamPtr>& parameters() const { return M_parameters; }

  // Starts a registration chain.
  Registrar& add() { return M_registrar; }

  // Registers a ready-made option unless it is null, unnamed or its names clash; the map is
  // unchanged (and the reason reported) otherwise.
  Registrar& add(ParamPtr param);

  // Withdraws the option of that long name; an unknown name changes nothing.
  void remove(const std::string& long_name);

  // The option registered under that name, or null.
  ParamPtr findLongName(const std::string& long_name) const;
  ParamPtr findShortName(const std::string& short_name) const;

  // Writes the group header and one usage line per option with its wrapped help text,
  // followed by the current value when with_default is true.
  std::ostream& printHelp(std::ostream& os, bool with_default = true) const;

  // Writes "long name<TAB>value" per option in registration order.
  std::ostream& printValues(std::ostream& os) const;
};

}  // namespace lumo

#endif
