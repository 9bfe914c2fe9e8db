#pragma once
// Shows or hides a scene object that the scene data may have left out.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace hauler {

inline void showObject(const Ref<GameObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

}  // namespace hauler
