// Pictures of built levels with the rig on the road, from behind the truck after the pickup.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/sky_material.h"
#include "game/world/trailer_coupler.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/screenshot_path.h"

namespace hauler {
namespace {

class LevelScreenshotTest : public test::WindowFixture {
 protected:
  std::shared_ptr<Texture> shotOfLevel(int level, const char* file) {
    test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
    scene.load(level, 3);
    renderer->setSky(isDesertLevel(level) ? SkyMaterial::desert() : SkyMaterial::highway());
    GameObject& sun = engine->createObject("Sun");
    sun.transform().setEulerAngles({50, -35, 0});
    sun_ = &sun.addComponent<Light>();
    // The game sets the sky and has its sun before a level shows; here the night comes on again
    // over the sky and sun just made.
    if (GameObject* night = scene.root->findChild("Night")) {
      night->setActive(false);
      night->setActive(true);
    }
    Autopilot& pilot = scene.autopilot();
    while (pilot.phase() != Autopilot::Phase::ToFinish && engine->time().timeExact() < 40) engine->frame(1.0 / 60.0);
    seconds(6);
    GameObject& cam = engine->createObject("Main Camera");
    cam.setTag("MainCamera");
    const Transform& truck = scene.truck->transform();
    cam.transform().setPosition(truck.position() - truck.forward() * 22.0f + truck.right() * 6.0f + Vec3(0, 8, 0));
    cam.transform().lookAt(truck.position() + truck.forward() * 6.0f);
    cam.addComponent<Camera>().farClipPlane = 800;
    frames(2);
    return screenshot(test::screenshotPath(file));
  }
  Light* sun_ = nullptr;
};

float brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

// The lower part of the picture (road, ground, rig) differs from the sky at the top.
void expectSceneBelowSky(const Texture& shot) {
  const Color top = shot.pixel(shot.width() / 2, 2);
  const Color low = shot.pixel(shot.width() / 2, shot.height() * 3 / 4);
  EXPECT_GT(std::abs(top.r - low.r) + std::abs(top.g - low.g) + std::abs(top.b - low.b), 0.2f);
}

TEST_F(LevelScreenshotTest, HighwayLevel) {
  auto shot = shotOfLevel(15, "hauler_level15.png");
  ASSERT_TRUE(shot);
  expectSceneBelowSky(*shot);
}

TEST_F(LevelScreenshotTest, DesertLevel) {
  auto shot = shotOfLevel(9, "hauler_level09.png");
  ASSERT_TRUE(shot);
  expectSceneBelowSky(*shot);
}

TEST_F(LevelScreenshotTest, NightLevelUnderLampsAndHeadlights) {
  auto shot = shotOfLevel(14, "hauler_level14.png");
  ASSERT_TRUE(shot);
  EXPECT_LT(brightness(shot->pixel(shot->width() / 2, 2)), 0.15f);  // a night sky
  // Lamp heads, lamp light on the road and the headlight beams: bright spots in the dark.
  int bright = 0;
  for (int y = shot->height() / 3; y < shot->height(); y += 3)
    for (int x = 0; x < shot->width(); x += 3) bright += brightness(shot->pixel(x, y)) > 0.45f;
  EXPECT_GT(bright, 200);

  // Leaving the level gives the day back: the sky it found and the sun's own light.
  const auto night = renderer->sky();
  engine->find("Night")->setActive(false);
  EXPECT_NE(renderer->sky(), night);
  EXPECT_GT(brightness(renderer->sky()->topColor), 0.4f);
  EXPECT_FLOAT_EQ(sun_->intensity, 1.0f);
}

}  // namespace
}  // namespace hauler
