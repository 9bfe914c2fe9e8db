#pragma once
// Collects many placed pieces of geometry into one mesh, so that a level's static scenery
// costs a handful of draws instead of one per prop. Unlike Mesh::append it keeps the
// pieces in plain arrays and builds the mesh once at the end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace hauler {

class MeshBatch {
 public:
  /// Adds `piece` moved by `placement`, its vertices painted `paint` if given (the pieces
  /// added without paint are then white).
  void add(const Mesh& piece, const Mat4& placement, const VertexPaint* paint = nullptr);
  /// Adds a quad with corners a, b, c, d (in order round its edge) facing `normal`.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, Vec2 uvA = {0, 0},
            Vec2 uvC = {1, 1});
  bool empty() const { return indices_.empty(); }
  std::size_t vertexCount() const { return positions_.size(); }
  /// The collected mesh; the batch is left empty.
  std::shared_ptr<Mesh> build();

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<VertexPaint> paint_;  // empty until a painted piece comes
};

/// Placement matrix from a position, a yaw in degrees and a scale.
Mat4 placeYaw(const Vec3& position, float yawDeg, const Vec3& scale = Vec3(1));

}  // namespace hauler
