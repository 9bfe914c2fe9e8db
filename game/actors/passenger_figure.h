#pragma once
// Poses a passenger figure built from simple parts from its Animator, and decides the parts
// of its life the walker does not: a new random idle now and then while it stands, and the
// climb aboard once its walk to the truck has arrived.
//
// Animator states: "Idle0" (arms down, breathing), "Idle1" (waving), "Idle2" (looking round,
// hands on hips), "Walk" (a stride cycle), "Board" (climbing up, arms reaching). Parameters:
// "IdleType", "Idle", "WalkState", "Move", "Board".
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class AnimatorController;
class Animator;
class AnimationHandler;
class GameObject;
class Passengers;

/// The controller every passenger figure plays.
std::shared_ptr<const AnimatorController> passengerController();

class PassengerFigure : public Component {
 public:
  // The figure's parts; arms and legs turn about their shoulder or hip.
  Ref<GameObject> body, head, armL, armR, legL, legR;
  /// Seconds between random idles while standing.
  float idleEvery = 4;

  void start() override;
  void update() override;
  void lateUpdate() override;

  struct Pose {
    float armL = 0, armR = 0, legL = 0, legR = 0, headYaw = 0, lift = 0, armSpread = 0;
  };
  /// The pose of one state `t` seconds into it.
  static Pose poseOf(int state, float t);

 private:
  Animator* anim_ = nullptr;
  AnimationHandler* handler_ = nullptr;
  Passengers* walker_ = nullptr;
  float nextIdle_ = 0;
};

}  // namespace hauler
