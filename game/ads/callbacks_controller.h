#pragma once
// The framework's reward crediting: every coin the framework pays goes through AddCoins.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/ads/ad_manager.h"

namespace hauler {

class CallbacksController : public Component {
 public:
  static inline Instance<CallbacksController> instance;

  // The framework fills this in.
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
};

}  // namespace hauler
