#pragma once
// A train at a railway crossing. It stands until the truck drives into the level's
// "TrainTrigger" (PlayerManager sets moveTrain on the train created last), then slides along
// its track at a constant velocity, moved frame by frame rather than by the physics, so it
// slows for nothing. When it runs into a marker tagged "TrainCube" it switches its stopper's
// animator on and halts five seconds later, where it then stands until started again.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/level/train_switch.h"

namespace hauler {

class GameObject;

/// `_instance` (the train created last) and `moveTrain` come from TrainSwitch.
class MoveTrain : public TrainSwitch {
 public:
  // Scene data.
  /// Velocity in units per second, applied in the frame `space` names.
  Vec3 moveUnitsperSeccond{0, 0, 0};
  Space space = Space::Self;
  /// The stopper: its Animator is off in the scene and switched on at the marker.
  Ref<GameObject> trainStoperAnim;

  void TrainStoperAnim();
  void StopTrain();

  void awake() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace hauler
