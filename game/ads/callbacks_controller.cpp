#include "game/ads/callbacks_controller.h"

#include "engine/core/log.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"

namespace hauler {

// Credits the coins; the coins popup comes with the rest of reward crediting.
void CallbacksController::AddCoins(int coins, AdManager::RewardDescType, AdManager::RewardType) {
  auto& store = prefs(*this);
  store.setInt(GameEnum::totalCoins, store.getInt(GameEnum::totalCoins) + coins);
  logInfo("------ coins added: ", coins);
}

}  // namespace hauler
