#pragma once
// The hauler command line.
#include <optional>
#include <string>

namespace hauler {

struct Options {
  bool help = false;
  bool headless = false;
  bool fullscreen = false;
  bool windowed = false;  // keep a window even on the first launch
  bool offline = false;
  bool frameReport = false;
  /// With the frame report: each pass's time too (which slows the frames it measures).
  bool passReport = false;
  bool autopilot = false;
  int width = 1280;
  int height = 720;
  std::optional<std::string> dataDir;    // the player's data folder (settings, log)
  std::optional<std::string> assetsDir;  // the game's data files (scenes, levels, audio)
  std::optional<std::string> script;
  std::optional<std::string> replay;  // a recorded attempt to play back headless
  std::optional<std::string> scene;   // start in this scene instead
  std::optional<std::string> screenshot;
  std::optional<std::string> configUrl;  // the remote configuration server, for this run
  std::optional<std::string> ads;        // ad network stand-in behaviour, over data/ads.json
  double screenshotAfter = 1.0;
  std::optional<int> level;          // 1..15, testing mode
  std::optional<int> truck;          // 1..10, testing mode
  std::optional<float> renderScale;  // 0.5..1 fixed; empty: follows the frame time
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usage();

}  // namespace hauler
