#pragma once
// Keeps a windowed main loop from drawing faster than the display shows when vsync does not
// pace it (and slower still while the game is paused), so an idle window leaves the cores
// alone. Each frame's start is one interval after the previous one; a frame that is already
// late starts a new schedule from now instead of rushing to catch up.
#include <chrono>
#include <optional>

namespace hauler {

class Engine;

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// When the next frame should start, given the time now and the wanted interval in seconds
  /// (0 or less: at once, no pacing).
  Clock::time_point next(Clock::time_point now, double interval);

 private:
  std::optional<Clock::time_point> deadline_;
};

/// Frame rate while the time scale is 0 (the pause page): enough for its buttons and fades.
inline constexpr double kPausedFrameInterval = 1.0 / 30.0;

/// The interval the windowed loop should keep: 0 when vsync paces the frames by itself,
/// otherwise the display's refresh interval; while paused, at least kPausedFrameInterval.
double frameInterval(Engine& engine);

}  // namespace hauler
