#pragma once
// Wall time of each pass of a frame, for finding where a frame's fixed cost goes. Measuring
// waits for the GL side to finish each pass before the next starts, which takes away the
// overlap a threaded software renderer has between passes, so it is switched on only for
// that (--pass-report) and the frame times of such a run are not the game's own.
#include <array>
#include <cstddef>

#include "engine/render/frame_stats.h"

namespace hauler {

enum class RenderPass : std::size_t { ShadowMap, Cameras, Stretch, UiLayer, Overlay, Swap, Count };

/// The pass's name in reports.
const char* renderPassName(RenderPass pass);

class PassTimes {
 public:
  PassTimes();
  void add(RenderPass pass, double seconds) { stats_[static_cast<std::size_t>(pass)].add(seconds); }
  const FrameStats& of(RenderPass pass) const { return stats_[static_cast<std::size_t>(pass)]; }

 private:
  std::array<FrameStats, static_cast<std::size_t>(RenderPass::Count)> stats_;
};

}  // namespace hauler
