#pragma once
// The share of the window's pixels the 3D view is rendered at; the picture is stretched to
// the window and the UI is always drawn at full size. Fixed, or adjusted from the measured
// frame time so that a slow (software) renderer keeps the frame rate and a fast one keeps
// full resolution. The adjustment only changes the picture, never the game, so runs stay
// deterministic.
#include <array>
#include <cstddef>

namespace hauler {

class ResolutionScale {
 public:
  static constexpr float kMin = 0.5f;
  static constexpr float kMax = 1.0f;
  /// Frames measured before each decision.
  static constexpr std::size_t kWindow = 30;

  /// A fixed scale, clamped to [kMin, kMax]; ends automatic adjustment.
  void setFixed(float scale);
  /// Adjusts the scale to reach `targetSeconds` a frame (the display's refresh interval).
  void setAutomatic(double targetSeconds);
  bool automatic() const { return automatic_; }
  float scale() const { return scale_; }

  /// Reports one frame's wall time; every kWindow frames the median decides the next scale.
  void frameDone(double seconds);

 private:
  bool automatic_ = false;
  double target_ = 1.0 / 60.0;
  float scale_ = kMax;
  std::array<double, kWindow> window_{};
  std::size_t filled_ = 0;
  // Windows on target before trying one step up, doubled after each failed try.
  static constexpr int kFirstProbeWait = 10;
  static constexpr int kLongestProbeWait = 160;
  int stableWindows_ = 0;
  int probeAfter_ = kFirstProbeWait;
  bool probing_ = false;
  float probeFrom_ = kMax;
};

}  // namespace hauler
