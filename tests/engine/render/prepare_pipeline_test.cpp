// Getting the driver's pipelines ready between frames draws nothing anyone can see: the
// window keeps its pixels, the next frame is the same picture, and the steps come to an end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/gl_api.h"
#include "engine/render/texture.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

class PreparePipelineTest : public WindowFixture {
 protected:
  std::vector<unsigned char> windowPixels() {
    const GlApi& gl = platform->gl();
    const auto size = platform->screenSize();
    std::vector<unsigned char> px(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.readPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
};

TEST_F(PreparePipelineTest, StepsChangeNoPixelAndEnd) {
  buildDemoScene(*engine);
  frames(2);
  const auto before = screenshot(screenshotPath("hauler_prepare_before.png"));
  frames(1);
  // A far depth everywhere, so a preparing draw that reached the window would show.
  platform->gl().depthMask(GL_TRUE);
  platform->gl().clear(GL_DEPTH_BUFFER_BIT);
  const std::vector<unsigned char> window = windowPixels();
  int steps = 0;
  while (renderer->prepareNextPipeline()) ASSERT_LT(++steps, 100);
  EXPECT_EQ(steps, 5);
  EXPECT_FALSE(renderer->prepareNextPipeline());
  EXPECT_TRUE(windowPixels() == window) << "a preparing draw reached the window";
  frames(1);
  const auto after = screenshot(screenshotPath("hauler_prepare_after.png"));
  ASSERT_EQ(before->width(), after->width());
  int differing = 0;
  for (int y = 0; y < before->height(); ++y)
    for (int x = 0; x < before->width(); ++x) {
      const Color a = before->pixel(x, y), b = after->pixel(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace hauler::test
