#pragma once
// Static pieces batched by square of ground, turned into one renderer each at the end: few
// draws, and the squares out of view are left out whole. Pieces of plain materials (one
// colour, lit, opaque) share one batch a square, their colours painted on their vertices;
// the others are batched by material. Squares far in the fog are drawn with plainer shapes
// where a piece has one.
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

class PropSet {
 public:
  static constexpr float kCell = 80.0f;  // metres
  // From this far (to a square's centre) the fog has taken over a third of a prop's colour
  // and a round shape's facets no longer show.
  static constexpr float kFarDistance = 250.0f;

  // Adds pieces of one material, each to the batch of the square its placement is in.
  class Brush {
   public:
    Brush(PropSet& set, std::shared_ptr<Material> m) : set_(set), paint_(paintOf(*m)) {
      material_ = paint_ ? set.painted_ : std::move(m);
    }
    /// `farPiece`, if given, is a plainer `piece` for squares seen from afar.
    void add(const Mesh& piece, const Mat4& placement, const Mesh* farPiece = nullptr) {
      const Vec3 at(placement[3]);
      Batch& b = set_.batchFor(material_, at);
      const Mat4 local = glm::translate(Mat4(1), -b.centre) * placement;
      const VertexPaint* paint = paint_ ? &*paint_ : nullptr;
      // The far batch starts as a copy of the near one at its first plainer piece, so squares
      // without any hold their pieces once while the level is built.
      if (farPiece && !b.hasFar) {
        b.far = b.mesh;
        b.hasFar = true;
      }
      b.mesh.add(piece, local, paint);
      if (b.hasFar) b.far.add(farPiece ? *farPiece : piece, local, paint);
    }

   private:
    PropSet& set_;
    std::optional<VertexPaint> paint_;
    std::shared_ptr<Material> material_;
  };

  explicit PropSet(Engine& e) : e_(e), painted_(paintedMaterial(e)) {}
  Brush with(std::shared_ptr<Material> m) { return Brush(*this, std::move(m)); }

  /// One child of `parent` per batch, named `prefix` and a number.
  void finish(GameObject& parent, const char* prefix, bool castShadows = true) {
    int i = 0;
    for (Batch& b : batches_) {
      if (b.mesh.empty()) continue;
      GameObject& o = e_.createObject(prefix + std::to_string(i++), &parent);
      o.transform().setPosition(b.centre);
      MeshRenderer& r = addRenderer(o, b.mesh.build(), b.material, castShadows);
      if (b.hasFar) {
        r.farMesh = b.far.build();
        r.farMesh->releaseAfterUpload();
        r.farDistance = kFarDistance;
      }
    }
  }

 private:
  struct Batch {
    std::shared_ptr<Material> material;
    int cellX, cellZ;
    Vec3 centre;
    MeshBatch mesh;
    MeshBatch far;  // the same pieces, the round ones plainer
    bool hasFar = false;
  };

  Batch& batchFor(const std::shared_ptr<Material>& m, const Vec3& at) {
    const int cx = static_cast<int>(std::floor(at.x / kCell)), cz = static_cast<int>(std::floor(at.z / kCell));
    for (Batch& b : batches_)
      if (b.material == m && b.cellX == cx && b.cellZ == cz) return b;
    const Vec3 centre((static_cast<float>(cx) + 0.5f) * kCell, 0, (static_cast<float>(cz) + 0.5f) * kCell);
    batches_.push_back(Batch{m, cx, cz, centre, MeshBatch{}, MeshBatch{}, false});
    return batches_.back();
  }

  Engine& e_;
  std::shared_ptr<Material> painted_;
  // A deque keeps batches in place while more are added.
  std::deque<Batch> batches_;
};

}  // namespace hauler
