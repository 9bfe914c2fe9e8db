#include <gtest/gtest.h>

#include "engine/platform/window_manager.h"
#include "tests/engine/render/window_fixture.h"

namespace hauler::test {
namespace {

using FullScreenTest = WindowFixture;

// A display without a window manager never carries out a full-screen request, so the window
// must cover the display itself: otherwise only a corner of the desktop-sized picture shows.
TEST_F(FullScreenTest, WithoutAWindowManagerTheWindowCoversTheDisplayAndComesBack) {
  if (windowManagerRunning(platform->window()) || windowSizeOnServer(platform->window()).x < 0)
    GTEST_SKIP() << "not an X display without a window manager";
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  // A window smaller than the display, whatever the display's size.
  SDL_SetWindowSize(platform->window(), bounds.w / 2, bounds.h / 2);
  const SDL_Point windowed = windowSizeOnServer(platform->window());
  ASSERT_EQ(windowed.x, bounds.w / 2);

  ASSERT_TRUE(platform->setFullscreen(true));
  EXPECT_TRUE(platform->isFullscreen());
  int x = -1, y = -1;
  SDL_GetWindowPosition(platform->window(), &x, &y);
  EXPECT_EQ(x, bounds.x);
  EXPECT_EQ(y, bounds.y);
  EXPECT_EQ(platform->screenSize().x, bounds.w);
  EXPECT_EQ(platform->screenSize().y, bounds.h);
  EXPECT_EQ(windowSizeOnServer(platform->window()).x, bounds.w);
  EXPECT_EQ(windowSizeOnServer(platform->window()).y, bounds.h);

  ASSERT_TRUE(platform->setFullscreen(false));
  EXPECT_FALSE(platform->isFullscreen());
  EXPECT_EQ(platform->screenSize().x, windowed.x);
  EXPECT_EQ(platform->screenSize().y, windowed.y);
  EXPECT_EQ(windowSizeOnServer(platform->window()).x, windowed.x);
}

}  // namespace
}  // namespace hauler::test
