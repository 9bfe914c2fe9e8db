#pragma once
// Adds the engine's layers to an Engine in the order each frame needs them, for the game and
// for tests that want the whole stack. No SDL types here: game code includes this.
#include <optional>
#include <string>

namespace hauler {

class Engine;

struct EngineSetup {
  bool headless = true;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool offline = false;
  /// Base address of the remote configuration server; empty: none.
  std::string configServerUrl;
  /// Open the audio device (windowed play); headless runs stay silent.
  bool audioDevice = false;
  /// Settings database; empty keeps the settings in memory.
  std::string settingsFile;
  /// Share of the window's pixels the 3D view is drawn at; empty: lowered while frames are
  /// slower than the display's refresh.
  std::optional<float> renderScale = 1.0f;
};

/// Adds every layer; returns false with `error` set when the window cannot be opened.
bool addEngineLayers(Engine& engine, const EngineSetup& setup, std::string& error);

/// Keeps the video system started, and so the display's connection open, while it lives.
class VideoSystemHold {
 public:
  VideoSystemHold() = default;
  ~VideoSystemHold();
  VideoSystemHold(const VideoSystemHold&) = delete;
  VideoSystemHold& operator=(const VideoSystemHold&) = delete;

 private:
  friend std::string missingDisplay(VideoSystemHold&);
  bool held_ = false;
};

/// Why no window could be seen on this machine (no display to show it on), or empty when
/// there is one. A video driver chosen on purpose (SDL_VIDEODRIVER=offscreen, as screenshot
/// runs use) counts as a display. When there is one, `hold` keeps the video system started
/// for the window that follows, so the connection to the display is made once, not twice.
/// Call it before the game starts any thread: the video system starts with the environment
/// changed for a moment (see compose_table.h).
std::string missingDisplay(VideoSystemHold& hold);

/// True once the window was closed or the game asked to quit.
bool quitRequested(Engine& engine);

}  // namespace hauler
