/*
 * Gives the declared invalid-point constant its single definition, built from ERROR_VALUE.
 */
#include "lumo/geometry/vector_2d.h"

namespace lumo {

const Vector2D Vector2D::INVALIDATED(Vector2D::ERROR_VALUE, Vector2D::ERROR_VALUE);

}  // namespace lumo
