#include "game/frontend/menu_placeholder.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_actions.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"

namespace hauler {

// As the main menu page does: the standard banner, and the menu's page hook, which signs in to game
// services and preloads rewarded videos.
void MenuPlaceholder::start() {
  if (auto* banner = bannerAd::instance.get()) banner->showBanner();
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::Menu, 1, 0);
}

void MenuPlaceholder::PlayClick() { engine().scenes().loadScene("InGame"); }

void registerMenuPlaceholder(ComponentRegistry& registry, UiActions& actions) {
  registry.add<MenuPlaceholder>("MenuPlaceholder");
  actions.add<MenuPlaceholder>("MenuPlaceholder", "PlayClick", &MenuPlaceholder::PlayClick);
}

}  // namespace hauler
