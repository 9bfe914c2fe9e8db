#pragma once
// Turns the button on its object into a rate button: it opens the rate popup, and stops
// taking presses once the player has been through the popup.
#include "engine/core/component.h"

namespace hauler {

class RateBtnHandler : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void start() override;

  void RateSuccess();
  /// Makes the button take presses again (nothing calls it yet).
  void RateFailed();

 private:
  void setInteractable(bool on);
  int clickListener_ = 0;
};

}  // namespace hauler
