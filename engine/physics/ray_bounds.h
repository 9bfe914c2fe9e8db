#pragma once
// Private to the physics and vehicle layers: ray tests against shapes. A cheap test lets a ray
// cast skip objects its segment passes well clear of; boxes are then tested exactly, in
// closed form, where Bullet would run its iterative convex cast.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>
#include <span>

#include "engine/physics/look_ahead_broadphase.h"

namespace hauler {

/// Clips the segment `a + t * d` (t from `enter` to `leave`) to the box from `lo` to `hi`, all
/// in the box's frame, narrowing [enter, leave]. False when nothing is left: a closed box
/// keeps a segment that only touches its surface, an open one does not. `enterAxis` is set to
/// the axis of the face the segment comes in by, where that raises `enter`.
bool clipSegmentToBox(const btVector3& a, const btVector3& d, const btVector3& lo, const btVector3& hi, bool closed,
                      btScalar& enter, btScalar& leave, int& enterAxis);

/// An object's shape bounds, padded, in the object's own frame, for testing several segments.
struct ShapeBounds {
  /// Left unset, as a slot to be filled (a gathering's slots are never cleared).
  ShapeBounds() = default;
  explicit ShapeBounds(const btCollisionObject& object);
  /// False only when the segment (world space) misses the bounds of `object` where it is now.
  bool nears(const btCollisionObject& object, const btVector3& from, const btVector3& to) const;

  btVector3 lo, hi;
  bool any;  // no shape: every segment may touch it
};

/// False only when the segment from `from` to `to` (world space) misses the object's shape
/// bounds, padded, in the object's own frame; a ray that could touch the shape always passes.
bool segmentNearsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to);

/// Where the segment from `from` to `to` (world space) enters a box of `halfExtents` placed at
/// `pose`: the fraction along the segment and the outward normal of the face it enters by. A
/// segment that starts inside the box or on its surface does not enter it.
bool segmentEntersBox(const btVector3& halfExtents, const btTransform& pose, const btVector3& from, const btVector3& to,
                      btScalar& fraction, btVector3& normal);

/// Tests the segment against one object and reports a hit nearer than the callback's nearest
/// so far, as btCollisionWorld::rayTestSingle does: boxes, and compounds made only of boxes,
/// are tested exactly; every other shape goes to Bullet's own test.
void rayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result);

struct Segment {
  btVector3 from, to;
};

/// What lies near a few segments (the wheels' rays, a car's probes), found with one walk of the
/// broadphase by the box that holds them all, so that each segment needs no walk of its own.
class NearSegments {
 public:
  static constexpr std::size_t kMax = 32;

  /// Keeps, in the walk's order, each object `accept(object)` passes whose padded bounds one
  /// of the segments nears; more than kMax and replay walks the broadphase instead.
  template <class Accept>
  void gather(btBroadphaseInterface& broadphase, std::span<const Segment> segments, const Accept& accept);
  /// The same, for a query made again on every step: the resting tree's part comes from `near`.
  template <class Accept>
  void gather(LookAheadBroadphase& broadphase, std::span<const Segment> segments, const Accept& accept,
              RestingNeighbourhood& near);

  /// Tests one segment against what was gathered with the exact tests, order and early end (a
  /// hit at the very start) its own walk of the broadphase would make, so the hits are the same
  /// to the bit.
  void replay(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result) const;

  std::size_t count() const { return count_; }
  bool overflow() const { return overflow_; }

 private:
  template <class Accept>
  struct Walk;
  void keep(const btCollisionObject& object, std::span<const Segment> segments);
  /// Starts a gathering: clears what was kept; false when there is nothing to look for.
  bool begin(std::span<const Segment> segments, btVector3& lo, btVector3& hi);

  // Only the first count_ entries are ever read: left unfilled, a gathering made for one ray
  // cast does not clear a few kilobytes first.
  std::array<const btCollisionObject*, kMax> near_;
  std::array<ShapeBounds, kMax> bounds_;
  std::size_t count_ = 0;
  bool overflow_ = false;
};

/// One ray's walk of the broadphase: every object the callback accepts, and whose bounds the
/// segment nears, is tested with
/// rayTestObject as the walk meets it, in the order and with the early end (a hit at the very
/// start) of btCollisionWorld::rayTest.
void rayTestBroadphase(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& result);

template <class Accept>
struct NearSegments::Walk : btBroadphaseAabbCallback {
  Walk(NearSegments& near, std::span<const Segment> segments, const Accept& accept)
      : near_(near), segments_(segments), accept_(accept) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!near_.overflow_ && accept_(object)) near_.keep(object, segments_);
    return true;
  }
  NearSegments& near_;
  std::span<const Segment> segments_;
  const Accept& accept_;
};

inline bool NearSegments::begin(std::span<const Segment> segments, btVector3& lo, btVector3& hi) {
  count_ = 0;
  overflow_ = false;
  if (segments.empty()) return false;
  lo = segments[0].from;
  hi = lo;
  for (const Segment& s : segments) {
    lo.setMin(s.from);
    lo.setMin(s.to);
    hi.setMax(s.from);
    hi.setMax(s.to);
  }
  return true;
}

template <class Accept>
void NearSegments::gather(btBroadphaseInterface& broadphase, std::span<const Segment> segments, const Accept& accept) {
  btVector3 lo, hi;
  if (!begin(segments, lo, hi)) return;
  Walk<Accept> walk(*this, segments, accept);
  broadphase.aabbTest(lo, hi, walk);
}

template <class Accept>
void NearSegments::gather(LookAheadBroadphase& broadphase, std::span<const Segment> segments, const Accept& accept,
                          RestingNeighbourhood& near) {
  btVector3 lo, hi;
  if (!begin(segments, lo, hi)) return;
  Walk<Accept> walk(*this, segments, accept);
  broadphase.aabbTest(lo, hi, walk, near);
}

}  // namespace hauler
