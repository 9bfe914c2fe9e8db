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
}

void ResolutionScale::frameDone(double seconds) {
  if (!automatic_) return;
  window_[filled_++] = seconds;
  if (filled_ < kWindow) return;
  filled_ = 0;
  auto mid = window_.begin() + kWindow / 2;
  std::nth_element(window_.begin(), mid, window_.end());
  const double median = *mid;
  if (median > target_ * 1.1) {
    // Shading cost follows the pixel count, the square of the scale; step at most 15 % down
    // so one slow stretch (a scene load) does not drop straight to the floor.
    const double ratio = std::clamp(std::sqrt(target_ * 0.95 / median), 0.85, 0.95);
    scale_ = quantised(static_cast<float>(scale_ * ratio));
  } else if (median < target_ * 0.75) {
    scale_ = quantised(scale_ + 0.05f);
  }
}

}  // namespace hauler
