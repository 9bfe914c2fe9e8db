#include "engine/app/frame_pacer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace hauler {

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, double interval) {
  if (interval <= 0) {
    deadline_.reset();
    return now;
  }
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  if (!deadline_) {
    deadline_ = now;
    return now;
  }
  // On time: the schedule keeps its rhythm (a little late starts at once). More than a frame
  // late: a new schedule from now, without a burst of frames to catch up.
  auto next = *deadline_ + step;
  if (next + step < now) next = now;
  deadline_ = next;
  return next;
}

double frameInterval(Engine& engine) {
  auto* platform = engine.get<Platform>();
  if (!platform) return 0;
  const bool paused = engine.time().timeScale() == 0;
  if (paused) return std::max(kPausedFrameInterval, platform->refreshInterval());
  return platform->vsyncActive() ? 0 : platform->refreshInterval();
}

}  // namespace hauler
