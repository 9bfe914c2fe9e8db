/*
 * Dresses a level with roadside props and lays railway track. Decorator walks the route, rolls
 * Dice for what to place and where, and asks Clearance whether the spot is far enough from paving.
 * Visible shapes are gathered by material in a PropSet, while plain boxes for collisions are
 * listed separately; both are handed to the parent at the end of the run. The dice are one shared
 * sequence, so adding, removing or reordering a roll can change the props placed after it.
 */
#include "game/world/level_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"
#include "game/world/prop_set.h"

namespace hauler {

namespace {

// Deterministic pseudo-random numbers, so a level looks the same every time it is built.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  float uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  bool chance(float p) { return uniform() < p; }

 private:
  std::uint32_t state_;
};

float distanceToSegment2d(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec2 pp{p.x, p.z}, aa{a.x, a.z}, bb{b.x, b.z};
  const Vec2 ab = bb - aa;
  const float len = glm::dot(ab, ab);
  // A segment of no length takes t = 0 and measures to `a` instead of dividing by zero.
  const float t = len > 0 ? std::clamp(glm::dot(pp - aa, ab) / len, 0.0f, 1.0f) : 0.0f;
  return glm::length(pp - (aa + ab * t));
}

// How far a point is from the nearest paved surface (negative on one).
class Clearance {
 public:
  explicit Clearance(const LevelLayout& l) : l_(l) {}
  float at(const Vec3& p) const {
    float best = l_.route().project(p).gap - l_.roadWidth() * 0.5f;
    const auto& strips = l_.strips();
    // Strip 0 is left out; the main road is measured through the route above.
    for (std::size_t i = 1; i < strips.size(); ++i) {
      const Strip& s = strips[i];
      for (std::size_t k = 0; k + 1 < s.centre.size(); ++k)
        best = std::min(best, distanceToSegment2d(p, s.centre[k], s.centre[k + 1]) - s.width * 0.5f);
    }
    for (const PlacedBox& pad : l_.pads()) {
      const Vec3 c = pad.pose.transformPoint(pad.center);
      // A pad counts as the circle round its corners, whichever way it is turned: 6 by 8 gives
      // radius 5, so a point 9 from the centre has 4 clear.
      best = std::min(best, glm::length(Vec2(p.x - c.x, p.z - c.z)) - glm::length(Vec2(pad.size.x, pad.size.z)) * 0.5f);
    }
    return best;
  }

 private:
  const LevelLayout& l_;
};

// Shapes of unit size, so the size given to standing() is the finished size in metres.
struct Shapes {
  std::shared_ptr<Mesh> cube = meshes::box({1, 1, 1});
  std::shared_ptr<Mesh> cylinder = meshes::cylinder(0.5f, 1, 10);
  std::shared_ptr<Mesh> ball = meshes::sphere(0.5f, 6, 10);
  std::shared_ptr<Mesh> disc = meshes::cylinder(0.5f, 1, 20);
  // The round shapes with fewer facets, for squares seen through the fog.
  std::shared_ptr<Mesh> farCylinder = meshes::cylinder(0.5f, 1, 6);
  std::shared_ptr<Mesh> farBall = meshes::sphere(0.5f, 4, 6);
  std::shared_ptr<Mesh> farDisc = meshes::cylinder(0.5f, 1, 10);
};

std::shared_ptr<Material> lightPoolMaterial(Engine& e) {
  return sharedMaterial(e, "hauler/level/lampLight", [] {
    Material m;
    m.color = {1.0f, 0.88f, 0.6f, 0.2f};
    m.transparent = true;
    m.unlit = true;
    return m;
  });
}

// Placement of a unit shape: at `base` (bottom centre) turned by `yaw`, sized `size`.
Mat4 standing(const Vec3& base, float yaw, const Vec3& size) {
  // The unit shapes are centred on their origin, so they are raised by half the height to stand on
  // `base`.
  return placeYaw(base + Vec3(0, size.y * 0.5f, 0), yaw, size);
}

Vec3 onGround(Vec3 p) {
  p.y = kGroundTop;
  return p;
}

class Decorator {
 public:
  Decorator(Engine& e, const LevelLayout& l, int seed)
      : e_(e), l_(l), clear_(l), dice_(static_cast<std::uint32_t>(seed)), props_(e) {}

  void run(GameObject& parent) {
    const bool highway = l_.theme() == LevelTheme::Highway;
    if (highway) {
      roadsideRails();
    } else {
      markerPosts();
    }
    if (l_.night()) streetLamps();
    const float length = l_.route().length();
    // Every 9 m on both sides each kind gets its own roll, so one step may hold several kinds: on
    // a 900 m highway 200 rolls at 0.55 come to about 110 tries at a tree, some of which may find
    // no room.
    for (float s = 0; s < length; s += 9.0f) {
      for (float side : {-1.0f, 1.0f}) {
        if (highway) {
          if (dice_.chance(0.55f)) tree(s, side);
          if (dice_.chance(0.09f)) building(s, side);
        } else {
          if (dice_.chance(0.35f)) cactus(s, side);
          if (dice_.chance(0.3f)) rock(s, side);
          if (dice_.chance(0.03f)) mesa(s, side);
        }
      }
    }
    for (const RailwayPlace& r : l_.railways()) crossingSigns(r);
    props_.finish(parent, "Props");
    addSolids(parent);
  }

 private:
  // A spot beside the road `lateral` metres out (sign gives the side), if clear by `margin`.
  bool spot(float s, float lateral, float margin, Vec3& out) {
    // Set even when the spot is refused; callers return or continue in that case.
    out = onGround(l_.route().offsetPoint(s, lateral));
    return clear_.at(out) >= margin;
  }
  float halfRoad() const { return l_.roadWidth() * 0.5f; }

  // Scenery a truck runs into rather than through: trunks, walls, rails, posts and rocks. A
  // box standing at `base` turned by `yaw`; none is tagged "Ground", so hitting one is no crash.
  struct SolidBox {
    Vec3 base;
    float yaw;
    Vec3 size;
  };
  void solid(const Vec3& base, float yaw, const Vec3& size) { solids_.push_back({base, yaw, size}); }
  void addSolids(GameObject& parent) {
    GameObject& group = e_.createObject("Solids", &parent);
    int i = 0;
    for (const SolidBox& b : solids_) {
      GameObject& o = e_.createObject("Solid" + std::to_string(i++), &group);
      o.transform().setPositionAndRotation(b.base, quatFromEuler({0, b.yaw, 0}));
      auto& box = o.addComponent<BoxCollider>();
      // The object's origin is at the foot, so the box is raised by half its height.
      box.setCenter({0, b.size.y * 0.5f, 0});
      box.setSize(b.size);
    }
  }

  // Keeps roadside furniture out of the places where people and things stand by the road.
  bool nearLandmark(const Vec3& p) const {
    // Measured on the ground plane, ignoring height. Rails, lamps and marker posts ask this;
    // trees, rocks and buildings rely on clearance alone.
    auto near = [&](const Vec3& q, float r) { return glm::length(Vec2(p.x - q.x, p.z - q.z)) < r; };
    if (near(l_.pickupTrigger().pose.position, 24)) return true;
    if (near(l_.finish().pose.position, 6)) return true;
    for (const TrafficLightPlace& t : l_.trafficLights())
      if (near(t.pole.position, 4)) return true;
    return false;
  }

  void roadsideRails() {
    auto metal = colorMaterial(e_, rgb(170, 174, 178), 0.5f);
    auto posts = colorMaterial(e_, rgb(110, 110, 112), 0.2f);
    const Route& route = l_.route();
    const float step = 4.0f;
    for (float side : {-1.0f, 1.0f}) {
      const float lateral = side * (halfRoad() + 0.9f);
      for (float s = 2.0f; s + step < route.length(); s += step) {
        const Vec3 a = onGround(route.offsetPoint(s, lateral));
        const Vec3 b = onGround(route.offsetPoint(s + step, lateral));
        // Both ends are tested, so a section is dropped whole where a side strip, pad or landmark
        // comes near, leaving an opening.
        if (clear_.at(a) < 0.5f || clear_.at(b) < 0.5f || nearLandmark(a) || nearLandmark(b)) continue;
        const Vec3 d = b - a;
        const float yaw = headingOfDirection(d);
        props_.with(posts).add(*shapes_.cube, standing(a, yaw, {0.12f, 0.85f, 0.12f}));
        // The beam spans 0.5 to 0.8 m above the ground; the extra 0.05 m of length makes
        // neighbours overlap slightly.
        props_.with(metal).add(*shapes_.cube,
                               standing((a + b) * 0.5f + Vec3(0, 0.5f, 0), yaw, {0.06f, 0.3f, glm::length(d) + 0.05f}));
        solid((a + b) * 0.5f, yaw, {0.2f, 0.8f, glm::length(d) + 0.05f});
      }
    }
  }

  // Lamp posts behind the rails, on alternate sides, each throwing a pool of warm light on the
  // road: the road reads at night without lights in the renderer.
  void streetLamps() {
    // With kOut 1.7 and kArm 2.2 the lamp hangs 0.5 m inside the road's edge; the post stands 0.8
    // m behind the rails, which are 0.9 m out.
    constexpr float kGap = 22.0f, kHeight = 7.0f, kArm = 2.2f, kOut = 1.7f;
    auto steel = colorMaterial(e_, rgb(70, 74, 80), 0.4f);
    auto lamp = glowMaterial(e_, rgb(255, 226, 150));
    auto pool = lightPoolMaterial(e_);
    const Route& route = l_.route();
    int k = 0;
    // k advances on skipped places too, so the side depends on position alone and lamps on one
    // side are at least 44 m apart along the route.
    for (float s = 6.0f; s < route.length(); s += kGap, ++k) {
      const float side = (k % 2) ? 1.0f : -1.0f;
      Vec3 p;
      if (!spot(s, side * (halfRoad() + kOut), 1.2f, p) || nearLandmark(p)) continue;
      // The arm reaches from the post over the road's edge.
      const Vec3 in = onGround(route.offsetPoint(s, side * (halfRoad() + kOut - kArm))) - p;
      const float yaw = headingOfDirection(in);
      props_.with(steel).add(*shapes_.cylinder, standing(p, 0, {0.2f, kHeight, 0.2f}), shapes_.farCylinder.get());
      props_.with(steel).add(*shapes_.cube,
                             standing(p + in * 0.5f + Vec3(0, kHeight - 0.1f, 0), yaw, {0.1f, 0.1f, kArm}));
      const Vec3 head = p + in + Vec3(0, kHeight - 0.22f, 0);
      props_.with(lamp).add(*shapes_.cube, standing(head, yaw, {0.45f, 0.14f, 0.8f}));
      const Vec3 below = onGround(route.offsetPoint(s, side * (halfRoad() - 1.5f))) + Vec3(0, kRoadTop + 0.012f, 0);
      // A brighter core under the lamp, fading to the pool's rim.
      props_.with(pool).add(*shapes_.disc, standing(below, 0, {11.0f, 0.01f, 11.0f}), shapes_.farDisc.get());
      // Raised 4 mm so the two discs' tops don't coincide. Where they overlap, alpha 0.2 over 0.2
      // covers 0.2 + 0.8 * 0.2 = 0.36.
      props_.with(pool).add(*shapes_.disc, standing(below + Vec3(0, 0.004f, 0), 0, {6.0f, 0.01f, 6.0f}),
                            shapes_.farDisc.get());
      solid(p, 0, {0.25f, kHeight, 0.25f});
    }
  }

  void markerPosts() {
    auto white = colorMaterial(e_, rgb(236, 232, 224));
    auto red = glowMaterial(e_, rgb(230, 60, 40));
    for (float s = 5.0f; s < l_.route().length(); s += 20.0f) {
      for (float side : {-1.0f, 1.0f}) {
        Vec3 p;
        if (!spot(s, side * (halfRoad() + 1.0f), 0.5f, p) || nearLandmark(p)) continue;
        const float yaw = l_.route().headingAt(s);
        props_.with(white).add(*shapes_.cube, standing(p, yaw, {0.15f, 1.0f, 0.15f}));
        solid(p, yaw, {0.15f, 1.0f, 0.15f});
        props_.with(red).add(*shapes_.cube, standing(p + Vec3(0, 0.8f, 0), yaw, {0.17f, 0.12f, 0.17f}));
      }
    }
  }

  void tree(float s, float side) {
    Vec3 p;
    if (!spot(s + dice_.range(-4, 4), side * (halfRoad() + dice_.range(6, 55)), 4.0f, p)) return;
    const float h = dice_.range(2.0f, 3.5f), r = dice_.range(1.4f, 2.6f);
    props_.with(colorMaterial(e_, rgb(104, 72, 44)))
        .add(*shapes_.cylinder, standing(p, 0, {0.5f, h, 0.5f}), shapes_.farCylinder.get());
    // Just the trunk blocks a truck; the crown has no box.
    solid(p, 0, {0.45f, h, 0.45f});
    static constexpr Color kLeaves[] = {rgb(58, 122, 52), rgb(44, 100, 46), rgb(86, 140, 60)};
    // The range stops at 2.99 so that the cast gives 0, 1 or 2, the valid indices.
    auto leaves = colorMaterial(e_, kLeaves[static_cast<int>(dice_.range(0, 2.99f))]);
    // The crown sinks 0.4 r over the trunk and the second ball starts inside the first: with h = 3
    // and r = 2 they span 2.2 to 6.2 and 4.8 to 7.4.
    props_.with(leaves).add(*shapes_.ball, standing(p + Vec3(0, h - r * 0.4f, 0), dice_.range(0, 360), Vec3(r * 2)),
                            shapes_.farBall.get());
    if (dice_.chance(0.5f))
      props_.with(leaves).add(*shapes_.ball, standing(p + Vec3(0, h + r * 0.9f, 0), 0, Vec3(r * 1.3f)),
                              shapes_.farBall.get());
  }

  void building(float s, float side) {
    // Size is rolled first because the margin depends on it: half the footprint's diagonal plus 4
    // m, so 12 by 16 needs 14 m and the corners stay clear at any yaw.
    const Vec3 size{dice_.range(8, 16), dice_.range(6, 22), dice_.range(8, 16)};
    Vec3 p;
    if (!spot(s, side * (halfRoad() + dice_.range(18, 45)), glm::length(Vec2(size.x, size.z)) * 0.5f + 4.0f, p)) return;
    static constexpr Color kWalls[] = {rgb(214, 200, 176), rgb(168, 172, 180), rgb(170, 96, 76), rgb(230, 226, 214)};
    const float yaw = l_.route().headingAt(s) + dice_.range(-10, 10);
    props_.with(colorMaterial(e_, kWalls[static_cast<int>(dice_.range(0, 3.99f))], 0.2f))
        .add(*shapes_.cube, standing(p, yaw, size));
    solid(p, yaw, size);
    // The roof slab overhangs the walls by 2 percent a side and is 0.04 of the height plus 0.3 m
    // thick: 0.7 m on a 10 m building.
    props_.with(colorMaterial(e_, rgb(80, 78, 76)))
        .add(*shapes_.cube, standing(p + Vec3(0, size.y, 0), yaw, size * Vec3(1.04f, 0.04f, 1.04f) + Vec3(0, 0.3f, 0)));
    // Rows of windows on the side facing the road, lit from inside at night.
    auto glass = l_.night() ? glowMaterial(e_, rgb(255, 212, 128)) : colorMaterial(e_, rgb(120, 160, 200), 0.6f);
    const Vec3 face = directionOfHeading(yaw + (side > 0 ? -90.0f : 90.0f));
    // A row needs more than 1.5 m between its foot and the wall's top: a height of 10 gets rows at
    // 2, 5 and 8, a height of 6 just one. Each panel sticks out 0.07 m from the wall.
    for (float y = 2.0f; y + 1.5f < size.y; y += 3.0f)
      props_.with(glass).add(*shapes_.cube, standing(p + face * (size.x * 0.5f + 0.02f) + Vec3(0, y, 0), yaw,
                                                     {0.1f, 1.2f, size.z * 0.8f}));
  }

  void cactus(float s, float side) {
    Vec3 p;
    if (!spot(s + dice_.range(-4, 4), side * (halfRoad() + dice_.range(5, 50)), 3.0f, p)) return;
    auto green = colorMaterial(e_, dice_.chance(0.5f) ? rgb(70, 130, 70) : rgb(92, 142, 74));
    const float h = dice_.range(2.5f, 4.5f);
    auto b = props_.with(green);
    b.add(*shapes_.cylinder, standing(p, 0, {0.6f, h, 0.6f}), shapes_.farCylinder.get());
    solid(p, 0, {0.55f, h, 0.55f});
    // The ball's centre lands on the cylinder's top at h, giving a domed tip of the same width.
    b.add(*shapes_.ball, standing(p + Vec3(0, h - 0.3f, 0), 0, Vec3(0.6f)), shapes_.farBall.get());
    const float yaw = dice_.range(0, 180);
    const Vec3 across = directionOfHeading(yaw + 90);
    for (float arm : {-1.0f, 1.0f}) {
      if (!dice_.chance(0.7f)) continue;
      // Arms stay below the tip: with h = 4 an arm sits at 1.4 to 2.4, and its upright ends at 3.6
      // at most.
      const float y = dice_.range(h * 0.35f, h * 0.6f);
      const Vec3 elbow = p + across * (arm * 0.75f) + Vec3(0, y, 0);
      b.add(*shapes_.cube, standing(p + across * (arm * 0.4f) + Vec3(0, y - 0.2f, 0), yaw, {0.8f, 0.4f, 0.4f}));
      b.add(*shapes_.cylinder, standing(elbow - Vec3(0, 0.2f, 0), 0, {0.4f, h * 0.35f, 0.4f}),
            shapes_.farCylinder.get());
    }
  }

  void rock(float s, float side) {
    Vec3 p;
    if (!spot(s + dice_.range(-4, 4), side * (halfRoad() + dice_.range(4, 60)), 3.0f, p)) return;
    const float r = dice_.range(0.6f, 2.2f);
    const float turn = dice_.range(0, 360);
    static constexpr Color kStone[] = {rgb(150, 100, 70), rgb(176, 120, 84), rgb(128, 90, 66)};
    // Sunk by 0.3 r, so for r = 1 the stone reaches 1.0 above ground and 0.3 below.
    props_.with(colorMaterial(e_, kStone[static_cast<int>(dice_.range(0, 2.99f))]))
        .add(*shapes_.ball, standing(p - Vec3(0, r * 0.3f, 0), turn, {r * 2.2f, r * 1.3f, r * 1.7f}),
             shapes_.farBall.get());
    // The box is narrower than the stone, 1.6 r against 2.2 r, because the rounded ends don't fill
    // a full-width box.
    solid(p, turn, {r * 1.6f, r * 0.9f, r * 1.2f});
  }

  void mesa(float s, float side) {
    const Vec3 size{dice_.range(25, 55), dice_.range(12, 30), dice_.range(25, 55)};
    Vec3 p;
    // Half the diagonal plus 8 m: 30 by 40 needs 33 m of clearance.
    if (!spot(s, side * (halfRoad() + dice_.range(55, 80)), glm::length(Vec2(size.x, size.z)) * 0.5f + 8.0f, p)) return;
    const float yaw = dice_.range(0, 90);
    props_.with(colorMaterial(e_, rgb(178, 96, 60))).add(*shapes_.cube, standing(p, yaw, size));
    solid(p, yaw, size);
    props_.with(colorMaterial(e_, rgb(196, 122, 78)))
        .add(*shapes_.cube, standing(p + Vec3(0, size.y, 0), yaw + 15, size * Vec3(0.6f, 0.25f, 0.7f)));
  }

  void crossingSigns(const RailwayPlace& r) {
    auto white = colorMaterial(e_, rgb(240, 240, 240));
    auto red = glowMaterial(e_, rgb(220, 40, 30));
    const Route& route = l_.route();
    const float s = r.crossing.at;
    for (float side : {-1.0f, 1.0f}) {
      // Side 1 gets -8 and side -1 gets +8, so the two signs stand on opposite sides of the track.
      const float along = side * -8.0f;  // before the crossing on each lane
      const Vec3 p = onGround(route.offsetPoint(s + along, side * (halfRoad() + 1.2f)));
      const float yaw = route.headingAt(s);
      props_.with(white).add(*shapes_.cube, standing(p, yaw, {0.15f, 3.2f, 0.15f}));
      solid(p, yaw, {0.15f, 3.2f, 0.15f});
      for (float tilt : {45.0f, -45.0f}) {
        // Built by hand because standing() can turn a shape by yaw alone; the two tilts cross 3 m
        // up to form an X.
        Mat4 m = glm::translate(Mat4(1), p + Vec3(0, 3.0f, 0));
        m = m * glm::mat4_cast(quatFromEuler({0, yaw, tilt}));
        props_.with(red).add(*shapes_.cube, glm::scale(m, {1.4f, 0.2f, 0.05f}));
      }
    }
  }

  Engine& e_;
  const LevelLayout& l_;
  Clearance clear_;
  Dice dice_;
  PropSet props_;
  Shapes shapes_;
  std::vector<SolidBox> solids_;
};

}  // namespace

void addScenery(Engine& engine, GameObject& parent, const LevelLayout& layout, int seed) {
  Decorator(engine, layout, seed).run(parent);
}

void addRails(Engine& engine, GameObject& track, const Strip& strip, float top) {
  if (strip.centre.size() < 2) return;
  // By square of ground, as the props are, so the stretches out of view drop out whole.
  PropSet set(engine);
  auto steel = set.with(colorMaterial(engine, rgb(150, 150, 156), 0.7f));
  auto wood = set.with(colorMaterial(engine, rgb(96, 72, 52)));
  const auto cube = meshes::box({1, 1, 1});
  for (std::size_t k = 0; k + 1 < strip.centre.size(); ++k) {
    const Vec3 a = strip.centre[k], b = strip.centre[k + 1];
    const Vec3 d = b - a;
    const float len = glm::length(Vec2(d.x, d.z));
    // Repeated points have no heading to lay track along, so they are skipped.
    if (len <= 0) continue;
    const float yaw = headingOfDirection(d);
    const Vec3 right = directionOfHeading(yaw + 90);
    const Vec3 mid = onGround((a + b) * 0.5f) + Vec3(0, top, 0);
    for (float x : {-0.72f, 0.72f}) steel.add(*cube, standing(mid + right * x, yaw, {0.1f, 0.14f, len}));
    const Vec3 dir = directionOfHeading(yaw);
    // Spacing starts afresh on each segment: one of 3 m gets sleepers at 0.35, 1.10, 1.85 and
    // 2.60. Their upper faces are at top + 0.06, leaving 0.08 m of rail above.
    for (float z = 0.35f; z < len; z += 0.75f)
      wood.add(*cube, standing(onGround(a) + Vec3(0, top - 0.02f, 0) + dir * z, yaw, {2.4f, 0.08f, 0.25f}));
  }
  set.finish(track, "Rails");
}

}  // namespace hauler
