/*
 * Runs the level fail page, from the reason it shows to the delayed scene load that leaves it.
 * onEnable words the reason, start publishes the page and does its reporting, and both buttons
 * raise the loading overlay and run the page hook before they schedule a load.
 */
#include "game/level/level_fail.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/level_data.h"
#include "game/level/lf.h"
#include "game/level/result_page_steps.h"
#include "game/services/analytics_manager.h"

namespace hauler {

void LevelFail::UpdateCoinText() { showCoins(*this, totalCoinsText); }

void LevelFail::start() {
  _instance.publish(*this);
  UpdateCoinText();
  showMediumBanner();
  if (auto* analytics = AnalyticsManager::instance.get()) analytics->Levelfail(currentLevel());
}

void LevelFail::onEnable() {
  auto* text = reasonText.get();
  if (!text) return;
  // The time is tested before the crash flag because both can hold at once: a crash with 0 seconds
  // left reads as time up. Without a published LevelData the time test is skipped and the crash
  // flag decides.
  const auto* level = LevelData::_instance.get();
  if (level && level->timeToReach <= 0)
    text->setText("Time is up! The delivery did not arrive in time.");
  else if (LF::isCollided)
    text->setText("You crashed! The load ended up on the ground.");
  else
    text->setText("The delivery did not make it. Try again!");
}

void LevelFail::RetryClick() {
  showLoading();
  runPageHook(AdManager::PageType::LF);
  invoke("Retry", kSceneChangeDelay,
         [this] { engine().scenes().loadScene(engine().scenes().activeScene().buildIndex); });
}

void LevelFail::HomeBtnClick() {
  playSound(engine(), kClickSlot);
  showLoading();
  runPageHook(AdManager::PageType::LF);
  invoke("LoadMainMenu", kSceneChangeDelay, [this] { engine().scenes().loadScene("MainMenu"); });
}

}  // namespace hauler
