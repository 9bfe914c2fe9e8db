/*
 * Adds ready-configured renderers and box colliders to actor objects and returns references, so
 * builders can adjust them further.
 */
#include "game/world/actor_parts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/mesh_batch.h"

namespace hauler {

MeshRenderer& addActorRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                               bool castShadows) {
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.setSharedMaterial(std::move(material));
  r.castShadows = castShadows;
  return r;
}

BoxCollider& addActorBox(GameObject& o, const Vec3& center, const Vec3& size, bool trigger) {
  auto& box = o.addComponent<BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
  box.setTrigger(trigger);
  return box;
}

std::shared_ptr<Mesh> actorBoxMesh(const Vec3& size, const Vec3& center) {
  // The offset is baked into the mesh, so the object's own origin need not be the box's middle:
  // size (2, 4, 2) centred at (0, 2, 0) spans y from 0 to 4.
  MeshBatch b;
  b.add(*meshes::box(size), glm::translate(Mat4(1), center));
  return b.build();
}

void hideFromTrafficProbes(GameObject& trigger) { trigger.setLayer(kIgnoreRaycastLayer); }

}  // namespace hauler
