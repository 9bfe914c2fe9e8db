/*
 * Shows one tile per opening and keeps the position in the settings store, so the rotation goes on
 * across launches. Pictures and target addresses stay in the ad manager and are matched to tiles
 * by index. CreateMGList must have run with the picture count before the rotation can move past
 * the first tile, since SetMGList wraps at that count.
 */
#include "game/config/lc_more_games.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"

namespace hauler {
namespace {

Image* tileImage(GameObject& tile) {
  if (auto* own = tile.getComponent<Image>()) return own;
  return tile.getComponentInChildren<Image>(true);
}

}  // namespace

void LCMoreGames::awake() {
  instance.publish(*this);
  IsCreatedMGList = false;
  gameObject()->setActive(false);
}

void LCMoreGames::CreateMGList(int count) {
  MgListCount = count;
  IsCreatedMGList = true;
  const AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  // Stops at the shorter list, so extra tiles or extra pictures are left alone.
  for (std::size_t i = 0; i < MGList.size() && i < ads->MgImgList.size(); ++i) {
    GameObject* tile = MGList[i].get();
    // An empty entry is a picture that did not arrive: the tile keeps its placeholder.
    if (!tile || !ads->MgImgList[i]) continue;
    if (Image* image = tileImage(*tile)) image->setSprite(ads->MgImgList[i]);
  }
}

void LCMoreGames::Open() {
  const AdManager* ads = AdManager::instance.get();
  if (!ads || ads->MgImgList.empty()) return;
  gameObject()->setActive(true);
  // Hides the tile of the previous opening, so that just the one SetMGList picks is visible.
  for (auto& tile : MGList)
    if (GameObject* t = tile.get()) t->setActive(false);
  SetMGList();
}

void LCMoreGames::SetMGList() {
  if (MGList.empty()) return;
  SettingsStore& store = prefs(*this);
  // With three pictures, a stored 1 gives 2, and a stored 2 gives 3, which wraps to 0. With
  // nothing stored the first opening gives 0.
  int next = store.getInt("LastShownMGIndex", -1) + 1;
  if (next >= MgListCount || next < 0) next = 0;
  // The tile list bounds the rotation: a position without a tile shows nothing.
  if (next < static_cast<int>(MGList.size()))
    if (GameObject* tile = MGList[static_cast<std::size_t>(next)].get()) tile->setActive(true);
  // Stored even when the position had no tile, so the next opening moves on.
  store.setInt("LastShownMGIndex", next);
}

void LCMoreGames::MGBtnClick(int index) {
  const AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= static_cast<int>(ads->MgLinkToList.size())) return;
  if (auto* services = engine().get<AppServices>())
    services->openUrl(ads->MgLinkToList[static_cast<std::size_t>(index)]);
}

void LCMoreGames::Close() {
  if (GameObject* o = gameObject()) o->setActive(false);
}

}  // namespace hauler
