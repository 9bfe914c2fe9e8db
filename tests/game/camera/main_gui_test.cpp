// The sign-in test panel: what it draws before, during and after a sign-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/camera/main_gui.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

// Records one pass; clicks the button whose text is `click`.
class RecordingGui final : public ImmediateGui {
 public:
  // The expected sizes follow from this fixed screen: 5 % of 720 gives font 36, and a quarter of
  // 1280 by a quarter of 720 gives 320 and 180.
  Vec2 screenSize() const override { return {1280, 720}; }
  void label(const GuiRect& r, std::string_view text, int font) override {
    labels.emplace_back(text);
    fonts.push_back(font);
    rects.push_back(r);
  }
  bool button(const GuiRect& r, std::string_view text, int font) override {
    buttons.emplace_back(text);
    fonts.push_back(font);
    rects.push_back(r);
    // The click is answered inside the draw, so a pass that clicks still records the labels drawn
    // with it. With the default empty `click`, no button with a text is pressed.
    return text == click;
  }
  std::string click;
  std::vector<std::string> labels, buttons;
  std::vector<int> fonts;
  std::vector<GuiRect> rects;
};

class MainGuiTest : public EngineFixture {
 protected:
  MainGuiTest() { engine->createObject("SignInTest").addComponent<MainGui>(); }
  // Runs one draw with a fresh recorder, so the lists hold that pass alone. Every call counts as a
  // pass for the panel, which matters for messages shown once.
  RecordingGui pass(const std::string& click = {}) {
    RecordingGui gui;
    gui.click = click;
    GuiPass::of(*engine).draw(gui);
    return gui;
  }
};

TEST_F(MainGuiTest, SignsInAfterAShortWaitShowingNoButtonMeanwhile) {
  RecordingGui first = pass("Authenticate");
  EXPECT_EQ(first.labels, std::vector<std::string>{"Ready."});
  EXPECT_EQ(first.buttons, std::vector<std::string>{"Authenticate"});
  EXPECT_EQ(first.fonts.front(), 36);  // 5 % of 720 pixels
  EXPECT_FLOAT_EQ(first.rects.back().x, 320);
  EXPECT_FLOAT_EQ(first.rects.back().height, 180);

  RecordingGui waiting = pass();
  EXPECT_EQ(waiting.labels, std::vector<std::string>{"Authenticating..."});
  EXPECT_TRUE(waiting.buttons.empty());

  // The extra 0.05 s is three frames at 60 a second, so that rounding in the summed frame times
  // can't leave the wait just short.
  seconds(MainGui::kLocalSignInDelay + 0.05, 1.0 / 60.0);
  // The greeting lasts one pass; the very next one already shows the signed-in panel.
  EXPECT_EQ(pass().labels.front(), "Welcome Local Player");
  RecordingGui signedIn = pass("Sign Out");
  EXPECT_EQ(signedIn.labels, (std::vector<std::string>{"Ready", "No image available"}));
  EXPECT_EQ(signedIn.buttons, std::vector<std::string>{"Sign Out"});
  // Signing out is only reported, for one pass; the player stays signed in.
  EXPECT_EQ(pass().labels.front(), "Signing out.");
  EXPECT_EQ(pass().labels.front(), "Ready");
}

TEST_F(MainGuiTest, HiddenPanelDrawsNothing) {
  engine->find("SignInTest")->setActive(false);
  EXPECT_TRUE(GuiPass::of(*engine).empty());
}

}  // namespace
}  // namespace hauler::test
