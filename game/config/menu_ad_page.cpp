/*
 * Runs the promotion popup from a delayed opening to the tap that follows its link. Open only
 * schedules showMenuAd, which activates the page and starts the fade and the close button's
 * spring. The picture, link and delay are read from the ad manager when needed, so
 * SetMenuAdTexture has to be called once the picture is there.
 */
#include "game/config/menu_ad_page.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"

namespace hauler {

void MenuAdPage::awake() {
  instance.publish(*this);
  gameObject()->setActive(false);
}

void MenuAdPage::Open() {
  const AdManager* ads = AdManager::instance.get();
  // Without an ad manager the delay falls back to one second.
  invoke("showMenuAd", ads ? ads->menuAdDelay : 1.0f, [this] { showMenuAd(); });
}

void MenuAdPage::showMenuAd() {
  gameObject()->setActive(true);
  auto* tweens = engine().get<TweenSystem>();
  if (!tweens) return;
  // Ignoring the time scale lets the fade run even while game time is stopped.
  if (GameObject* img = MenuAdImg.get()) tweens->alpha(*img, 1.0f, 1.0f).setFrom(0.0f).setIgnoreTimeScale();
  if (GameObject* close = CloseBtn.get()) {
    close->transform().setLocalScale(Vec3(1));
    tweens->scale(*close, Vec3(1), 0.4f).setFrom(Vec3(0, 0, 1)).setDelay(2.5f).setEase(Ease::Spring);
  }
}

void MenuAdPage::MenuAdClick() {
  const AdManager* ads = AdManager::instance.get();
  const std::string link = ads ? ads->MenuAdLinkTo : std::string();
  logInfo("MenuAdLink=", link);
  // The address comes from a downloaded document: the platform opens only web and store links.
  if (auto* services = engine().get<AppServices>(); services && !link.empty()) services->openUrl(link);
  // Runs whether or not a link was opened, so a tap dismisses the page even with an empty address.
  Close();
}

void MenuAdPage::Close() {
  if (GameObject* o = gameObject()) o->setActive(false);
}

void MenuAdPage::SetMenuAdTexture() {
  const AdManager* ads = AdManager::instance.get();
  GameObject* img = MenuAdImg.get();
  if (!ads || !img) return;
  if (auto* image = img->getComponent<Image>()) image->setSprite(ads->menuAdImg);
}

}  // namespace hauler
