#pragma once
// Poses a railway stop signal from its Animator: the arm stands raised (line clear) until the
// animator is switched on, swings down to level while "Lowering" plays, and the red lamp
// lights once it reads "Stopped".
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class Animator;
class GameObject;

class StopperPose : public Component {
 public:
  Ref<GameObject> arm;
  Ref<GameObject> lamp;

  static constexpr float kRaisedDeg = 70;

  void start() override;
  void lateUpdate() override;

 private:
  Animator* anim_ = nullptr;
};

}  // namespace hauler
