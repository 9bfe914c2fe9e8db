#pragma once
// A plain sign-in test panel drawn by the immediate-mode UI: it signs the local player in to
// the game services and shows how that went. It is a test aid; the game's own sign-in runs
// elsewhere. Until the game-services stand-in exists it talks to a local one that answers
// on the main loop after a short delay and always lets the player in.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/immediate_gui.h"

namespace hauler {

class MainGui : public Component, public GuiDrawer {
 public:
  static constexpr float FontSizeMult = 0.05f;
  /// How long the local stand-in takes to answer.
  static constexpr float kLocalSignInDelay = 1.5f;

  bool mWaitingForAuth = false;
  std::string mStatusText = "Ready.";

  void onGui(ImmediateGui& gui) override;
  void onEnable() override;
  void onDisable() override;

  // The local game-services stand-in.
  bool signedIn() const { return signedIn_; }
  const std::string& userName() const { return userName_; }

 private:
  void buttonPressed();
  void authenticate(std::function<void(bool)> done);
  bool signedIn_ = false;
  std::string userName_;
};

}  // namespace hauler
