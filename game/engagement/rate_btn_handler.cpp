/*
 * Keeps a rate button in step with the stored "IsRated" flag. start reads the flag once and either
 * disables the button or hooks up its click, and while the component is enabled RatePage's
 * callback disables the button as soon as the popup is completed.
 */
#include "game/engagement/rate_btn_handler.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"
#include "game/engagement/rate_page.h"

namespace hauler {

void RateBtnHandler::onEnable() {
  RatePage::RateSuccessCallBack.subscribe(*this, [this] { RateSuccess(); });
}

// Pairs with onEnable, so switching the object off and on does not pile up subscriptions.
void RateBtnHandler::onDisable() { RatePage::RateSuccessCallBack.unsubscribe(*this); }

void RateBtnHandler::start() {
  if (prefs(*this).getString("IsRated", "false") == "true") {
    setInteractable(false);
    return;
  }
  setInteractable(true);
  // A non-zero clickListener_ means the click is already hooked up, so a second start would not
  // open the popup twice per press.
  if (auto* button = gameObject()->getComponent<Button>(); button && !clickListener_)
    clickListener_ = button->onClick.addListener([] {
      if (auto* ads = AdManager::instance.get()) ads->ShowRatePopUp();
    });
}

void RateBtnHandler::RateSuccess() { setInteractable(false); }
void RateBtnHandler::RateFailed() { setInteractable(true); }

void RateBtnHandler::setInteractable(bool on) {
  if (auto* button = gameObject() ? gameObject()->getComponent<Button>() : nullptr) button->setInteractable(on);
}

}  // namespace hauler
