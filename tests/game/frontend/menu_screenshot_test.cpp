// The shipped menu scene drawn in a real window, at a desktop's 1280x720 and a phone's
// 2340x1080: every page's controls stay on screen (the layout anchors hold), and the garage
// stage shows the truck on offer, drawn by the renderer, changing when the player moves on.
//
// The pictures go to $HAULER_SCREENSHOT_DIR when it is set, else to the build tree
// (tests/support/screenshot_path.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/upgrade.h"
#include "tests/engine/render/leak_check.h"
#include "tests/game/frontend/menu_scene.h"
#include "tests/support/gl_display.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

struct WindowSize {
  int width, height;
};

class MenuScreenshotTest : public MenuSceneFixture, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    const EngineSetup setup = windowSetup(GetParam().width, GetParam().height);
    std::string error;
    if (!setUpEngineWith(setup, false, error)) GTEST_SKIP() << "no display with OpenGL available: " << error;
    openMenu();
  }

  PageHandler& pages() { return *PageHandler::_instance.get(); }
  std::string name(const std::string& page) const {
    return "hauler_menu_" + page + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }
  std::shared_ptr<Texture> shot(const std::string& page) {
    const std::string path = test::screenshotPath(name(page) + ".png");
    if (!engine->get<Renderer>()->saveScreenshot(path)) return nullptr;
    return Texture::load(path);
  }

  /// Every shown button of the page lies wholly inside the window.
  void expectButtonsOnScreen(const std::string& page) {
    std::vector<Button*> buttons;
    at("Canvas/" + page)->getComponentsInChildren<Button>(buttons);
    ASSERT_FALSE(buttons.empty()) << page;
    const Vec2 screen = ui->screenSize();
    for (Button* b : buttons) {
      // The level strip's other pages lie beside the window on purpose.
      if (b->gameObject()->parent()->name() == "AllLevels") continue;
      Vec2 c[4];
      b->gameObject()->getComponent<RectTransform>()->getWorldCorners(c);
      for (const Vec2& p : c) {
        EXPECT_GE(p.x, 0) << page << ": " << b->gameObject()->name();
        EXPECT_LE(p.x, screen.x) << page << ": " << b->gameObject()->name();
        EXPECT_GE(p.y, 0) << page << ": " << b->gameObject()->name();
        EXPECT_LE(p.y, screen.y) << page << ": " << b->gameObject()->name();
      }
    }
  }

  /// Lets a page change settle; the loading panel is closed at once, as drawing its 1.5 s
  /// frame by frame in software GL would only make the test slow.
  void settle() {
    pages().closeLoading();
    frames(3, kGameFrame);
  }

  ScopedLeakCheckPause leakPause;  // the GL driver keeps allocations of its own
};

// How different two pictures are over the middle of the window, where the stage stands.
float stageDifference(const Texture& a, const Texture& b) {
  float sum = 0;
  int n = 0;
  for (int y = a.height() / 4; y < a.height() * 3 / 4; y += 8) {
    for (int x = a.width() / 4; x < a.width() * 3 / 4; x += 8) {
      const Color p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++n;
    }
  }
  return sum / static_cast<float>(n);
}

TEST_P(MenuScreenshotTest, EveryPageKeepsItsControlsOnScreenAndTheGarageShowsEachTruck) {
  settle();
  ASSERT_TRUE(shot("main"));
  expectButtonsOnScreen("MenuPage");

  pages().Open_Settings();
  settle();
  ASSERT_TRUE(shot("settings"));
  expectButtonsOnScreen("SettingsPage");
  pages().Close_Settings();

  pages().Open_Upgrade();
  settle();
  auto first = shot("garage");
  ASSERT_TRUE(first);
  expectButtonsOnScreen("UpgradePage");
  Upgrade::_instance->NextClick();
  settle();
  auto second = shot("garage_truck2");
  ASSERT_TRUE(second);
  EXPECT_GT(stageDifference(*first, *second), 0.02f) << "the stage shows another truck";

  pages().Open_ModeSelection();
  settle();
  ASSERT_TRUE(shot("mode"));
  expectButtonsOnScreen("ModeSelectPage");
  pages().Open_EnviSelection();
  settle();
  ASSERT_TRUE(shot("route"));
  expectButtonsOnScreen("EnviSelectPage");
  pages().Open_LevelSelection();
  settle();
  ASSERT_TRUE(shot("levels"));
  expectButtonsOnScreen("LevelSelectionPage");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreenshotTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hauler::test
