#include "game/actors/move_train.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace hauler {

void MoveTrain::awake() { _instance.publish(*this); }

void MoveTrain::update() {
  if (moveTrain) transform().translate(moveUnitsperSeccond * time().deltaTime(), space);
}

void MoveTrain::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (!obj || !obj->compareTag("TrainCube")) return;
  logError("Collidded to___", obj->name());
  TrainStoperAnim();
}

void MoveTrain::TrainStoperAnim() {
  if (auto* stopper = trainStoperAnim.get())
    if (auto* anim = stopper->getComponent<Animator>()) anim->setEnabled(true);
  // Every marker entry schedules a stop of its own; a second one only clears the flag again.
  invoke("StopTrain", 5.0f, [this] { StopTrain(); });
}

void MoveTrain::StopTrain() { moveTrain = false; }

}  // namespace hauler
