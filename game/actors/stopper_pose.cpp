#include "game/actors/stopper_pose.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace hauler {

void StopperPose::start() { anim_ = gameObject()->getComponent<Animator>(); }

void StopperPose::lateUpdate() {
  if (!anim_) return;
  // Until the animator is first switched on it has not played at all: the arm stays up.
  const bool lowering = anim_->isInState("Lowering");
  const float raised = lowering ? 1 - std::clamp(anim_->normalizedTime(), 0.0f, 1.0f) : 0.0f;
  if (auto* a = arm.get()) a->transform().setLocalEulerAngles({0, 0, raised * kRaisedDeg});
  if (auto* l = lamp.get()) {
    const bool red = anim_->isInState("Stopped");
    if (l->activeSelf() != red) l->setActive(red);
  }
}

}  // namespace hauler
