#pragma once
// Pointer events for UI elements. A component that implements PointerHandler receives them
// when a finger goes down on its object's graphic or on a child that has no handler of its
// own. Every handler component on that object gets the event.
//
// Order for one finger: down, then drags while it moves, then up; a click follows the up
// when the finger is released over the same element it went down on. A cancelled finger
// gets its up but no click.
#include "engine/core/math.h"

namespace hauler {

class GameObject;

struct PointerEvent {
  int pointerId = 0;
  /// Screen pixels, top-left origin.
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  Vec2 delta{0, 0};
  /// The element the pointer went down on (its handler object).
  GameObject* pressed = nullptr;
  /// The graphic under the pointer now.
  GameObject* hit = nullptr;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onPointerUp(const PointerEvent& /*e*/) {}
  virtual void onPointerClick(const PointerEvent& /*e*/) {}
  /// While the pressing finger moves (sent to the element it went down on).
  virtual void onDrag(const PointerEvent& /*e*/) {}
};

}  // namespace hauler
