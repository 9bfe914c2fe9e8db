/*
 * Gives the result pages small steps that look up their target at the moment of the call and do
 * nothing when it is absent, so a page still works without ads, banner or GameManager.
 */
#include "game/level/result_page_steps.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/banner_ad.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/level/game_manager.h"

namespace hauler {

// Reads the stored total, so a caller must store a payment before it refreshes the label.
void showCoins(const Component& page, const Ref<Text>& label) {
  if (auto* t = label.get()) t->setText(std::to_string(prefs(page).getInt(GameEnum::totalCoins)));
}

int currentLevel() {
  auto* gm = GameManager::_instance.get();
  return gm ? gm->levelNumber() : 1;
}

void showLoading() {
  if (auto* gm = GameManager::_instance.get()) showObject(gm->LoadingePanelNew, true);
}

void runPageHook(AdManager::PageType page) {
  if (auto* ads = AdManager::instance.get()) ads->RunActions(page, currentLevel(), 0);
}

void showMediumBanner() {
  if (auto* banner = bannerAd::instance.get()) banner->showMediumBanner();
}

}  // namespace hauler
