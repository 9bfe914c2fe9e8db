#pragma once
// Small helpers shared by the world's builders: renderers, colliders, boxes, poses and
// references.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/world/level_layout.h"

namespace hauler {

class BoxCollider;
class Engine;
class MeshBatch;
class MeshRenderer;

/// A renderer of `mesh`, whose CPU copy is freed once it is on the GPU (see Mesh::releaseAfterUpload).
MeshRenderer& addRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          bool castShadows = true);
/// One look of a part: a mesh in the part's frame, its material, and the child that draws it
/// when the material cannot be painted on vertices.
struct PartLook {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  const char* name;
};
/// The looks of a part that moves as one: those of plain materials merged into one mesh with
/// their colours painted on its vertices (one draw instead of one per material), the others
/// kept apart. Built once, it can dress any number of alike parts (wheels, cars) with the same
/// GPU meshes. Looks with empty meshes are left out; all cast shadows.
class PaintedLooks {
 public:
  PaintedLooks(Engine& e, std::initializer_list<PartLook> looks);
  /// The painted mesh on `o`, each other look on a child of its own.
  void dress(Engine& e, GameObject& o) const;

 private:
  std::shared_ptr<Mesh> painted_;
  std::shared_ptr<Material> paintedMaterial_;
  std::vector<PartLook> apart_;
};
/// Dresses one part; see PaintedLooks.
void addPaintedLooks(Engine& e, GameObject& o, std::initializer_list<PartLook> looks);

BoxCollider& addBox(GameObject& o, const Vec3& center, const Vec3& size, bool trigger);
/// A static collider with exactly the shape of `mesh`.
void addMeshCollider(GameObject& o, const Mesh& mesh);
/// A box mesh of `size` centred at `center` in its object's frame.
std::shared_ptr<Mesh> boxMesh(const Vec3& size, const Vec3& center);
/// Puts `o` at the pose, in world axes.
void placeAt(GameObject& o, const Pose& pose);

/// `p` moved to height `y`.
inline Vec3 raised(Vec3 p, float y) {
  p.y = y;
  return p;
}

/// A flat chevron painted on the road at `pose`, pointing along its forward axis.
void addRoadChevron(MeshBatch& batch, const Pose& pose, float width);

template <class T>
Ref<T> componentRef(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

/// Ray casts of traffic probes see trigger volumes too (a red light's stop line is one), so
/// triggers that traffic must drive through go on the layer that ray casts skip.
void hideFromTrafficProbes(GameObject& trigger);

}  // namespace hauler
