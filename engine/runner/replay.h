#pragma once
// A recorded attempt: where it started (level, truck, the settings and the clocks), every frame's
// time and the input that reached the game in it, and the result line it ended with. Played
// back on the build that recorded it, the same frames give the same outcome to the last bit.
//
// The file is text, a line each: a header, then per frame an "f" line followed by its input
// events ("e") and direct actions of a script ("a"), then the result and an "end" line that
// counts the frames. Numbers that must come back exactly are written as hexadecimal floats.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"

namespace hauler {

class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a script did to the game directly, not through the input devices.
struct ReplayAction {
  enum class Kind : std::uint8_t { Press, PointerDown, PointerUp, Tap, Teleport };
  Kind kind = Kind::Press;
  std::string path;     // the object acted on (hierarchy path)
  std::string target;   // Teleport: the object whose pose it takes
  Vec2 position{0, 0};  // Tap
};

struct ReplayFrame {
  double dt = 0;
  int screenWidth = 0;  // 0: unchanged since the frame before
  int screenHeight = 0;
  std::uint32_t firstEvent = 0;
  std::uint32_t eventCount = 0;
  std::uint32_t firstAction = 0;
  std::uint32_t actionCount = 0;
};

struct Replay {
  std::string build;
  int level = 1;
  int truck = 1;
  bool autopilot = false;
  ClockState clock;
  int screenWidth = 1280;
  int screenHeight = 720;
  std::string settings = "{}";  // the settings store as JSON when the attempt began
  std::vector<ReplayFrame> frames;
  std::vector<InputSystem::Event> events;
  std::vector<ReplayAction> actions;
  std::string result;  // the result line, without the wall-clock time
};

/// Writes the file whole (through a temporary file, so a reader never sees half of it).
void writeReplay(const Replay& replay, const std::filesystem::path& file);
/// Reads a file; throws ReplayError naming the file, the line and what is wrong (not a replay,
/// truncated, a malformed line). The build is not checked here.
Replay readReplay(const std::filesystem::path& file);

/// Identifies the running program's build: a hash of its executable file.
const std::string& currentBuildId();

}  // namespace hauler
