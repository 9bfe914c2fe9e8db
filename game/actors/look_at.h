#pragma once
// A pointer that floats 2 units above the truck and points at the trailer, so the player can
// find the pickup. It turns first and moves after, in the late update, so its facing uses
// the place it had before the move (one frame behind the truck).
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class LookAt : public Component {
 public:
  /// What the pointer faces; set to the level's trailer before the first frame.
  Ref<GameObject> target;

  void start() override;
  void lateUpdate() override;
};

}  // namespace hauler
