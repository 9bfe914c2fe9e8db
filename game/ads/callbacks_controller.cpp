/*
 * Pays coin rewards into the saved preferences and then announces them in the coins popup. A
 * video's report carries only success or failure, so the reward's kind and amount are read from
 * the ad manager when it arrives and must be set there by then.
 */
#include "game/ads/callbacks_controller.h"

#include "engine/core/log.h"
#include "game/ads/coins_added_popup.h"
#include "game/core/coins.h"
#include "game/core/prefs.h"

namespace hauler {

void CallbacksController::awake() { instance.publish(*this); }

void CallbacksController::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  auto* ads = AdManager::instance.get();
  if (!ads) return;
  switch (ads->VideoRewardType) {
    case AdManager::RewardType::Coins:
      logInfo("------ Give coins as reward");
      AddCoins(ads->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
      break;
    case AdManager::RewardType::DoubleCoins:
      logInfo("----- Give Double coins as reward");
      break;
    case AdManager::RewardType::Resume:
      logInfo("----- Resume Game play");
      break;
    case AdManager::RewardType::WelcomeGift:
    case AdManager::RewardType::WatchVideoAgain:
      break;
  }
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  auto& store = prefs(*this);
  changeTotalCoins(store, coins);
  // On disk before anything is shown: a player who kills the app on the popup keeps the coins.
  store.commit();
  // A WatchVideoAgain credit is requested by the popup itself, which then closes, so opening it
  // here would restart it.
  if (rewardType == AdManager::RewardType::WelcomeGift || rewardType == AdManager::RewardType::WatchVideoAgain) return;
  // With no popup published the coins stay credited, just unannounced.
  if (auto* popup = CoinsAddedPopUp::instance.get()) popup->Open(coins, rewardDescType);
}

}  // namespace hauler
