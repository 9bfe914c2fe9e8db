// Scenery batches: one renderer per material and square, with a plainer mesh for far squares
// only where some piece in the batch has a plainer shape.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "game/world/prop_set.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

class PropSetTest : public test::EngineFixture {
 protected:
  std::shared_ptr<Mesh> ball = meshes::sphere(0.5f, 6, 10);
  std::shared_ptr<Mesh> plainBall = meshes::sphere(0.5f, 4, 6);
  std::shared_ptr<Mesh> cube = meshes::box({1, 1, 1});
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(PropSetTest, FarMeshHoldsThePlainerPiecesOfItsSquareOnly) {
  GameObject& parent = engine->createObject("Scenery");
  PropSet set(*engine);
  auto brush = set.with(material);
  brush.add(*ball, placeYaw({10, 0, 10}, 0), plainBall.get());
  brush.add(*cube, placeYaw({20, 0, 10}, 30));
  brush.add(*cube, placeYaw({200, 0, 10}, 0));  // another square, nothing round in it
  // A square whose first round piece comes after plain ones: its far mesh holds them too.
  brush.add(*cube, placeYaw({10, 0, 200}, 0));
  brush.add(*cube, placeYaw({20, 0, 200}, 0));
  brush.add(*ball, placeYaw({30, 0, 200}, 0), plainBall.get());
  set.finish(parent, "Props");

  ASSERT_EQ(parent.children().size(), 3u);
  const auto* mixed = parent.children()[0]->getComponent<MeshRenderer>();
  const auto* boxes = parent.children()[1]->getComponent<MeshRenderer>();
  const auto* late = parent.children()[2]->getComponent<MeshRenderer>();
  ASSERT_NE(mixed->farMesh, nullptr);
  EXPECT_EQ(mixed->mesh->triangleCount(), ball->triangleCount() + cube->triangleCount());
  EXPECT_EQ(mixed->farMesh->triangleCount(), plainBall->triangleCount() + cube->triangleCount());
  EXPECT_EQ(boxes->farMesh, nullptr);
  ASSERT_NE(late->farMesh, nullptr);
  EXPECT_EQ(late->farMesh->triangleCount(), 2 * cube->triangleCount() + plainBall->triangleCount());
  // The near pieces come first in the far mesh, in the order they were added.
  ASSERT_GE(late->farMesh->positions().size(), 2 * cube->positions().size());
  for (std::size_t i = 0; i < 2 * cube->positions().size(); ++i)
    EXPECT_EQ(late->farMesh->positions()[i], late->mesh->positions()[i]);
  // Built scenery gives its CPU copy up once drawn.
  EXPECT_TRUE(late->mesh->releasesAfterUpload());
  EXPECT_TRUE(late->farMesh->releasesAfterUpload());

  const float far = PropSet::kFarDistance;
  EXPECT_EQ(mixed->meshAt(far - 0.01f), mixed->mesh.get());
  EXPECT_EQ(mixed->meshAt(far), mixed->farMesh.get());
  EXPECT_EQ(boxes->meshAt(far * 4), boxes->mesh.get());
}

TEST(MeshBatchTest, RefusesAPieceWhoseArraysWereFreed) {
  auto piece = meshes::box({1, 1, 1});
  piece->releaseCpuData();
  MeshBatch batch;
  EXPECT_THROW(batch.add(*piece, Mat4(1)), RenderError);
  EXPECT_TRUE(batch.empty());
}

TEST(LevelSceneryTest, FarRoundPropsHaveFewerTriangles) {
  for (int level : {1, 15}) {
    SCOPED_TRACE(level);
    InstanceRegistry::get().resetAll();
    auto engine = std::make_unique<Engine>();
    {
      test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
      scene.load(level, 1);
      const GameObject* scenery = scene.root->findChild("Scenery");
      ASSERT_NE(scenery, nullptr);
      int plainer = 0;
      for (const auto& child : scenery->children()) {
        const auto* r = child->getComponent<MeshRenderer>();
        if (!r || !r->farMesh) continue;
        ++plainer;
        EXPECT_LT(r->farMesh->triangleCount(), r->mesh->triangleCount()) << child->name();
        EXPECT_EQ(r->farDistance, PropSet::kFarDistance);
      }
      EXPECT_GT(plainer, 0);
    }
    engine.reset();
    InstanceRegistry::get().resetAll();
  }
}

}  // namespace
}  // namespace hauler
