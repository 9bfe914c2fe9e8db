#pragma once
// Frame and game clocks. Scaled time stops when the time scale is 0 (pause); unscaled
// time always runs, so pause menus, the scenario runner's clock and realtime waits keep going.

namespace hauler {

class Time {
 public:
  /// Seconds of scaled time this frame (the fixed step while inside the physics pass).
  float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  /// This frame's time as the clock took it (after the clamp), to the last bit.
  double unscaledDeltaTimeExact() const { return unscaledDelta_; }
  /// Scaled game time since start.
  float time() const { return static_cast<float>(time_); }
  double timeExact() const { return time_; }
  /// Unscaled time since start.
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeExact() const { return unscaledTime_; }
  float timeScale() const { return static_cast<float>(timeScale_); }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
  /// Largest frame time taken into account; longer frames (a hitch, a debugger stop) are clamped.
  float maximumDeltaTime() const { return static_cast<float>(maxDelta_); }
  void setMaximumDeltaTime(float dt) { maxDelta_ = dt; }
  /// Largest number of physics steps run in one frame; the rest of the backlog is dropped.
  int maxFixedStepsPerFrame() const { return maxSteps_; }
  void setMaxFixedStepsPerFrame(int n) { maxSteps_ = n < 1 ? 1 : n; }
  long frameCount() const { return frameCount_; }

  /// Whether a due time on the scaled (unscaled) clock has come. Frame times summed in binary
  /// fall a rounding step short of a due time the frames really reach (sixty frames of 1/60 s
  /// make 0.99999999999999989 s), so a due time within a microsecond counts as reached: a wait
  /// ends on the first frame whose time gets there, and chains of waits do not drift.
  static constexpr double kDueTolerance = 1e-6;
  bool reached(double due) const { return time_ + kDueTolerance >= due; }
  bool reachedUnscaled(double due) const { return unscaledTime_ + kDueTolerance >= due; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  void beginFrame(double unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    if (unscaledDt > maxDelta_) unscaledDt = maxDelta_;
    unscaledDelta_ = unscaledDt;
    delta_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    ++frameCount_;
  }

  double delta_ = 0;
  double unscaledDelta_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double timeScale_ = 1;
  double fixedDeltaTime_ = 0.02;
  double maxDelta_ = 0.25;
  int maxSteps_ = 8;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace hauler
