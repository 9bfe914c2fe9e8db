/*
 * Tells whether this frame's shadow map would differ from the one last drawn. The order is
 * begin(), addCaster() for each caster, then changed().
 */
#include "engine/render/shadow_map_contents.h"

#include <algorithm>

#include "engine/render/mesh.h"

namespace hauler {

void ShadowMapContents::begin(const Mat4& lightViewProjection, std::uint32_t target) {
  next_.lightViewProjection = lightViewProjection;
  next_.target = target;
  next_.casters.clear();
}

void ShadowMapContents::addCaster(const void* renderer, const std::shared_ptr<Mesh>& mesh, const Mat4& toWorld) {
  next_.casters.push_back({renderer, mesh, mesh->version(), toWorld});
}

bool ShadowMapContents::Caster::operator==(const Caster& o) const {
  // Neither owner ordering before the other means one shared control block, a test that still
  // works after the mesh is freed.
  const bool sameMesh = !mesh.owner_before(o.mesh) && !o.mesh.owner_before(mesh);
  return renderer == o.renderer && sameMesh && meshVersion == o.meshVersion && toWorld == o.toWorld;
}

bool ShadowMapContents::changed() {
  // Casters are compared in sequence and number, so the same set added in another order counts as
  // a change.
  const bool same =
      held_ && next_.target == drawn_.target && next_.lightViewProjection == drawn_.lightViewProjection &&
      std::equal(next_.casters.begin(), next_.casters.end(), drawn_.casters.begin(), drawn_.casters.end());
  if (same) return false;
  // The old description lands in next_, so begin() must clear it before casters are added again.
  std::swap(drawn_, next_);
  held_ = true;
  return true;
}

}  // namespace hauler
