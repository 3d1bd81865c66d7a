// The named message form of a parameter set, shared by the server and player parameters.
#ifndef LUMO_PARAMS_PARAM_TEXT_H
#define LUMO_PARAMS_PARAM_TEXT_H

#include <string>

namespace lumo {

class ParamMap;

// "(" type_word " " then "(name value)" for every option of the map in ascending byte order
// of the name, with no separator, then ")". Values are written as the options print them.
std::string paramsToStr(const char* type_word, const ParamMap& param_map);

}  // namespace lumo

#endif
