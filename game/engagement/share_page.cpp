#include "game/engagement/share_page.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"
#include "game/engagement/popup_motion.h"

namespace hauler {

void SharePage::awake() {
  instance.publish(*this);
  gameObject()->setActive(false);
}

void SharePage::Open() {
  gameObject()->setActive(true);
  auto* ads = AdManager::instance.get();
  if (auto* desc = Desc.get(); desc && ads && !ads->ShareDesc.empty()) desc->setText(ads->ShareDesc);
  slideIn(*this, PopUp);
  // The close control arrives late, so the share button is seen first.
  popIn(*this, CloseBtn, 2.5f);
}

void SharePage::ShareClick() {
  prefs(*this).setString("IsFBShared", "true");
  auto* ads = AdManager::instance.get();
  if (!ads) return;
  // A failed share pays nothing and leaves the popup open to try again.
  if (!ads->FacebookShare(0)) return;
  if (ads->ShareCoins > 0)
    ads->startRoutine(ads->AddCoinsWithDelay(2.0f, ads->ShareCoins, AdManager::RewardDescType::Sharing));
  Close();
}

void SharePage::Close() { gameObject()->setActive(false); }

}  // namespace hauler
