/*
 * Writes a map's options as one message: with type word t, options b and a printing 2 and 1 give
 * (t (a 1)(b 2)).
 */
#include "lumo/params/param_text.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "lumo/param/param_map.h"

namespace lumo {

std::string paramsToStr(const char* type_word, const ParamMap& param_map) {
  std::vector<ParamPtr> params = param_map.parameters();
  // Only the local vector is sorted; the map keeps its own order.
  std::sort(params.begin(), params.end(),
            [](const ParamPtr& a, const ParamPtr& b) { return a->longName() < b->longName(); });

  std::ostringstream os;
  os << '(' << type_word << ' ';
  for (const ParamPtr& param : params) {
    os << '(' << param->longName() << ' ';
    param->printValue(os);
    os << ')';
  }
  os << ')';
  return os.str();
}

}  // namespace lumo
