#include "game/level/level_fail.h"

#include "engine/core/engine.h"
#include "game/frontend/audio_clip_manager.h"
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
