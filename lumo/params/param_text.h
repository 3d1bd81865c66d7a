// The named message form of a parameter set, shared by the server and player parameters.
#ifndef LUMO_PARAMS_PARAM_TEXT_H
#define LUMO_PARAMS_PARAM_TEXT_H

#include <istream>
#include <string>

namespace lumo {

class ParamMap;

// "(" type_word " " then "(name value)" for every option of the map in ascending byte order
// of the name, with no separator, then ")". Values are written as the options print them.
std::string paramsToStr(const char* type_word, const ParamMap& param_map);

// The reader of the positional message form, shared by the server parameters, the player
// parameters and the player types.
namespace param_text {

// Positional values: numbers as decimal text, flags as the integers 0 or 1.
// A value that fails to read leaves its member as it was.
template <typename T>
bool readValue(std::istream& in, T& value) {
  T read = T();
  if (!(in >> read)) {
    return false;
  }
  value = read;
  return true;
}

inline bool readValue(std::istream& in, bool& value) {
  int read = 0;
  if (!(in >> read)) {
    return false;
  }
  value = (read != 0);
  return true;
}

// Reads the values in order and stops at the first one that fails.
template <typename... Values>
bool readValues(std::istream& in, Values&... values) {
  return (readValue(in, values) && ...);
}

}  // namespace param_text

}  // namespace lumo

#endif
