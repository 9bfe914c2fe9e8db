#include "engine/physics/mesh_ray_index.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hauler {

namespace {

// Cells of 4 m hold a few of a road's or a ground tile's triangles; a wheel's ray, under a
// metre across, lies in one cell nearly always.
constexpr btScalar kCellSize = 4;
constexpr int kMaxCells = 1 << 16;
// Leaves are filed in every cell their bounds come within this of, so a ray the tree's own
// box test lets through can never be outside the cells its leaf is filed in.
constexpr btScalar kFileMargin = 0.01;

/// Reports a triangle hit as Bullet's ray test against a concave shape does: the normal turned
/// into world space, the triangle named in the shape info.
struct TriangleHits : btTriangleRaycastCallback {
  TriangleHits(const btVector3& from, const btVector3& to, const btCollisionObject& object, const btTransform& pose,
               btCollisionWorld::RayResultCallback& result)
      : btTriangleRaycastCallback(from, to, result.m_flags), object_(object), pose_(pose), result_(result) {}
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = triangle;
    const btVector3 normalWorld = pose_.getBasis() * normalLocal;
    btCollisionWorld::LocalRayResult hit(&object_, &info, normalWorld, fraction);
    return result_.addSingleResult(hit, true);
  }
  const btCollisionObject& object_;
  const btTransform& pose_;
  btCollisionWorld::RayResultCallback& result_;
};

/// Where the mesh's single part lies; false for index or vertex formats the meshes here never use.
bool locate(const btStridingMeshInterface& mesh, const unsigned char*& vertices, int& vertexStride, bool& doubles,
            const unsigned char*& indices, int& indexStride) {
  int vertexCount = 0, faces = 0;
  PHY_ScalarType vertexType, indexType;
  mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride, faces,
                                        indexType, 0);
  mesh.unLockReadOnlyVertexBase(0);
  doubles = vertexType == PHY_DOUBLE;
  return indexType == PHY_INTEGER && (vertexType == PHY_FLOAT || vertexType == PHY_DOUBLE);
}

}  // namespace

void MeshRayIndex::Triangles::read(int triangle, std::array<btVector3, 3>& out) const {
  const auto* corner = reinterpret_cast<const unsigned int*>(indices + triangle * indexStride);
  for (int j = 2; j >= 0; --j) {
    const unsigned char* v = vertices + static_cast<int>(corner[j]) * vertexStride;
    if (doubles) {
      const auto* d = reinterpret_cast<const double*>(v);
      out[j] = btVector3(btScalar(d[0]) * scale.getX(), btScalar(d[1]) * scale.getY(), btScalar(d[2]) * scale.getZ());
    } else {
      const auto* f = reinterpret_cast<const float*>(v);
      out[j] = btVector3(f[0] * scale.getX(), f[1] * scale.getY(), f[2] * scale.getZ());
    }
  }
}

std::unique_ptr<MeshRayIndex> MeshRayIndex::build(btBvhTriangleMeshShape& shape) {
  btOptimizedBvh* bvh = shape.getOptimizedBvh();
  const btStridingMeshInterface* mesh = shape.getMeshInterface();
  if (!bvh || !bvh->isQuantized() || !mesh || mesh->getNumSubParts() != 1) return nullptr;
  const auto& parts = static_cast<const btTriangleIndexVertexArray*>(mesh)->getIndexedMeshArray();
  if (parts.size() != 1) return nullptr;
  const int triangles = parts[0].m_numTriangles;
  if (triangles < 1) return nullptr;
  // The walk covers the tree's 2n - 1 nodes; the root's escape index says the same.
  const auto& nodes = bvh->getQuantizedNodeArray();
  const int used = 2 * triangles - 1;
  if (nodes.size() < used) return nullptr;
  if (triangles > 1 && (nodes[0].isLeafNode() || nodes[0].getEscapeIndex() != used)) return nullptr;

  auto index = std::unique_ptr<MeshRayIndex>(new MeshRayIndex());
  index->bvh_ = bvh;
  Triangles& tris = index->triangles_;
  if (!locate(*mesh, tris.vertices, tris.vertexStride, tris.doubles, tris.indices, tris.indexStride)) return nullptr;
  tris.scale = mesh->getScaling();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  std::vector<std::array<btVector3, 2>> bounds;
  std::vector<int> leaves;
  for (int n = 0; n < used; ++n) {
    if (!nodes[n].isLeafNode()) continue;
    if (nodes[n].getPartId() != 0 || nodes[n].getTriangleIndex() >= triangles) return nullptr;
    const btVector3 a = bvh->unQuantize(nodes[n].m_quantizedAabbMin), b = bvh->unQuantize(nodes[n].m_quantizedAabbMax);
    lo.setMin(a);
    hi.setMax(b);
    bounds.push_back({a, b});
    leaves.push_back(n);
  }
  if (static_cast<int>(leaves.size()) != triangles) return nullptr;
  index->nodes_ = &nodes[0];

  // Cells no smaller than a typical leaf: a mesh of a few large triangles gets a few large
  // cells, so neither the cells nor the filings outgrow the leaves.
  btScalar cell = kCellSize;
  const auto across = [&](btScalar extent) { return static_cast<int>(std::floor(extent / cell)) + 1; };
  const auto filings = [&] {
    std::size_t sum = 0;
    for (const auto& box : bounds)
      sum += static_cast<std::size_t>(across(box[1].x() - box[0].x() + 2 * kFileMargin) + 1) *
             static_cast<std::size_t>(across(box[1].z() - box[0].z() + 2 * kFileMargin) + 1);
    return sum;
  };
  const std::size_t budget = 24 * leaves.size() + 64;
  while (static_cast<std::size_t>(across(hi.x() - lo.x())) * static_cast<std::size_t>(across(hi.z() - lo.z())) >
             std::min<std::size_t>(budget, kMaxCells) ||
         filings() > budget)
    cell *= 2;
  index->cellSize_ = cell;
  index->perCell_ = 1 / cell;  // exact: cells are a power of two in size
  index->minX_ = lo.x();
  index->minZ_ = lo.z();
  index->columns_ = across(hi.x() - lo.x());
  index->rows_ = across(hi.z() - lo.z());

  // Count, then file each leaf in node order, so every cell lists its leaves in that order.
  const int cells = index->columns_ * index->rows_;
  std::vector<int> count(static_cast<std::size_t>(cells) + 1, 0);
  const auto forCells = [&](const std::array<btVector3, 2>& box, auto&& visit) {
    const auto clampTo = [](int v, int n) { return std::clamp(v, 0, n - 1); };
    const int x0 = clampTo(static_cast<int>(std::floor((box[0].x() - kFileMargin - lo.x()) / cell)), index->columns_);
    const int x1 = clampTo(static_cast<int>(std::floor((box[1].x() + kFileMargin - lo.x()) / cell)), index->columns_);
    const int z0 = clampTo(static_cast<int>(std::floor((box[0].z() - kFileMargin - lo.z()) / cell)), index->rows_);
    const int z1 = clampTo(static_cast<int>(std::floor((box[1].z() + kFileMargin - lo.z()) / cell)), index->rows_);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) visit(z * index->columns_ + x);
  };
  for (const auto& box : bounds) forCells(box, [&](int c) { ++count[static_cast<std::size_t>(c) + 1]; });
  for (int c = 0; c < cells; ++c) count[static_cast<std::size_t>(c) + 1] += count[static_cast<std::size_t>(c)];
  index->cellStart_ = count;
  index->cellLeaves_.resize(static_cast<std::size_t>(count.back()));
  for (std::size_t l = 0; l < bounds.size(); ++l)
    forCells(bounds[l], [&](int c) {
      index->cellLeaves_[static_cast<std::size_t>(count[static_cast<std::size_t>(c)]++)] = leaves[l];
    });
  return index;
}

bool MeshRayIndex::cellOf(const btVector3& lo, const btVector3& hi, int& cell) const {
  // Inside the grid, rounding down is rounding towards zero.
  const btScalar x0 = (lo.x() - minX_) * perCell_, x1 = (hi.x() - minX_) * perCell_;
  const btScalar z0 = (lo.z() - minZ_) * perCell_, z1 = (hi.z() - minZ_) * perCell_;
  if (!(x0 >= 0 && z0 >= 0 && x1 < columns_ && z1 < rows_)) return false;
  const int column = static_cast<int>(x0), row = static_cast<int>(z0);
  if (column != static_cast<int>(x1) || row != static_cast<int>(z1)) return false;
  cell = row * columns_ + column;
  return true;
}

bool MeshRayIndex::rayTest(const btCollisionObject& object, const btTransform& pose, const btVector3& from,
                           const btVector3& to, btCollisionWorld::RayResultCallback& result) const {
  const btTransform toLocal = pose.inverse();
  const btVector3 a = toLocal * from;
  const btVector3 b = toLocal * to;
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  int cell = 0;
  if (!cellOf(lo, hi, cell)) return false;

  // The tree walk's quantized box of the ray; the rest of its set-up waits for a leaf to pass.
  const btVector3 none(0, 0, 0);
  unsigned short queryMin[3], queryMax[3];
  bvh_->quantizeWithClamp(queryMin, lo + none, 0);
  bvh_->quantizeWithClamp(queryMax, hi + none, 1);
  std::optional<TriangleHits> hits;
  btVector3 dir;
  btScalar lambdaMax = 0;
  unsigned int sign[3] = {};

  const int end = cellStart_[static_cast<std::size_t>(cell) + 1];
  for (int i = cellStart_[static_cast<std::size_t>(cell)]; i < end; ++i) {
    const btQuantizedBvhNode& leaf = nodes_[cellLeaves_[static_cast<std::size_t>(i)]];
    if (!testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax))
      continue;
    if (!hits) {
      // The walk's inverse direction and length of the ray.
      dir = b - a;
      dir.normalize();
      lambdaMax = dir.dot(b - a);
      for (int k = 0; k < 3; ++k) {
        dir[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
        sign[k] = dir[k] < 0.0;
      }
      hits.emplace(a, b, object, pose, result);
      hits->m_hitFraction = result.m_closestHitFraction;
    }
    // The walk widens the bounds by a ray's box-cast extents, none for a ray.
    btVector3 bounds[2] = {bvh_->unQuantize(leaf.m_quantizedAabbMin) - none,
                           bvh_->unQuantize(leaf.m_quantizedAabbMax) - none};
    btScalar param = 1.0;
    if (!btRayAabb2(a, dir, sign, bounds, param, 0.0f, lambdaMax)) continue;
    std::array<btVector3, 3> corners;
    triangles_.read(leaf.getTriangleIndex(), corners);
    hits->processTriangle(corners.data(), 0, leaf.getTriangleIndex());
  }
  return true;
}

}  // namespace hauler
