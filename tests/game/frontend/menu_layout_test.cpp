// The menu pages at window shapes from portrait to 21:9: the controls each page places on its
// own (its top bar included) stay on screen and clear of each other and of the ad banner that
// stands at the top centre of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads/banner_view.h"
#include "tests/game/frontend/menu_scene.h"
#include "tests/support/ui_rects.h"

namespace hauler::test {
namespace {

// One of two controls in the same place, shown one at a time.
bool takesTheOthersPlace(const std::string& a, const std::string& b) {
  return (a == "Select" && b == "Buy") || (a == "Buy" && b == "Select");
}

class MenuLayoutTest : public MenuSceneFixture {
 protected:
  void SetUp() override {
    setUpEngine();
    openMenu();
    banner = std::make_unique<ads::BannerView>(*engine, "test", Vec2{320, 50}, ads::BannerPosition::Top);
  }
  // The banner's frame in the menu canvas's units: through screen pixels, as each canvas
  // has a scale of its own.
  UiRect bannerRect() const {
    GameObject* root = banner->object();
    const float toMenu =
        root->getComponent<Canvas>()->screen().scale / at("Canvas")->getComponent<Canvas>()->screen().scale;
    const UiRect r = drawnRect(*root->findChild("Frame"));
    return {r.min * toMenu, r.size * toMenu};
  }
  std::unique_ptr<ads::BannerView> banner;
};

TEST_F(MenuLayoutTest, NoControlOverlapsAnotherOrTheBannerAtAnyWindowShape) {
  const char* pages[] = {"MenuPage", "UpgradePage", "ModeSelectPage", "EnviSelectPage", "LevelSelectionPage"};
  struct Shape {
    int w, h;
  };
  for (const Shape s : {Shape{800, 600}, Shape{1024, 768}, Shape{1280, 720}, Shape{720, 1280}, Shape{2560, 1080}}) {
    ui->setScreenSize(s.w, s.h);
    frames(1, kGameFrame);
    const Vec2 canvas = at("Canvas")->getComponent<RectTransform>()->rect().size;
    const UiRect ad = bannerRect();
    for (const char* page : pages) {
      SCOPED_TRACE(std::string(page) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      // The page's own controls: what it anchors to a point (backdrops and overlays stretch).
      std::vector<std::pair<std::string, UiRect>> controls;
      for (const auto& child : at(std::string("Canvas/") + page)->children()) {
        const auto* rt = child->getComponent<RectTransform>();
        if (rt && rt->anchorMin == rt->anchorMax) controls.emplace_back(child->name(), drawnRect(*child));
      }
      ASSERT_GE(controls.size(), 3u);
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= canvas.x && r.max().y <= canvas.y)
            << name << " leaves the screen";
        EXPECT_FALSE(overlap(r, ad)) << name << " is under the banner";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          if (takesTheOthersPlace(name, controls[j].first)) continue;
          EXPECT_FALSE(overlap(r, controls[j].second)) << name << " overlaps " << controls[j].first;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hauler::test
