/*
 * Runs the rate popup and tells its subscribers when the player is done. Open resets the stars and
 * buttons, StarClick then reveals one of two buttons, and either button stores "IsRated", tells
 * the listeners and closes the page.
 */
#include "game/engagement/rate_page.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"
#include "game/engagement/popup_motion.h"
#include "game/services/analytics_manager.h"

namespace hauler {

void RateSuccessCheck::subscribe(const Component& owner, Listener listener) {
  listeners_.push_back({owner.weak_from_this(), std::move(listener)});
}

void RateSuccessCheck::unsubscribe(const Component& owner) {
  std::erase_if(listeners_, [&](const Entry& e) {
    auto o = e.owner.lock();
    // Entries whose owner has expired are dropped here too, so the list is tidied whenever someone
    // unsubscribes.
    return !o || o.get() == &owner;
  });
}

void RateSuccessCheck::tell() {
  // A listener may unsubscribe while being told; walk a copy.
  const auto entries = listeners_;
  for (const auto& e : entries)
    if (auto o = e.owner.lock(); o && !o->isDestroyed()) e.listener();
}

void RatePage::awake() {
  instance.publish(*this);
  // Published first, then hidden, so that other code can find the page and open it later.
  gameObject()->setActive(false);
}

void RatePage::Open() {
  gameObject()->setActive(true);
  for (auto& star : FillStars) setShown(star, false);
  setShown(ThankYouBtn, false);
  setShown(RateBtn, false);
  auto* ads = AdManager::instance.get();
  // An empty RateDesc keeps the text set in the scene.
  if (auto* desc = Desc.get(); desc && ads && !ads->RateDesc.empty()) desc->setText(ads->RateDesc);
  slideIn(*this, PopUp);
}

// The buttons follow the latest tap, not the lit stars: with five stars, tapping 5 and then 2
// leaves all five lit but shows ThankYouBtn.
void RatePage::StarClick(int StarCount) {
  setShown(RateBtn, false);
  setShown(ThankYouBtn, false);
  // Stars past the count stay as they were: lowering a rating keeps the higher stars lit.
  for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i) setShown(FillStars[i], true);
  // A count of 4 shows RateBtn, 3 shows ThankYouBtn.
  const bool high = StarCount >= 4;
  setShown(high ? RateBtn : ThankYouBtn, true);
  if (auto* analytics = AnalyticsManager::instance.get()) analytics->RatePopup(high);
}

void RatePage::RateClick() {
  prefs(*this).setString("IsRated", "true");
  if (auto* app = engine().get<AppServices>()) app->openUrl(kStoreDetailsPrefix + app->packageId());
  auto* ads = AdManager::instance.get();
  // The delayed payment runs as a routine of the ad manager rather than of this page, which Close
  // deactivates a few lines below.
  if (ads && ads->RateCoins > 0)
    ads->startRoutine(ads->AddCoinsWithDelay(2.0f, ads->RateCoins, AdManager::RewardDescType::Rating));
  RateSuccessCallBack.tell();
  Close();
}

void RatePage::ThankYouClick() {
  prefs(*this).setString("IsRated", "true");
  RateSuccessCallBack.tell();
  Close();
}

void RatePage::Close() { gameObject()->setActive(false); }

}  // namespace hauler
