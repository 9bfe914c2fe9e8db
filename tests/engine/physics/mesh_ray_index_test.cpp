#include "engine/physics/mesh_ray_index.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace hauler::test {
namespace {

/// The nearest hit and the triangle it was on.
struct Nearest : btCollisionWorld::ClosestRayResultCallback {
  Nearest(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int triangle = -2;
};

/// A static mesh as the level builders make them, placed at a turned and moved pose.
struct MeshFixture {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> data;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btCollisionObject object;
  std::unique_ptr<MeshRayIndex> index;

  /// A square grid of `n` by `n` cells of `size` metres, heights from `height(x, z)`.
  template <class Height>
  MeshFixture(int n, btScalar size, const Height& height) {
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) vertices.insert(vertices.end(), {x * size, height(x * size, z * size), z * size});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    data = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    object.setCollisionShape(shape.get());
    object.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.37), btVector3(-12.5, 0.75, 30.25)));
    index = MeshRayIndex::build(*shape);
  }

  /// Bullet's own test and the index's, which must agree to the bit where the index answers.
  /// False when the index left the ray to Bullet.
  bool agree(const btVector3& from, const btVector3& to, btScalar nearestSoFar, int& hits) const {
    Nearest bullet(from, to), ours(from, to);
    bullet.m_closestHitFraction = ours.m_closestHitFraction = nearestSoFar;
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&object), shape.get(),
                                    object.getWorldTransform(), bullet);
    if (!index->rayTest(object, object.getWorldTransform(), from, to, ours)) return false;
    EXPECT_EQ(ours.hasHit(), bullet.hasHit());
    EXPECT_EQ(ours.m_closestHitFraction, bullet.m_closestHitFraction);
    EXPECT_EQ(ours.triangle, bullet.triangle);
    if (!bullet.hasHit()) return true;
    ++hits;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ours.m_hitNormalWorld[i], bullet.m_hitNormalWorld[i]);
      EXPECT_EQ(ours.m_hitPointWorld[i], bullet.m_hitPointWorld[i]);
    }
    return true;
  }

  btVector3 world(btScalar x, btScalar y, btScalar z) const { return object.getWorldTransform() * btVector3(x, y, z); }
};

struct Lcg {
  std::uint64_t s = 12345;
  btScalar next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<btScalar>(s >> 11) / static_cast<btScalar>(1ull << 53);
  }
};

/// Wheel-like rays (short, steep, a little tilted) over the mesh, some through its corners and
/// along its shared edges exactly, some with a nearer hit already found.
void expectSameHitsAsBullet(const MeshFixture& mesh, btScalar extent) {
  Lcg rng;
  int answered = 0, total = 0, hits = 0;
  for (int i = 0; i < 3000; ++i) {
    btScalar x = rng.next() * extent, z = rng.next() * extent;
    if (i % 5 == 0) x = std::floor(x);  // on a column of grid edges
    if (i % 7 == 0) z = std::floor(z);
    const btScalar tilt = (rng.next() - 0.5) * 0.4;
    const btVector3 from = mesh.world(x, 1.5, z), to = mesh.world(x + tilt, -1.5, z - tilt);
    const btScalar nearest = i % 11 == 0 ? 0.4 : 1.0;
    ++total;
    if (mesh.agree(from, to, nearest, hits)) ++answered;
  }
  EXPECT_GT(answered, total * 3 / 4) << "most wheel rays lie in one cell";
  EXPECT_GT(hits, answered / 2) << "the rays are aimed at the mesh";
}

TEST(MeshRayIndexTest, FlatGroundAnswersAsBulletsTreeWalk) {
  MeshFixture flat(40, 1, [](btScalar, btScalar) { return btScalar(0); });
  ASSERT_TRUE(flat.index);
  expectSameHitsAsBullet(flat, 40);
}

TEST(MeshRayIndexTest, UnevenGroundAndLongTrianglesAnswerAsBulletsTreeWalk) {
  MeshFixture bumpy(40, 1, [](btScalar x, btScalar z) { return 0.3 * std::sin(x * 0.7) * std::cos(z * 0.4); });
  ASSERT_TRUE(bumpy.index);
  expectSameHitsAsBullet(bumpy, 40);
  // A road's long triangles: each spans many cells.
  MeshFixture road(4, 20, [](btScalar x, btScalar) { return x * 0.01; });
  ASSERT_TRUE(road.index);
  expectSameHitsAsBullet(road, 80);
}

TEST(MeshRayIndexTest, RayAcrossCellsOrOffTheMeshIsLeftToBullet) {
  MeshFixture flat(40, 1, [](btScalar, btScalar) { return btScalar(0); });
  ASSERT_TRUE(flat.index);
  Nearest result(flat.world(1, 1, 1), flat.world(30, -1, 1));
  EXPECT_FALSE(flat.index->rayTest(flat.object, flat.object.getWorldTransform(), result.m_rayFromWorld,
                                   result.m_rayToWorld, result));
  Nearest off(flat.world(-20, 1, 5), flat.world(-20, -1, 5));
  EXPECT_FALSE(
      flat.index->rayTest(flat.object, flat.object.getWorldTransform(), off.m_rayFromWorld, off.m_rayToWorld, off));
  EXPECT_FALSE(result.hasHit());
  EXPECT_FALSE(off.hasHit());
}

}  // namespace
}  // namespace hauler::test
