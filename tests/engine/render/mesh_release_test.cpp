// Level meshes give their CPU copy up once they are on the GPU and are still drawn from it.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

class MeshReleaseTest : public WindowFixture {};

TEST_F(MeshReleaseTest, ReleasedMeshKeepsBoundsAndTrianglesAndIsStillDrawn) {
  DemoScene scene = buildDemoScene(*engine);
  auto material = std::make_shared<Material>();
  material->unlit = true;
  material->color = {1, 0, 0, 1};
  // A red wall right in front of the camera, over the middle of the picture.
  auto wall = meshes::box({6, 6, 0.2f});
  wall->releaseAfterUpload();
  const Bounds bounds = wall->bounds();
  const std::size_t triangles = wall->triangleCount();
  GameObject& o = engine->createObject("Wall");
  const Transform& eye = scene.camera->transform();
  o.transform().setPositionAndRotation(eye.position() + eye.forward() * 3.0f, eye.rotation());
  o.addComponent<MeshRenderer>(wall, material);
  auto kept = meshes::box({1, 1, 1});
  engine->createObject("Kept").addComponent<MeshRenderer>(kept, material);

  frames(3);
  EXPECT_FALSE(wall->hasCpuData());
  EXPECT_TRUE(wall->positions().empty());
  EXPECT_TRUE(wall->indices().empty());
  EXPECT_EQ(wall->triangleCount(), triangles);
  EXPECT_EQ(wall->bounds().min, bounds.min);
  EXPECT_EQ(wall->bounds().max, bounds.max);
  EXPECT_THROW(wall->requireCpuData(), RenderError);
  EXPECT_TRUE(kept->hasCpuData()) << "meshes not marked keep their arrays";
  EXPECT_EQ(kept->positions().size(), 24u);

  auto shot = screenshot(screenshotPath("hauler_mesh_release.png"));
  const Color middle = shot->pixel(shot->width() / 2, shot->height() / 2);
  EXPECT_GT(middle.r, 0.9f);
  EXPECT_LT(middle.g + middle.b, 0.1f);
}

}  // namespace
}  // namespace hauler::test
