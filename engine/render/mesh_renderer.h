#pragma once
// Draws a mesh with a material at its object's placement. Switching the component off
// hides the mesh while the object stays active.
#include <memory>

#include "engine/core/alpha_target.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hauler {

class MeshRenderer : public Component, public AlphaTarget {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), shared_(std::move(material)) {}

  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;
  /// A plainer version of `mesh` drawn when the bounds' centre is at least `farDistance`
  /// from the camera, where the fog hides the lost detail (none: always `mesh`). Shadows
  /// and colliders keep using `mesh`. Blended renderers are measured from their pivot.
  std::shared_ptr<Mesh> farMesh;
  float farDistance = 0;

  /// The mesh to draw seen from `distance` away.
  const Mesh* meshAt(float distance) const { return farMesh && distance >= farDistance ? farMesh.get() : mesh.get(); }

  /// This renderer's own material: the first call replaces the shared one with a copy, so
  /// changes (texture offset, colour, fade) touch no other renderer.
  Material& material();
  /// The material as shared with others (the own copy once material() has made one).
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void setSharedMaterial(std::shared_ptr<Material> m);
  bool hasOwnMaterial() const { return ownsMaterial_; }

  float alpha() const override { return shared_ ? shared_->color.a : 1.0f; }
  void setAlpha(float a) override { material().color.a = a; }

  /// Sphere around the mesh in world space (centre, radius), for culling.
  void worldBoundingSphere(Vec3& centre, float& radius) const;

  void onEnable() override;
  void onDisable() override;

  /// Place in the renderer's list; maintained by the renderer.
  int rendererSlot = -1;

 private:
  std::shared_ptr<Material> shared_;
  bool ownsMaterial_ = false;
};

}  // namespace hauler
