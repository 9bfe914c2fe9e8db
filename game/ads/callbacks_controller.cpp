#include "game/ads/callbacks_controller.h"

namespace hauler {

// The framework fills this in; until then the call changes nothing.
void CallbacksController::AddCoins(int, AdManager::RewardDescType, AdManager::RewardType) {}

}  // namespace hauler
