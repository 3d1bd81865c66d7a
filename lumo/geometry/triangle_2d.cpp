#include "lumo/geometry/triangle_2d.h"

#include <cmath>
#include <iostream>

namespace lumo {

namespace {

// Two crossing points closer than this on both axes are one point (a line through a vertex).
constexpr double SAME_POINT_TOLERANCE = 1.0e-5;

bool samePoint(const Vector2D& p, const Vector2D& q) {
  return std::fabs(p.x - q.x) < SAME_POINT_TOLERANCE && std::fabs(p.y - q.y) < SAME_POINT_TOLERANCE;
}

void writeSolutions(const Vector2D sol[2], int n, Vector2D* sol1, Vector2D* sol2) {
  if (n >= 1 && sol1) *sol1 = sol[0];
  if (n >= 2 && sol2) *sol2 = sol[1];
}

// Drops the points that fail keep(): the second is tested first, then the first, which is
// replaced by the second when it goes.
template <typename Keep>
int filterSolutions(Vector2D sol[2], int n, Keep keep) {
  if (n == 2 && !keep(sol[1])) {
    n = 1;
  }
  if (n >= 1 && !keep(sol[0])) {
    sol[0] = sol[1];
    --n;
  }
  return n;
}

}  // namespace

double Triangle2D::area() const { return std::fabs((M_p2 - M_p1).cross(M_p3 - M_p1)) * 0.5; }

bool Triangle2D::contains(const Vector2D& a, const Vector2D& b, const Vector2D& c,
                          const Vector2D& p) {
  const double e1 = (a - p).cross(b - p);
  const double e2 = (b - p).cross(c - p);
  const double e3 = (c - p).cross(a - p);
  return (e1 >= 0.0 && e2 >= 0.0 && e3 >= 0.0) || (e1 <= 0.0 && e2 <= 0.0 && e3 <= 0.0);
}

int Triangle2D::lineIntersection(const Line2D& line, Vector2D sol[2]) const {
  const Segment2D edges[3] = {Segment2D(M_p1, M_p2), Segment2D(M_p2, M_p3), Segment2D(M_p3, M_p1)};
  int n = 0;
  for (const Segment2D& edge : edges) {
    if (n >= 2) {
      break;
    }
    const Vector2D p = edge.intersection(line);
    // A line through a vertex meets both edges there; that vertex is one point, and the edge
    // still to come may hold the other one.
    if (!p.isValid() || (n == 1 && samePoint(sol[0], p))) {
      continue;
    }
    sol[n++] = p;
  }
  return n;
}

int Triangle2D::intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const {
  Vector2D sol[2];
  const int n = lineIntersection(line, sol);
  writeSolutions(sol, n, sol1, sol2);
  return n;
}

int Triangle2D::intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const {
  Vector2D sol[2];
  int n = lineIntersection(segment.line(), sol);
  n = filterSolutions(sol, n, [&segment](const Vector2D& p) { return segment.inBox(p); });
  writeSolutions(sol, n, sol1, sol2);
  return n;
}

int Triangle2D::intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const {
  Vector2D sol[2];
  int n = lineIntersection(ray.line(), sol);
  n = filterSolutions(sol, n, [&ray](const Vector2D& p) { return ray.inRightDir(p, 1.0); });
  writeSolutions(sol, n, sol1, sol2);
  return n;
}

Vector2D Triangle2D::orthocenter(const Vector2D& a, const Vector2D& b, const Vector2D& c) {
  // The altitude through a has normal (c - b); the one through b has normal (a - c).
  const Vector2D n1 = c - b;
  const Vector2D n2 = a - c;
  const Line2D h1(n1.x, n1.y, -(n1.x * a.x + n1.y * a.y));
  const Line2D h2(n2.x, n2.y, -(n2.x * b.x + n2.y * b.y));
  return Line2D::intersection(h1, h2);
}

Vector2D Triangle2D::incenter(const Vector2D& a, const Vector2D& b, const Vector2D& c) {
  const Line2D bisector_a(a, AngleDeg::bisect((b - a).direction(), (c - a).direction()));
  const Line2D bisector_b(b, AngleDeg::bisect((a - b).direction(), (c - b).direction()));
  return Line2D::intersection(bisector_a, bisector_b);
}

Vector2D Triangle2D::circumcenter(const Vector2D& a, const Vector2D& b, const Vector2D& c) {
  const Line2D bisector_ab = Line2D::perpendicular_bisector(a, b);
  const Line2D bisector_bc = Line2D::perpendicular_bisector(b, c);
  if (!Line2D::intersection(bisector_ab, bisector_bc).isValid()) {
    const Line2D bisector_ca = Line2D::perpendicular_bisector(c, a);
    Vector2D p = Line2D::intersection(bisector_ab, bisector_ca);
    if (p.isValid()) {
      return p;
    }
    p = Line2D::intersection(bisector_bc, bisector_ca);
    if (p.isValid()) {
      return p;
    }
  }

  // The closed form; it also catches coincident vertices, whose bisectors may still cross.
  const Vector2D u = b - a;
  const Vector2D v = c - a;
  const double t = u.cross(v);
  if (std::fabs(t) < 1.0e-10) {
    std::cerr << "Triangle2D::circumcenter()"
              << " ***ERROR*** at least, two vertex points have same coordiante.\n"
              << a << '\n'
              << b << '\n'
              << c << '\n'
              << std::endl;
    return Vector2D::INVALIDATED;
  }
  const double u2 = u.squaredLength();
  const double v2 = v.squaredLength();
  return a + Vector2D(v.y * u2 - u.y * v2, u.x * v2 - v.x * u2) * (0.5 / t);
}

}  // namespace lumo
