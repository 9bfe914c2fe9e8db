/*
 * Switches menu pages by setting the shown state of each object a method names. No current page is
 * recorded, so what is visible is the sum of those calls, and a page a method does not name stays
 * as it was. awake prepares the saved progress and opens the first page before start plays a sound
 * and shows the banner. Where a loading panel is used, the pages swap at once and a timer takes
 * the panel down later.
 */
#include "game/frontend/page_handler.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/core/scene_handover.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/progress.h"

namespace hauler {

void PageHandler::SetStoreDefaults() {
  auto& store = prefs(*this);
  if (!store.hasKey(GameEnum::totalCoins)) store.setInt(GameEnum::totalCoins, 0);
  if (!store.hasKey(GameEnum::vehiclePurchased)) store.setString(GameEnum::vehiclePurchased, kFirstOwnership);
  if (!store.hasKey(GameEnum::levelUnlocked)) store.setInt(GameEnum::levelUnlocked, 1);
  if (!store.hasKey(GameEnum::isShareDone)) store.setString(GameEnum::isShareDone, "false");
  // Runs after the defaults, so the three keys it checks exist by now; it logs unusable values and
  // changes none.
  warnAboutBrokenProgress(store);
}

// The defaults come first so that code run by showing a page finds its keys. The flag is cleared
// once used, or the next load of this scene would open on level selection again.
void PageHandler::awake() {
  SetStoreDefaults();
  _instance.publish(*this);
  if (LevelCompleteFlag::isLevelComplete) {
    Open_LevelSelection();
    LevelCompleteFlag::isLevelComplete = false;
  } else {
    Open_Menu();
  }
}

void PageHandler::start() {
  playSound(engine(), 0);
  logInfo("PageHandlerStart");
  if (auto* banner = bannerAd::instance.get()) banner->showBanner();
}

void PageHandler::showLoading(float seconds) {
  showObject(loadingPanel, true);
  invoke("closeLoading", seconds, [this] { closeLoading(); });
}

// Music takes over slot 0 and leaves the other slots alone; the resize makes that index valid when
// the list is empty. Without a player the page change still stands, just without new music.
void PageHandler::playMusic(const std::shared_ptr<AudioClip>& clip) {
  auto* player = AudioClipManager::Instance(engine());
  if (!player) return;
  if (player->Sounds.empty()) player->Sounds.resize(1);
  player->Sounds[0] = clip;
  player->Play(0);
}

void PageHandler::Open_Menu() {
  showObject(menuPage, true);
  showObject(upgradePage, false);
  showObject(levelSelectionPage, false);
  showObject(settingsPages, false);
  playMusic(MenuSound);
}

// SelectionSound carries on through the mode, environment and level pages, which start no music of
// their own.
void PageHandler::Open_Upgrade() {
  showLoading(1.5f);
  showObject(upgradePage, true);
  showObject(menuPage, false);
  showObject(levelSelectionPage, false);
  showObject(settingsPages, false);
  showObject(ModeSelectPage, false);
  playMusic(SelectionSound);
}

void PageHandler::Open_ModeSelection() {
  showLoading(1.0f);
  showObject(ModeSelectPage, true);
  showObject(upgradePage, false);
  showObject(EnviSelectPage, false);
}

void PageHandler::Open_EnviSelection() {
  showLoading(1.0f);
  showObject(EnviSelectPage, true);
  showObject(ModeSelectPage, false);
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::adRequest, 1, 0);
}

void PageHandler::Open_LevelSelection() {
  showLoading(1.5f);
  showObject(levelSelectionPage, true);
  showObject(EnviSelectPage, false);
  showObject(upgradePage, false);
  showObject(settingsPages, false);
  showObject(menuPage, false);
}

void PageHandler::Open_Settings() {
  showObject(settingsPages, true);
  showObject(menuPage, false);
  showObject(upgradePage, false);
  showObject(levelSelectionPage, false);
}

// Returns to the menu whichever page was open before, and leaves the music as it is.
void PageHandler::Close_Settings() {
  showObject(menuPage, true);
  showObject(settingsPages, false);
}

void PageHandler::closeLoading() { showObject(loadingPanel, false); }

}  // namespace hauler
