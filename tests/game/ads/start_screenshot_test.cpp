// A picture of the start scene, which has no camera (only its pages): saved the right way up,
// as the window shows it. The welcome gift's close button is red and sits in the upper right.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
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
  // The close button (the page scales with the window's height about its centre; on
  // a first launch the window may have gone full screen), and the same place mirrored.
  const float scale = static_cast<float>(shot->height()) / 720.0f;
  const int x = shot->width() / 2 + static_cast<int>(297 * scale);  // left of the white cross
  const int y = static_cast<int>(133 * scale);
  EXPECT_TRUE(reddish(shot->pixel(x, y)));
  EXPECT_FALSE(reddish(shot->pixel(x, shot->height() - 1 - y)));
}

}  // namespace
}  // namespace hauler::test
