/*
 * Brings up SDL video, a window, a GL context and the function table, in that order, and takes
 * them down in reverse. Each frame, beginFrame drains the event queue and hands every event to the
 * listeners, then endFrame shows the picture and times the swap. The Screen object is kept in step
 * with the window: its size is pushed on resize events and after a full-screen switch, and its own
 * requests for full screen come back through a handler set in the constructor.
 */
#include "engine/platform/platform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/heap_reuse.h"
#include "engine/platform/screen.h"
#include "engine/platform/window_manager.h"

namespace hauler {

namespace {

// Asks for 3.3 core or ES 3.0 and returns null on failure. SDL keeps these attributes between
// calls, so each try sets all three anew and the second does not inherit the first one's version.
SDL_GLContext createContext(SDL_Window* window, bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

Platform::Platform(Engine& engine, const WindowOptions& options) : engine_(engine), screen_(Screen::of(engine)) {
  keepFreedHeapForReuse();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw PlatformError(std::string("cannot start the video system: ") + SDL_GetError());
  if (options.onVideoStarted) options.onVideoStarted();
  // SDL chooses the window's pixel format from these, so they are set before the window is
  // created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // Copied first, because the clean-up calls may replace SDL's error text. The destructor does
    // not run when a constructor throws, so this and the later failures undo by hand whatever was
    // already set up.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw PlatformError("cannot open the window: " + why);
  }
  context_ = createContext(window_, false);
  if (!context_) {
    logWarning("no desktop OpenGL 3.3 core context (", SDL_GetError(), "), trying OpenGL ES 3");
    context_ = createContext(window_, true);
  }
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw PlatformError("cannot create an OpenGL context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  gl_ = std::make_shared<GlApi>();
  std::string error;
  if (!gl_->load(error)) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw PlatformError(error);
  }
  glConst_ = gl_;
  // SetSwapInterval returns 0 on success, so this is true only when vsync was both asked for and
  // granted; with vsync off it stays false whatever the call returns.
  vsync_ = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
  if (options.vsync && !vsync_) logWarning("vsync is not available: ", SDL_GetError(), "; frames are paced instead");
  logInfo("OpenGL: ", reinterpret_cast<const char*>(gl_->getString(GL_VERSION)), " on ",
          reinterpret_cast<const char*>(gl_->getString(GL_RENDERER)));

  screen_.setFullscreenHandler([this](bool on) { return setFullscreen(on); });
  screen_.reportFullscreen(false);
  if (options.fullscreen) setFullscreen(true);
  // Needed even after the switch above: a windowed start, or a switch that failed, has not pushed
  // the size yet.
  syncScreen();
}

Platform::~Platform() {
  // The handler captures this object, so it is removed before anything it would use is torn down.
  screen_.setFullscreenHandler(nullptr);
  // GPU resources that outlive the window see the expired table and skip their deletes.
  glConst_.reset();
  gl_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On a size change the Screen is updated before the listeners see the event, so they already read
// the new size from it. A quit request only sets a flag, and the remaining events are still
// delivered.
void Platform::beginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quitRequested_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      syncScreen();
    // Index loop: a listener may add or remove listeners.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i].fn(e);
  }
}

// The time stays 0 when nothing is presented. Otherwise ticks are divided by ticks per second:
// 2,000,000 ticks at 1,000,000,000 per second give 0.002 s.
void Platform::endFrame() {
  lastSwap_ = 0;
  if (!present_) return;
  const std::uint64_t before = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(window_);
  lastSwap_ =
      static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int Platform::addEventListener(EventListener listener) {
  const int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

// An id that is unknown or already removed matches nothing and is ignored.
void Platform::removeEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool Platform::setClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    logWarning("cannot copy to the clipboard: ", SDL_GetError());
    return false;
  }
  return true;
}

// Returns true at once if the state is already the one asked for, so the covering flag can only
// matter below when switching off. A window that covered the display is thus uncovered by
// coverDisplay even if a window manager has started since. The new state is reported only after
// the switch succeeded.
bool Platform::setFullscreen(bool on) {
  if (on == isFullscreen()) return true;
  // Without a window manager the window is switched back the way it was switched on.
  const bool cover = (on && !windowManagerRunning(window_)) || covering_;
  const bool done =
      cover ? coverDisplay(on) : SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (!done) {
    logWarning("cannot switch full screen ", on ? "on" : "off", ": ", SDL_GetError());
    return false;
  }
  screen_.reportFullscreen(on);
  syncScreen();
  return true;
}

bool Platform::coverDisplay(bool on) {
  if (on) {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A failure here returns before the window or the saved rectangle is touched. A negative
    // display index, SDL's error value, falls back to the first display.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return false;
    // Position and size are saved while the window still has its border and old place, since
    // switching back restores exactly these.
    SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
    SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedRect_.w, windowedRect_.h);
    SDL_SetWindowPosition(window_, windowedRect_.x, windowedRect_.y);
  }
  covering_ = on;
  return true;
}

// SDL does not count a borderless window laid over the display as full screen, hence the separate
// flag. The desktop full-screen value contains the SDL_WINDOW_FULLSCREEN bit, so the mask catches
// that mode too.
bool Platform::isFullscreen() const { return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Measured in pixels, not window units: with high DPI allowed, a 1280x720 window on a display
// scaled by two can give 2560x1440.
SDL_Point Platform::screenSize() const {
  SDL_Point p{0, 0};
  SDL_GL_GetDrawableSize(window_, &p.x, &p.y);
  return p;
}

// Seconds per refresh, about 0.0069 at 144 Hz. SDL reports a rate of 0 when it does not know it,
// so that case and a failed query fall back to 60 Hz and the division never meets zero.
double Platform::refreshInterval() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60.0;
  return 1.0 / mode.refresh_rate;
}

void Platform::syncScreen() {
  const SDL_Point p = screenSize();
  screen_.setSize(p.x, p.y);
}

}  // namespace hauler
