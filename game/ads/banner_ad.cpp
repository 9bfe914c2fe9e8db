#include "game/ads/banner_ad.h"

namespace hauler {

// The framework fills these in; until then the calls change nothing.
void bannerAd::showBanner() {}
void bannerAd::showMediumBanner() {}

}  // namespace hauler
