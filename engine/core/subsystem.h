#pragma once
// A layer of the engine (physics, input, UI, tweens, rendering, settings) that the main
// loop calls at fixed points of each frame. Subsystems run in the order they were added.

namespace hauler {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Start of the frame: read input, dispatch UI pointer events.
  virtual void beginFrame() {}
  /// One physics step, after the components' fixedUpdate; contacts are dispatched here.
  virtual void fixedStep(float /*dt*/) {}
  /// After the late-update pass: tweens, UI layout, cameras.
  virtual void afterLateUpdate() {}
  /// Draw the frame.
  virtual void render() {}
  /// After destroyed objects are gone and a pending scene change is done: commit settings.
  virtual void endFrame() {}
};

}  // namespace hauler
