#include "game/ads/ad_manager.h"

#include "engine/core/log.h"
#include "game/services/play_services_controller.h"

namespace hauler {

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  logInfo("----- RunActions pageType=", static_cast<int>(CurrentPage));
  switch (CurrentPage) {
    case PageType::Menu:
      if (auto* services = PlayServicesController::instance.get()) services->CheckAutoSignIn();
      break;
    case PageType::LC:
      CheckAndDisplayPopUp(LvlNo);
      UnlockAchievements(LvlNo);
      if (score > 0) SubmitScore(score);
      break;
    default:
      break;
  }
}

// The framework fills these in; until then the calls change nothing.
void AdManager::ShowRewardVideo(int, RewardType) {}
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {}

}  // namespace hauler
