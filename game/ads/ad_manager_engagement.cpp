// The ad manager's engagement operations: the rate and share popups after chosen levels, the
// follow and share rewards, and the forwarders to the web view and the game services.
#include <algorithm>

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/framework_pages.h"
#include "game/core/prefs.h"
#include "game/services/play_services_controller.h"
#include "sdk/bridge/native_call.h"

namespace hauler {
namespace {

// The unnamed namespace keeps this helper local to its source file, so an equal name elsewhere
// does not clash at link time.
bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Missing app services count as offline, which also keeps the popups below from being scheduled.
bool AdManager::isWifi_OR_Data_Availble() const {
  auto* app = engine().get<AppServices>();
  return app && app->isNetworkReachable();
}

// Tries rating before sharing and stops at the first match. For level 5 in both lists, a player
// who has not rated gets the rate popup; once IsRated holds another value, the share popup has its
// turn.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  auto& store = prefs(*this);
  if (isWifi_OR_Data_Availble() && contains(RatingPopInLevels, LvlNo) && store.getString("IsRated", "false") == "false") {
    // The check runs now but the page opens PopUpDelayTime seconds later; a change to the stored
    // flag in between does not cancel it.
    invoke("ShowRatePopUp", PopUpDelayTime, [this] { ShowRatePopUp(); });
    return true;
  }
  if (isWifi_OR_Data_Availble() && contains(SharingPopInLevels, LvlNo) &&
      store.getString("IsFBShared", "false") == "false") {
    invoke("ShowSharePopUp", PopUpDelayTime, [this] { ShowSharePopUp(); });
    return true;
  }
  return false;
}

// The page is resolved when the delay ends, not when the popup was scheduled, so a page gone by
// then is simply not opened.
void AdManager::ShowRatePopUp() {
  if (auto* page = FrameworkPages::rate.get()) page->Open();
}

void AdManager::ShowSharePopUp() {
  if (auto* page = FrameworkPages::share.get()) page->Open();
}

// The text is taken by value so that it can be moved on to the web view. Without a web view the
// message is dropped.
void AdManager::ShowToast(std::string msg) {
  if (auto* web = FrameworkPages::webView.get()) web->ShowToastMsg(std::move(msg));
}

void AdManager::ShowMoreGames() {
  if (auto* web = FrameworkPages::webView.get()) web->ShowMoreGames();
}

void AdManager::ShowSocialBtns() {
  if (auto* panel = FrameworkPages::socialButtons.get()) panel->Open();
}

void AdManager::HideSocialBtns() {
  if (auto* panel = FrameworkPages::socialButtons.get()) panel->Close();
}

// Returns at once; the coins arrive later through the routine, so callers must not expect a
// changed balance on return.
void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  startRoutine(AddCoinsAfter(waitTime, coins, TypeofDesc));
}

// The parameters are plain values, so they live in the coroutine's frame across the wait and do
// not depend on the caller.
Routine AdManager::AddCoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await WaitForSeconds{waitTime};
  if (auto* credit = CallbacksController::instance.get()) credit->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

// Records the follow under usedKey, then pays if there is something to pay: 100 coins arrive after
// 2 seconds, while 0 leaves only the stored flag.
void AdManager::follow(const std::string& link, const char* usedKey, int rewardCoins) {
  if (auto* app = engine().get<AppServices>()) app->openUrl(link);
  prefs(*this).setString(usedKey, "true");
  if (rewardCoins > 0) AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing);
}

void AdManager::YoutubeSubscribe(int rewardCoins) { follow(YoutubeChannelLink, "YoutubeUsed", rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { follow(TwitterPageLink, "TwitterUsed", rewardCoins); }
void AdManager::FBLike(int rewardCoins) { follow(FacebookPageLink, "FacebookUsed", rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { follow(InstagramPageLink, "InstagramUsed", rewardCoins); }

bool AdManager::FacebookShare(int rewardCoins) {
  // Leaving here keeps the reward tied to a native call that succeeded.
  if (!callNative(engine(), kWebViewClass, "FBShare", {ShareUrl})) return false;
  if (rewardCoins > 0) AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing);
  return true;
}

bool AdManager::ShareIT() {
  // The enum is cast to int for the native call's argument list; the receiver gets 2 for Sharing.
  return callNative(engine(), kWebViewClass, "shareIt", {static_cast<int>(RewardDescType::Sharing)});
}

void AdManager::ShowLeaderBoards() {
  if (auto* services = PlayServicesController::instance.get()) services->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
  if (auto* services = PlayServicesController::instance.get()) services->ShowAchievements();
}

void AdManager::SubmitScore(int score) {
  if (auto* services = PlayServicesController::instance.get()) services->SubmitScoreToLB(score);
}

void AdManager::UnlockAchievements(int LvlNo) {
  if (auto* services = PlayServicesController::instance.get()) services->Check_UnlockAchievement(LvlNo);
}

}  // namespace hauler
