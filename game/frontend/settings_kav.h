#pragma once
// The settings page: the coin balance and the sound switch. The switch sets the master
// volume of all sound output, which lasts across scene loads, so switching it off silences
// the levels too. It is not saved: the page of each new menu scene switches sound on again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class Icon;
class Text;

class SettingsKav : public Component {
 public:
  static inline Instance<SettingsKav> _instance;

  // Scene data.
  Ref<Text> coinsText;
  /// The sound button's picture, and the icon names it shows for sound on and off.
  Ref<Icon> soundBtn;
  std::string soundOn = "volume-up";
  std::string soundOff = "volume-off";
  /// The caption beside the switch ("ON" / "OFF"), if the page has one.
  Ref<Text> soundLabel;

  /// What the next switch does: 1 switches sound on, 0 off.
  int soundValue() const { return soundValue_; }

  void CheckSound();
  void UpdateCoinText();

  void start() override;
  void onEnable() override { UpdateCoinText(); }

 private:
  int soundValue_ = 1;
};

}  // namespace hauler
