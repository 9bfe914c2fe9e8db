// Scenery batches: one renderer a square for the plain materials (their colours painted on
// the vertices) and one per other material and square, with a plainer mesh for far squares
// only where some piece in the batch has a plainer shape.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "game/world/level_materials.h"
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

// The pieces at x 10 and 20 share a square and the one at x 200 lies in another, so one material
// gives two renderers. The children are expected in the order their squares were first used: index
// 0 is the mixed one.
TEST_F(PropSetTest, FarMeshHoldsThePlainerPiecesOfItsSquareOnly) {
  GameObject& parent = engine->createObject("Scenery");
  PropSet set(*engine);
  auto brush = set.with(material);
  brush.add(*ball, placeYaw({10, 0, 10}, 0), plainBall.get());
  brush.add(*cube, placeYaw({20, 0, 10}, 30));
  brush.add(*cube, placeYaw({200, 0, 10}, 0));  // another square, nothing round in it
  set.finish(parent, "Props");

  ASSERT_EQ(parent.children().size(), 2u);
  const auto* mixed = parent.children()[0]->getComponent<MeshRenderer>();
  const auto* boxes = parent.children()[1]->getComponent<MeshRenderer>();
  ASSERT_NE(mixed->farMesh, nullptr);
  EXPECT_EQ(mixed->mesh->triangleCount(), ball->triangleCount() + cube->triangleCount());
  // The cube was added without a plainer shape, so its full mesh goes into the far mesh as well;
  // left out, it would vanish at a distance.
  EXPECT_EQ(mixed->farMesh->triangleCount(), plainBall->triangleCount() + cube->triangleCount());
  EXPECT_EQ(boxes->farMesh, nullptr);

  // The limit itself counts as far: 0.01 below it the full mesh is chosen, exactly at it the far
  // one. Without a far mesh the full one stays, even at four times the limit.
  const float far = PropSet::kFarDistance;
  EXPECT_EQ(mixed->meshAt(far - 0.01f), mixed->mesh.get());
  EXPECT_EQ(mixed->meshAt(far), mixed->farMesh.get());
  EXPECT_EQ(boxes->meshAt(far * 4), boxes->mesh.get());
}

TEST_F(PropSetTest, PlainMaterialsShareOneRendererASquareWithTheirColoursOnTheVertices) {
  GameObject& parent = engine->createObject("Scenery");
  auto bark = colorMaterial(*engine, rgb(104, 72, 44));
  auto lamp = glowMaterial(*engine, rgb(230, 60, 40));
  auto pool = std::make_shared<Material>();
  pool->color.a = 0.2f;  // see-through: drawn apart, far to near
  PropSet set(*engine);
  set.with(bark).add(*cube, placeYaw({10, 0, 10}, 0));
  set.with(lamp).add(*ball, placeYaw({12, 0, 10}, 0), plainBall.get());
  set.with(pool).add(*cube, placeYaw({14, 0, 10}, 0));
  set.with(bark).add(*cube, placeYaw({200, 0, 10}, 0));
  set.finish(parent, "Props");

  // Four pieces make three renderers: bark and lamp merge in the near square, pool keeps its own,
  // and the bark at x 200 starts a second painted one.
  ASSERT_EQ(parent.children().size(), 3u);
  const auto* plain = parent.children()[0]->getComponent<MeshRenderer>();
  EXPECT_EQ(plain->sharedMaterial(), paintedMaterial(*engine));
  const auto& paint = plain->mesh->paint();
  ASSERT_EQ(paint.size(), plain->mesh->positions().size());
  // Vertices keep the order of the add calls, so the first belongs to the bark cube and the last
  // to the lamp ball, whose red glow is 230 * 0.8 = 184.
  EXPECT_EQ(paint.front(), *paintOf(*bark));
  EXPECT_EQ(paint.back(), *paintOf(*lamp));
  EXPECT_EQ(paint.back().glowR, 184);  // 0.8 of the colour
  ASSERT_NE(plain->farMesh, nullptr);
  EXPECT_EQ(plain->farMesh->paint().size(), plain->farMesh->positions().size());
  EXPECT_EQ(parent.children()[1]->getComponent<MeshRenderer>()->sharedMaterial(), pool);
  EXPECT_EQ(parent.children()[2]->getComponent<MeshRenderer>()->sharedMaterial(), paintedMaterial(*engine));
}

TEST(VertexPaintTest, OnlyPlainOpaqueLitColoursArePaint) {
  Material plain;
  plain.color = rgb(10, 20, 30);
  plain.specular = 0.5f;
  const auto paint = paintOf(plain);
  ASSERT_TRUE(paint);
  EXPECT_EQ(*paint, (VertexPaint{10, 20, 30, 255, 0, 0, 0, 128}));
  // Each copy departs from the paintable material in one respect, so each refusal has a single
  // cause.
  Material textured = plain, unlit = plain, faded = plain, shiny = plain;
  textured.mainTexture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
  unlit.unlit = true;
  faded.color.a = 0.5f;
  shiny.specular = 2;  // past what a vertex holds
  for (const Material* m : {&textured, &unlit, &faded, &shiny}) EXPECT_FALSE(paintOf(*m));
}

TEST(VertexPaintTest, MergedMeshesKeepOnePaintPerVertex) {
  MeshBatch batch;
  const auto cube = meshes::box({1, 1, 1});
  const VertexPaint red{255, 0, 0, 255, 0, 0, 0, 0};
  batch.add(*cube, Mat4(1));
  batch.add(*cube, Mat4(1), &red);
  batch.quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, kUp);
  const auto mesh = batch.build();
  const std::size_t n = cube->positions().size();
  // Two cubes of n vertices and a quad of 4. Only the second cube brings paint, so the batch has
  // to fill in default paint for the vertices before and after it, or paint and positions would
  // fall out of step.
  ASSERT_EQ(mesh->paint().size(), 2 * n + 4);
  EXPECT_EQ(mesh->paint()[0], VertexPaint{});
  EXPECT_EQ(mesh->paint()[n], red);
  EXPECT_EQ(mesh->paint().back(), VertexPaint{});

  Mesh plain(cube->positions(), cube->normals(), cube->uvs(), cube->indices());
  plain.append(*mesh);
  ASSERT_EQ(plain.paint().size(), plain.positions().size());
  // The receiving mesh had no paint, so its own n vertices take defaults, then come the n of the
  // unpainted cube; red starts at 2n.
  EXPECT_EQ(plain.paint()[2 * n], red);
  EXPECT_THROW(plain.setPaint(std::vector<VertexPaint>(3)), RenderError);
}

TEST(LevelSceneryTest, FarRoundPropsHaveFewerTriangles) {
  for (int level : {1, 15}) {
    SCOPED_TRACE(level);
    InstanceRegistry::get().resetAll();
    // The scene holds on to the engine, so the inner block ends it before the engine is reset. The
    // registry outlives both and is cleared before and after each level.
    auto engine = std::make_unique<Engine>();
    {
      test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
      scene.load(level, 1);
      const GameObject* scenery = scene.root->findChild("Scenery");
      ASSERT_NE(scenery, nullptr);
      // Counted so that the loop cannot pass by skipping every child.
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
