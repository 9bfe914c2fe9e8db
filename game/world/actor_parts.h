#pragma once
// Small helpers shared by the world actors' builders: renderers, boxes and references.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hauler {

class BoxCollider;
class MeshRenderer;

MeshRenderer& addActorRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                               bool castShadows = true);
BoxCollider& addActorBox(GameObject& o, const Vec3& center, const Vec3& size, bool trigger);
/// A box mesh of `size` centred at `center` in its object's frame.
std::shared_ptr<Mesh> actorBoxMesh(const Vec3& size, const Vec3& center);

template <class T>
Ref<T> componentRef(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

/// Ray casts of traffic probes see trigger volumes too (a red light's stop line is one), so
/// triggers that traffic must drive through go on the layer that ray casts skip.
void hideFromTrafficProbes(GameObject& trigger);

}  // namespace hauler
