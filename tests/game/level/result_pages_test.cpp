/*
 * Checks how an attempt ends: the payout on completion, and the delayed scene loads behind the
 * buttons of the result pages. The tests open a page through the game manager or the finish, run
 * one frame before using the page, then step time and read the recorded scene loads.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "game/core/game_enum.h"
#include "game/frontend/sound_manager.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

using ResultPagesTest = LevelPlayFixture;

TEST_F(ResultPagesTest, CompletionPaysTheLevelRewardOnceAndShowsItWithTheNewBalance) {
  // Level 2 pays 200, so the balance goes from 250 to 450; a second payout would give 650.
  testingLevel = 2;
  store->setInt(GameEnum::totalCoins, 250);
  startScene();
  EXPECT_EQ(coins->text(), "250");
  pickUp();
  run(3);
  LogCapture info(LogLevel::Info);
  reachFinish();  // two of the truck's colliders enter the finish
  reachFinish();
  frames(1, kFrame);
  EXPECT_EQ(std::count(info.lines.begin(), info.lines.end(), "ShowLevelComplete"), 1) << info.all();
  EXPECT_EQ(store->getInt(GameEnum::totalCoins), 450);
  EXPECT_EQ(rewardText->text(), "200");
  EXPECT_EQ(pageCoins->text(), "450");
  EXPECT_EQ(coins->text(), "450") << "the HUD counter follows the payout";
  EXPECT_TRUE(LevelComplete::isLevelComplete);
  EXPECT_EQ(LevelComplete::_instance->levelCoins, 200);
}

TEST_F(ResultPagesTest, NextLeavesForTheMenuAfterOneAndAHalfSecondsKeepingTheCompletedFlag) {
  startScene();
  gm->LevelComplete();
  frames(1, kFrame);
  LevelComplete::_instance->NextBtnClick();
  EXPECT_TRUE(shown(loading));
  run(1.45);
  // 1.45 s is still short of the delay and 1.55 s is past it. Until then the last recorded load is
  // the level's own scene.
  EXPECT_EQ(loads.back(), "InGame");
  run(0.1);
  EXPECT_EQ(loads.back(), "MainMenu");
  EXPECT_TRUE(LevelComplete::isLevelComplete) << "the menu reads it to open level selection";
}

TEST_F(ResultPagesTest, FailPageRetryReloadsWithoutAClickAndHomeClicks) {
  startScene();
  gm->ShowLevelFailPopUp();
  frames(1, kFrame);
  auto& fail = *levelFailPage->getComponent<LevelFail>();
  EXPECT_EQ(LevelFail::_instance.get(), &fail);
  fail.RetryClick();
  EXPECT_TRUE(shown(loading));
  EXPECT_TRUE(SoundManager::Instance(*engine).pool().empty()) << "retry plays no click";
  // The last load is already "InGame" before the retry, so the name alone would not prove a
  // reload; the count has to grow by one.
  const std::size_t before = loads.size();
  run(1.6);
  ASSERT_EQ(loads.size(), before + 1);
  EXPECT_EQ(loads.back(), "InGame");

  gm->ShowLevelFailPopUp();
  frames(1, kFrame);
  levelFailPage->getComponent<LevelFail>()->HomeBtnClick();
  ASSERT_EQ(SoundManager::Instance(*engine).pool().size(), 1u);
  EXPECT_TRUE(SoundManager::Instance(*engine).pool()[0]->isPlayingClip) << "home clicks";
  run(1.6);
  EXPECT_EQ(loads.back(), "MainMenu");
  EXPECT_FALSE(LevelComplete::isLevelComplete);
}

TEST_F(ResultPagesTest, LevelFailOpenedByTheCountdownLeavesTheTruckDrivable) {
  startScene();
  gm->ShowLevelFailPopUp();
  EXPECT_TRUE(gm->isLevelFail);
  // The fail flag does not block the finish, whereas an open continue offer does.
  reachFinish();
  EXPECT_TRUE(gm->isLevelComplete) << "a finish during the fail page still completes the level";
}

}  // namespace
}  // namespace hauler::test
