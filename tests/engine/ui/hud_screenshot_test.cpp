/*
 * Draws a full driving HUD over the demo scene in a real window, saves a screenshot and checks one
 * pixel of the gas pedal. SetUp adds the input and UI systems to the window fixture's engine.
 * Small helpers then build panels, labels and icon buttons as nested elements, and some frames run
 * before the picture is taken.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

class HudScreenshotTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to stop by itself
    // before it uses the engine.
    if (IsSkipped()) return;
    engine->addSubsystem<InputSystem>();
    ui = &engine->addSubsystem<UiSystem>(*engine);
  }

  GameObject& element(const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject& o = engine->createObject(name, &parent);
    o.addComponent<RectTransform>().anchorAt(anchor, size, pos);
    return o;
  }
  Image& panel(GameObject& o, Color c, int radius) {
    auto& img = o.addComponent<Image>();
    img.setSprite(ui->sprite("rounded:" + std::to_string(radius)));
    // Sliced drawing keeps the rounded corners at their own size while the middle stretches to the
    // panel.
    img.type = ImageType::Sliced;
    img.setColor(c);
    return img;
  }
  Text& label(GameObject& parent, const std::string& s, int size, Vec2 box) {
    GameObject& o = element("Label", parent, {0.5f, 0.5f}, box, {0, 0});
    auto& t = o.addComponent<Text>();
    t.setText(s);
    t.fontSize = size;
    t.outlineWidth = 2;
    return t;
  }
  Button& bigButton(GameObject& canvas, const char* name, Vec2 anchor, Vec2 pos, Color c, const char* icon) {
    GameObject& o = element(name, canvas, anchor, {150, 150}, pos);
    panel(o, c, 36);
    GameObject& i = element("Icon", o, {0.5f, 0.5f}, {100, 100}, {0, 0});
    auto& ic = i.addComponent<Icon>();
    ic.setIcon(icon);
    ic.fontSize = 72;
    return o.addComponent<Button>();
  }
  UiSystem* ui = nullptr;
};

TEST_F(HudScreenshotTest, DrivingHudShowsPanelsLabelsAndButtons) {
  buildDemoScene(*engine);
  GameObject& canvas = engine->createObject("HUD");
  canvas.addComponent<Canvas>();

  GameObject& coins = element("Coins", canvas, {0, 1}, {260, 80}, {24, -24});
  panel(coins, {0.05f, 0.07f, 0.12f, 0.72f}, 28);
  GameObject& coinIcon = element("CoinIcon", coins, {0, 0.5f}, {60, 60}, {20, 0});
  auto& ci = coinIcon.addComponent<Icon>();
  ci.setIcon("database");
  ci.fontSize = 40;
  ci.setColor({1, 0.8f, 0.2f, 1});
  auto& coinText = label(coins, "1250", 44, {150, 70});
  // The icon covers 20 to 80 units from the panel's left edge. Moved right by 30, the 150-unit
  // label box covers 85 to 235 and clears it.
  coinText.gameObject()->getComponent<RectTransform>()->anchoredPosition = {30, 0};

  GameObject& timer = element("Timer", canvas, {0.5f, 1}, {220, 84}, {0, -24});
  panel(timer, {0.05f, 0.07f, 0.12f, 0.72f}, 28);
  label(timer, "1:30", 54, {200, 80});

  bigButton(canvas, "GasAccel", {1, 0}, {-40, 40}, {0.2f, 0.75f, 0.3f, 0.95f}, "arrow-up");
  // The offsets differ by 170: the button's width of 150 plus a gap of 20.
  bigButton(canvas, "Brake", {1, 0}, {-210, 40}, {0.9f, 0.25f, 0.2f, 0.95f}, "arrow-down");
  bigButton(canvas, "Left", {0, 0}, {40, 40}, {0.15f, 0.45f, 0.9f, 0.9f}, "chevron-left");
  bigButton(canvas, "Right", {0, 0}, {210, 40}, {0.15f, 0.45f, 0.9f, 0.9f}, "chevron-right");
  Button& pause = bigButton(canvas, "Pause", {1, 1}, {-24, -24}, {1, 0.62f, 0.1f, 0.95f}, "pause");
  pause.gameObject()->getComponent<RectTransform>()->sizeDelta = {96, 96};
  ui->showToast("Trailer attached! Drive to the finish.");

  frames(30);
  const std::string path = test::screenshotPath("hauler_hud.png");
  auto shot = screenshot(path);
  ASSERT_TRUE(shot);
  // Centre of the gas pedal (bottom right) is green, not sky or ground.
  const Vec2 gas = canvas.findChild("GasAccel")->getComponent<RectTransform>()->screenCenter();
  // At canvas scale 1 the icon box reaches 50 pixels from the centre and the pedal 75, so 55 to
  // the left lands on plain green beside the icon.
  const Color c = shot->pixel(static_cast<int>(gas.x) - 55, static_cast<int>(gas.y));
  EXPECT_GT(c.g, c.r + 0.2f) << "at " << gas.x << "," << gas.y;
}

}  // namespace
}  // namespace hauler::test
