#pragma once
// The game's view of the screen: its size in pixels and the full-screen switch. Works the
// same with a window (the platform keeps it up to date) and headless (a virtual size,
// 1280x720 unless a test sets another).
#include <functional>

#include "engine/core/subsystem.h"

namespace hauler {

class Engine;

class Screen : public Subsystem {
 public:
  /// The engine's screen; one with the default virtual size is added when there is none.
  /// Add it at start-up (the platform does) so the lazy add never happens inside a
  /// subsystem hook.
  static Screen& of(Engine& engine);

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
  bool isFullscreen() const { return fullscreen_; }
  /// Asks the window to go full screen or back; headless, only the flag changes.
  void setFullscreen(bool on);

  /// Sets the size: headless tests call it for a virtual screen, the platform on resize.
  void setSize(int width, int height);

  /// The platform connects the real switch here; the screen reports the new state back.
  void setFullscreenHandler(std::function<bool(bool)> handler) { fullscreenHandler_ = std::move(handler); }
  /// A real window answers the switch; headless there is nothing to switch.
  bool hasWindow() const { return static_cast<bool>(fullscreenHandler_); }
  void reportFullscreen(bool on) { fullscreen_ = on; }

 private:
  int width_ = 1280;
  int height_ = 720;
  bool fullscreen_ = false;
  std::function<bool(bool)> fullscreenHandler_;
};

}  // namespace hauler
