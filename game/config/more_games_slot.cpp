/*
 * Ties the more-games tile to this component's enabled state by passing both changes on to the ad
 * manager.
 */
#include "game/config/more_games_slot.h"

#include "game/ads/ad_manager.h"

namespace hauler {

void MoreGamesSlot::onEnable() {
  if (AdManager* ads = AdManager::instance.get()) ads->ShowLCMoreGames();
}

void MoreGamesSlot::onDisable() {
  if (AdManager* ads = AdManager::instance.get()) ads->HideLCMoreGames();
}

}  // namespace hauler
