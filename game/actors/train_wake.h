#pragma once
// Brings a level's later train into play: the train trigger starts the train created last,
// so each further train stays hidden (not yet created) until the truck passes this trigger
// on its way to that train's crossing; shown, the train wakes and becomes the one started.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class TrainWake : public Component {
 public:
  Ref<GameObject> train;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace hauler
