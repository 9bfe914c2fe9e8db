#pragma once
// The centre line of a level's road: a horizontal polyline with arc-length parametrisation.
// Distances `s` run from 0 at the first point to length() at the last; every query clamps
// `s` into that range. Headings are yaw angles in degrees about +Y, the same angle a
// Transform's Euler Y holds: 0 faces +Z, 90 faces +X. A positive turn turns right.
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace hauler {

/// One piece of a route given as driving instructions: a straight of `length` metres when
/// `turnDeg` is 0, otherwise an arc of `radius` metres turning `turnDeg` degrees (> 0 right).
struct RouteSegment {
  float length = 0;
  float turnDeg = 0;
  float radius = 0;

  bool isTurn() const { return turnDeg != 0; }
  /// Length of the centre line of this piece.
  float arcLength() const;
};

/// Where a point lies relative to the route.
struct RouteProjection {
  float distance = 0;  ///< arc length of the closest centre-line point
  float lateral = 0;   ///< signed side offset there, > 0 on the right
  float gap = 0;       ///< horizontal distance from the centre line, >= 0
};

class Route {
 public:
  /// A route through `points` in order (y is kept, distances are measured in 3D).
  /// Consecutive duplicates are dropped; throws std::invalid_argument for fewer than two
  /// distinct points.
  explicit Route(std::vector<Vec3> points);
  /// A route through `points` whose driving direction at each point is `tangents[i]`
  /// (horizontal, any length): directions in between are interpolated, as for a sampled curve.
  Route(std::vector<Vec3> points, std::vector<Vec3> tangents);

  /// Builds the centre line from driving instructions, starting at `origin` facing
  /// `headingDeg`. Arcs are subdivided into chords of at most `maxStepDeg` degrees and
  /// `maxChord` metres, so corners stay smooth for driving and for road meshes.
  static Route fromSegments(const Vec3& origin, float headingDeg, std::span<const RouteSegment> segments,
                            float maxStepDeg = 3.0f, float maxChord = 2.0f);

  float length() const { return cumulative_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

  Vec3 pointAt(float s) const;
  /// Unit horizontal driving direction. Without given tangents it is blended across
  /// polyline vertices (over at most 2 m) so that it turns continuously.
  Vec3 directionAt(float s) const;
  /// Unit horizontal vector to the right of the driving direction.
  Vec3 rightAt(float s) const;
  /// Yaw in degrees in [0, 360) of directionAt(s).
  float headingAt(float s) const;
  /// The point `lateral` metres to the right of the centre line at `s` (left when negative).
  Vec3 offsetPoint(float s, float lateral) const;

  /// Closest centre-line point to `p`, measured in the horizontal plane, over the whole route.
  RouteProjection project(const Vec3& p) const;
  /// Like project() but only searching arc lengths within `window` of `hint`: for a follower
  /// that knows roughly where it is, so that a route passing near itself cannot make it jump.
  RouteProjection projectNear(const Vec3& p, float hint, float window) const;
  float closestDistance(const Vec3& p) const { return project(p).distance; }

  /// The centre-line point `ahead` metres further along the route than the point closest to `p`.
  Vec3 lookAhead(const Vec3& p, float ahead) const;

  /// Points from `from` to `to` (either order; reversed when to < from) spaced at most `step`
  /// apart and offset `lateral` to the right of the driving direction.
  std::vector<Vec3> sample(float from, float to, float step, float lateral = 0) const;

 private:
  std::size_t segmentAt(float s) const;
  RouteProjection projectRange(const Vec3& p, std::size_t first, std::size_t last) const;

  std::vector<Vec3> points_;
  std::vector<float> cumulative_;  // arc length at each point
  std::vector<Vec3> directions_;   // unit horizontal direction of each segment
  std::vector<Vec3> tangents_;     // unit direction at each point, when known
};

/// Unit horizontal direction of a heading in degrees.
Vec3 directionOfHeading(float headingDeg);
/// Heading in degrees in [0, 360) of a horizontal direction.
float headingOfDirection(const Vec3& direction);

}  // namespace hauler
