#include "engine/render/resolution_scale.h"

#include <algorithm>
#include <cmath>

namespace hauler {

namespace {
// Scales move in steps of 5 %, so the off-screen buffer is not rebuilt for tiny changes.
float quantised(float s) {
  return std::clamp(std::round(s * 20.0f) / 20.0f, ResolutionScale::kMin, ResolutionScale::kMax);
}
}  // namespace

void ResolutionScale::setFixed(float scale) {
  automatic_ = false;
  scale_ = std::clamp(scale, kMin, kMax);
  filled_ = 0;
}

void ResolutionScale::setAutomatic(double targetSeconds) {
  automatic_ = true;
  target_ = targetSeconds > 0 ? targetSeconds : 1.0 / 60.0;
  filled_ = 0;
  stableWindows_ = 0;
  probeAfter_ = kFirstProbeWait;
  probing_ = false;
}

void ResolutionScale::frameDone(double seconds) {
  if (!automatic_) return;
  window_[filled_++] = seconds;
  if (filled_ < kWindow) return;
  filled_ = 0;
  auto mid = window_.begin() + kWindow / 2;
  std::nth_element(window_.begin(), mid, window_.end());
  const double median = *mid;
  const bool wasProbing = probing_;
  probing_ = false;
  if (median > target_ * 1.1) {
    stableWindows_ = 0;
    if (wasProbing) {
      // The step up was too much: back to where it was, and wait longer before the next try.
      scale_ = probeFrom_;
      probeAfter_ = std::min(probeAfter_ * 2, kLongestProbeWait);
      return;
    }
    // Shading cost follows the pixel count, the square of the scale; step at most 15 % down
    // so one slow stretch (a scene load) does not drop straight to the floor.
    const double ratio = std::clamp(std::sqrt(target_ * 0.95 / median), 0.85, 0.95);
    scale_ = quantised(static_cast<float>(scale_ * ratio));
  } else if (median < target_ * 0.75) {
    stableWindows_ = 0;
    scale_ = quantised(scale_ + 0.05f);
  } else if (scale_ < kMax && ++stableWindows_ >= probeAfter_) {
    // On target. With vsync a frame never takes less than the refresh interval, so fast
    // frames cannot show that there is room again: now and then try one step up.
    stableWindows_ = 0;
    probing_ = true;
    probeFrom_ = scale_;
    scale_ = quantised(scale_ + 0.05f);
  } else if (wasProbing) {
    probeAfter_ = kFirstProbeWait;  // the step up held
  }
}

}  // namespace hauler
