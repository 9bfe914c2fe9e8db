#pragma once
// The window: SDL start-up, one resizable high-DPI window with an OpenGL 3.3 core context
// (or GLES 3 when desktop GL is not available), vsync, the event pump and the full-screen
// switch. Engine-only: game code uses Screen instead.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/platform/gl_api.h"

namespace hauler {

class Engine;
class Screen;

struct WindowOptions {
  std::string title = "Hauler";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  /// Hidden windows still render (screenshots and tests draw into framebuffer objects).
  bool hidden = false;
  /// Run once the video system is up, before the window and its GL context open (slow work
  /// that can go on beside them starts here).
  std::function<void()> onVideoStarted;
};

/// Why the window could not be opened (no display, no GL).
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Platform : public Subsystem {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  /// Opens the window; throws PlatformError when SDL, the window or the GL context fails.
  Platform(Engine& engine, const WindowOptions& options = {});
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// Polls SDL events and hands each to every listener in the order they were added.
  void beginFrame() override;
  /// Shows the frame drawn by the renderer.
  void endFrame() override;

  int addEventListener(EventListener listener);
  void removeEventListener(int id);

  bool quitRequested() const { return quitRequested_; }
  void clearQuitRequest() { quitRequested_ = false; }

  bool setFullscreen(bool on);
  bool isFullscreen() const;
  /// Puts text on the desktop's clipboard; false (logged) when the system refuses.
  bool setClipboardText(const std::string& text);
  /// Drawable size in pixels (larger than the window size on high-DPI screens).
  SDL_Point screenSize() const;
  /// Seconds between refreshes of the window's display (1/60 when the display does not say).
  double refreshInterval() const;
  /// Whether buffer swaps wait for the display (vsync was asked for and is available).
  bool vsyncActive() const { return vsync_; }

  SDL_Window* window() const { return window_; }
  const GlApi& gl() const { return *gl_; }
  /// The function table shared with GPU resources, which skip deletion once it is gone.
  const std::shared_ptr<const GlApi>& glShared() const { return glConst_; }

  /// Swaps buffers at the end of each frame unless switched off (off-screen runs).
  void setPresentEnabled(bool on) { present_ = on; }
  /// Wall time the last buffer swap took (0 when nothing was shown).
  double lastSwapSeconds() const { return lastSwap_; }

 private:
  void syncScreen();
  /// Full screen without a window manager: the window itself moved over the whole display,
  /// without its frame, and put back where it was after.
  bool coverDisplay(bool on);

  Engine& engine_;
  Screen& screen_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::shared_ptr<GlApi> gl_;
  std::shared_ptr<const GlApi> glConst_;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  bool quitRequested_ = false;
  bool present_ = true;
  bool vsync_ = false;
  bool covering_ = false;
  SDL_Rect windowedRect_{0, 0, 0, 0};
  double lastSwap_ = 0;
};

}  // namespace hauler
