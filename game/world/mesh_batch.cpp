/*
 * Merges placed pieces and quads into parallel vertex arrays, then moves them into one Mesh. Each
 * piece is transformed as it is added and its indices are shifted past the vertices already there.
 * Paint joins the arrays once a painted piece arrives, and build() empties the batch for reuse.
 */
#include "game/world/mesh_batch.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hauler {

void MeshBatch::add(const Mesh& piece, const Mat4& placement, const VertexPaint* paint) {
  const auto base = static_cast<std::uint32_t>(positions_.size());
  if (paint || !paint_.empty()) {
    // Paint is either absent or one entry per vertex: the first painted piece also fills in
    // default paint for the `base` vertices before it.
    paint_.resize(base);
    paint_.resize(base + piece.positions().size(), paint ? *paint : VertexPaint{});
  }
  // The inverse transpose keeps normals perpendicular under uneven scale; a zero scale on an axis
  // has no inverse.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(placement)));
  const auto& p = piece.positions();
  const auto& n = piece.normals();
  const auto& uv = piece.uvs();
  for (std::size_t i = 0; i < p.size(); ++i) {
    positions_.push_back(Vec3(placement * Vec4(p[i], 1)));
    normals_.push_back(i < n.size() ? glm::normalize(normalMat * n[i]) : kUp);
    uvs_.push_back(i < uv.size() ? uv[i] : Vec2(0));
  }
  for (std::uint32_t i : piece.indices()) indices_.push_back(base + i);
}

void MeshBatch::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, Vec2 uvA,
                     Vec2 uvC) {
  const auto base = static_cast<std::uint32_t>(positions_.size());
  if (!paint_.empty()) paint_.resize(base + 4);
  positions_.insert(positions_.end(), {a, b, c, d});
  normals_.insert(normals_.end(), {normal, normal, normal, normal});
  uvs_.insert(uvs_.end(), {uvA, {uvC.x, uvA.y}, uvC, {uvA.x, uvC.y}});
  // Wind so that the front face looks along `normal`.
  if (glm::dot(glm::cross(b - a, c - a), normal) >= 0)
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

std::shared_ptr<Mesh> MeshBatch::build() {
  auto mesh = std::make_shared<Mesh>(std::move(positions_), std::move(normals_), std::move(uvs_), std::move(indices_));
  if (!paint_.empty()) mesh->setPaint(std::move(paint_));
  // A moved-from vector has unspecified contents, so each is cleared before reuse.
  paint_.clear();
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  return mesh;
}

Mat4 placeYaw(const Vec3& position, float yawDeg, const Vec3& scale) {
  Mat4 m = glm::translate(Mat4(1), position);
  m = m * glm::mat4_cast(quatFromEuler({0, yawDeg, 0}));
  return glm::scale(m, scale);
}

}  // namespace hauler
