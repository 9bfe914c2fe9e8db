/*
 * Shows a one-time gift popup and leads on to the first scene. Open fills in the amount and slides
 * the panel in, claimBtnClick pays through CallbacksController and then closes, and Close asks the
 * ad manager for the first scene, so leaving without claiming moves on as well. The registration
 * function at the end exposes the fields and click methods by name.
 */
#include "game/engagement/welcome_gift_page.h"

#include "engine/app/app_services.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"

namespace hauler {

void WelcomeGiftPage::awake() {
  instance.publish(*this);
  // Comes after publishing, so the hidden page can still be found and opened.
  gameObject()->setActive(false);
}

void WelcomeGiftPage::Open() {
  gameObject()->setActive(true);
  if (auto* amount = Amount.get(); amount && AdManager::instance)
    amount->setText(std::to_string(AdManager::instance->WelcomeGiftReward));
  auto* panel = PopUp.get();
  auto* tweens = engine().get<TweenSystem>();
  // Without a tween system the panel stays where the scene put it, already visible.
  if (!panel || !tweens) return;
  // Fixes x and z, which the tween leaves alone; y then runs from 1000 down to 0.
  panel->transform().setLocalPosition(Vec3{0});
  tweens->moveLocalY(*panel, 0.0f, 0.4f).setFrom(1000.0f).setEase(Ease::Spring);
}

void WelcomeGiftPage::claimBtnClick() {
  // One claim only: the button goes dead at the first press and the page closes.
  auto* button = ClaimBtn.get();
  // claimed_ also covers a page with no ClaimBtn assigned, and Open does not reset it, so
  // reopening this same page cannot pay again.
  if (claimed_ || (button && !button->interactable())) return;
  claimed_ = true;
  if (button) button->setInteractable(false);
  // Coins are added before Close, because closing starts the move to the first scene.
  if (auto* ads = AdManager::instance.get(); ads && CallbacksController::instance)
    CallbacksController::instance->AddCoins(ads->WelcomeGiftReward, AdManager::RewardDescType::WelcomeGift,
                                            AdManager::RewardType::WelcomeGift);
  Close();
}

void WelcomeGiftPage::Close() {
  if (!gameObject()->activeSelf()) return;  // a second close would ask for the menu again
  gameObject()->setActive(false);
  if (auto* ads = AdManager::instance.get()) ads->LoadFirstScene();
}

void WelcomeGiftPage::Prviacy() {
  // An empty PrivacyUrl makes the press do nothing.
  if (auto* services = engine().get<AppServices>(); services && !PrivacyUrl.empty()) services->openUrl(PrivacyUrl);
}

}  // namespace hauler

namespace hauler {

void registerWelcomeGiftPage(ComponentRegistry& registry, UiActions& actions) {
  // Scene files refer to these strings, so renaming a member in C++ must leave its string alone or
  // the scenes must change too.
  registry.add<WelcomeGiftPage>("WelcomeGiftPage")
      .field("PopUp", &WelcomeGiftPage::PopUp)
      .field("ClaimBtn", &WelcomeGiftPage::ClaimBtn)
      .field("Desc", &WelcomeGiftPage::Desc)
      .field("Amount", &WelcomeGiftPage::Amount)
      .field("PrivacyUrl", &WelcomeGiftPage::PrivacyUrl);
  actions.add<WelcomeGiftPage>("WelcomeGiftPage", "claimBtnClick", &WelcomeGiftPage::claimBtnClick);
  actions.add<WelcomeGiftPage>("WelcomeGiftPage", "Close", &WelcomeGiftPage::Close);
  // The spelling is part of the binding: a button has to name the action exactly like this.
  actions.add<WelcomeGiftPage>("WelcomeGiftPage", "Prviacy", &WelcomeGiftPage::Prviacy);
}

}  // namespace hauler
