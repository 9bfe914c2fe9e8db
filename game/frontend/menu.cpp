/*
 * Runs the main menu page and the no-network exit popup. Both publish themselves in awake; the
 * menu then keeps its coin label current and passes button presses on to the page handler, the ad
 * manager or the platform services. Those are looked up at the moment of the press, and one that
 * is absent is skipped.
 */
#include "game/frontend/menu.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"
#include "game/core/scene_handover.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/progress.h"

namespace hauler {

namespace {

void openLink(Engine& engine, const std::string& url) {
  if (auto* app = engine.get<AppServices>()) app->openUrl(url);
}

}  // namespace

void quitApp(Engine& engine) {
  if (auto* app = engine.get<AppServices>()) app->quit();
}

void Menu::awake() { _instance.publish(*this); }

void Menu::start() {
  CameFromMenuFlag::cameFromMenu = true;
  logInfo("cameFromMenu ", CameFromMenuFlag::cameFromMenu.get() ? "True" : "False");
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::Menu, 1, 0);
}

void Menu::PlayClick() {
  playSound(engine(), 1);
  if (auto* pages = PageHandler::_instance.get()) pages->Open_Upgrade();
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::Upgrade, 1, 0);
}

// A market: link is opened by the store app on Android, here as a search by publisher.
void Menu::MoreGames() { openLink(engine(), std::string("market://search?q=pub:") + kPublisherStoreName); }

void Menu::Ach() {
  if (auto* ads = AdManager::instance.get()) ads->ShowAchievements();
}

void Menu::LB() {
  if (auto* ads = AdManager::instance.get()) ads->ShowLeaderBoards();
}

void Menu::Prviacy() { openLink(engine(), kPrivacyPolicyUrl); }

void Menu::ShowExit(bool show) { showObject(ExitPage, show); }

void Menu::quit() { quitApp(engine()); }

void Menu::UpdateCoinText() {
  auto* label = totalCoinsText.get();
  if (!label) return;
  const int coins = coinBalance(prefs(*this));
  // Compared first, so a label that did not change is not rebuilt every frame.
  char digits[16];
  // An int needs at most 11 characters and a terminator, so 16 bytes always hold it and n is the
  // true text length: 1250 coins give n = 4.
  const int n = std::snprintf(digits, sizeof digits, "%d", coins);
  if (label->text() != std::string_view(digits, static_cast<std::size_t>(n))) label->setText(digits);
}

void ExitPopUp::awake() {
  instance.publish(*this);
  // The popup starts hidden whatever the scene data says. Nothing in this class shows it again, so
  // its user has to switch ExitInNoNet on.
  showObject(ExitInNoNet, false);
}

void ExitPopUp::NoClick() { showObject(ExitInNoNet, false); }

void ExitPopUp::YesClick() { quitApp(engine()); }

}  // namespace hauler
