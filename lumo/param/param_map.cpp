/*
 * Implements typed options bound to program variables and the registry that holds them. A
 * registrar call picks an option class from the type of its argument, wraps the pointer in it and
 * passes it to ParamMap::add, which checks the names before storing the option in three
 * containers. A reader then finds the option by name and calls analyze, which writes through the
 * pointer; printHelp and printValues read the same variable back. Negated options invert on both
 * ways, so what is printed matches what a user would type.
 */
#include "lumo/param/param_map.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <iostream>
#include <sstream>

namespace lumo {

namespace {

// The comparison is exact and case-sensitive: "True" is neither true nor false, and the callers
// then report it as unexpected.
bool is_true(const std::string& value) {
  return value == "true" || value == "on" || value == "1" || value == "yes";
}

bool is_false(const std::string& value) {
  return value == "false" || value == "off" || value == "0" || value == "no";
}

// Converts the whole text (no white space skipped) into a number of type T.
template <typename T>
bool convert_number(const std::string& value, T* result) {
  // The conversion goes into a local, so a failed one leaves the bound variable as it was.
  T converted;
  // This form returns false where lexical_cast would throw. The whole text must fit the type: for
  // an int, "12" passes while "12 ", "3.5" and an empty text fail.
  if (!boost::conversion::try_lexical_convert(value, converted)) {
    // Report with the conversion library's own description of the failure.
    std::cerr << boost::bad_lexical_cast().what() << "  [" << value << "]" << std::endl;
    return false;
  }
  *result = converted;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ParamEntity

ParamEntity::ParamEntity(const std::string& long_name, const std::string& short_name,
                         const char* description)
    : M_long_name(long_name),
      M_short_name(short_name),
      M_description(description != nullptr ? description : "") {}

ParamEntity::~ParamEntity() = default;

std::ostream& ParamEntity::printFormat(std::ostream& os) const {
  os << "--" << M_long_name;
  if (!M_short_name.empty()) {
    os << " [ -" << M_short_name << " ]";
  }
  // Asked through the virtual isSwitch, so a switch prints as "--name [ -n ]" and a value option
  // as "--name [ -n ] <Value>".
  if (!isSwitch()) {
    os << " <Value>";
  }
  return os;
}

// ---------------------------------------------------------------------------------------------
// ParamGeneric

template <typename ValueType>
bool ParamGeneric<ValueType>::analyze(const std::string& value) {
  return convert_number(value, M_value_ptr);
}

template <typename ValueType>
std::ostream& ParamGeneric<ValueType>::printValue(std::ostream& os) const {
  return os << *M_value_ptr;
}

// Strings bypass the number conversion, so blanks are kept and an empty text is a valid value that
// clears the variable.
template <>
bool ParamGeneric<std::string>::analyze(const std::string& value) {
  *M_value_ptr = value;
  return true;
}

template <>
std::ostream& ParamGeneric<std::string>::printValue(std::ostream& os) const {
  return os << '"' << *M_value_ptr << '"';
}

// The general template bodies exist only in this source file and the header declares these
// instantiations extern, so a further value type needs its own line here as well as in the header.
template class ParamGeneric<int>;
template class ParamGeneric<double>;
template class ParamGeneric<std::string>;

bool ParamGeneric<bool>::analyze(const std::string& value) {
  // Unlike a switch, this option needs a word. An empty text is refused without a message here;
  // the caller learns of it from the result.
  if (value.empty()) {
    return false;
  }
  bool result = false;
  if (is_true(value)) {
    result = true;
  } else if (is_false(value)) {
    result = false;
  } else {
    std::cerr << "param_map" << ':' << 146
              << " ***ERROR*** Unexpected value string: type bool. [" << value << "]" << std::endl;
    return false;
  }
  *M_value_ptr = M_negate ? !result : result;
  return true;
}

// Undoes the inversion made by analyze: with M_negate set, the word "true" stores false, and that
// false is printed as "true" again.
std::ostream& ParamGeneric<bool>::printValue(std::ostream& os) const {
  return os << std::boolalpha << (M_negate ? !*M_value_ptr : *M_value_ptr);
}

// ---------------------------------------------------------------------------------------------
// ParamSwitch

bool ParamSwitch::analyze(const std::string& value) {
  bool result = true;
  // An empty text means the switch was named without a value and counts as on. A negated switch
  // then stores false in its variable.
  if (value.empty() || is_true(value)) {
    result = true;
  } else if (is_false(value)) {
    result = false;
  } else {
    std::cerr << "param_map" << ':' << 197
              << " ***ERROR*** Unexpected value string: type switch. [" << value << "]"
              << std::endl;
    return false;
  }
  *M_value_ptr = M_negate ? !result : result;
  return true;
}

std::ostream& ParamSwitch::printFormat(std::ostream& os) const {
  return ParamEntity::printFormat(os);
}

// Reports the state of the switch, not of the variable: a negated switch whose variable is false
// prints "on".
std::ostream& ParamSwitch::printValue(std::ostream& os) const {
  const bool value = M_negate ? !*M_value_ptr : *M_value_ptr;
  return os << (value ? "on" : "off");
}

// ---------------------------------------------------------------------------------------------
// LongNamePredicate

bool LongNamePredicate::operator()(const ParamPtr& param) const {
  return param && param->longName() == M_long_name;
}

// ---------------------------------------------------------------------------------------------
// ParamMap::Registrar

namespace {

// Shared body of the registrar overloads. Value is either a plain pointer or one of the tag
// classes and goes unchanged to the matching constructor of Option. The caller works out
// null_value, because a tag hides its pointer behind ptr().
template <typename Option, typename Value>
ParamMap::Registrar& register_option(ParamMap& map, ParamMap::Registrar& registrar,
                                     const std::string& long_name, const std::string& short_name,
                                     Value value, bool null_value, const char* description) {
  if (null_value) {
    std::cerr << "***ERROR*** detected null pointer for the option " << long_name << std::endl;
    // Returning the registrar lets the rest of a registration chain go on; only this option is
    // left out.
    return registrar;
  }
  return map.add(std::make_shared<Option>(long_name, short_name, value, description));
}

}  // namespace

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name, int* value,
                                                     const char* description) {
  return register_option<ParamGeneric<int>>(M_param_map, *this, long_name, short_name, value,
                                            value == nullptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name, double* value,
                                                     const char* description) {
  return register_option<ParamGeneric<double>>(M_param_map, *this, long_name, short_name, value,
                                               value == nullptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     std::string* value, const char* description) {
  return register_option<ParamGeneric<std::string>>(M_param_map, *this, long_name, short_name,
                                                    value, value == nullptr, description);
}

// A plain bool pointer gives an option that expects a word such as "on" or "no"; an option that
// works without a value has to be asked for with BoolSwitch or NegateSwitch.
ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name, bool* value,
                                                     const char* description) {
  return register_option<ParamGeneric<bool>>(M_param_map, *this, long_name, short_name, value,
                                             value == nullptr, description);
}

// The tag selects the ParamGeneric<bool> constructor that sets M_negate, so "yes" stores false and
// "no" stores true.
ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const NegateBool& value,
                                                     const char* description) {
  return register_option<ParamGeneric<bool>>(M_param_map, *this, long_name, short_name, value,
                                             value.ptr() == nullptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const BoolSwitch& value,
                                                     const char* description) {
  return register_option<ParamSwitch>(M_param_map, *this, long_name, short_name, value,
                                      value.ptr() == nullptr, description);
}

// Builds the same class as BoolSwitch does, but through the constructor that sets M_negate: the
// option given alone stores false.
ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const NegateSwitch& value,
                                                     const char* description) {
  return register_option<ParamSwitch>(M_param_map, *this, long_name, short_name, value,
                                      value.ptr() == nullptr, description);
}

// ---------------------------------------------------------------------------------------------
// ParamMap

ParamMap::ParamMap(const std::string& group_name) : M_registrar(*this), M_group_name(group_name) {}

// All checks come before the first change, so a refused option leaves the three containers as they
// were. Each path returns the map's own registrar, so a chain continues after a refusal.
ParamMap::Registrar& ParamMap::add(ParamPtr param) {
  if (!param) {
    std::cerr << "param_map" << ':' << 358 << " ***ERROR*** ParamMap::add(). "
              << "detected null ParamPtr." << std::endl;
    return M_registrar;
  }

  // These references point into the option itself and stay valid because the param argument holds
  // a share of it until the method returns.
  const std::string& long_name = param->longName();
  const std::string& short_name = param->shortName();

  if (long_name.empty()) {
    std::cerr << "param_map" << ':' << 367 << " ***ERROR*** ParamMap::add(). "
              << "Empty parameter name! parameter was not registered." << std::endl;
    return M_registrar;
  }

  if (long_name.find('=') != std::string::npos || short_name.find('=') != std::string::npos) {
    std::cerr << " ***ERROR*** "
              << " the option name [" << long_name << "] or [" << short_name
              << "] contains an illegal character '='." << std::endl;
    return M_registrar;
  }

  if (long_name == "-" || short_name == "-") {
    std::cerr << " ***ERROR*** "
              << " '-' cannot be used as the option name." << std::endl;
    return M_registrar;
  }

  // Long and short names are kept apart, so one option's long name may equal another's short name.
  // An empty short name is not checked, since many options may go without one.
  if (M_long_name_map.find(long_name) != M_long_name_map.end() ||
      (!short_name.empty() && M_short_name_map.find(short_name) != M_short_name_map.end())) {
    std::cerr << " ***ERROR*** "
              << " the option name [" << long_name << "] or [" << short_name
              << "] has already been registered." << std::endl;
    return M_registrar;
  }

  // The vector keeps the registration order for printing and the maps serve the lookups. They
  // share one option object, so an option has to be entered in, and removed from, all of them
  // together.
  M_parameters.push_back(param);
  M_long_name_map[long_name] = param;
  if (!short_name.empty()) {
    M_short_name_map[short_name] = param;
  }
  return M_registrar;
}

// The vector entry goes first, but the long-name map still holds the option, which keeps its short
// name readable for the steps below.
void ParamMap::remove(const std::string& long_name) {
  M_parameters.erase(
      std::remove_if(M_parameters.begin(), M_parameters.end(), LongNamePredicate(long_name)),
      M_parameters.end());

  const auto it = M_long_name_map.find(long_name);
  if (it == M_long_name_map.end()) {
    return;
  }
  // The short name is known only from the option itself, so this entry must be erased before the
  // long-name entry is dropped.
  if (it->second && !it->second->shortName().empty()) {
    M_short_name_map.erase(it->second->shortName());
  }
  M_long_name_map.erase(it);
}

// The caller gets its own share of the option, which stays usable even if it is removed from the
// map meanwhile.
ParamPtr ParamMap::findLongName(const std::string& long_name) const {
  const auto it = M_long_name_map.find(long_name);
  return it != M_long_name_map.end() ? it->second : ParamPtr();
}

ParamPtr ParamMap::findShortName(const std::string& short_name) const {
  const auto it = M_short_name_map.find(short_name);
  return it != M_short_name_map.end() ? it->second : ParamPtr();
}

std::ostream& ParamMap::printHelp(std::ostream& os, bool with_default) const {
  constexpr std::size_t MIN_WIDTH = 22;
  constexpr std::size_t MAX_COLUMN = 80;
  constexpr std::size_t MAX_PADDING = 74;

  os << '\n';
  if (!M_group_name.empty()) {
    os << ' ' << M_group_name << ":\n";
  }

  // The first pass only builds the usage texts, because the column where all help texts start
  // depends on the longest of them.
  std::vector<std::string> lines;
  lines.reserve(M_parameters.size());
  std::size_t width = MIN_WIDTH;
  for (const ParamPtr& param : M_parameters) {
    std::ostringstream line;
    line << "  ";
    param->printFormat(line);
    if (with_default) {
      line << " (=";
      param->printValue(line);
      line << ")";
    }
    lines.push_back(line.str());
    width = std::max(width, lines.back().size());
  }
  // Leaves at least one blank after the longest usage text. If that text has 29 characters, width
  // is 30: it gets 1 blank, and a text of 10 characters gets 20.
  width += 1;

  for (std::size_t i = 0; i < M_parameters.size(); ++i) {
    const std::string& line = lines[i];
    os << line;

    const std::string& description = M_parameters[i]->description();
    if (description.empty()) {
      os << '\n';
      continue;
    }

    const std::size_t padding = width - line.size();
    os << std::string(padding, ' ');
    if (padding > MAX_PADDING) {
      os << '\n';
    }

    // Splitting into words turns line breaks and runs of blanks in the description into single
    // blanks, so its own layout is not kept.
    std::istringstream words(description);
    std::string word;
    std::size_t column = width;
    while (words >> word) {
      // The first word stays on the usage line however long it is, as column still equals width.
      // After that a word moves to a new line when it would pass MAX_COLUMN: at column 75, five
      // letters end at 80 and stay, six wrap.
      if (column > width && column + word.size() > MAX_COLUMN) {
        // Continuation lines are indented by width so that they line up under the start of the
        // help text.
        os << '\n' << std::string(width, ' ') << word << ' ';
        column = width + word.size();
      } else {
        os << word << ' ';
        column += word.size() + 1;
      }
    }
    os << '\n';
  }

  return os << std::flush;
}

// Values come out in the form of each option's printValue: strings in double quotes, switches as
// "on" or "off", and negated options as the user would give them.
std::ostream& ParamMap::printValues(std::ostream& os) const {
  for (const ParamPtr& param : M_parameters) {
    os << param->longName() << '\t';
    param->printValue(os);
    os << '\n';
  }
  return os << std::flush;
}

}  // namespace lumo
