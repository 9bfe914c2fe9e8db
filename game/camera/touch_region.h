#pragma once
// The invisible camera area beside the driving controls. It tells the orbit camera whether
// a finger is down on it, so only fingers that begin there can turn the camera.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/ui/pointer_handler.h"

namespace hauler {

class TouchRegion : public Component, public PointerHandler {
 public:
  static inline ::hauler::Instance<TouchRegion> Instance;

  bool ControlsPressed = false;
  /// A finger went up on the area; cleared on every frame with at most one finger down.
  bool ControlsReleased = false;

  void awake() override;
  void update() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
};

}  // namespace hauler
