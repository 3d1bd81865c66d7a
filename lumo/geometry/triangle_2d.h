// A triangle given by its three vertices.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_TRIANGLE_2D_H
#define LUMO_GEOMETRY_TRIANGLE_2D_H

#include "lumo/geometry/line_2d.h"
#include "lumo/geometry/ray_2d.h"
#include "lumo/geometry/region_2d.h"
#include "lumo/geometry/segment_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Triangle2D : public Region2D {
 public:
  Triangle2D(const Vector2D& p1, const Vector2D& p2, const Vector2D& p3)
      : M_p1(p1), M_p2(p2), M_p3(p3) {}

  double area() const override;
  // Edges and vertices are inside.
  bool contains(const Vector2D& p) const override { return contains(M_p1, M_p2, M_p3, p); }
  static bool contains(const Vector2D& a, const Vector2D& b, const Vector2D& c, const Vector2D& p);

  const Vector2D& p1() const { return M_p1; }
  const Vector2D& p2() const { return M_p2; }
  const Vector2D& p3() const { return M_p3; }

  // The points where the line (segment, ray) meets the triangle's edges. Returns their number,
  // 0 to 2, and writes the points found to the outputs that are not null.
  int intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const;
  int intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const;
  int intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const;

  // The centres return INVALIDATED for a degenerate triangle.
  static Vector2D orthocenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);
  static Vector2D incenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);
  // Coincident or collinear vertices are also reported on stderr.
  static Vector2D circumcenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);

 private:
  // The line intersection into sol[0..1]; returns the count.
  int lineIntersection(const Line2D& line, Vector2D sol[2]) const;

  Vector2D M_p1;
  Vector2D M_p2;
  Vector2D M_p3;
};

}  // namespace lumo

#endif
