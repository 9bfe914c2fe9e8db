#include "game/world/level_edges.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"
#include "game/world/prop_set.h"

namespace hauler {

namespace {

// A road-closed barrier stands this far beyond each end of the road.
constexpr float kBarrierBeyond = 1.2f;
constexpr float kBarrierHeight = 1.6f;
constexpr float kFenceHeight = 1.5f;
constexpr float kFencePostGap = 4.0f;
constexpr float kFenceStretch = 160.0f;
// The far plain lies a little under the ground so that the two never fight for a pixel.
constexpr float kFarGroundDrop = 0.06f;

std::shared_ptr<Material> stripedMaterial(Engine& e) {
  return sharedMaterial(e, "hauler/level/barrierStripes", [] {
    Material m;
    m.mainTexture = textures::stripes(64, 8, rgb(230, 40, 30), rgb(245, 245, 245));
    m.specular = 0.2f;
    return m;
  });
}

// A striped board on two posts across the whole road, facing along `out` (away from the road).
void addRoadEnd(Engine& e, GameObject& parent, const std::string& name, const Vec3& end, const Vec3& out, float width) {
  GameObject& barrier = e.createObject(name, &parent);
  Vec3 at = end + out * kBarrierBeyond;
  at.y = kGroundTop;
  barrier.transform().setPositionAndRotation(at, lookRotation(out));
  const float span = width + 2.0f;
  MeshBatch posts, boards;
  for (float side : {-1.0f, 1.0f})
    posts.add(*meshes::box({0.25f, kBarrierHeight, 0.25f}),
              glm::translate(Mat4(1), {side * span * 0.5f, kBarrierHeight * 0.5f, 0}));
  for (float y : {0.75f, 1.35f}) boards.add(*meshes::box({span, 0.4f, 0.12f}), glm::translate(Mat4(1), {0, y, 0}));
  addRenderer(barrier, posts.build(), colorMaterial(e, rgb(70, 70, 74), 0.2f));
  addRenderer(e.createObject("Boards", &barrier), boards.build(), stripedMaterial(e));
  addBox(barrier, {0, kBarrierHeight * 0.5f, 0}, {span + 0.25f, kBarrierHeight, 0.5f}, false);
}

// Posts and two rails round the rectangle from `lo` to `hi` (world x/z), one collider a side.
void addFence(Engine& e, GameObject& parent, Vec2 lo, Vec2 hi, LevelTheme theme) {
  GameObject& fence = e.createObject("Fence", &parent);
  // The rails run whole sides; the posts go by square of ground, so that those out of view
  // are not drawn.
  MeshBatch rails;
  const Color color = theme == LevelTheme::Highway ? rgb(120, 86, 52) : rgb(140, 104, 70);
  const std::shared_ptr<Material> material = colorMaterial(e, color, 0.05f);
  PropSet posts(e);
  auto post = posts.with(material);
  const Vec2 corners[] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % 4];
    const Vec2 d = b - a;
    const float len = glm::length(d);
    const Vec3 mid{(a.x + b.x) * 0.5f, kGroundTop, (a.y + b.y) * 0.5f};
    const bool alongX = std::abs(d.x) > std::abs(d.y);
    const Vec3 railSize = alongX ? Vec3{len, 0.12f, 0.08f} : Vec3{0.08f, 0.12f, len};
    for (float y : {0.6f, 1.2f}) rails.add(*meshes::box(railSize), glm::translate(Mat4(1), mid + Vec3{0, y, 0}));
    const int posts = static_cast<int>(len / kFencePostGap);
    for (int k = 0; k < posts; ++k) {
      const Vec2 p = a + d * (static_cast<float>(k) / static_cast<float>(posts));
      post.add(*meshes::box({0.16f, kFenceHeight, 0.16f}),
               glm::translate(Mat4(1), {p.x, kGroundTop + kFenceHeight * 0.5f, p.y}));
    }
    // The wall behind it goes in stretches no longer than a square of ground, so that the tree
    // of static colliders keeps it apart from what lies inland.
    GameObject& side = e.createObject("Side" + std::to_string(i), &fence);
    side.transform().setPosition(mid);
    const int stretches = std::max(1, static_cast<int>(std::ceil(len / kFenceStretch)));
    const float stretch = len / static_cast<float>(stretches);
    const Vec3 along = alongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    for (int k = 0; k < stretches; ++k) {
      const float offset = (static_cast<float>(k) + 0.5f) * stretch - len * 0.5f;
      addBox(side, along * offset + Vec3{0, 2.0f, 0}, alongX ? Vec3{stretch, 4.0f, 1.0f} : Vec3{1.0f, 4.0f, stretch},
             false);
    }
  }
  addRenderer(fence, rails.build(), material).castShadows = false;
  posts.finish(fence, "Posts", false);
}

void addFarGround(Engine& e, GameObject& parent, Vec2 lo, Vec2 hi, std::shared_ptr<Material> ground) {
  GameObject& far = e.createObject("FarGround", &parent);
  const Vec2 size = hi - lo + 2.0f * kFarGroundReach;
  const Vec2 centre = (lo + hi) * 0.5f;
  far.transform().setPosition({centre.x, kGroundTop - kFarGroundDrop, centre.y});
  // The same texture scale as the ground tiles (a repeat every 6 m).
  addRenderer(far, meshes::plane(size, size / 6.0f), std::move(ground)).castShadows = false;
}

}  // namespace

void addLevelEdges(Engine& engine, GameObject& root, const LevelLayout& layout, std::shared_ptr<Material> ground) {
  GameObject& edges = engine.createObject("Edges", &root);
  const Route& route = layout.route();
  addRoadEnd(engine, edges, "RoadEnd0", route.pointAt(0), -route.directionAt(0), layout.roadWidth());
  addRoadEnd(engine, edges, "RoadEnd1", route.pointAt(route.length()), route.directionAt(route.length()),
             layout.roadWidth());
  const Vec2 inset{kFenceInset, kFenceInset};
  addFence(engine, edges, layout.boundsMin() + inset, layout.boundsMax() - inset, layout.theme());
  addFarGround(engine, edges, layout.boundsMin(), layout.boundsMax(), std::move(ground));
}

}  // namespace hauler
