#include "game/world/road_builder.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/level_scenery.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

// Everything a lost crate or a tipped truck can come to rest on: the ground, and the roads,
// railway beds and yards laid over it.
constexpr const char* kGroundTag = "Ground";

// The kerb strip under each paved surface: a little below the ground's top, so it only shows
// in the narrow band between the road's edge and the first ground cell, and a wheel that finds
// that band still finds a surface under it.
constexpr float kKerbDrop = 0.03f;
constexpr float kKerbExtra = 1.8f;
// A gravel shoulder along each edge of a road, under the road and above the ground: it gives
// the road a clean edge however the ground's square cells meet it. Only seen, never driven on.
constexpr float kShoulder = 0.7f;
constexpr float kShoulderTop = kRoadTop - 0.04f;
// Ground meshes are cut into square tiles of this size.
constexpr float kGroundTile = 160.0f;
constexpr float kGroundUvTile = 6.0f;
// Surfaces that cross the road sit a hair above it so they do not flicker against it.
constexpr float kSideRoadLift = 0.004f;
constexpr float kTrackLift = 0.008f;

// How much the grass (or the sand) beside the road holds a truck back, m/s^2: the road is
// the quick way.
float groundResistance(LevelTheme theme) { return theme == LevelTheme::Highway ? 1.2f : 1.5f; }

std::vector<Vec3> atHeight(const std::vector<Vec3>& points, float y) {
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(raised(p, y));
  return out;
}

// The same polyline lengthened by `d` at both ends, so the kerb closes the gap there too.
std::vector<Vec3> lengthened(std::vector<Vec3> points, float d) {
  if (points.size() < 2) return points;
  auto push = [d](Vec3& end, const Vec3& next) {
    const Vec3 out = end - next;
    if (glm::length(out) > 1e-4f) end += glm::normalize(out) * d;
  };
  push(points.front(), points[1]);
  push(points.back(), points[points.size() - 2]);
  return points;
}

std::shared_ptr<Material> roadMaterial(Engine& e, LevelTheme theme) {
  if (theme == LevelTheme::Highway)
    return texturedMaterial(e, "hauler/level/asphalt", Color::white(), [] { return textures::roadMarkings(128, 256); });
  return texturedMaterial(e, "hauler/level/sandRoad", Color::white(),
                          [] { return textures::noise(128, rgb(188, 160, 118), 0.12f, 7); });
}

std::shared_ptr<Material> ballastMaterial(Engine& e) {
  return texturedMaterial(e, "hauler/level/ballast", Color::white(),
                          [] { return textures::noise(64, rgb(120, 112, 104), 0.2f, 17); });
}

std::shared_ptr<Material> shoulderMaterial(Engine& e, LevelTheme theme) {
  return colorMaterial(e, theme == LevelTheme::Highway ? rgb(104, 100, 92) : rgb(196, 160, 108), 0.02f);
}

// The same mesh with its texture laid in world x/z at the ground's scale, so the kerb under a
// road shows the ground's own texture and the band between road and ground cells disappears.
std::shared_ptr<Mesh> withGroundUv(const Mesh& mesh) {
  std::vector<Vec2> uvs;
  uvs.reserve(mesh.positions().size());
  for (const Vec3& p : mesh.positions()) uvs.emplace_back(p.x / kGroundUvTile, p.z / kGroundUvTile);
  return std::make_shared<Mesh>(mesh.positions(), mesh.normals(), std::move(uvs), mesh.indices());
}

// The triangles of a mesh grouped by the square of ground their centre lies on, each group
// with only the vertices it uses.
std::map<std::pair<int, int>, std::pair<std::vector<Vec3>, std::vector<std::uint32_t>>> bySquare(const Mesh& mesh) {
  std::map<std::pair<int, int>, std::pair<std::vector<Vec3>, std::vector<std::uint32_t>>> squares;
  std::map<std::pair<int, int>, std::map<std::uint32_t, std::uint32_t>> renumbered;
  const std::vector<Vec3>& p = mesh.positions();
  const std::vector<std::uint32_t>& idx = mesh.indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 centre = (p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
    const auto key = std::make_pair(static_cast<int>(std::floor(centre.x / kGroundTile)),
                                    static_cast<int>(std::floor(centre.z / kGroundTile)));
    auto& [vertices, indices] = squares[key];
    auto& numbers = renumbered[key];
    for (std::size_t k = 0; k < 3; ++k) {
      const auto [at, added] = numbers.try_emplace(idx[t + k], static_cast<std::uint32_t>(vertices.size()));
      if (added) vertices.push_back(p[idx[t + k]]);
      indices.push_back(at->second);
    }
  }
  return squares;
}

// A mesh that is both seen and driven on.
void addSurface(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  addRenderer(o, mesh, std::move(material), false);
  addMeshCollider(o, *mesh);
}

// A road's surface, drawn whole but colliding by square of ground: a collider the size of the
// level would stand in every search of the tree of static colliders (wheels, probes, moving
// boxes), near the road or not.
void addStripSurface(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  addRenderer(o, mesh, std::move(material), false);
  mesh->requireCpuData();
  auto squares = bySquare(*mesh);
  if (squares.size() <= 1) {
    addMeshCollider(o, *mesh);
    return;
  }
  for (auto& [key, part] : squares) {
    GameObject& piece = o.engine().createObject(o.name(), &o);
    piece.setTag(o.tag());
    piece.setLayer(o.layer());
    piece.addComponent<MeshCollider>().setMesh(std::move(part.first), std::move(part.second));
  }
}

struct StripLook {
  std::string name;
  float top = kRoadTop;
  std::shared_ptr<Material> surface;
};

StripLook lookOf(Engine& e, const Strip& strip, LevelTheme theme, int& sideRoads, int& tracks) {
  switch (strip.kind) {
    case StripKind::SideRoad:
      return {"SideRoad" + std::to_string(sideRoads++), kRoadTop + kSideRoadLift, roadMaterial(e, theme)};
    case StripKind::Rail:
      return {"Track" + std::to_string(tracks++), kRoadTop + kTrackLift, ballastMaterial(e)};
    case StripKind::Road:
      break;
  }
  return {"Road", kRoadTop, roadMaterial(e, theme)};
}

void buildStrip(Engine& e, GameObject& root, const Strip& strip, const StripLook& look, LevelTheme theme) {
  GameObject& o = e.createObject(look.name, &root);
  o.setTag(kGroundTag);
  const float uvLength = strip.kind == StripKind::Rail ? 4.0f : 12.0f;
  addStripSurface(o, meshes::roadStrip(atHeight(strip.centre, look.top), strip.width, uvLength), look.surface);
  GameObject& kerb = e.createObject("Kerb", &o);
  kerb.setTag(kGroundTag);
  addStripSurface(
      kerb,
      withGroundUv(*meshes::roadStrip(atHeight(lengthened(strip.centre, kKerbExtra), kGroundTop - kKerbDrop),
                                      strip.width + 2 * kKerbExtra)),
      groundMaterial(e, theme));
  if (strip.kind == StripKind::Rail) {
    addRails(e, o, strip, look.top);
    return;
  }
  addRenderer(e.createObject("Shoulder", &o),
              meshes::roadStrip(atHeight(lengthened(strip.centre, kShoulder * 0.5f), kShoulderTop),
                                strip.width + 2 * kShoulder),
              shoulderMaterial(e, theme), false);
}

void buildYard(Engine& e, GameObject& root, const PlacedBox& pad, LevelTheme theme) {
  GameObject& yard = e.createObject("Yard", &root);
  yard.setTag(kGroundTag);
  placeAt(yard, pad.pose);
  const Color paving = theme == LevelTheme::Highway ? rgb(112, 110, 106) : rgb(176, 150, 112);
  addSurface(yard, meshes::plane({pad.size.x, pad.size.z}, {pad.size.x / 6, pad.size.z / 6}), colorMaterial(e, paving));
  GameObject& shoulder = e.createObject("Shoulder", &yard);
  shoulder.transform().setLocalPosition({0, kShoulderTop - kRoadTop, 0});
  addRenderer(shoulder, meshes::plane({pad.size.x + 2 * kShoulder, pad.size.z + 2 * kShoulder}),
              shoulderMaterial(e, theme), false);
  // The kerb under the yard wears the ground's texture at the ground's scale.
  GameObject& kerb = e.createObject("Kerb", &yard);
  kerb.setTag(kGroundTag);
  kerb.transform().setLocalPosition({0, kGroundTop - kKerbDrop - kRoadTop, 0});
  const Vec2 kerbSize{pad.size.x + 2 * kKerbExtra, pad.size.z + 2 * kKerbExtra};
  addSurface(kerb, meshes::plane(kerbSize, kerbSize / kGroundUvTile), groundMaterial(e, theme));
}

}  // namespace

void buildRoads(Engine& engine, GameObject& root, const LevelLayout& layout) {
  int sideRoads = 0, tracks = 0;
  for (const Strip& strip : layout.strips())
    buildStrip(engine, root, strip, lookOf(engine, strip, layout.theme(), sideRoads, tracks), layout.theme());
  for (const PlacedBox& pad : layout.pads()) buildYard(engine, root, pad, layout.theme());
}

void buildGround(Engine& engine, GameObject& root, const LevelLayout& layout) {
  GameObject& ground = engine.createObject("Ground", &root);
  ground.setTag(kGroundTag);
  std::map<std::pair<int, int>, MeshBatch> tiles;
  for (const GroundPatch& g : layout.ground()) {
    const auto key = std::make_pair(static_cast<int>(std::floor(g.min.x / kGroundTile)),
                                    static_cast<int>(std::floor(g.min.y / kGroundTile)));
    tiles[key].quad({g.min.x, kGroundTop, g.min.y}, {g.max.x, kGroundTop, g.min.y}, {g.max.x, kGroundTop, g.max.y},
                    {g.min.x, kGroundTop, g.max.y}, kUp, g.min / kGroundUvTile, g.max / kGroundUvTile);
  }
  const auto material = groundMaterial(engine, layout.theme());
  int i = 0;
  for (auto& [key, batch] : tiles) {
    GameObject& tile = engine.createObject("Ground" + std::to_string(i++), &ground);
    tile.setTag(kGroundTag);
    addSurface(tile, batch.build(), material);
    tile.getComponent<MeshCollider>()->rollingResistance = groundResistance(layout.theme());
  }
}

std::shared_ptr<Material> groundMaterial(Engine& engine, LevelTheme theme) {
  if (theme == LevelTheme::Highway)
    return texturedMaterial(engine, "hauler/level/grass", Color::white(),
                            [] { return textures::noise(128, rgb(92, 142, 64), 0.18f, 11); });
  return texturedMaterial(engine, "hauler/level/sand", Color::white(),
                          [] { return textures::noise(128, rgb(222, 186, 128), 0.14f, 13); });
}

}  // namespace hauler
