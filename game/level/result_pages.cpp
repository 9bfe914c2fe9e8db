// The three pages that end an attempt and the double-reward popup holder.
#include <string>

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/core/game_enum.h"
#include "game/core/coins.h"
#include "game/core/prefs.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/double_reward_obj.h"
#include "game/level/game_manager.h"
#include "game/level/level_complete.h"
#include "game/level/level_data.h"
#include "game/level/level_fail.h"
#include "game/level/pre_level_fail.h"
#include "game/services/analytics_manager.h"

namespace hauler {

namespace {

constexpr int kClickSlot = 2;
constexpr float kSceneChangeDelay = 1.5f;
// The publisher's name on the app store, for the list of its games.
constexpr const char* kPublisherStoreName = "Hauler Games";

// An empty reference is skipped, which lets a scene leave out optional objects.
void show(const Ref<GameObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

// The page serves only to reach the preferences; the number comes from the stored total and not
// from a value kept by the page.
void showCoins(const Component& page, const Ref<Text>& label) {
  if (auto* t = label.get()) t->setText(std::to_string(prefs(page).getInt(GameEnum::totalCoins)));
}

// Falls back to level 1, so the analytics and ad calls below still get a level number when no
// GameManager is published.
int currentLevel() {
  auto* gm = GameManager::_instance.get();
  return gm ? gm->levelNumber() : 1;
}

void showLoading() {
  if (auto* gm = GameManager::_instance.get()) show(gm->LoadingePanelNew, true);
}

void runPageHook(AdManager::PageType page) {
  if (auto* ads = AdManager::instance.get()) ads->RunActions(page, currentLevel(), 0);
}

void showMediumBanner() {
  if (auto* banner = bannerAd::instance.get()) banner->showMediumBanner();
}

}  // namespace

// Level complete.

void LevelComplete::UpdateCoinText() { showCoins(*this, totalCoinsText); }

// Writes the label before and after the payment because UpdateCoinText reads the stored total:
// with 500 stored and a reward of 200, it is set to 500 and then to 700. Without a GameManager the
// reward is 0.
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
  // Looks the reward up again for the label; the payment in onEnable does not use levelCoins, so
  // changing this value does not change what that payment adds.
  levelCoins = gm ? gm->rewardOfLevel(gm->levelNumber()) : 0;
  _instance.publish(*this);
  if (auto* label = levelRewardTxt.get()) label->setText(std::to_string(levelCoins));
}

// The overlay goes up first and covers the 1.5 second wait before the menu loads. The scheduled
// lambda reaches the engine through this, so the page must still exist when it runs.
void LevelComplete::NextBtnClick() {
  playSound(engine(), kClickSlot);
  showLoading();
  runPageHook(AdManager::PageType::LC);
  invoke("LoadMainMenu", kSceneChangeDelay, [this] { engine().scenes().loadScene("MainMenu"); });
}

void LevelComplete::MoreGames() {
  const std::string link = std::string(kPublisherStoreLinkPrefix) + kPublisherStoreName;
  if (auto* app = engine().get<AppServices>()) app->openUrl(link);
}

void LevelComplete::doubleMyLevelScore() { playSound(engine(), kClickSlot); }

// Level fail.

void LevelFail::UpdateCoinText() { showCoins(*this, totalCoinsText); }

void LevelFail::start() {
  _instance.publish(*this);
  UpdateCoinText();
  showMediumBanner();
  if (auto* analytics = AnalyticsManager::instance.get()) analytics->Levelfail(currentLevel());
}

// Reloads the scene being played. Its build index is read when the delay ends and not at the
// click, so the lambda loads whichever scene is active at that moment.
void LevelFail::RetryClick() {
  showLoading();
  runPageHook(AdManager::PageType::LF);
  invoke("Retry", kSceneChangeDelay,
         [this] { engine().scenes().loadScene(engine().scenes().activeScene().buildIndex); });
}

// Takes the same overlay, hook and delay as a retry but loads the menu by name.
void LevelFail::HomeBtnClick() {
  playSound(engine(), kClickSlot);
  showLoading();
  runPageHook(AdManager::PageType::LF);
  invoke("LoadMainMenu", kSceneChangeDelay, [this] { engine().scenes().loadScene("MainMenu"); });
}

// Continue offer.

void PreLevelFail::awake() { _instance.publish(*this); }

void PreLevelFail::onEnable() {
  auto* level = LevelData::_instance.get();
  // Time used up wins over the crash: 0 seconds left shows timeUp, 0.5 left shows youCrashed. A
  // missing LevelData counts as time left, and since the second call negates the same flag, the
  // two panels are never both switched on here.
  const bool outOfTime = level && level->timeToReach <= 0;
  show(timeUp, outOfTime);
  show(youCrashed, !outOfTime);
}

void PreLevelFail::start() { show(continueBtn, true); }

// Double-reward popup.

void DoubleRewardObj::start() { instance.publish(*this); }
// Switches the referenced Popup object in either direction, and does nothing when the scene gave
// none.
void DoubleRewardObj::Show(bool on) { show(Popup, on); }
void DoubleRewardObj::DoubleRewardedVideo() { show(Popup, false); }

}  // namespace hauler
