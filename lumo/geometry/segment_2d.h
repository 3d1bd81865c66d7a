// A line segment between a start point and an end point.
// A copyable value type; single-threaded use.
#ifndef LUMO_GEOMETRY_SEGMENT_2D_H
#define LUMO_GEOMETRY_SEGMENT_2D_H

#include "lumo/geometry/line_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class Segment2D {
 public:
  // Tolerance of projection onto the segment.
  static constexpr double EPSILON = 1.0e-6;
  // Tolerance of the test whether a point lies in the segment's bounding box.
  static constexpr double CALC_ERROR = 1.0e-9;

  Segment2D(const Vector2D& start, const Vector2D& end) : M_start(start), M_end(end) {}
  Segment2D(double x1, double y1, double x2, double y2) : M_start(x1, y1), M_end(x2, y2) {}

  const Vector2D& start() const { return M_start; }
  const Vector2D& end() const { return M_end; }
  double length() const { return M_start.distance(M_end); }
  // The line through both end points.
  Line2D line() const { return Line2D(M_start, M_end); }
  // True when start and end are the same point.
  bool isPoint() const { return M_start == M_end; }

  // True when q lies in the bounding box of the segment, within CALC_ERROR.
  bool inBox(const Vector2D& q) const;
  // True when q's x lies between the end points' x (their y for a vertical segment).
  bool checkIntersectsOnLine(const Vector2D& q) const;

  // True when the segment touches or crosses the line.
  bool existIntersection(const Line2D& line) const;
  // True when the segments touch or cross, end points included.
  bool existIntersection(const Segment2D& other) const;
  // True only when the segments cross at a point inside both of them.
  bool existIntersectionExceptEndpoint(const Segment2D& other) const;

  // Crossing point with the line, or INVALIDATED.
  Vector2D intersection(const Line2D& line) const;
  // Crossing point with the other segment, or INVALIDATED; with allow_end_point false a point
  // shared only at an end does not count.
  Vector2D intersection(const Segment2D& other, bool allow_end_point) const;

  // The point of the segment closest to q.
  Vector2D nearestPoint(const Vector2D& q) const;
  // The foot of the perpendicular from q when it falls on the segment, else INVALIDATED.
  Vector2D projection(const Vector2D& q) const;
  // True when q lies exactly on the segment.
  bool onSegment(const Vector2D& q) const;
  // True when q lies on the segment within EPSILON.
  bool onSegmentWeakly(const Vector2D& q) const;

  double dist(const Vector2D& q) const;
  double dist(const Segment2D& other) const;
  // The larger of the distances from q to the two end points.
  double farthestDist(const Vector2D& q) const;

 private:
  Vector2D M_start;
  Vector2D M_end;
};

}  // namespace lumo

#endif
