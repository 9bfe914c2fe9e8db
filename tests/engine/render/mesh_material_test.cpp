/*
 * Covers renderers' materials, generated meshes and frame time statistics, all without drawing.
 * The material test needs the engine fixture because renderers live on objects; the others call
 * the mesh builders or FrameStats directly. Mesh checks read the CPU arrays and take three indices
 * at a time as a triangle, judging its facing by the cross product of two edges.
 */
#include <gtest/gtest.h>

#include "engine/render/frame_stats.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class MaterialTest : public EngineFixture {};

TEST_F(MaterialTest, OwnMaterialIsACopyMadeOnce) {
  auto shared = std::make_shared<Material>();
  auto& a = engine->createObject("A").addComponent<MeshRenderer>(meshes::box({1, 1, 1}), shared);
  auto& b = engine->createObject("B").addComponent<MeshRenderer>(meshes::box({1, 1, 1}), shared);
  // The first call to material() gives this renderer its own copy and puts it in place of the
  // shared one, so from then on sharedMaterial() on it returns the copy. Writing through it leaves
  // the other renderer's material alone.
  a.material().mainTextureOffset = {5, 0};
  EXPECT_EQ(shared->mainTextureOffset, Vec2(0, 0));
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_NE(a.sharedMaterial(), shared);
  Material* copy = &a.material();
  a.material().color.r = 0.5f;
  EXPECT_EQ(&a.material(), copy) << "second call returns the same copy";
  EXPECT_EQ(a.sharedMaterial()->mainTextureOffset, Vec2(5, 0));
  // Fading one renderer leaves the other opaque.
  b.setAlpha(0.25f);
  EXPECT_FLOAT_EQ(b.alpha(), 0.25f);
  EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
  EXPECT_TRUE(b.sharedMaterial()->blends());
}

TEST(FreedMeshTest, RefusesToBeMergedEitherWay) {
  auto freed = meshes::box({1, 1, 1});
  freed->releaseCpuData();
  // The count outlives the arrays: six faces of two triangles each. Merging needs the arrays
  // themselves, so it must throw whether the freed mesh is the source or the target.
  EXPECT_EQ(freed->triangleCount(), 12u);
  auto other = meshes::box({1, 1, 1});
  EXPECT_THROW(other->append(*freed), RenderError);
  EXPECT_THROW(freed->append(*other), RenderError);
  EXPECT_EQ(other->triangleCount(), 12u) << "a refused merge changes nothing";
}

TEST(RoadStripTest, StraightRoadHasWidthAndUvsAlongIt) {
  auto road = meshes::roadStrip({{0, 0, 0}, {0, 0, 10}, {0, 0, 25}}, 8, 5);
  // Each route point yields a left and a right vertex, at even and odd indices, and each stretch
  // between points two triangles: 3 points give 6 vertices and 4 triangles.
  ASSERT_EQ(road->positions().size(), 6u);
  EXPECT_EQ(road->triangleCount(), 4u);
  const auto& p = road->positions();
  const auto& uv = road->uvs();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(p[i * 2].x, -4) << "left edge";
    EXPECT_FLOAT_EQ(p[i * 2 + 1].x, 4) << "right edge";
    EXPECT_FLOAT_EQ(uv[i * 2].x, 0);
    EXPECT_FLOAT_EQ(uv[i * 2 + 1].x, 1);
  }
  EXPECT_FLOAT_EQ(uv[2].y, 2);  // 10 units at 5 per repeat
  EXPECT_FLOAT_EQ(uv[4].y, 5);
  for (const Vec3& n : road->normals()) EXPECT_NEAR(n.y, 1, 1e-5f);
  // Every triangle faces up.
  const auto& idx = road->indices();
  // A positive y in the cross product means the winding faces up; a flipped or zero-area triangle
  // fails.
  for (std::size_t t = 0; t < idx.size(); t += 3)
    EXPECT_GT(glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]).y, 0);
}

TEST(RoadStripTest, BendKeepsWidthAndBadRoutesAreRefused) {
  // A right-angle bend: at the corner the edges are stretched so each leg keeps 8 across.
  auto road = meshes::roadStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 8, 5);
  const Vec3 l = road->positions()[2], r = road->positions()[3];
  // Vertices 2 and 3 belong to the corner point. The edge there runs at 45 degrees to both legs,
  // so it must be 8 * sqrt(2), about 11.3, long for each leg to stay 8 wide.
  EXPECT_NEAR(glm::distance(l, r), 8 * std::sqrt(2.0f), 1e-4f);
  EXPECT_THROW(meshes::roadStrip({{0, 0, 0}}, 8), RenderError);
  // Two equal points give the road no direction, so there is no side to put the edges on.
  EXPECT_THROW(meshes::roadStrip({{0, 0, 0}, {0, 0, 0}}, 8), RenderError);
  EXPECT_THROW(meshes::roadStrip({{0, 0, 0}, {0, 0, 5}}, 0), RenderError);
}

TEST(PrimitiveTest, ShapesFaceOutwardWithMatchingBounds) {
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
    Vec3 inside;  // a point every face looks away from
  } cases[] = {
      {"box", meshes::box({1, 2, 3}), {1, 2, 3}, {0, 0, 0}},
      {"cylinder", meshes::cylinder(0.5f, 2, 16), {1, 2, 1}, {0, 0, 0}},
      {"sphere", meshes::sphere(1, 8, 16), {2, 2, 2}, {0, 0, 0}},
      {"wedge", meshes::wedge({2, 1, 4}), {2, 1, 4}, {0, -0.3f, 1}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    EXPECT_NEAR(glm::length(m.bounds().size() - c.size), 0, 1e-4f) << c.what;
    const auto& p = m.positions();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 faceNormal = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
      const Vec3 mid = (p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
      // For a convex shape, a face points outward when its normal and the line from an inner point
      // to the face agree in direction. A triangle without area has a zero normal and fails too.
      ASSERT_GT(glm::dot(faceNormal, mid - c.inside), 0) << c.what << " triangle " << t / 3;
    }
  }
  EXPECT_THROW(meshes::box({1, -1, 1}), RenderError);
}

TEST(FrameStatsTest, MedianAndPercentileOverRecentFrames) {
  FrameStats stats(100);
  EXPECT_EQ(stats.median(), 0);
  for (int i = 1; i <= 100; ++i) stats.add(i / 1000.0);
  // The median is a real sample, not a mean of the middle two: of 1 to 100 ms it is the 50th, 50
  // ms rather than 50.5.
  EXPECT_DOUBLE_EQ(stats.median(), 0.050);
  EXPECT_DOUBLE_EQ(stats.percentile(0.99), 0.099);
  EXPECT_DOUBLE_EQ(stats.max(), 0.100);
  // A full buffer drops the oldest samples.
  for (int i = 0; i < 50; ++i) stats.add(1.0);
  EXPECT_EQ(stats.count(), 100u);
  // The 50 new samples push out 1 to 50 ms, so recent(0), the oldest one kept, is 51 ms. The 50th
  // smallest is now 100 ms, and the upper half is all 1.0.
  EXPECT_DOUBLE_EQ(stats.recent(0), 0.051);
  EXPECT_DOUBLE_EQ(stats.median(), 0.100);
  EXPECT_DOUBLE_EQ(stats.percentile(0.99), 1.0);
}

}  // namespace
}  // namespace hauler::test
