#pragma once
// The full-page promotion popup of the menu: the downloaded promotional picture, which opens
// its link when tapped, and a close button that pops up a moment later.
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;

class MenuAdPage : public PopupPage {
 public:
  static inline Instance<MenuAdPage> instance;

  /// The image control that shows the promotion (scene).
  Ref<GameObject> MenuAdImg;
  /// Its close button (scene).
  Ref<GameObject> CloseBtn;

  /// Publishes the instance and hides the page.
  void awake() override;
  /// Shows the page after the ad manager's menuAdDelay.
  void Open() override;
  void showMenuAd();
  /// A tap on the picture: opens its link and closes the page.
  void MenuAdClick();
  void Close() override;
  /// Puts the downloaded picture into the image control.
  void SetMenuAdTexture();
};

}  // namespace hauler
