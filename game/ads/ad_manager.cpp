#include "game/ads/ad_manager.h"

namespace hauler {

// The framework fills these in; until then the calls change nothing.
void AdManager::RunActions(PageType, int, int) {}
void AdManager::ShowRewardVideo(int, RewardType) {}
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {}

}  // namespace hauler
