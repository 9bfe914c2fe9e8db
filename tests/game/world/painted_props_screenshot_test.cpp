// Props merged into one painted mesh look as they did drawn one material at a time: lit,
// shaded by the sun's shadow, with their highlights and glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler {
namespace {

// Sets up a sun, a camera and four pieces, which the test draws twice from the same viewpoint.
class PaintedPropsScreenshotTest : public test::WindowFixture {
 protected:
  struct Piece {
    std::shared_ptr<Mesh> mesh;
    Mat4 placement;
    std::shared_ptr<Material> material;
  };

  void SetUp() override {
    WindowFixture::SetUp();
    // A return from the base SetUp doesn't end this one, so without a renderer it has to stop here
    // itself.
    if (!renderer) return;
    GameObject& sun = engine->createObject("Sun");
    sun.transform().setEulerAngles({50, -35, 0});
    sun.addComponent<Light>();
    GameObject& cam = engine->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 4, -9});
    cam.transform().lookAt({0, 1, 0});
    cam.addComponent<Camera>();
    const auto floor = meshes::box({12, 0.2f, 12});
    const auto cube = meshes::box({1.5f, 1.5f, 1.5f});
    const auto ball = meshes::sphere(0.9f, 8, 14);
    // One piece for each thing paint must carry: plain colour on the floor and brown cube, a
    // highlight on the ball, glow on the red cube. The cubes rest on the floor, whose top is at
    // height 0.
    pieces_ = {
        {floor, placeYaw({0, -0.1f, 0}, 0), colorMaterial(*engine, rgb(92, 142, 64))},
        {cube, placeYaw({-2.5f, 0.75f, 0}, 20), colorMaterial(*engine, rgb(104, 72, 44))},
        {ball, placeYaw({0, 1.2f, 0}, 0), colorMaterial(*engine, rgb(170, 174, 178), 0.5f)},
        {cube, placeYaw({2.5f, 0.75f, 0}, -15), glowMaterial(*engine, rgb(230, 60, 40))},
    };
  }

  std::shared_ptr<Texture> shot(const char* file) {
    frames(2);
    return screenshot(test::screenshotPath(file));
  }

  std::vector<Piece> pieces_;
};

TEST_F(PaintedPropsScreenshotTest, OnePaintedMeshLooksLikeItsMaterialsDrawnApart) {
  GameObject& apart = engine->createObject("Apart");
  for (const Piece& p : pieces_) {
    // Even a single piece goes through a MeshBatch, so both pictures use geometry built the same
    // way and differ only in how it is coloured.
    MeshBatch one;
    one.add(*p.mesh, p.placement);
    GameObject& o = engine->createObject("Piece", &apart);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = one.build();
    r.setSharedMaterial(p.material);
  }
  const auto before = shot("hauler_props_apart.png");
  // Hidden before the second picture, or the separate pieces would still be drawn in the same
  // places as the merged mesh.
  apart.setActive(false);

  MeshBatch merged;
  for (const Piece& p : pieces_) {
    const auto paint = paintOf(*p.material);
    // A material that can't be expressed as paint ends the test, since it could not join the
    // merged mesh.
    ASSERT_TRUE(paint);
    merged.add(*p.mesh, p.placement, &*paint);
  }
  auto& r = engine->createObject("Merged").addComponent<MeshRenderer>();
  r.mesh = merged.build();
  r.setSharedMaterial(paintedMaterial(*engine));
  const auto after = shot("hauler_props_painted.png");

  ASSERT_TRUE(before && after);
  // The largest difference in any one channel, over every second pixel of every second row.
  float worst = 0;
  int lit = 0;
  for (int y = 0; y < before->height(); y += 2) {
    for (int x = 0; x < before->width(); x += 2) {
      const Color a = before->pixel(x, y), b = after->pixel(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      // The glow colour has red 230/255 = 0.90 and green 60/255 = 0.24, so it meets both
      // conditions.
      lit += a.r > 0.8f && a.r > a.g + 0.3f;  // the glowing cube
    }
  }
  // Two blank pictures would also be equal; this makes sure the scene was really drawn.
  EXPECT_GT(lit, 100);
  // Rounding alone: the highlight's strength is held in a byte.
  EXPECT_LE(worst, 2.5f / 255.0f);
}

}  // namespace
}  // namespace hauler
