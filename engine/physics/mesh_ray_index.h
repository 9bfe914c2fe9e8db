#pragma once
// Private to the physics layer: a grid over a static triangle mesh's tree leaves, so a short ray
// (a wheel's) meets only the leaves of the one cell it lies in instead of walking the tree.
#include <btBulletCollisionCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace hauler {

class MeshRayIndex {
 public:
  /// Null when the mesh's tree is not of the kind the index reproduces; rays then walk the tree.
  static std::unique_ptr<MeshRayIndex> build(btBvhTriangleMeshShape& shape);

  /// Tests the segment (world space) against the mesh placed at `pose`, with the leaves, order,
  /// arithmetic and reports of Bullet's own walk of the tree, so the hit is the same to the bit.
  /// False, having tested nothing, when the segment does not lie within one cell.
  bool rayTest(const btCollisionObject& object, const btTransform& pose, const btVector3& from, const btVector3& to,
               btCollisionWorld::RayResultCallback& result) const;

 private:
  /// Where the mesh's arrays lie, read once when the index is built: the mesh's arrays and
  /// scale stay as they are for the life of its shape.
  struct Triangles {
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexStride = 0, indexStride = 0;
    bool doubles = false;
    btVector3 scale{1, 1, 1};
    /// The triangle's corners, read and scaled as the tree's walk reads them.
    void read(int triangle, std::array<btVector3, 3>& out) const;
  };

  bool cellOf(const btVector3& lo, const btVector3& hi, int& cell) const;

  btQuantizedBvh* bvh_ = nullptr;
  Triangles triangles_;
  const btQuantizedBvhNode* nodes_ = nullptr;
  // The tree's leaves (as indices in its node array) by cell of the local x-z plane, each
  // cell's in node order: the order the tree's walk meets them in.
  std::vector<int> cellStart_;
  std::vector<int> cellLeaves_;
  btScalar minX_ = 0, minZ_ = 0, cellSize_ = 1, perCell_ = 1;
  int columns_ = 0, rows_ = 0;
};

}  // namespace hauler
