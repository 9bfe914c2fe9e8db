/*
 * Activates the train when an object tagged "Player" enters; an already active train is left
 * alone.
 */
#include "game/actors/train_wake.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace hauler {

void TrainWake::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (!obj || !obj->compareTag("Player")) return;
  if (auto* t = train.get(); t && !t->activeSelf()) t->setActive(true);
}

}  // namespace hauler
