#include "game/ads/banner_ad.h"

namespace hauler {

namespace {
constexpr float kBannerDelay = 0.2f;
const Vec2 kStandardSize{320, 50};
const Vec2 kMediumSize{300, 250};
}  // namespace

// Published as soon as the object exists, so pages that start in the same frame find it.
void bannerAd::awake() { instance.publish(*this); }

void bannerAd::start() {
  instance.publish(*this);
  adMediumBanner = std::make_unique<ads::BannerView>(engine(), bannerId, kMediumSize, ads::BannerPosition::TopLeft);
  adMediumBanner->loadAd();
  adBanner = std::make_unique<ads::BannerView>(engine(), bannerId, kStandardSize, ads::BannerPosition::Top);
  adBanner->loadAd();
  adBanner->hide();
  adMediumBanner->hide();
}

void bannerAd::showBanner() {
  HideMediumBanner();
  invoke("bannerdelay", kBannerDelay, [this] {
    if (adBanner) adBanner->show();
  });
}

void bannerAd::showMediumBanner() {
  HideBanner();
  if (adMediumBanner) adMediumBanner->show();
}

// A standard banner still waiting for its delayed show is called off too, so a medium
// rectangle asked for meanwhile is never joined by it.
void bannerAd::HideBanner() {
  cancelInvoke("bannerdelay");
  if (adBanner) adBanner->hide();
}

void bannerAd::HideMediumBanner() {
  if (adMediumBanner) adMediumBanner->hide();
}

void bannerAd::DestroyBanner() { adBanner.reset(); }
void bannerAd::DestroyMediumBanner() { adMediumBanner.reset(); }

}  // namespace hauler
