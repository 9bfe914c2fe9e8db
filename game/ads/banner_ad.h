#pragma once
// Network 2's banners: a standard banner at the top centre and a medium rectangle at the top
// left, one at a time, switched by the pages. Both are created once and then only shown and
// hidden.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "sdk/ads/banner_view.h"

namespace hauler {

class bannerAd : public Component {
 public:
  std::unique_ptr<ads::BannerView> adBanner;
  std::unique_ptr<ads::BannerView> adMediumBanner;
  /// Network 2's banner unit (scene).
  std::string bannerId;

  static inline Instance<bannerAd> instance;

  void showBanner();
  void showMediumBanner();
  void HideBanner();
  void HideMediumBanner();
  void DestroyBanner();
  void DestroyMediumBanner();

  void awake() override;
  void start() override;
};

}  // namespace hauler
