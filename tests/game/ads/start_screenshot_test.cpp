// A picture of the start scene, which has no camera (only its pages): saved the right way up,
// as the window shows it. The welcome gift's close button is red and sits in the upper right.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/ads/framework_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

class StartScreenshotTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    const EngineSetup setup = windowSetup(1280, 720);
    std::string error;
    if (!setUpEngine(setup, error)) GTEST_SKIP() << "no display with OpenGL available: " << error;
    store = engine->get<SettingsStore>();
  }
};

bool reddish(const Color& c) { return c.r > 0.6f && c.g < 0.45f && c.b < 0.45f; }

TEST_F(StartScreenshotTest, APageWithoutACameraIsSavedTheRightWayUp) {
  loadStart(/*fakes=*/false);
  // Long enough for the window to draw the gift page from its cached UI layer many times.
  seconds(1.5);
  const auto path = test::screenshotPath("hauler_start_gift.png");
  ASSERT_TRUE(engine->get<Renderer>()->saveScreenshot(path));
  const auto shot = Texture::load(path);
  ASSERT_TRUE(shot);
  // Left of the white cross on the gift page's close button, wherever the window's shape put
  // it (a first launch may have gone full screen), and the same place mirrored.
  GameObject* close = engine->find("CloseX");
  ASSERT_TRUE(close);
  Vec2 corners[4];
  close->getComponent<RectTransform>()->getWorldCorners(corners);
  const int x = static_cast<int>(corners[0].x + 0.2f * (corners[2].x - corners[0].x));
  const int y = static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
  const Color button = shot->pixel(x, y), mirrored = shot->pixel(x, shot->height() - 1 - y);
  EXPECT_TRUE(reddish(button)) << "at " << x << "," << y << " of " << shot->width() << "x" << shot->height();
  EXPECT_FALSE(reddish(mirrored));
}

}  // namespace
}  // namespace hauler::test
