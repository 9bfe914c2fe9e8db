/*
 * Keeps separate timing samples for each render pass and names the passes for reports.
 */
#include "engine/render/pass_times.h"

namespace hauler {

namespace {
// Ten minutes at 60 frames a second, as the frame times keep.
constexpr std::size_t kSamples = 60 * 60 * 10;
}  // namespace

// One entry per pass before Count, in enum order, so a pass added there needs its own here.
PassTimes::PassTimes()
    : stats_{FrameStats(kSamples), FrameStats(kSamples), FrameStats(kSamples),
             FrameStats(kSamples), FrameStats(kSamples), FrameStats(kSamples)} {}

const char* renderPassName(RenderPass pass) {
  switch (pass) {
    case RenderPass::ShadowMap:
      return "shadow map";
    case RenderPass::Cameras:
      return "cameras";
    case RenderPass::Stretch:
      return "stretch";
    case RenderPass::UiLayer:
      return "UI layer";
    case RenderPass::Overlay:
      return "overlay";
    case RenderPass::Swap:
      return "swap";
    // Count is the array size, not a pass, so it gets "?" too.
    case RenderPass::Count:
      break;
  }
  return "?";
}

}  // namespace hauler
