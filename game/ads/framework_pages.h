#pragma once
// The framework's pages that the ad manager opens: the rate, share and social follow pages and
// the web-view bridge publish themselves here when they are created, so the ad manager reaches
// them without knowing their classes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class FrameworkPage : public Component {
 public:
  virtual void Open() = 0;
  virtual void Close() = 0;
};

class WebViewPage : public Component {
 public:
  virtual void ShowToastMsg(std::string msg) = 0;
  virtual void ShowMoreGames() = 0;
};

struct FrameworkPages {
  static inline Instance<FrameworkPage> rate;
  static inline Instance<FrameworkPage> share;
  static inline Instance<FrameworkPage> socialButtons;
  static inline Instance<WebViewPage> webView;
};

}  // namespace hauler
