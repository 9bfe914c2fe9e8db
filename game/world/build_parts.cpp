/*
 * Fits game objects with renderers and colliders and merges small meshes so that a part needs few
 * draws. PaintedLooks sorts looks by whether their material yields a paint: those that do are
 * baked into one vertex-coloured mesh, the rest get a child each, and both kinds end in
 * addRenderer. That call gives up a mesh's CPU copy, so whatever still reads vertices, such as
 * merging or a mesh collider, has to come first.
 */
#include "game/world/build_parts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

MeshRenderer& addRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          bool castShadows) {
  auto& r = o.addComponent<MeshRenderer>();
  // Built content is drawn, never read back: its CPU copy goes once it is on the GPU.
  if (mesh) mesh->releaseAfterUpload();
  r.mesh = std::move(mesh);
  r.setSharedMaterial(std::move(material));
  r.castShadows = castShadows;
  return r;
}

PaintedLooks::PaintedLooks(Engine& e, std::initializer_list<PartLook> looks) {
  MeshBatch merged;
  for (const PartLook& look : looks) {
    if (look.mesh->indices().empty()) continue;
    if (const auto paint = paintOf(*look.material))
      merged.add(*look.mesh, Mat4(1), &*paint);
    else
      apart_.push_back(look);
  }
  // With nothing painted, painted_ stays null and dress() puts no renderer on the object itself,
  // only on its children.
  if (merged.empty()) return;
  painted_ = merged.build();
  paintedMaterial_ = paintedMaterial(e);
}

void PaintedLooks::dress(Engine& e, GameObject& o) const {
  for (const PartLook& look : apart_) addRenderer(e.createObject(look.name, &o), look.mesh, look.material);
  if (painted_) addRenderer(o, painted_, paintedMaterial_);
}

void addPaintedLooks(Engine& e, GameObject& o, std::initializer_list<PartLook> looks) {
  PaintedLooks(e, looks).dress(e, o);
}

BoxCollider& addBox(GameObject& o, const Vec3& center, const Vec3& size, bool trigger) {
  auto& box = o.addComponent<BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
  box.setTrigger(trigger);
  return box;
}

void addMeshCollider(GameObject& o, const Mesh& mesh) {
  // Comes before the vertices are read, because a mesh that went through addRenderer loses its CPU
  // copy after upload.
  mesh.requireCpuData();
  o.addComponent<MeshCollider>().setMesh(mesh.positions(), mesh.indices());
}

void placeAt(GameObject& o, const Pose& pose) { o.transform().setPositionAndRotation(pose.position, pose.rotation()); }

std::shared_ptr<Mesh> boxMesh(const Vec3& size, const Vec3& center) {
  MeshBatch b;
  b.add(*meshes::box(size), glm::translate(Mat4(1), center));
  return b.build();
}

void addRoadChevron(MeshBatch& batch, const Pose& pose, float width) {
  const float half = width * 0.5f, arm = 0.55f, depth = 1.6f;
  // Replaces the height of the pose, so the chevron lies 12 mm above the road top and does not
  // share its plane.
  auto p = [&](float x, float z) { return raised(pose.transformPoint({x, 0, z}), kRoadTop + 0.012f); };
  for (float side : {-1.0f, 1.0f}) {
    // One arm per side, mirrored by the sign. With width 2.6 the back edge runs from x 1.3 to 0.75
    // at z -0.8, and the front from x 0 at z 0.8 to x 0.275 at z 1.13.
    batch.quad(p(side * half, -depth * 0.5f), p(side * (half - arm), -depth * 0.5f), p(0, depth * 0.5f),
               p(side * arm * 0.5f, depth * 0.5f + arm * 0.6f), kUp);
  }
}

void hideFromTrafficProbes(GameObject& trigger) { trigger.setLayer(kIgnoreRaycastLayer); }

}  // namespace hauler
