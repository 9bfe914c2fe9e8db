#pragma once
// The level's register of the last collected save point.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class SavePointHandler : public Component {
 public:
  static inline Instance<SavePointHandler> _instance;

  /// The last collected save point (its position and rotation are used); empty at start.
  Ref<GameObject> lastSavePoint;

  void awake() override { _instance.publish(*this); }
};

}  // namespace hauler
