#pragma once
// The share popup: sharing the game's link pays ShareCoins once; the popup is then not
// offered again.
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;
class Text;

class SharePage : public PopupPage {
 public:
  static inline Instance<SharePage> instance;

  Ref<GameObject> PopUp;
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;

  void Open() override;
  void Close() override;
  void ShareClick();

  void awake() override;
};

}  // namespace hauler
