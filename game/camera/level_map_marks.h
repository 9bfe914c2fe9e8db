#pragma once
// Marks the running level's trailer, save points and finish for the minimap. Levels are built
// from their descriptions, so their objects get their map marks here, before the first frame,
// rather than from the scene file.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class LevelMapMarks : public Component {
 public:
  // Template icons (scene data); a missing one leaves those objects unmarked.
  Ref<GameObject> trailerIcon;
  Ref<GameObject> savePointIcon;
  Ref<GameObject> finishIcon;

  void start() override;

 private:
  void mark(GameObject* obj, const Ref<GameObject>& icon);
};

}  // namespace hauler
