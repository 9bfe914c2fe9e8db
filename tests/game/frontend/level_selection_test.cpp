// The level selection page: locks, the strip's page, the arrows, swipes and the road to "InGame".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "game/core/game_enum.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/ui_input_handler.h"
#include "tests/game/frontend/menu_scene.h"

namespace hauler::test {
namespace {

class LevelSelectionTest : public MenuSceneFixture {
 protected:
  void SetUp() override { setUpEngine(); }

  /// Opens the menu with `open` levels and shows the level selection page until the strip
  /// rests and the loading panel has gone.
  LevelSelection& openLevels(int open) {
    // Stored before the menu opens, and without any range check, so a test can pass in a count
    // that is out of range.
    store->setInt(GameEnum::levelUnlocked, open);
    openMenu();
    PageHandler::_instance->Open_LevelSelection();
    seconds(1.6, kGameFrame);
    return *LevelSelection::_instance.get();
  }
  // Whether anything of the lock child of level n's button is still drawn: switching the lock
  // picture off must leave no part of the padlock on an open level.
  bool drawsSomethingUnderItsLock(int n) const {
    // Level objects are numbered from 1, and the lock is the child at index 1 of each.
    GameObject* lock = at("Canvas/LevelSelectionPage/Viewport/AllLevels/Level" + std::to_string(n))->child(1);
    std::vector<Graphic*> graphics;
    lock->getComponentsInChildren<Graphic>(graphics);
    return std::ranges::any_of(graphics, [](const Graphic* g) { return g->isActiveAndEnabled(); });
  }
  // The strip moves left by 1500 units per page, so page 2 rests at -3000.
  float stripX() const { return at("Canvas/LevelSelectionPage/Viewport/AllLevels")->transform().localPosition().x; }
  // Sends the command by name and waits long enough for the strip to finish sliding, so that
  // stripX() is read at rest.
  void dispatch(const char* name) {
    at("MenuSystem")->getComponent<UIInputHandler>()->StringName(name);
    seconds(0.8, kGameFrame);
  }
};

TEST_F(LevelSelectionTest, TheStripShowsThePageOfTheHighestOpenLevelAndOnlyOpenLevelsLoseTheirLock) {
  // Five levels fill a page, so the page is (open - 1) / 5: 5 gives 0, 6 gives 1 and 11 gives 2.
  // The rows sit on both sides of each page border.
  const struct { int open, page; } table[]{{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {15, 2}};
  for (const auto& row : table) {
    SCOPED_TRACE("levelUnlocked " + std::to_string(row.open));
    LevelSelection& page = openLevels(row.open);
    EXPECT_EQ(page.clickCount(), row.page);
    EXPECT_FLOAT_EQ(stripX(), -1500.0f * static_cast<float>(row.page));
    for (int n = 1; n <= 15; ++n) {
      // Two separate questions: what the page believes about the lock, and whether anything of the
      // padlock is really drawn.
      EXPECT_EQ(page.showsLock(n), n > row.open) << "level " << n;
      EXPECT_EQ(drawsSomethingUnderItsLock(n), n > row.open) << "level " << n;
    }
  }
}

TEST_F(LevelSelectionTest, ArrowsStopAtTheEndsAndAnEarlyNextIsOverriddenByTheOpenPage) {
  LevelSelection& page = openLevels(15);
  dispatch("LvNext");
  EXPECT_EQ(page.clickCount(), 2) << "no page after the last";
  dispatch("LvPrevious");
  dispatch("LvPrevious");
  EXPECT_EQ(page.clickCount(), 0);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
  dispatch("LvPrevious");
  EXPECT_EQ(page.clickCount(), 0) << "no page before the first";

  // The page was last used with 15 open levels. Lowering the count to 1 and showing the page again
  // makes page 0 the one it has to settle on.
  store->setInt(GameEnum::levelUnlocked, 1);
  PageHandler::_instance->Open_Menu();
  PageHandler::_instance->Open_LevelSelection();
  // The early click comes before the page has placed its strip, so the placement that follows wins
  // and the strip ends on page 0, not on page 1.
  page.NextClick();  // within 0.2 s of the page showing
  seconds(0.8, kGameFrame);
  EXPECT_EQ(page.clickCount(), 0);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
}

TEST_F(LevelSelectionTest, ASwipeOrTheMouseWheelOverTheStripTurnsThePage) {
  LevelSelection& page = openLevels(15);
  dispatch("LvPrevious");
  dispatch("LvPrevious");
  // A drag of 400 units to the left turns from page 0 to page 1. The frames in between let the
  // input be seen as a press, a move and a release and not as one jump.
  input->injectPointerDown({900, 380});
  frames(3, kGameFrame);
  input->injectPointerMove({600, 380});
  frames(3, kGameFrame);
  input->injectPointerUp({500, 380});
  seconds(0.8, kGameFrame);
  EXPECT_EQ(page.clickCount(), 1);
  EXPECT_FLOAT_EQ(stripX(), -1500.0f);

  // The wheel acts on what lies under the pointer, so the pointer is put over the strip first.
  input->injectPointerMove({640, 380});
  input->injectWheel({0, -1});  // towards the player: the next page
  seconds(0.8, kGameFrame);
  EXPECT_EQ(page.clickCount(), 2);
  input->injectWheel({0, 1});
  frames(1, kGameFrame);
  // The second notch comes one frame after the first, while the strip is still moving. Both have
  // to count, taking page 2 down to page 0.
  input->injectWheel({0, 1});
  seconds(0.8, kGameFrame);
  EXPECT_EQ(page.clickCount(), 0);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
  input->injectPointerMove({640, 60});  // over the title bar, not the strip
  // From page 0 this direction would lead to page 1, so staying at 0 shows that a wheel turn
  // outside the strip is ignored.
  input->injectWheel({0, -1});
  seconds(0.8, kGameFrame);
  EXPECT_EQ(page.clickCount(), 0);
}

TEST_F(LevelSelectionTest, ALockedLevelIsRefusedAndAnOpenOneLoadsTheLevelBehindTheLoadingPanel) {
  LevelSelection& page = openLevels(1);
  ASSERT_TRUE(tap("Canvas/LevelSelectionPage/Viewport/AllLevels/Level2"));
  frames(2, kGameFrame);
  EXPECT_TRUE(logged("LevelLocked"));
  // The last recorded load is still the menu's own, so the refused tap has started no scene
  // change.
  EXPECT_EQ(loads.back(), "MainMenu");
  EXPECT_FALSE(shown("Canvas/LoadingPanel"));

  ASSERT_TRUE(tap("Canvas/LevelSelectionPage/Viewport/AllLevels/Level1"));
  // The panel must be up as soon as the tap returns. The load is recorded a frame later, which
  // puts the panel on screen before the scene changes.
  EXPECT_TRUE(shown("Canvas/LoadingPanel"));
  frames(1, kGameFrame);
  EXPECT_EQ(loads.back(), "InGame");
  EXPECT_EQ(page.levelNumber, 1);
  // The instance is kept without a game object after the scene has gone, so the chosen level
  // number can still be read from it.
  ASSERT_TRUE(LevelSelection::_instance) << "the choice outlives the menu scene";
  EXPECT_EQ(LevelSelection::_instance->levelNumber, 1);
  EXPECT_EQ(LevelSelection::_instance->gameObject(), nullptr);
}

TEST_F(LevelSelectionTest, AnOutOfRangeLevelCountIsHeldInRangeWithAWarningAndNotWrittenBack) {
  // Counts below 1 are treated as 1 and counts above 15 as 15.
  const struct { int stored, open; } table[]{{0, 1}, {-3, 1}, {99, 15}};
  for (const auto& row : table) {
    SCOPED_TRACE("levelUnlocked " + std::to_string(row.stored));
    // Emptied for each row, so the warning found below was caused by this row's value.
    warnings.clear();
    LevelSelection& page = openLevels(row.stored);
    EXPECT_EQ(page.showsLock(row.open), false);
    // With all 15 levels open there is no next level whose lock could be checked.
    if (row.open < 15) {
      EXPECT_TRUE(page.showsLock(row.open + 1));
    }
    EXPECT_EQ(page.clickCount(), row.open == 15 ? 2 : 0);
    // The value is held in range only for display, and the stored number stays exactly as the test
    // wrote it.
    EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), row.stored);
    bool named = false;
    for (const auto& w : warnings) named |= w.find("\"levelUnlocked\"") != std::string::npos;
    EXPECT_TRUE(named);
  }
  store->setString(GameEnum::levelUnlocked, "lots");
  LevelSelection& page = openLevels(1);
  // openLevels() has just stored a number under this key, so the text is put in afterwards and the
  // page is shown again without that helper. Text that is not a number then counts as one open
  // level.
  store->setString(GameEnum::levelUnlocked, "lots");
  PageHandler::_instance->Open_Menu();
  PageHandler::_instance->Open_LevelSelection();
  seconds(0.8, kGameFrame);
  EXPECT_FALSE(page.showsLock(1));
  EXPECT_TRUE(page.showsLock(2));
}

}  // namespace
}  // namespace hauler::test
