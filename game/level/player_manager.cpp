/*
 * Passes the truck's trigger contacts on to the level and the train, and gives or takes the
 * player's control. start finds the vehicle controller that StopTruck and StartTruck later act on;
 * until then, or when the object has none, those two do nothing.
 */
#include "game/level/player_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"
#include "game/level/train_switch.h"

namespace hauler {

void PlayerManager::awake() { _instance.publish(*this); }

void PlayerManager::start() {
  // shared_from_this yields a pointer to a base type, hence the cast back; the Ref is built from
  // the object's existing shared ownership, not from a raw pointer.
  if (auto* vc = gameObject()->getComponent<VehicleController>())
    vehicleController = Ref<VehicleController>(std::static_pointer_cast<VehicleController>(vc->shared_from_this()));
}

void PlayerManager::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (!obj) return;
  auto* gm = GameManager::_instance.get();
  // Each of the truck's colliders enters the finish; the first one finishes the level.
  if (obj->compareTag("LC") && gm && !gm->isPreLevelFail && !gm->isLevelComplete) {
    logInfo("ShowLevelComplete");
    gm->LevelComplete();
  }
  // Tested apart from the finish, so the train starts whatever state the level is in.
  if (obj->compareTag("TrainTrigger")) {
    logInfo("StartTrain");
    if (auto* train = TrainSwitch::_instance.get()) train->moveTrain = true;
  }
}

// StartTruck gives back canControl but leaves brakeInput at the 0 written here.
void PlayerManager::StopTruck() {
  if (auto* vc = vehicleController.get()) {
    vc->canControl = false;
    vc->brakeInput = 0;
  }
}

void PlayerManager::StartTruck() {
  if (auto* vc = vehicleController.get()) vc->canControl = true;
}

}  // namespace hauler
