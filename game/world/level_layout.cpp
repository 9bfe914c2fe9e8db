/*
 * Turns a level description into plain placement data, with the LevelLayout constructor doing all
 * the work once and the accessors only reading it back. Things along the road come from a route
 * distance plus a sideways offset, mostly through lanePose and acrossRoad. The road, side roads,
 * tracks and the trailer yard collect in strips_ and pads_ on the way. buildGround has to run
 * last, because it takes the level's bounds from the strips and then splits square cells until
 * they keep clear of whatever PavedIndex reports as paved.
 */
#include "game/world/level_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace hauler {

namespace {

constexpr float kSideRoadWidth = 8.0f;
constexpr float kTrackWidth = 4.0f;
constexpr float kYardWidth = 6.0f;
constexpr float kBayLength = 8.0f;
// 26 m with the 12 m trailer. Centred 2 m behind the pickup on a straight road, the yard runs from
// 15 m behind it to 11 m ahead.
constexpr float kYardLength = kTrailerLength + 14.0f;
// Ground is laid in square cells, halved near paved surfaces down to kMinCell.
constexpr float kTopCell = 32.0f;
constexpr float kMinCell = 1.0f;
// Ground reaches this far beyond the outermost paved surface.
constexpr float kGroundMargin = 80.0f;
// The widest query, for a 32 m cell, reaches 22.8 m each way and so looks at no more than 4 by 4
// buckets.
constexpr float kBucket = 16.0f;

// Works in the ground plane only. Outside, the positive excesses combine into a straight distance;
// inside, both are negative and the one nearer zero counts. One metre right of the centre of a 6 x
// 26 pad gives lx = -2 and lz = -13, so the result is -2.
float signedDistanceToBox2d(const PlacedBox& box, const Vec3& p) {
  const Vec3 rel = p - box.pose.transformPoint(box.center);
  const float lx = std::abs(glm::dot(rel, box.pose.right())) - box.size.x * 0.5f;
  const float lz = std::abs(glm::dot(rel, box.pose.forward())) - box.size.z * 0.5f;
  const float outside = std::hypot(std::max(lx, 0.0f), std::max(lz, 0.0f));
  return outside + std::min(std::max(lx, lz), 0.0f);
}

// Answers "how far is the nearest paved surface" for ground placement, with the strips'
// segments sorted into square buckets so a query only looks at its neighbourhood.
class PavedIndex {
 public:
  // Segments are copied, but the pads are held by reference and must outlive the index.
  PavedIndex(const std::vector<Strip>& strips, const std::vector<PlacedBox>& pads, Vec2 min, Vec2 max)
      : pads_(pads), min_(min) {
    // The extra column gives a point exactly on the upper bound a bucket of its own.
    cols_ = static_cast<int>(std::ceil((max.x - min.x) / kBucket)) + 1;
    rows_ = static_cast<int>(std::ceil((max.y - min.y) / kBucket)) + 1;
    buckets_.resize(static_cast<std::size_t>(cols_ * rows_));
    for (const Strip& strip : strips) {
      const float hw = strip.width * 0.5f;
      const std::size_t n = strip.centre.size();
      if (n < 2) continue;
      auto flat = [](const Vec3& v) { return Vec2{v.x, v.z}; };
      // Both outward directions point away from the strip. Normalising them needs the first two
      // points, and the last two, to differ in x/z.
      const Ends ends{flat(strip.centre[0]), glm::normalize(flat(strip.centre[0]) - flat(strip.centre[1])),
                      flat(strip.centre[n - 1]), glm::normalize(flat(strip.centre[n - 1]) - flat(strip.centre[n - 2]))};
      float along = 0;
      float total = 0;
      for (std::size_t i = 0; i + 1 < n; ++i) total += glm::length(flat(strip.centre[i + 1]) - flat(strip.centre[i]));
      for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vec2 a = flat(strip.centre[i]);
        const Vec2 b = flat(strip.centre[i + 1]);
        const float len = glm::length(b - a);
        const int id = static_cast<int>(segments_.size());
        // Only segments close to an end can have that end's square cut nearest.
        segments_.push_back({a, b, hw, ends, along < 2 * hw, total - along - len < 2 * hw});
        along += len;
        // The box is grown by the half width so that the segment is listed wherever its surface
        // may reach, not just its centre line. A segment listed in several buckets is measured
        // more than once, which cannot change a minimum.
        forBuckets(*this, glm::min(a, b) - hw, glm::max(a, b) + hw,
                   [&](std::vector<int>& bucket) { bucket.push_back(id); });
      }
    }
  }

  /// Signed distance from `p` to the nearest paved surface (negative inside one), or
  /// `range` when nothing paved lies within `range`.
  float clearance(Vec2 p, float range) const {
    // Starting at `range` caps the result there; addCells relies on getting exactly that value
    // back when nothing is nearer.
    float best = range;
    forBuckets(*this, p - range, p + range, [&](const std::vector<int>& bucket) {
      for (int id : bucket) {
        const Segment& s = segments_[static_cast<std::size_t>(id)];
        best = std::min(best, distanceTo(s, p));
      }
    });
    for (const PlacedBox& pad : pads_) best = std::min(best, signedDistanceToBox2d(pad, {p.x, 0.0f, p.y}));
    return best;
  }

 private:
  // A strip's ends are cut square, as its mesh is: ground reaches right up to them.
  struct Ends {
    Vec2 start, startOut, end, endOut;
  };
  struct Segment {
    Vec2 a, b;
    float halfWidth;
    Ends ends;
    bool nearStart = false, nearEnd = false;
  };

  // Distance to the square end edge for a point past the cut, or nothing for a point that is not
  // past it. With a half width of 5, a point 3 m beyond and 9 m off the axis is 4 m aside, hence 5
  // m away.
  static std::optional<float> beyondCut(Vec2 at, Vec2 out, float halfWidth, Vec2 p) {
    const Vec2 rel = p - at;
    const float beyond = glm::dot(rel, out);
    if (beyond <= 0) return std::nullopt;
    const float aside = std::abs(out.x * rel.y - out.y * rel.x) - halfWidth;
    return std::hypot(std::max(aside, 0.0f), beyond);
  }

  // The plain segment distance has round ends that would bulge a half width past the strip, so the
  // cuts are tried first. A point 3 m straight beyond a strip of half width 5 gives 3 here instead
  // of -2.
  static float distanceTo(const Segment& s, Vec2 p) {
    if (s.nearStart)
      if (auto d = beyondCut(s.ends.start, s.ends.startOut, s.halfWidth, p)) return *d;
    if (s.nearEnd)
      if (auto d = beyondCut(s.ends.end, s.ends.endOut, s.halfWidth, p)) return *d;
    const Vec2 ab = s.b - s.a;
    const float lenSq = glm::dot(ab, ab);
    // A segment of zero length is measured as a point, avoiding a division by zero.
    const float t = lenSq > 0 ? std::clamp(glm::dot(p - s.a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.a + ab * t)) - s.halfWidth;
  }

  struct BucketRange {
    int x0, x1, z0, z1;
  };
  BucketRange bucketsOver(Vec2 lo, Vec2 hi) const {
    auto cell = [&](float v, float origin, int count) {
      // Clamping lets a query near the border reach outside the grid; it then reads the outermost
      // buckets.
      return std::clamp(static_cast<int>(std::floor((v - origin) / kBucket)), 0, count - 1);
    };
    return {cell(lo.x, min_.x, cols_), cell(hi.x, min_.x, cols_), cell(lo.y, min_.y, rows_), cell(hi.y, min_.y, rows_)};
  }
  // Taking Self as a parameter lets the constructor fill buckets and the const clearance() read
  // them through the same loop.
  template <class Self, class F>
  static void forBuckets(Self& self, Vec2 lo, Vec2 hi, F&& f) {
    const BucketRange r = self.bucketsOver(lo, hi);
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) f(self.buckets_[static_cast<std::size_t>(z * self.cols_ + x)]);
    }
  }

  const std::vector<PlacedBox>& pads_;
  Vec2 min_;
  int cols_ = 0, rows_ = 0;
  std::vector<Segment> segments_;
  std::vector<std::vector<int>> buckets_;
};

// Keeps, drops or quarters one square cell. halfDiag is the distance from centre to corner, so a
// centre clear by halfDiag + kGroundGap leaves the whole cell clear by the gap: 22.83 m for a 32 m
// cell, 0.91 m for a 1 m cell.
void addCells(const PavedIndex& index, Vec2 min, float size, std::vector<GroundPatch>& out) {
  const Vec2 centre = min + size * 0.5f;
  const float halfDiag = size * 0.70710678f;
  const float c = index.clearance(centre, halfDiag + kGroundGap);
  // Must stay >=, since clearance() never returns more than the range it was given.
  if (c >= halfDiag + kGroundGap) {
    out.push_back({min, min + size});
    return;
  }
  if (c <= -halfDiag || size <= kMinCell) return;  // under a road, or too small to fit beside one
  const float h = size * 0.5f;
  // Bit 0 of i picks the x half and bit 1 the z half. Five halvings lead from 32 m to 1 m.
  for (int i = 0; i < 4; ++i) addCells(index, min + Vec2{(i & 1) * h, (i >> 1) * h}, h, out);
}

}  // namespace

Quat Pose::rotation() const { return quatFromEuler({0.0f, yawDeg, 0.0f}); }
Vec3 Pose::forward() const { return directionOfHeading(yawDeg); }
Vec3 Pose::right() const { return directionOfHeading(yawDeg + 90.0f); }
// Heading + 90 is to the right, so local x is right, y up and z forward.
Vec3 Pose::transformPoint(const Vec3& local) const {
  return position + right() * local.x + kUp * local.y + forward() * local.z;
}

bool PlacedBox::contains(const Vec3& world) const {
  const Vec3 rel = world - pose.position;
  // The axes are perpendicular unit vectors, so dot products undo transformPoint. Points on a face
  // count as inside.
  const Vec3 local{glm::dot(rel, pose.right()), rel.y, glm::dot(rel, pose.forward())};
  const Vec3 d = glm::abs(local - center);
  return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f && d.z <= size.z * 0.5f;
}

// Save point poses stand on the lane centre; a quarter of the width to the left brings the sign
// back over the road's centre line.
Vec3 LevelLayout::saveSignLocal(float roadWidth) { return {-roadWidth * 0.25f, 4.5f, 0.0f}; }

Pose LevelLayout::lanePose(float s) const {
  Vec3 p = route_.offsetPoint(s, laneOffset());
  p.y = kRoadTop;
  return {p, route_.headingAt(s)};
}

// The pose stays on the truck's lane while the box is shifted back over the centre line. On a 10 m
// road the pose is 2.5 m right of centre and the box spans local x from -7.5 to 2.5, with its
// bottom on the road.
PlacedBox LevelLayout::acrossRoad(float s, float height, float depth) const {
  return {lanePose(s), {-laneOffset(), height * 0.5f, 0.0f}, {roadWidth_, height, depth}};
}

LevelLayout::LevelLayout(const LevelDescription& level)
    : route_(level.route()), roadWidth_(level.roadWidth), theme_(level.theme), lighting_(level.lighting) {
  strips_.push_back({StripKind::Road, route_.points(), roadWidth_});

  start_ = lanePose(level.start);
  // The bay fills the truck's lane, long enough to be hard to miss.
  pickup_ = {lanePose(level.pickup), {0.0f, 2.0f, 0.0f}, {roadWidth_ * 0.5f, 4.0f, kBayLength}};

  // The trailer waits in a yard on the right of the road, level with the pickup.
  const float yardLateral = roadWidth_ * 0.5f + kYardWidth * 0.5f;
  // The yard's inner edge meets the road's edge: on a 10 m road its centre lies 8 m out and it is
  // 6 m wide.
  Pose yard{route_.offsetPoint(level.pickup - 2.0f, yardLateral), route_.headingAt(level.pickup)};
  yard.position.y = kRoadTop;
  pads_.push_back({yard, {0, 0, 0}, {kYardWidth, 0.0f, kYardLength}});
  // Uses the yard's heading rather than the one at its own distance, so the trailer stays parallel
  // to the yard in a curve too.
  trailerPark_ = {route_.offsetPoint(level.pickup - 4.0f, yardLateral), yard.yawDeg};
  trailerPark_.position.y = kRoadTop;
  placeCargo(level.cargo);

  for (int i = 0; i < level.passengers; ++i) {
    PassengerPlace p;
    // Rows of four, each further from the road. Passenger i = 5 stands 5.5 m past the pickup and 3
    // m outside the road's edge.
    p.standAt = route_.offsetPoint(level.pickup + 4.0f + 1.5f * static_cast<float>(i % 4),
                                   roadWidth_ * 0.5f + 1.5f + 1.5f * static_cast<float>(i / 4));
    p.target = route_.offsetPoint(level.pickup + 1.0f, laneOffset() + 1.8f);
    p.standAt.y = p.target.y = kRoadTop;
    passengers_.push_back(p);
  }

  for (float s : level.savePoints) savePoints_.push_back(acrossRoad(s, 4.0f, 3.0f));
  finish_ = acrossRoad(level.finish, 5.0f, 4.0f);

  for (const TrafficLightSpot& spot : level.trafficLights) {
    TrafficLightPlace t;
    t.light = spot;
    // Turned by 180 degrees to look back at the approaching truck.
    t.pole = {route_.offsetPoint(spot.at, roadWidth_ * 0.5f + 1.2f), wrapDegrees(route_.headingAt(spot.at) + 180)};
    t.pole.position.y = kRoadTop;
    t.stopLine = {lanePose(spot.at - 1.0f), {0, 0.01f, 0}, {roadWidth_ * 0.5f - 0.4f, 0.02f, 0.5f}};
    lights_.push_back(t);
  }

  for (const TrafficLane& lane : level.trafficLanes) {
    TrafficPath path;
    // Oncoming lanes are sampled from `to` back to `from`, so that the points run in the direction
    // the cars drive.
    path.points = lane.oncoming ? route_.sample(lane.to, lane.from, 4.0f, laneOffset())
                                : route_.sample(lane.from, lane.to, 4.0f, laneOffset());
    for (Vec3& p : path.points) p.y = kRoadTop;
    path.cars = lane.cars;
    path.speedKmh = lane.speedKmh;
    traffic_.push_back(std::move(path));
  }
  for (const CrossRoad& c : level.crossRoads) addCrossRoad(c);
  for (const RailwayCrossing& r : level.railways) addRailway(r);

  buildGround();
}

void LevelLayout::placeCargo(const CargoLoad& load) {
  if (load.count <= 0) return;
  constexpr float kSideGap = 0.1f, kRowGap = 0.15f;
  const Vec3 size = load.size;
  // At least one column and one row, so an oversized body is still placed and perLayer is never
  // zero. Bodies of 1 m give 2 columns and 9 rows, 18 to a layer.
  const int cols = std::max(1, static_cast<int>((kTrailerWidth - kSideGap) / (size.x + kSideGap)));
  const int maxRows = std::max(1, static_cast<int>((kTrailerLength - 0.6f) / (size.z + kRowGap)));
  const int perLayer = cols * maxRows;
  for (int k = 0; k < load.count; ++k) {
    const int layer = k / perLayer;
    const int inLayer = std::min(load.count - layer * perLayer, perLayer);
    // Rounded up, counting only the rows this layer uses. Of 20 such bodies the last two form a
    // single row in the second layer, centred at z = 0.
    const int rows = (inLayer + cols - 1) / cols;
    const int idx = k % perLayer;
    const int row = idx / cols, col = idx % cols;
    // Each layer's block of rows is centred on the deck, front row first.
    const float x = (static_cast<float>(col) - static_cast<float>(cols - 1) * 0.5f) * (size.x + kSideGap);
    const float z = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * (size.z + kRowGap);
    const float y = kTrailerDeckHeight + 0.01f + static_cast<float>(layer) * (size.y + 0.02f) + size.y * 0.5f;
    cargo_.push_back({{x, y, z}, size, load.mass});
  }
}

void LevelLayout::addCrossRoad(const CrossRoad& c) {
  const Vec3 junction = route_.pointAt(c.at);
  // With an angle of 90 the side road's direction points to the right of the route.
  const float heading = route_.headingAt(c.at) + c.angleDeg;
  const Vec3 u = directionOfHeading(heading);
  const float half = c.length * 0.5f;
  strips_.push_back({StripKind::SideRoad, {junction - u * half, junction + u * half}, kSideRoadWidth});
  if (c.cars <= 0) return;
  // Cars go round the side road: out on its right lane, a U-turn at each end.
  const float lane = kSideRoadWidth * 0.25f;
  // Needs a side road longer than 6 m. At 150 m the straights are 144 m, and the U-turns of 2 m
  // radius end 1 m short of the strip's ends while moving the cars from one lane to the other.
  const float straight = c.length - 2.0f * (lane + 1.0f);
  const RouteSegment loop[] = {{straight, 0, 0}, {0, -180, lane}, {straight, 0, 0}, {0, -180, lane}};
  const Vec3 origin = junction - u * (half - lane - 1.0f) + directionOfHeading(heading + 90) * lane;
  TrafficPath path;
  path.points = Route::fromSegments(origin, heading, loop, 15.0f, 4.0f).points();
  path.points.pop_back();  // the loop ends where it began
  for (Vec3& p : path.points) p.y = kRoadTop;
  path.closed = true;
  path.cars = c.cars;
  path.speedKmh = c.speedKmh;
  traffic_.push_back(std::move(path));
}

void LevelLayout::addRailway(const RailwayCrossing& r) {
  RailwayPlace rp;
  rp.crossing = r;
  rp.junction = route_.pointAt(r.at);
  // A train from the left travels towards the right, hence the plain angle; one from the right
  // runs the opposite way.
  const float heading = wrapDegrees(route_.headingAt(r.at) + (r.fromLeft ? r.angleDeg : r.angleDeg + 180.0f));
  const Vec3 u = directionOfHeading(heading);
  rp.trackDirection = u;
  // Half the stretch of track that lies on the road.
  const float onRoad = roadWidth_ * 0.5f / std::sin(glm::radians(r.angleDeg));
  // The front waits 25 m of track before the road's edge. A 10 m road gives 30 m from the junction
  // at 90 degrees and 35 m at 30 degrees.
  const float approach = onRoad + 25.0f;
  rp.trainLength = kTrainCarLength * static_cast<float>(r.trainCars);
  rp.trainStart = {rp.junction - u * approach, heading};
  rp.trainStart.position.y = kRoadTop;
  rp.velocity = u * r.trainSpeed;
  rp.trigger = acrossRoad(r.at - r.triggerBefore, 5.0f, 4.0f);
  // When the front reaches the marker, the tail is already 15 m past the road's edge.
  const float markerAt = onRoad + rp.trainLength + 15.0f;
  rp.stopMarker = {{rp.junction + u * markerAt, heading}, {0, 2.0f, 0}, {kTrackWidth, 4.0f, 2.0f}};
  rp.stopMarker.pose.position.y = kRoadTop;
  rp.clearSeconds = (approach + 2.0f * onRoad + rp.trainLength) / r.trainSpeed;
  // Puts track under the whole waiting train plus 20 m behind it. The far end likewise covers the
  // 5 s run past the marker and 20 m more.
  const Vec3 trackStart = rp.trainStart.position - u * (rp.trainLength + 20.0f);
  const Vec3 trackEnd = rp.junction + u * (markerAt + 5.0f * r.trainSpeed + 20.0f);
  // Being a strip, the track also widens the level's bounds and keeps ground patches off the
  // rails.
  strips_.push_back({StripKind::Rail, {trackStart, trackEnd}, kTrackWidth});
  railways_.push_back(rp);
}

void LevelLayout::buildGround() {
  // Reversed limits, so the first point replaces both.
  Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (const Strip& s : strips_) {
    for (const Vec3& p : s.centre) {
      lo = glm::min(lo, Vec2{p.x, p.z});
      hi = glm::max(hi, Vec2{p.x, p.z});
    }
  }
  // Only centre points were measured, so the margin also has to absorb half widths and the yard.
  // Snapping outwards to multiples of 32 makes whole top cells fill the bounds: a lowest x of -10
  // becomes -96.
  lo = glm::floor((lo - kGroundMargin) / kTopCell) * kTopCell;
  hi = glm::ceil((hi + kGroundMargin) / kTopCell) * kTopCell;
  boundsMin_ = lo;
  boundsMax_ = hi;
  const PavedIndex index(strips_, pads_, lo, hi);
  for (float z = lo.y; z < hi.y; z += kTopCell) {
    for (float x = lo.x; x < hi.x; x += kTopCell) addCells(index, {x, z}, kTopCell, ground_);
  }
}

}  // namespace hauler
