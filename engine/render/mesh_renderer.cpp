/*
 * Gives a renderer its private material copy on demand, works out its culling sphere and lists it
 * with the Renderer while enabled.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace hauler {

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    shared_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *shared_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  // Clearing the flag below makes the next material() call copy `m` instead of changing it for its
  // other users.
  shared_ = std::move(m);
  ownsMaterial_ = false;
}

void MeshRenderer::worldBoundingSphere(Vec3& centre, float& radius) const {
  const Transform& t = transform();
  if (!mesh) {
    centre = t.position();
    radius = 0;
    return;
  }
  const Bounds& b = mesh->bounds();
  const Mat4 m = t.localToWorldMatrix();
  centre = Vec3(m * Vec4(b.center(), 1));
  const Vec3 s = t.lossyScale();
  // The largest axis covers uneven scale: a 2×2×2 box scaled (1, 3, 1) gets 1.73 × 3 ≈ 5.2.
  const float maxScale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  radius = glm::length(b.size()) * 0.5f * maxScale;
}

void MeshRenderer::onEnable() {
  if (auto* r = engine().get<Renderer>()) r->addMeshRenderer(*this);
}

void MeshRenderer::onDisable() {
  if (auto* r = engine().get<Renderer>()) r->removeMeshRenderer(*this);
}

}  // namespace hauler
