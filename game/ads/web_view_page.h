#pragma once
// The web-view bridge as the ad manager sees it: toasts and the more-games page. The bridge
// publishes itself here when it is created, so the ad manager reaches it without its class.
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class WebViewPage : public Component {
 public:
  static inline Instance<WebViewPage> published;

  virtual void ShowToastMsg(std::string msg) = 0;
  virtual void ShowMoreGames() = 0;
};

}  // namespace hauler
