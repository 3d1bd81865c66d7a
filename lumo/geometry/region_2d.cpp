#include "lumo/geometry/region_2d.h"

namespace lumo {

Region2D::~Region2D() = default;

}  // namespace lumo
