// Keyboard and pad play of the menu: the focus moves over shown controls only, Enter presses,
// Escape goes back.
#include <gtest/gtest.h>

#include "engine/input/key.h"
#include "game/core/game_enum.h"
#include "game/frontend/menu_focus.h"
#include "game/frontend/page_handler.h"
#include "tests/game/frontend/menu_scene.h"

namespace hauler::test {
namespace {

// Plays the shipped menu through injected keys, stick axes, pad buttons and touches, then asks the
// MenuFocus component on "Canvas" which control it holds. A test has to open the menu before it
// calls focus() or focusedName(), as both reach through the loaded canvas. key() spends one frame
// with the key down and one with it up, so repeated calls count as separate presses. Longer waits
// let delayed button presses and loading panels run out before the next page is checked.
class MenuFocusTest : public MenuSceneFixture {
 protected:
  void SetUp() override { setUpEngine(); }
  MenuFocus& focus() { return *at("Canvas")->getComponent<MenuFocus>(); }
  std::string focusedName() {
    auto* f = focus().focused();
    return f ? f->name() : "<none>";
  }
};

TEST_F(MenuFocusTest, ArrowsShowAndMoveTheFocusEnterPressesAndEscapeOpensAndClosesTheExitPage) {
  openMenu();
  EXPECT_FALSE(focus().frameShown());
  key(Key::Down);
  EXPECT_TRUE(focus().frameShown());
  EXPECT_EQ(focusedName(), "Play") << "the first key only shows the focus where the page starts it";
  EXPECT_TRUE(shown("Canvas/FocusFrame"));
  key(Key::Down);
  EXPECT_EQ(focusedName(), "Achievements") << "the row right below Play, not a button farther down";
  key(Key::Down);
  EXPECT_EQ(focusedName(), "Settings");
  key(Key::Right);
  EXPECT_EQ(focusedName(), "MoreGames");
  key(Key::Up);
  EXPECT_EQ(focusedName(), "Achievements");
  key(Key::Right);
  EXPECT_EQ(focusedName(), "LeaderBoard");
  key(Key::Up);
  EXPECT_EQ(focusedName(), "Play");

  key(Key::Escape);
  EXPECT_TRUE(shown("Canvas/MenuPage/ExitPage"));
  // No is expected before Left is pressed, so the move to Yes starts from a known control.
  seconds(0.1, kGameFrame);
  EXPECT_EQ(focusedName(), "No") << "the popup takes the focus";
  key(Key::Left);
  EXPECT_EQ(focusedName(), "Yes");
  key(Key::Escape);
  EXPECT_FALSE(shown("Canvas/MenuPage/ExitPage"));
  EXPECT_FALSE(quitRequested(*engine));

  // Down and up go in on separate frames, so the interface sees a whole touch and not two changes
  // within one frame.
  input->injectPointerDown({10, 10});
  frames(1, kGameFrame);
  input->injectPointerUp({10, 10});
  frames(1, kGameFrame);
  EXPECT_FALSE(focus().frameShown()) << "a touch hides the frame";
  EXPECT_FALSE(shown("Canvas/FocusFrame"));

  // The frame is hidden here, yet Enter still presses the control that had the focus before the
  // popup opened.
  key(Key::Return);
  seconds(0.3, kGameFrame);
  EXPECT_TRUE(shown("Canvas/UpgradePage")) << "Enter pressed Play";
}

TEST_F(MenuFocusTest, TheFocusSkipsHiddenControlsOffScreenLevelsAndLockedLevels) {
  // Stored before the scene loads, so the menu starts with levels 1 and 2 open.
  store->setInt(GameEnum::levelUnlocked, 2);
  openMenu();
  PageHandler::_instance->Open_LevelSelection();
  // Outlasts the 1.5 s loading panel that Open_LevelSelection raises.
  seconds(1.6, kGameFrame);
  key(Key::Right);
  EXPECT_EQ(focusedName(), "Level1");
  key(Key::Right);
  EXPECT_EQ(focusedName(), "Level2");
  key(Key::Right);
  EXPECT_EQ(focusedName(), "LvNext") << "levels 3 to 5 are locked: past the last open level lies the page arrow";
  for (int i = 0; i < 6; ++i) {
    key(Key::Right);
    EXPECT_EQ(focusedName(), "LvNext") << "levels 6 on are off screen";
  }
  key(Key::Left);
  EXPECT_EQ(focusedName(), "LvPrevious");

  // The garage's hidden controls (buy, share, the first previous arrow) are never focused.
  key(Key::Escape);
  seconds(1.7, kGameFrame);
  ASSERT_TRUE(shown("Canvas/UpgradePage"));
  // The route tries all four directions and checks after each key, so a hidden control focused
  // only in passing is caught too.
  for (Key k : {Key::Left, Key::Up, Key::Right, Key::Down, Key::Down, Key::Left, Key::Left}) {
    key(k);
    auto* f = focus().focused();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->activeInHierarchy()) << f->name();
    EXPECT_NE(f->name(), "Buy");
    EXPECT_NE(f->name(), "PreviousCar");
  }
}

TEST_F(MenuFocusTest, ThePadMovesWithItsStickAndPressesWithA) {
  openMenu();
  input->injectGamepadAxis(GamepadAxis::LeftY, 1.0f);
  frames(2, kGameFrame);
  EXPECT_EQ(focusedName(), "Play");
  // The stick has to return to the centre before the same direction counts again.
  input->injectGamepadAxis(GamepadAxis::LeftY, 0.0f);
  frames(1, kGameFrame);
  input->injectGamepadAxis(GamepadAxis::LeftY, 1.0f);
  frames(2, kGameFrame);
  EXPECT_EQ(focusedName(), "Achievements") << "one move per push of the stick";
  input->injectGamepadAxis(GamepadAxis::LeftY, 0.0f);
  input->injectGamepadAxis(GamepadAxis::LeftX, 1.0f);
  frames(2, kGameFrame);
  EXPECT_EQ(focusedName(), "LeaderBoard");
  // Going straight from right to left, with no frame at the centre, counts as a new push.
  input->injectGamepadAxis(GamepadAxis::LeftX, -1.0f);
  frames(2, kGameFrame);
  EXPECT_EQ(focusedName(), "Achievements");
  input->injectGamepadAxis(GamepadAxis::LeftX, 0.0f);
  input->injectGamepadAxis(GamepadAxis::LeftY, 1.0f);
  frames(2, kGameFrame);
  EXPECT_EQ(focusedName(), "Settings");
  input->injectGamepadButton(GamepadButton::South, true);
  frames(1, kGameFrame);
  input->injectGamepadButton(GamepadButton::South, false);
  seconds(0.3, kGameFrame);
  EXPECT_TRUE(shown("Canvas/SettingsPage"));
  input->injectGamepadButton(GamepadButton::East, true);
  frames(1, kGameFrame);
  input->injectGamepadButton(GamepadButton::East, false);
  seconds(0.3, kGameFrame);
  EXPECT_TRUE(shown("Canvas/MenuPage")) << "B closes the settings page";
}

}  // namespace
}  // namespace hauler::test
