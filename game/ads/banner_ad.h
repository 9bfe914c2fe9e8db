#pragma once
// The framework's banner component: a standard banner and a medium rectangle.
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class bannerAd : public Component {
 public:
  static inline Instance<bannerAd> instance;

  // The framework fills these in.
  void showBanner();
  void showMediumBanner();
};

}  // namespace hauler
