/*
 * Checks how a shadow map decides whether its last drawing can be reused. Each simulated frame
 * gives the light's matrix, the target's number and the casters, then asks whether anything
 * differs from the frame before. The calls form one sequence on one map, so each expectation rests
 * on the frame above it and the lines can't be reordered.
 */
#include "engine/render/shadow_map_contents.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/render/mesh.h"

namespace hauler::test {
namespace {

std::shared_ptr<Mesh> triangle() {
  return std::make_shared<Mesh>(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::vector<Vec3>(3, Vec3(0, 0, 1)),
                                std::vector<Vec2>(3, Vec2(0)), std::vector<std::uint32_t>{0, 1, 2});
}

// The map is kept only when a frame would draw exactly what it holds; anything that moves
// a shadow by any amount draws it again.
TEST(ShadowMapContentsTest, KeptOnlyWhileNothingItShowsChanges) {
  std::shared_ptr<Mesh> truck = triangle(), tree = triangle();
  const int truckId = 1, treeId = 2;
  const Mat4 light = glm::orthoLH_NO(-45.0f, 45.0f, -45.0f, 45.0f, -180.0f, 180.0f);
  const Mat4 parked = glm::translate(Mat4(1), Vec3(10, 0, 5));
  ShadowMapContents map;
  // begin opens a frame and changed closes it, so the answer covers the casters added in between.
  // The lambda holds truck by reference, so the later repaint and replacement reach it.
  auto frame = [&](const Mat4& box, std::uint32_t target, const Mat4& truckAt, bool withTree) {
    map.begin(box, target);
    map.addCaster(&truckId, truck, truckAt);
    if (withTree) map.addCaster(&treeId, tree, Mat4(1));
    return map.changed();
  };
  EXPECT_TRUE(frame(light, 7, parked, true)) << "nothing drawn yet";
  EXPECT_FALSE(frame(light, 7, parked, true)) << "the same frame again";
  // Moves z from 5 to about 5.0001, which a float can still tell from 5, so the comparison must
  // not allow a tolerance that large.
  EXPECT_TRUE(frame(light, 7, glm::translate(parked, Vec3(0, 0, 1e-4f)), true)) << "the truck crept";
  EXPECT_TRUE(frame(light, 7, parked, true)) << "and back";
  EXPECT_TRUE(frame(light, 7, parked, false)) << "the tree left the box";
  EXPECT_TRUE(frame(light, 7, parked, true)) << "the tree came back";
  EXPECT_TRUE(frame(glm::translate(light, Vec3(0.1f, 0, 0)), 7, parked, true)) << "the light's box moved";
  EXPECT_TRUE(frame(glm::translate(light, Vec3(0.1f, 0, 0)), 8, parked, true)) << "the map's storage is new";
  EXPECT_FALSE(frame(glm::translate(light, Vec3(0.1f, 0, 0)), 8, parked, true));
  truck->setPaint({VertexPaint{}, VertexPaint{}, VertexPaint{}});
  EXPECT_TRUE(frame(glm::translate(light, Vec3(0.1f, 0, 0)), 8, parked, true)) << "the truck's mesh changed";
  truck = triangle();  // a new mesh at the same version, perhaps where the old one was
  EXPECT_TRUE(frame(glm::translate(light, Vec3(0.1f, 0, 0)), 8, parked, true)) << "the truck's mesh was replaced";
}

}  // namespace
}  // namespace hauler::test
