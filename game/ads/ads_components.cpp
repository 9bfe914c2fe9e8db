/*
 * Tells the component registry which advertising components exist and which of their members can
 * be set by name, and gives the UI two popup actions. Each entry ties a text name to a C++ type or
 * member pointer, so the names form a contract with the data that uses them. State that the code
 * works out at run time, such as the rotation position, is left out.
 */
#include "game/ads/ads_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/coins_added_popup.h"
#include "game/ads/persist_across_scenes.h"

namespace hauler {

namespace {

// The text names are independent of the members: renaming a member leaves the data valid, while
// changing the text breaks data that uses the old name. AdInPages is not listed, so its slot 0
// keeps the default 1 unless code changes it. The addresses built in awake are absent as well.
void registerAdManager(ComponentRegistry& registry) {
  registry.add<AdManager>("AdManager")
      .field("Loading", &AdManager::Loading)
      .field("Game_Category", &AdManager::Game_Category)
      .field("menuAdDelay", &AdManager::menuAdDelay)
      .field("RatingPopInLevels", &AdManager::RatingPopInLevels)
      .field("SharingPopInLevels", &AdManager::SharingPopInLevels)
      .field("ShareUrl", &AdManager::ShareUrl)
      .field("PopUpDelayTime", &AdManager::PopUpDelayTime)
      .field("WelcomeGiftReward", &AdManager::WelcomeGiftReward)
      .field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo)
      .field("RateDesc", &AdManager::RateDesc)
      .field("ShareDesc", &AdManager::ShareDesc)
      .field("RotationVideoAdsList", &AdManager::RotationVideoAdsList)
      .field("RateCoins", &AdManager::RateCoins)
      .field("ShareCoins", &AdManager::ShareCoins)
      .field("MgLink", &AdManager::MgLink)
      .field("ExitLink", &AdManager::ExitLink)
      .field("ConfigServerUrl", &AdManager::ConfigServerUrl)
      .field("YoutubeUrl", &AdManager::YoutubeUrl)
      .field("TwitterUrl", &AdManager::TwitterUrl)
      .field("FacebookUrl", &AdManager::FacebookUrl)
      .field("InstagramUrl", &AdManager::InstagramUrl)
      .field("welcomeGiftPage", &AdManager::welcomeGiftPage)
      .field("ratePage", &AdManager::ratePage)
      .field("sharePage", &AdManager::sharePage)
      .field("menuAdPage", &AdManager::menuAdPage)
      .field("socialBtnsPanel", &AdManager::socialBtnsPanel)
      .field("lcMoreGames", &AdManager::lcMoreGames);
}

}  // namespace

// Both arguments are filled in place. A new advertising component needs an entry here before it
// can be created by name, and a button handler needs one in actions.
void registerAdsComponents(ComponentRegistry& registry, UiActions& actions) {
  registerAdManager(registry);
  // Net3PlacementId keeps its default "rewardedVideo" when no value is given. IsEnableNet3Reward
  // may start as true from data; otherwise AdManager::RequestRewardVideo turns it on when the
  // rotation contains 3.
  registry.add<AdController>("AdController")
      .field("Net2AdUnitID", &AdController::Net2AdUnitID)
      .field("Net2RewardID", &AdController::Net2RewardID)
      .field("Net3GameID", &AdController::Net3GameID)
      .field("Net1ID", &AdController::Net1ID)
      .field("Net3PlacementId", &AdController::Net3PlacementId)
      .field("IsEnableNet3Reward", &AdController::IsEnableNet3Reward);
  registry.add<bannerAd>("bannerAd").field("bannerId", &bannerAd::bannerId);
  // Registered by name alone, as it has no fields to set from data.
  registry.add<CallbacksController>("CallbacksController");
  registry.add<PersistAcrossScenes>("PersistAcrossScenes");
  registry.add<CoinsAddedPopUp>("CoinsAddedPopUp")
      .field("PopUp", &CoinsAddedPopUp::PopUp)
      .field("CloseBtn", &CoinsAddedPopUp::CloseBtn)
      .field("Desc", &CoinsAddedPopUp::Desc)
      .field("RewardDesc", &CoinsAddedPopUp::RewardDesc);
  // The component and method names together identify the action, so they must match what a button
  // refers to.
  actions.add<CoinsAddedPopUp>("CoinsAddedPopUp", "Close", &CoinsAddedPopUp::Close);
  actions.add<CoinsAddedPopUp>("CoinsAddedPopUp", "WatchVideoClick", &CoinsAddedPopUp::WatchVideoClick);
}

}  // namespace hauler
