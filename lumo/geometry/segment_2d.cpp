/*
 * Answers crossing, nearness and distance questions for a segment between two end points. The
 * yes-or-no tests use signs of cross products, while the crossing points come from the infinite
 * lines and are then limited to the segments' boxes. Some tests compare exactly and others allow a
 * tolerance, so two methods can disagree about a point very close to the segment.
 */
#include "lumo/geometry/segment_2d.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

double cross(const Vector2D& u, const Vector2D& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

bool Segment2D::inBox(const Vector2D& q) const {
  // Between the ends the two differences have opposite signs, so the product is not positive: for
  // 0 to 4, q at 1 gives -3 and q at 5 gives 5. The slack absorbs rounding, notably when both ends
  // share a coordinate.
  return (q.x - M_start.x) * (q.x - M_end.x) <= CALC_ERROR &&
         (q.y - M_start.y) * (q.y - M_end.y) <= CALC_ERROR;
}

bool Segment2D::checkIntersectsOnLine(const Vector2D& q) const {
  // One coordinate is enough because q must already be known to lie on the carrying line; y is
  // used only when x does not vary.
  if (M_start.x != M_end.x) {
    return (M_start.x <= q.x && q.x <= M_end.x) || (M_end.x <= q.x && q.x <= M_start.x);
  }
  return (M_start.y <= q.y && q.y <= M_end.y) || (M_end.y <= q.y && q.y <= M_start.y);
}

bool Segment2D::existIntersection(const Line2D& line) const {
  const double s = line.a() * M_start.x + line.b() * M_start.y + line.c();
  const double e = line.a() * M_end.x + line.b() * M_end.y + line.c();
  // The signs tell the side of the line each end is on, and zero means an end touches it, which
  // counts.
  return s * e <= 0.0;
}

bool Segment2D::existIntersection(const Segment2D& other) const {
  const Vector2D& s = M_start;
  const Vector2D& e = M_end;
  const Vector2D& os = other.M_start;
  const Vector2D& oe = other.M_end;
  // m and o give the sides of this segment's line on which the other's ends lie; r and t do the
  // same with the roles swapped. A proper crossing needs opposite signs in both pairs.
  const double m = cross(s - os, e - os);
  const double o = cross(s - oe, e - oe);
  const double r = cross(os - s, oe - s);
  const double t = cross(os - e, oe - e);
  if (m * o < 0.0 && r * t < 0.0) {
    return true;
  }
  const bool this_point = isPoint();
  const bool other_point = other.isPoint();
  // A zero product only puts an end on the infinite line, so the range check must confirm it. This
  // covers touching ends and collinear overlap.
  if (!this_point && !other_point) {
    return (m == 0.0 && checkIntersectsOnLine(os)) || (o == 0.0 && checkIntersectsOnLine(oe)) ||
           (r == 0.0 && other.checkIntersectsOnLine(s)) ||
           (t == 0.0 && other.checkIntersectsOnLine(e));
  }
  if (!this_point) {
    return m == 0.0 && checkIntersectsOnLine(os);
  }
  if (!other_point) {
    return r == 0.0 && other.checkIntersectsOnLine(s);
  }
  return s == os;
}

bool Segment2D::existIntersectionExceptEndpoint(const Segment2D& other) const {
  const double m = cross(M_start - other.M_start, M_end - other.M_start);
  const double o = cross(M_start - other.M_end, M_end - other.M_end);
  const double r = cross(other.M_start - M_start, other.M_end - M_start);
  const double t = cross(other.M_start - M_end, other.M_end - M_end);
  // Strict signs exclude touching and collinear segments, whose products contain a zero.
  return m * o < 0.0 && r * t < 0.0;
}

Vector2D Segment2D::intersection(const Line2D& line) const {
  const Vector2D p = Line2D::intersection(this->line(), line);
  if (p.isValid() && inBox(p)) {
    return p;
  }
  return Vector2D::INVALIDATED;
}

Vector2D Segment2D::intersection(const Segment2D& other, bool allow_end_point) const {
  // Parallel lines give no point, so overlapping collinear segments are invalid here even though
  // existIntersection accepts them.
  const Vector2D p = Line2D::intersection(line(), other.line());
  if (!p.isValid() || !inBox(p) || !other.inBox(p)) {
    return Vector2D::INVALIDATED;
  }
  if (allow_end_point || existIntersectionExceptEndpoint(other)) {
    return p;
  }
  return Vector2D::INVALIDATED;
}

Vector2D Segment2D::nearestPoint(const Vector2D& q) const {
  const Vector2D v = M_end - M_start;
  const double len2 = v.squaredLength();
  if (len2 == 0.0) {
    return M_start;
  }
  // k is the position along the segment times its length, hence the comparison with len2. From (0,
  // 0) to (4, 0) with q at (3, 2), k is 12 of 16, giving (3, 0).
  const double k = (q - M_start).dot(v);
  if (k <= 0.0) {
    return M_start;
  }
  if (k >= len2) {
    return M_end;
  }
  return M_start + (v * k) / len2;
}

Vector2D Segment2D::projection(const Vector2D& q) const {
  const double len = length();
  if (len < EPSILON) {
    return M_start;
  }
  const Vector2D u = (M_end - M_start) / len;
  const double k = (q - M_start).dot(u);
  // A foot beyond the ends is rejected, not moved to the nearer end as in nearestPoint.
  if (-EPSILON < k && k < len + EPSILON) {
    return M_start + u * k;
  }
  return Vector2D::INVALIDATED;
}

bool Segment2D::onSegment(const Vector2D& q) const {
  return cross(M_start - q, M_end - q) == 0.0 && checkIntersectsOnLine(q);
}

bool Segment2D::onSegmentWeakly(const Vector2D& q) const {
  const Vector2D p = projection(q);
  return p.isValid() && p.nearlyEquals(q);
}

double Segment2D::dist(const Vector2D& q) const {
  const double len = length();
  if (len == 0.0) {
    return M_start.distance(q);
  }
  const double k = (M_end - M_start).dot(q - M_start);
  if (0.0 <= k && k <= len * len) {
    // The cross product is the area of a parallelogram on the segment, so dividing by the base
    // gives the height.
    return std::fabs(cross(M_start - q, M_end - q)) / len;
  }
  return std::min(q.distance(M_start), q.distance(M_end));
}

double Segment2D::dist(const Segment2D& other) const {
  if (existIntersection(other)) {
    return 0.0;
  }
  // Without an intersection the shortest gap involves an end of one segment; crossing segments
  // must be handled first, as their ends can all be far apart.
  return std::min({dist(other.M_start), dist(other.M_end), other.dist(M_start), other.dist(M_end)});
}

double Segment2D::farthestDist(const Vector2D& q) const {
  return std::max(q.distance(M_start), q.distance(M_end));
}

}  // namespace lumo
