#pragma once
// On the truck in play: reports the truck's entry into the finish trigger ("LC") and the
// train trigger ("TrainTrigger"), and switches the player's control of the truck.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class VehicleController;

class PlayerManager : public Component {
 public:
  static inline Instance<PlayerManager> _instance;

  /// The vehicle controller on the same object; taken before the first frame.
  Ref<VehicleController> vehicleController;
  /// The truck's mirror picture (scene data), switched by the driver camera.
  Ref<GameObject> mirror;

  /// Takes control away: no steering or throttle, brake input 0.
  void StopTruck();
  void StartTruck();

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace hauler
