/*
 * Takes the level controller through an attempt: choosing level and truck, first-time help,
 * completion with stored progress, keys, pause, retry and leaving. The level, truck and stored
 * values a test depends on are set before startScene, since the scene is built and started from
 * them. Handlers are then called or keys injected, and the results are read from the visible
 * pages, the settings store and the fixture's list of loaded scenes. A second startScene in a test
 * builds a fresh scene over the same store.
 */
#include <gmock/gmock.h>

#include "engine/input/input_system.h"
#include "game/core/game_enum.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/upgrade.h"
#include "game/level/testing_launch.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

using GameManagerTest = LevelPlayFixture;

TEST_F(GameManagerTest, TestingModeShowsTheChosenLevelAndTruckOnTheStartPoint) {
  // Both choices are 1-based while the fixture's lists are 0-based, so 2 means levels[1] and
  // trucks[1].
  testingLevel = 2;
  testingTruck = 2;
  startScene();
  EXPECT_EQ(GameManager::_instance.get(), gm);
  EXPECT_FALSE(shown(levels[0].root));
  EXPECT_TRUE(shown(levels[1].root));
  EXPECT_FALSE(shown(trucks[0].obj));
  EXPECT_TRUE(shown(trucks[1].obj));
  EXPECT_EQ(LevelData::_instance.get(), levels[1].data) << "showing the root makes its level current";
  EXPECT_EQ(trucks[1].obj->transform().position(), levels[1].start->transform().position());
  EXPECT_NEAR(trucks[1].obj->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(GameManagerTest, TheMenuChoiceWinsOverTestingModeUnlessTheCommandLineAskedForIt) {
  GameObject& menu = engine->createObject("Menu");
  auto& selection = menu.addComponent<LevelSelection>();
  selection.levelNumber = 2;
  LevelSelection::_instance.publish(selection);
  auto& garage = menu.addComponent<Upgrade>();
  // carIndex counts from 0 but levelNumber from 1, so 1 here and 2 above both pick the second
  // entry of their lists.
  garage.carIndex = 1;
  Upgrade::_instance.publish(garage);
  engine->destroy(menu);  // the menu scene is gone; its values stay readable
  frames(1);
  // The fixture still builds the controller with isTesting set; with this flag the controller
  // turns it off and takes the published menu values.
  GameManager::cameFromMenu = true;
  startScene();
  EXPECT_FALSE(gm->isTesting);
  EXPECT_TRUE(shown(levels[1].root));
  EXPECT_TRUE(shown(trucks[1].obj));

  GameObject& launch = engine->createObject("Launch");
  auto& testingLaunch = launch.addComponent<TestingLaunch>();
  testingLaunch.level = 1;
  testingLaunch.truck = 1;
  // startScene replaces the scene, so without this the launch object would be gone before the new
  // controller could find it. It asks for level 1 and truck 1, the opposite of the menu's choice,
  // to show which one wins.
  engine->markPersistent(launch);
  startScene();
  EXPECT_TRUE(gm->isTesting);
  EXPECT_EQ(gm->levelNumber(), 1);
  EXPECT_TRUE(shown(levels[0].root));
  EXPECT_TRUE(shown(trucks[0].obj));
}

TEST(LevelSky, DesertLevelsAreThreeAndEightToEleven) {
  // Running through all fifteen levels also covers the neighbours of the desert range, 7 and 12.
  for (int level = 1; level <= 15; ++level) {
    const bool desert = level == 3 || (level >= 8 && level <= 11);
    EXPECT_EQ(isDesertLevel(level), desert) << level;
  }
}

TEST_F(GameManagerTest, SceneStartStoresHelpOnceAndPreparesTheHud) {
  store->setInt(GameEnum::totalCoins, 450);
  startScene();
  EXPECT_EQ(store->getString("HELP"), "false");
  EXPECT_EQ(coins->text(), "450");
  EXPECT_FALSE(shown(instruction1));
  EXPECT_FALSE(shown(instruction2));
  EXPECT_FALSE(shown(miniMap));
  // The fixture puts the trailer at height 1, so the arrow belongs at 1 + 5 = 6.
  EXPECT_FLOAT_EQ(initArrow->transform().localPosition().y, 6) << "5 above the trailer";
  run(1);
  EXPECT_TRUE(shown(instruction1));

  // A start that overwrote this value would bring the first-time help back on every attempt.
  store->setString("HELP", "true");
  startScene();
  EXPECT_EQ(store->getString("HELP"), "true");
}

TEST_F(GameManagerTest, FirstTimeHelpRunsNineSecondsAfterTheFirstInstructionOnlyWhileHelpIsFalse) {
  startScene();
  run(1);
  gm->HideInstruction_1();
  EXPECT_FALSE(shown(instruction1));
  EXPECT_TRUE(shown(help));
  EXPECT_FALSE(shown(handHelp));
  run(3);
  EXPECT_TRUE(shown(handHelp));
  // The hand was due 3 s after the close and the end is due at 9 s: this step stops at 8.9 s and
  // the next at 9.1 s.
  run(5.9);
  EXPECT_TRUE(shown(help));
  EXPECT_EQ(store->getString("HELP"), "false");
  run(0.2);
  EXPECT_FALSE(shown(help));
  EXPECT_FALSE(shown(handHelp));
  EXPECT_EQ(store->getString("HELP"), "true");

  startScene();
  run(1);
  gm->HideInstruction_1();
  run(4);
  EXPECT_FALSE(shown(help)) << "the help has run once";
  EXPECT_FALSE(shown(handHelp));
}

TEST_F(GameManagerTest, CompletionRaisesTheOpenLevelsOnlyForTheHighestOpenLevelAndNeverPastFifteen) {
  struct Case {
    int level, unlocked, after;
  };
  // Completion in testing mode stores no progress, so the count could not change with it on.
  testing = false;
  // Each row holds the level played, the open levels before and the open levels after. Replaying
  // level 1 with 2 open changes nothing, and 15 is the ceiling. In the last row level 2 is played
  // with only 1 open: the count rises by one to 2, not to 3.
  for (const Case& c : {Case{2, 2, 3}, Case{1, 2, 2}, Case{15, 15, 15}, Case{2, 1, 2}}) {
    // The fixture's default has rewards for two levels only, too few for the row that plays level
    // 15.
    rewards.assign(15, 10);
    GameObject& menu = engine->createObject("Menu");
    auto& selection = menu.addComponent<LevelSelection>();
    selection.levelNumber = c.level;
    LevelSelection::_instance.publish(selection);
    store->setInt(GameEnum::levelUnlocked, c.unlocked);
    startScene();
    gm->LevelComplete();
    // Without a guard this call would spoil the rows that can still rise: after the last row's
    // first call, level 2 is played with 2 open, and the count would go on to 3.
    gm->LevelComplete();  // a second finish contact in the same attempt
    EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), c.after) << "level " << c.level << " open " << c.unlocked;
  }
}

TEST_F(GameManagerTest, CompletionInTestingModeStoresNoProgress) {
  // The fixture's testing flag is left at its default of true, so the page opens as usual while
  // the stored count stays.
  store->setInt(GameEnum::levelUnlocked, 1);
  startScene();
  gm->LevelComplete();
  EXPECT_TRUE(gm->isLevelComplete);
  EXPECT_TRUE(shown(levelCompletePage));
  EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), 1);
}

TEST_F(GameManagerTest, TheGearButtonSetsReverseAndTheCameraButtonSwitchesTheView) {
  startScene();
  EXPECT_FALSE(gm->isReverse);
  controls->toggleReverse();
  EXPECT_TRUE(gm->isReverse);
  controls->toggleReverse();
  EXPECT_FALSE(gm->isReverse);
  const int view = camera->currentView();
  controls->requestNextCameraView();
  EXPECT_NE(camera->currentView(), view);
}

TEST_F(GameManagerTest, EnterAndSpaceCloseTheInstructionPanels) {
  auto& input = engine->addSubsystem<InputSystem>();
  // Press and release each get a frame of their own, so every tap reaches the scene as a new key
  // press.
  auto tap = [&](Key k) {
    input.injectKey(k, true);
    frames(1, kFrame);
    input.injectKey(k, false);
    frames(1, kFrame);
  };
  startScene();
  run(1.1);
  ASSERT_TRUE(shown(instruction1));
  tap(Key::Return);
  EXPECT_FALSE(shown(instruction1));
  EXPECT_TRUE(shown(help)) << "closed as its own button closes it";
  pickUp();
  run(3);
  ASSERT_TRUE(shown(instruction2));
  tap(Key::Space);
  EXPECT_FALSE(shown(instruction2));
}

TEST_F(GameManagerTest, HomeAndRetryWhilePausedLeaveAfterOneAndAHalfSeconds) {
  startScene();
  gm->PauseClick();
  gm->HomeClick();
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_TRUE(shown(loading));
  // The wait is bracketed: the game scene is still the last one loaded at 1.45 s, and the menu
  // follows by 1.55 s.
  run(1.45);
  EXPECT_EQ(loads.back(), "InGame");
  run(0.1);
  EXPECT_EQ(loads.back(), "MainMenu");

  startScene();
  gm->PauseClick();
  gm->PauseRetryClick();
  // A retry loads the same scene name again, so the last entry alone cannot show that a reload
  // took place; the length of the list can.
  const std::size_t before = loads.size();
  run(1.45);
  EXPECT_EQ(loads.size(), before);
  run(0.1);
  ASSERT_EQ(loads.size(), before + 1);
  EXPECT_EQ(loads.back(), "InGame") << "retry reloads the current scene";
}

TEST_F(GameManagerTest, TheBackKeyOpensThePausePageAndClosesTheTopmostPage) {
  auto& input = engine->addSubsystem<InputSystem>();
  startScene();
  const auto pressBack = [&] {
    input.injectKey(Key::Escape, true);
    frames(1, kFrame);
    input.injectKey(Key::Escape, false);
    frames(1, kFrame);
  };
  pressBack();
  EXPECT_TRUE(shown(pausePage));
  EXPECT_EQ(engine->time().timeScale(), 0);
  pressBack();
  EXPECT_FALSE(shown(pausePage));
  EXPECT_EQ(engine->time().timeScale(), 1);

  // The offer is opened directly, without a crash. Back does not merely close it, as it does the
  // pause page, but moves on to the fail page.
  gm->ShowPrefailPopUp();
  pressBack();
  EXPECT_FALSE(shown(preLevelFailPage)) << "declining the continue offer";
  EXPECT_TRUE(shown(levelFailPage));
  pressBack();
  EXPECT_FALSE(shown(pausePage)) << "the fail page offers only ways forward";
}

}  // namespace
}  // namespace hauler::test
