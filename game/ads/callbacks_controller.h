#pragma once
// Reward crediting: every coin the framework pays goes through AddCoins, which adds it to the
// saved balance and, for most kinds of reward, opens the coins popup. It also turns the report
// of a rewarded video requested without a callback into its coin reward.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/ads/ad_manager.h"

namespace hauler {

class CallbacksController : public Component {
 public:
  static inline Instance<CallbacksController> instance;

  void VideoRewardCallback(bool isRewarded);
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);

  void awake() override;
};

}  // namespace hauler
