#include "game/level/level_complete.h"

#include <string>

#include "engine/app/app_services.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/ads/callbacks_controller.h"
#include "game/core/coins.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/game_manager.h"
#include "game/level/result_page_steps.h"
#include "game/services/analytics_manager.h"

namespace hauler {

namespace {
// The publisher's name on the app store, for the list of its games.
constexpr const char* kPublisherStoreName = "Hauler Games";
}  // namespace

void LevelComplete::UpdateCoinText() { showCoins(*this, totalCoinsText); }

void LevelComplete::onEnable() {
  isLevelComplete = true;
  UpdateCoinText();
  const auto* gm = GameManager::_instance.get();
  const int reward = gm ? gm->rewardOfLevel(gm->levelNumber()) : 0;
  changeTotalCoins(prefs(*this), reward);
  UpdateCoinText();
}

void LevelComplete::start() {
  showMediumBanner();
  if (auto* analytics = AnalyticsManager::instance.get()) analytics->Levelcomplete(currentLevel());
  const auto* gm = GameManager::_instance.get();
  levelCoins = gm ? gm->rewardOfLevel(gm->levelNumber()) : 0;
  _instance.publish(*this);
  if (auto* label = levelRewardTxt.get()) label->setText(std::to_string(levelCoins));
}

void LevelComplete::NextBtnClick() {
  playSound(engine(), kClickSlot);
  showLoading();
  runPageHook(AdManager::PageType::LC);
  invoke("LoadMainMenu", kSceneChangeDelay, [this] { engine().scenes().loadScene("MainMenu"); });
}

void LevelComplete::MoreGames() {
  const std::string link = std::string(kPublisherStoreLinkPrefix) + encodeQueryValue(kPublisherStoreName);
  if (auto* app = engine().get<AppServices>()) app->openUrl(link);
}

// The x2 control: a rewarded video watched to its end pays the level's coins once more. The
// page may be gone when the report comes (a scene change meanwhile); then nothing is paid.
void LevelComplete::doubleMyLevelScore() {
  playSound(engine(), kClickSlot);
  auto* ads = AdManager::instance.get();
  if (!ads || doubled_) return;
  const Ref<LevelComplete> self(std::static_pointer_cast<LevelComplete>(shared_from_this()));
  ads->ShowRewardVideoWithCallback([self](bool rewarded) {
    LevelComplete* page = self.get();
    if (!rewarded || !page || page->doubled_) return;
    page->doubled_ = true;
    if (auto* credit = CallbacksController::instance.get())
      credit->AddCoins(page->levelCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
    page->UpdateCoinText();
    showObject(page->doubleBtn, false);
  });
}

}  // namespace hauler
