/*
 * Drives a menu whose buttons each forward to a shared controller: the ad manager, the social
 * controller or the web view bridge. Those are looked up at press time, and a missing one makes
 * the press do nothing. The coin balance lives in preferences, not in a field, so showCoins reads
 * it again whenever the label has to change.
 */
#include "game/engagement/menu_sample.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/coins_added_popup.h"
#include "game/core/prefs.h"
#include "game/engagement/facebook_controller.h"
#include "game/engagement/web_view_controller.h"

namespace hauler {
namespace {

constexpr const char* kMyCoins = "MyCoins";
// Fallback for each read of MyCoins; the label and the reward must use the same one, or the first
// reward would start from a different balance than the one shown.
constexpr int kStartingCoins = 100;
constexpr int kSampleScore = 1000;

}  // namespace

void MenuSample::start() {
  showCoins();
  // While this flag is set, the web view controller's update handles the back key even with no web
  // page up. onDestroy clears it so that the next scene gets its back key back.
  if (auto* web = WebViewController::instance.get()) web->backKeyOpensExitPage = true;
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::Menu, 1, 0);
}

void MenuSample::onDestroy() {
  if (auto* web = WebViewController::instance.get()) web->backKeyOpensExitPage = false;
}

void MenuSample::showCoins() {
  if (auto* t = CoinsTxt.get()) t->setText("Coins: " + std::to_string(prefs(*this).getInt(kMyCoins, kStartingCoins)));
}

void MenuSample::PlayClick() {
  logInfo("PlayClick");
  engine().scenes().loadScene("LevelSelectionSample");
}

void MenuSample::WatchVideoClick() {
  logInfo("---- MenuWatchVideo Click");
  auto* ads = AdManager::instance.get();
  if (!ads) return;
  ads->ShowRewardVideoWithCallback([weak = weak_from_this()](bool rewarded) {
    auto self = weak.lock();
    // The video can end after the menu is gone, so both the weak reference and the destroyed state
    // are checked before the page is touched. In that case, or without a reward, the balance stays
    // as it was.
    if (!rewarded || !self || self->isDestroyed()) return;
    auto& page = static_cast<MenuSample&>(*self);
    auto& store = prefs(page);
    // With nothing stored yet this writes 100 + 1000 = 1100; showCoins must come after it to show
    // the new sum.
    store.setInt(kMyCoins, store.getInt(kMyCoins, kStartingCoins) + kVideoReward);
    page.showCoins();
    logInfo("------ Menu Watched video successfully");
    if (auto* popup = CoinsAddedPopUp::instance.get()) popup->Open(kVideoReward, AdManager::RewardDescType::WatchVideo);
  });
}

void MenuSample::FixedRewardVideoClick() {
  // Hands the amount to the ad manager and leaves MyCoins alone, unlike WatchVideoClick.
  if (auto* ads = AdManager::instance.get()) ads->ShowRewardVideo(kVideoReward, AdManager::RewardType::Coins);
}

void MenuSample::LeaderboardsClick() {
  if (auto* ads = AdManager::instance.get()) ads->ShowLeaderBoards();
}

void MenuSample::AchievementsClick() {
  if (auto* ads = AdManager::instance.get()) ads->ShowAchievements();
}

void MenuSample::MoreGamesClick() {
  if (auto* ads = AdManager::instance.get()) ads->ShowMoreGames();
}

void MenuSample::FollowClick() {
  if (auto* ads = AdManager::instance.get()) ads->ShowSocialBtns();
}

void MenuSample::SocialLogInClick() {
  if (auto* social = FacebookController::instance.get()) social->FBLogIn();
}

void MenuSample::SocialShareClick() {
  if (auto* social = FacebookController::instance.get()) social->FBShare();
}

void MenuSample::SubmitScoreClick() {
  if (auto* ads = AdManager::instance.get()) ads->SubmitScore(kSampleScore);
}

void MenuSample::ExitClick() {
  if (auto* web = WebViewController::instance.get()) web->BackPressedAction();
}

}  // namespace hauler
