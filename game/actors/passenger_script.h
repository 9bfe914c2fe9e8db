#pragma once
// A scripted passenger walk keyed by one passenger state shared by every PassengerScript.
// At Pickup the figure walks to the boarding point beside the truck and is hidden once on
// board; at Drop it walks from there to its drop point. With the shared state at None or
// Oncar nothing happens; the state lives for the whole run, across scene loads.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/run_value.h"

namespace hauler {

class GameObject;

enum class ePassengerState { None = 0, Pickup = 1, Drop = 2, Oncar = 3 };

class PassengerScript : public Component {
 public:
  /// Shared by every passenger; None when the program starts, kept across scene loads.
  static inline RunValue<ePassengerState> mPassengerstate{ePassengerState::None};

  // Scene data.
  /// The figure; carries an AnimationHandler.
  Ref<GameObject> _goPassenger;
  /// The boarding point beside the truck.
  Ref<GameObject> _goGetpoint;
  /// Where a dropped passenger walks to.
  Ref<GameObject> DropPOint;

  void PassengerBehaviuor();
  void OnCompleteWalk();
  void OnCompleteidle();
  void CheckPaasengerState();

  void start() override { PassengerBehaviuor(); }

 private:
  void walk(GameObject& figure, GameObject& to);
};

}  // namespace hauler
