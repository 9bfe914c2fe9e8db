#pragma once
// The coins popup: thanks the player, shows the amount credited and offers one more rewarded
// video for an extra amount. Its panel slides in with a spring; its close button only grows
// in after 2.5 seconds.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/ad_manager.h"

namespace hauler {

class GameObject;
class Text;

class CoinsAddedPopUp : public Component {
 public:
  static inline Instance<CoinsAddedPopUp> instance;

  /// The panel that slides in.
  Ref<GameObject> PopUp;
  /// The close button, which grows in late.
  Ref<GameObject> CloseBtn;
  /// The thank-you line.
  Ref<Text> Desc;
  /// The amount line.
  Ref<Text> RewardDesc;

  /// Shows the popup; credits nothing.
  void Open(int Coins, AdManager::RewardDescType rewardType);
  void Close();
  void WatchVideoClick();

  void awake() override;
};

}  // namespace hauler
