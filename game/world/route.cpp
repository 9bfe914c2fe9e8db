/*
 * Turns a list of points, or a chain of straights and arcs, into a line that can be queried by
 * distance travelled. The constructors fill matching arrays: a running length per point, a unit
 * direction per segment and, when usable ones are given, a tangent per point. Distance queries
 * clamp `s`, find the segment by binary search in segmentAt and interpolate inside it; rightAt,
 * headingAt and offsetPoint build on directionAt. Position queries go the other way through
 * projectRange, which scans segments for the nearest spot.
 */
#include "game/world/route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace hauler {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Half-width of the stretch around a polyline vertex over which the direction turns.
constexpr float kMaxBlend = 2.0f;

Vec3 horizontal(const Vec3& v) { return {v.x, 0.0f, v.z}; }

float horizontalLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

Vec3 directionOfHeading(float headingDeg) {
  const float r = headingDeg * kDegToRad;
  return {std::sin(r), 0.0f, std::cos(r)};
}

float headingOfDirection(const Vec3& direction) {
  // x comes before z in atan2 because heading 0 faces +Z: direction (1, 0, 0) gives atan2(1, 0),
  // which is 90 degrees.
  return wrapDegrees(std::atan2(direction.x, direction.z) / kDegToRad);
}

float RouteSegment::arcLength() const { return isTurn() ? std::abs(turnDeg) * kDegToRad * radius : length; }

Route::Route(std::vector<Vec3> points) {
  points_.reserve(points.size());
  for (const Vec3& p : points) {
    // Compares with the last point kept, not the last one read, so a run of tiny steps collapses
    // until it adds up. Only horizontal distance counts: a point straight above the previous one
    // is dropped too, which leaves each segment a horizontal direction to normalize below.
    if (points_.empty() || horizontalLength(p - points_.back()) > 1e-4f) points_.push_back(p);
  }
  if (points_.size() < 2) throw std::invalid_argument("a route needs at least two distinct points");
  cumulative_.reserve(points_.size());
  directions_.reserve(points_.size() - 1);
  cumulative_.push_back(0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Vec3 d = points_[i] - points_[i - 1];
    // Lengths include height: a segment 3 m along and 4 m up adds 5 m.
    cumulative_.push_back(cumulative_.back() + glm::length(d));
    directions_.push_back(glm::normalize(horizontal(d)));
  }
}

// The delegated constructor has already dropped duplicates, so comparing counts shows whether
// tangents still pair with points. A tangent without horizontal length also leaves `tangents_`
// empty, and directionAt then blends segment directions.
Route::Route(std::vector<Vec3> points, std::vector<Vec3> tangents) : Route(std::move(points)) {
  // Tangents of dropped duplicate points cannot be matched up; fall back to blending.
  if (tangents.size() != points_.size()) return;
  for (Vec3& t : tangents) {
    const float n = horizontalLength(t);
    if (n <= 1e-6f) return;
    t = horizontal(t) / n;
  }
  tangents_ = std::move(tangents);
}

Route Route::fromSegments(const Vec3& origin, float headingDeg, std::span<const RouteSegment> segments,
                          float maxStepDeg, float maxChord) {
  std::vector<Vec3> pts{origin};
  std::vector<Vec3> tangents{directionOfHeading(headingDeg)};
  Vec3 at = origin;
  float heading = headingDeg;
  for (const RouteSegment& seg : segments) {
    // A piece without length would only add a duplicate point, and dropping that would cost the
    // whole route its tangents.
    if (seg.arcLength() <= 0) continue;
    if (!seg.isTurn()) {
      at += directionOfHeading(heading) * seg.length;
      pts.push_back(at);
      tangents.push_back(directionOfHeading(heading));
      continue;
    }
    // The arc turns about a centre that lies `radius` to the inside of the turn.
    const float side = seg.turnDeg > 0 ? 1.0f : -1.0f;
    const Vec3 right = directionOfHeading(heading + 90.0f);
    const Vec3 centre = at + right * (side * seg.radius);
    // The stricter limit sets the chord count. A 90 degree turn with the default limits needs 30
    // chords by angle; at radius 10 its 15.7 m need only 8 by length, so 30 are used, but at
    // radius 100 its 157 m need 79.
    const int steps = std::max(
        1, static_cast<int>(std::ceil(std::max(std::abs(seg.turnDeg) / maxStepDeg, seg.arcLength() / maxChord))));
    for (int i = 1; i <= steps; ++i) {
      const float h = heading + seg.turnDeg * static_cast<float>(i) / static_cast<float>(steps);
      // Radial vector from the centre to the arc point at heading h.
      pts.push_back(centre - directionOfHeading(h + 90.0f) * (side * seg.radius));
      tangents.push_back(directionOfHeading(h));
    }
    heading += seg.turnDeg;
    at = pts.back();
  }
  return Route(std::move(pts), std::move(tangents));
}

std::size_t Route::segmentAt(float s) const {
  // Index i of the segment [points_[i], points_[i + 1]] that holds s.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
  // A vertex belongs to the segment that starts there: with lengths {0, 10, 25}, s = 10 gives 1.
  // Values below 0 give the first segment and values from 25 on the last, so callers may pass an
  // unclamped `s`.
  const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - cumulative_.begin() - 1));
  return std::min(i, directions_.size() - 1);
}

Vec3 Route::pointAt(float s) const {
  s = std::clamp(s, 0.0f, length());
  const std::size_t i = segmentAt(s);
  const float len = cumulative_[i + 1] - cumulative_[i];
  const float t = len > 0 ? (s - cumulative_[i]) / len : 0.0f;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vec3 Route::directionAt(float s) const {
  s = std::clamp(s, 0.0f, length());
  const std::size_t i = segmentAt(s);
  if (!tangents_.empty()) {
    const float len = cumulative_[i + 1] - cumulative_[i];
    const float t = len > 0 ? (s - cumulative_[i]) / len : 0.0f;
    const Vec3 d = tangents_[i] * (1.0f - t) + tangents_[i + 1] * t;
    const float n = horizontalLength(d);
    // Opposite tangents can cancel out halfway; the segment's own direction then stands in.
    return n > 1e-6f ? d / n : directions_[i];
  }
  const float fromStart = s - cumulative_[i];
  const float toEnd = cumulative_[i + 1] - s;
  // Near a vertex, blend linearly towards the neighbouring segment's direction; the blend
  // zone is at most half of either segment, so subdivided arcs turn evenly.
  auto blend = [&](std::size_t a, std::size_t b, float distToVertex, bool beforeVertex) {
    // Segments of 10 m and 1 m give h = min(2, 5, 0.5) = 0.5, so the blends at both ends of a
    // short segment never overlap.
    const float h = std::min(
        {kMaxBlend, (cumulative_[a + 1] - cumulative_[a]) * 0.5f, (cumulative_[b + 1] - cumulative_[b]) * 0.5f});
    if (h <= 0 || distToVertex >= h) return directions_[beforeVertex ? a : b];
    // weight of b: 0.5 at the vertex, 0 at h before it, 1 at h after it
    const float w = beforeVertex ? 0.5f * (1.0f - distToVertex / h) : 0.5f * (1.0f + distToVertex / h);
    const Vec3 d = directions_[a] * (1.0f - w) + directions_[b] * w;
    const float n = horizontalLength(d);
    return n > 1e-6f ? d / n : directions_[beforeVertex ? a : b];
  };
  if (i > 0 && fromStart < toEnd) return blend(i - 1, i, fromStart, false);
  // The first half of the first segment also comes here. Its end is then at least h away, so blend
  // returns the plain segment direction.
  if (i + 1 < directions_.size()) return blend(i, i + 1, toEnd, true);
  return directions_[i];
}

Vec3 Route::rightAt(float s) const {
  const Vec3 d = directionAt(s);
  // Facing +Z, (0, 0, 1), gives +X, (1, 0, 0).
  return {d.z, 0.0f, -d.x};
}

float Route::headingAt(float s) const { return headingOfDirection(directionAt(s)); }

Vec3 Route::offsetPoint(float s, float lateral) const { return pointAt(s) + rightAt(s) * lateral; }

// Both indices are inclusive. Height is ignored when searching, but the distance returned is
// scaled to the 3D length of the segment. On a tie the earlier segment wins because the comparison
// is strict.
RouteProjection Route::projectRange(const Vec3& p, std::size_t first, std::size_t last) const {
  RouteProjection best;
  float bestSq = std::numeric_limits<float>::max();
  const Vec3 q = horizontal(p);
  for (std::size_t i = first; i <= last; ++i) {
    const Vec3 a = horizontal(points_[i]);
    const Vec3 ab = horizontal(points_[i + 1]) - a;
    const float lenSq = glm::dot(ab, ab);
    const float t = lenSq > 0 ? std::clamp(glm::dot(q - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    const Vec3 c = a + ab * t;
    const float dSq = glm::dot(q - c, q - c);
    if (dSq < bestSq) {
      bestSq = dSq;
      best.distance = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
      const Vec3 right{directions_[i].z, 0.0f, -directions_[i].x};
      best.gap = std::sqrt(dSq);
      // `lateral` is the full gap with a sign, even beyond the route's ends. For a segment from
      // (0, 0, 0) to (0, 0, 10), the point (3, 5, 4) gives distance 4, gap 3 and lateral 3.
      best.lateral = glm::dot(q - c, right) >= 0 ? best.gap : -best.gap;
    }
  }
  return best;
}

RouteProjection Route::project(const Vec3& p) const { return projectRange(p, 0, directions_.size() - 1); }

RouteProjection Route::projectNear(const Vec3& p, float hint, float window) const {
  // Whole segments are searched, so the result may lie past the window by part of a segment.
  const std::size_t first = segmentAt(hint - window);
  const std::size_t last = segmentAt(hint + window);
  return projectRange(p, first, last);
}

// Close to the end pointAt clamps the sum, so the target stays on the last point.
Vec3 Route::lookAhead(const Vec3& p, float ahead) const { return pointAt(closestDistance(p) + ahead); }

std::vector<Vec3> Route::sample(float from, float to, float step, float lateral) const {
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, 0.0f, length());
  const float span = std::abs(to - from);
  // The spacing is evened out to reach `to` exactly: 10 m at step 3 makes 4 intervals of 2.5 m. An
  // empty range still yields two equal points, and the floor on `step` prevents division by zero.
  const int n = std::max(1, static_cast<int>(std::ceil(span / std::max(step, 1e-3f))));
  // Offsets stay on the right of the direction of travel along the sample.
  const float side = to >= from ? lateral : -lateral;
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float s = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(offsetPoint(s, side));
  }
  return out;
}

}  // namespace hauler
