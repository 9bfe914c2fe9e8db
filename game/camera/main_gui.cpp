/*
 * Draws the sign-in panel and steps it through its states: a press starts authenticate, whose
 * delayed callback clears the waiting flag and sets the status shown by the next draw.
 */
#include "game/camera/main_gui.h"

#include "engine/core/engine.h"

namespace hauler {

void MainGui::onEnable() { GuiPass::of(engine()).add(*this); }
void MainGui::onDisable() { GuiPass::of(engine()).remove(*this); }

void MainGui::onGui(ImmediateGui& gui) {
  const Vec2 screen = gui.screenSize();
  const int font = static_cast<int>(screen.y * FontSizeMult);
  gui.label({20, 20, screen.x, screen.y * 0.25f}, mStatusText, font);
  const GuiRect b{screen.x * 0.25f, screen.y * 0.1f, screen.x * 0.5f, screen.y * 0.25f};
  // On a 1000 by 800 screen the button is 500 by 200 at (250, 80), which puts this 250-unit square
  // at (375, 300).
  const GuiRect picture{b.x + b.width * 0.25f, b.y + b.height * 1.1f, b.width * 0.5f, b.width * 0.5f};
  if (mWaitingForAuth) return;  // no button while signing in
  if (signedIn_) {
    // The local player has no picture of their own.
    gui.label(picture, "No image available", font);
    mStatusText = "Ready";
  }
  if (gui.button(b, signedIn_ ? "Sign Out" : "Authenticate", font)) buttonPressed();
}

void MainGui::buttonPressed() {
  if (signedIn_) {
    mStatusText = "Signing out.";
    return;
  }
  // Set before the request goes out, so onGui hides the button and a second request can't start
  // meanwhile.
  mWaitingForAuth = true;
  mStatusText = "Authenticating...";
  authenticate([this](bool ok) {
    mWaitingForAuth = false;
    mStatusText = ok ? "Welcome " + userName_ : "Authentication failed.";
  });
}

void MainGui::authenticate(std::function<void(bool)> done) {
  invoke("SignedIn", kLocalSignInDelay, [this, done = std::move(done)] {
    signedIn_ = true;
    userName_ = "Local Player";
    done(true);
  });
}

}  // namespace hauler
