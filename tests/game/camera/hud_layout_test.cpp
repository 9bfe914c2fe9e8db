// The in-game HUD at many window shapes: portrait, 4:3, 16:9, 21:9 and a letterbox strip.
// Every named control, the objective banner and the instruction cards keep clear of each
// other and stay on screen, as the renderer would place them.
#include "game/camera/hud_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/ads/banner_ad.h"
#include "tests/game/level/in_game_scene.h"
#include "tests/support/ui_rects.h"

namespace hauler::test {
namespace {

const std::vector<std::string> kControls = {
    "Canvas/HUD/Controls/Left",  "Canvas/HUD/Controls/Right", "Canvas/HUD/Controls/GasAccel",
    "Canvas/HUD/Controls/Brake", "Canvas/HUD/Controls/Gear",  "Canvas/HUD/Controls/CameraView",
    "Canvas/HUD/Speed",          "Canvas/HUD/Coins",          "Canvas/HUD/PauseButton",
    "Canvas/HUD/WatchVid",       "Canvas/HUD/TopArrow",       "Canvas/HUD/TimeBoard",
    "Canvas/HUD/MiniMap",        "Canvas/HUD/OutOfTime",      "Canvas/HUD/LeftMirror",
    "Canvas/HUD/RightMirror",    "Canvas/Help/Steer",         "Canvas/Help/Drive"};
const std::vector<std::string> kPanels = {"Canvas/Instruction1/Card", "Canvas/Instruction2/Card"};

// First-run hints and the driver view's extras: never on screen at the same time.
bool transient(const std::string& name) {
  return name.rfind("Canvas/Help/", 0) == 0 || name.ends_with("Mirror") || name.ends_with("OutOfTime");
}

// What the cards may stand over: first-run hints (gone before the cards come), the driver
// view's mirrors and the late hurry-up line.
bool cardsMayCover(const std::string& name) {
  return name.rfind("Canvas/Help/", 0) == 0 || name.ends_with("Mirror") || name.ends_with("OutOfTime");
}
bool isBanner(const std::string& name) { return name.ends_with("TopArrow") || name.ends_with("TimeBoard"); }

class HudLayoutTest : public InGameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
    launch(1, 1);
    seconds(2);  // the controls have slid in
  }
  void resize(int w, int h) {
    if (auto* screen = engine->get<Screen>()) screen->setSize(w, h);
    engine->get<UiSystem>()->setScreenSize(w, h);
    frames(2);
  }
  // The ad banner's frame in the HUD canvas's units: through screen pixels, as each canvas
  // has a scale of its own.
  UiRect adBanner() {
    const bannerAd* ads = bannerAd::instance.get();
    GameObject* root = ads && ads->adBanner ? ads->adBanner->object() : nullptr;
    EXPECT_NE(root, nullptr);
    if (!root) return {};
    const float toHud =
        root->getComponent<Canvas>()->screen().scale / engine->find("Canvas")->getComponent<Canvas>()->screen().scale;
    const UiRect r = drawnRect(*root->findChild("Frame"));
    return {r.min * toHud, r.size * toHud};
  }
  UiRect at(const std::string& path) {
    GameObject* canvas = engine->findIncludingInactive("Canvas");
    GameObject* o = canvas ? canvas->findChild(path.substr(path.find('/') + 1)) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o ? drawnRect(*o) : UiRect{};
  }
};

TEST_F(HudLayoutTest, NothingOverlapsAtAnyWindowShape) {
  struct Shape {
    int w, h;
  };
  for (const Shape s : {Shape{800, 600}, Shape{540, 720}, Shape{1280, 400}, Shape{1024, 768}, Shape{1280, 720},
                        Shape{1920, 1080}, Shape{2560, 1080}, Shape{720, 1280}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    resize(s.w, s.h);
    const Vec2 canvas = engine->find("Canvas")->getComponent<RectTransform>()->rect().size;
    std::vector<UiRect> rects;
    for (const auto& name : kControls) rects.push_back(at(name));
    const UiRect banner = adBanner();
    for (std::size_t i = 0; i < kControls.size(); ++i) {
      const UiRect& r = rects[i];
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= canvas.x && r.max().y <= canvas.y)
          << kControls[i] << " leaves the screen";
      EXPECT_FALSE(overlap(r, banner)) << kControls[i] << " is under the ad banner";
      for (std::size_t j = i + 1; j < kControls.size(); ++j) {
        if (isBanner(kControls[i]) && isBanner(kControls[j])) continue;    // one takes the other's place
        if (transient(kControls[i]) && transient(kControls[j])) continue;  // never shown together
        EXPECT_FALSE(overlap(r, rects[j])) << kControls[i] << " overlaps " << kControls[j];
      }
    }
    for (const auto& panel : kPanels) {
      const UiRect p = at(panel);
      EXPECT_TRUE(p.min.x >= 0 && p.min.y >= 0 && p.max().x <= canvas.x && p.max().y <= canvas.y) << panel;
      const float scale =
          engine->findIncludingInactive("Canvas")->findChild(panel.substr(7))->transform().localScale().x;
      EXPECT_GE(scale, HudLayout::kSmallestPanel - 1e-4f) << panel << " shrank too far to read";
      for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (cardsMayCover(kControls[i])) continue;
        EXPECT_FALSE(overlap(p, rects[i])) << panel << " covers " << kControls[i];
      }
    }
  }
}

TEST_F(HudLayoutTest, AWideScreenKeepsTheBannerInTheTopRowAndTheTruckInView) {
  resize(1280, 720);
  const UiRect banner = at("Canvas/HUD/TopArrow"), pause = at("Canvas/HUD/PauseButton");
  EXPECT_GT(banner.max().y, pause.min.y);  // level with the corner buttons
  // The card shown while driving stays clear of the lower part of the view, where the truck is.
  EXPECT_GT(engine->findIncludingInactive("Canvas")->findChild("Instruction2/Card")->transform().localScale().x, 0.75f);
  EXPECT_GE(at("Canvas/Instruction2/Card").min.y, 720 * HudLayout::kTruckView - 1);

  // Narrower than the row needs, the banner drops under the corner buttons, centred; also
  // when the layout runs while a button is still popping in (its scale on the way to 1).
  GameObject& videoButton = *engine->findIncludingInactive("Canvas")->findChild("HUD/WatchVid");
  videoButton.transform().setLocalScale(Vec3{0.2f, 0.2f, 1});
  resize(540, 720);
  videoButton.transform().setLocalScale(Vec3{1});
  frames(1);
  const UiRect dropped = at("Canvas/HUD/TopArrow"), video = at("Canvas/HUD/WatchVid");
  const Vec2 canvas = engine->find("Canvas")->getComponent<RectTransform>()->rect().size;
  EXPECT_LE(dropped.max().y, video.min.y);
  EXPECT_NEAR(dropped.center().x, canvas.x * 0.5f, 1);
}

}  // namespace
}  // namespace hauler::test
