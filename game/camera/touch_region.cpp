/*
 * Turns pointer events on the area into two flags that other code can poll.
 */
#include "game/camera/touch_region.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"

namespace hauler {

void TouchRegion::awake() { Instance.publish(*this); }

void TouchRegion::update() {
  const InputSystem* in = engine().get<InputSystem>();
  // After a release the flag stays up while two or more fingers remain down.
  if (!in || in->touchCount() <= 1) ControlsReleased = false;
}

void TouchRegion::onPointerDown(const PointerEvent& /*e*/) { ControlsPressed = true; }

void TouchRegion::onPointerUp(const PointerEvent& /*e*/) {
  ControlsPressed = false;
  ControlsReleased = true;
}

}  // namespace hauler
