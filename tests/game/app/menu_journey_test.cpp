// A player's first sessions end to end on the shipped scenes: from a first launch through the
// garage, the mode, route and level choice into level 1, which the autopilot completes, back
// to level selection with level 2 open, then buying a truck with the coins earned and taking
// it into level 2. Once with taps, once with the keyboard only.
#include <gtest/gtest.h>

#include "engine/input/key.h"
#include "engine/ui/driving_controls.h"
#include "game/autopilot/autopilot.h"
#include "game/core/game_enum.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/upgrade.h"
#include "game/level/game_manager.h"
#include "tests/game/frontend/menu_scene.h"

namespace hauler::test {
namespace {

class MenuJourneyTest : public MenuSceneFixture {
 protected:
  void SetUp() override { setUpEngine(/*withLevels=*/true); }

  /// Waits for the pending load of "InGame" and lets the autopilot finish the level.
  void autopilotCompletesTheLevel() {
    seconds(0.1, kGameFrame);
    ASSERT_EQ(loads.back(), "InGame");
    GameManager* gm = GameManager::_instance.get();
    ASSERT_TRUE(gm && gm->myTruck);
    // The autopilot has the wheel: the on-screen controls drive nothing.
    if (auto* controls = engine->findObjectOfType<DrivingControls>()) controls->setVehicle(nullptr);
    attachAutopilot(*gm->myTruck, *engine);
    for (int i = 0; i < 60 * 240 && !gm->isLevelComplete; ++i) {
      if (auto* p = gm->instruction_1.get(); p && p->activeSelf()) gm->HideInstruction_1();
      if (auto* p = gm->instruction_2.get(); p && p->activeSelf()) gm->HideInstruction_2();
      ASSERT_FALSE(gm->isLevelFail || gm->isPreLevelFail) << "the autopilot crashed";
      engine->frame(kGameFrame);
    }
    ASSERT_TRUE(gm->isLevelComplete) << "game time " << engine->time().timeExact() << " scale "
                                     << engine->time().timeScale();
    seconds(0.5, kGameFrame);
    // The level complete page is the in-game scene's; its next control goes back to the menu.
    ASSERT_TRUE(tap("Canvas/LevelCompletePage/Card/Next"));
    seconds(1.7, kGameFrame);
    ASSERT_EQ(loads.back(), "MainMenu");
  }

  void expectBackOnLevelSelectionWithTwoOpen() {
    EXPECT_TRUE(shown("Canvas/LevelSelectionPage"));
    EXPECT_FALSE(shown("Canvas/MenuPage"));
    EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), 2);
    EXPECT_EQ(store->getInt(GameEnum::totalCoins), 100);
    ASSERT_TRUE(LevelSelection::_instance);
    EXPECT_FALSE(LevelSelection::_instance->showsLock(2));
    EXPECT_TRUE(LevelSelection::_instance->showsLock(3));
  }

  void expectLevelTwoWithTruckThree() {
    seconds(0.5, kGameFrame);
    EXPECT_EQ(loads.back(), "InGame");
    EXPECT_EQ(store->getInt(GameEnum::totalCoins), 0) << "the truck cost exactly the reward";
    EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1001000000");
    GameManager* gm = GameManager::_instance.get();
    ASSERT_TRUE(gm);
    EXPECT_FALSE(gm->isTesting);
    EXPECT_EQ(gm->levelNumber(), 2);
    EXPECT_EQ(gm->truckIndex(), 3);
    EXPECT_EQ(gm->myTruck.get(), gm->trucks[3].get());
  }
};

TEST_F(MenuJourneyTest, FirstLaunchToASecondLevelWithABoughtTruckByTaps) {
  openMenu();
  tapAndSettle("Canvas/MenuPage/Play");
  tapAndSettle("Canvas/UpgradePage/Select");
  ASSERT_TRUE(shown("Canvas/ModeSelectPage"));
  tapAndSettle("Canvas/ModeSelectPage/Cargo");
  ASSERT_TRUE(shown("Canvas/EnviSelectPage"));
  tapAndSettle("Canvas/EnviSelectPage/Highway");
  ASSERT_TRUE(shown("Canvas/LevelSelectionPage"));
  ASSERT_TRUE(tap("Canvas/LevelSelectionPage/Viewport/AllLevels/Level1"));
  autopilotCompletesTheLevel();
  seconds(1.6, kGameFrame);
  expectBackOnLevelSelectionWithTwoOpen();

  tapAndSettle("Canvas/LevelSelectionPage/BackBtn");
  ASSERT_TRUE(shown("Canvas/UpgradePage"));
  for (int i = 0; i < 3; ++i) tapAndSettle("Canvas/UpgradePage/NextCar", 0.3);
  tapAndSettle("Canvas/UpgradePage/Buy", 0.3);
  tapAndSettle("Canvas/UpgradePage/Select");
  tapAndSettle("Canvas/ModeSelectPage/Passengers");
  tapAndSettle("Canvas/EnviSelectPage/Highway");
  ASSERT_TRUE(tap("Canvas/LevelSelectionPage/Viewport/AllLevels/Level2"));
  expectLevelTwoWithTruckThree();
}

TEST_F(MenuJourneyTest, FirstLaunchToASecondLevelWithABoughtTruckByKeyboard) {
  openMenu();
  auto press = [this](Key k, double settle = 0.3) {
    key(k);
    seconds(settle, kGameFrame);
  };
  press(Key::Return, 1.7);  // Play
  ASSERT_TRUE(shown("Canvas/UpgradePage"));
  press(Key::Return, 1.2);  // Select
  ASSERT_TRUE(shown("Canvas/ModeSelectPage"));
  press(Key::Return, 1.2);  // the first mode
  ASSERT_TRUE(shown("Canvas/EnviSelectPage"));
  press(Key::Return, 1.7);  // the first route
  ASSERT_TRUE(shown("Canvas/LevelSelectionPage"));
  press(Key::Return, 0);  // level 1
  autopilotCompletesTheLevel();
  seconds(1.7, kGameFrame);
  expectBackOnLevelSelectionWithTwoOpen();

  press(Key::Escape, 1.7);  // back to the garage
  ASSERT_TRUE(shown("Canvas/UpgradePage"));
  press(Key::Right);  // a new menu scene: the first key shows the focus, on Select
  press(Key::Right);  // to the next-truck arrow
  for (int i = 0; i < 3; ++i) press(Key::Return);
  ASSERT_EQ(Upgrade::_instance->carIndex, 3);
  press(Key::Down);  // to Buy
  press(Key::Return);
  press(Key::Return, 1.2);  // the focus moved to Select when Buy went
  ASSERT_TRUE(shown("Canvas/ModeSelectPage"));
  press(Key::Right);
  press(Key::Return, 1.2);  // the second mode
  press(Key::Return, 1.7);  // the first route
  ASSERT_TRUE(shown("Canvas/LevelSelectionPage"));
  press(Key::Right);  // level 2: the focus starts on level 1
  press(Key::Return, 0);
  expectLevelTwoWithTruckThree();
}

}  // namespace
}  // namespace hauler::test
