#pragma once
// Drives a passenger figure's Animator: random idle poses and the walk trigger.
#include <random>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class Animator;

class AnimationHandler : public Component {
 public:
  // Scene data.
  /// The figure's animator.
  Ref<Animator> anim_Char;
  /// Seed of the idle choice, so a level plays the same poses every run.
  unsigned seed = 1;

  /// Sets "IdleType" to 0, 1 or 2, uniformly at random, then fires "Idle".
  void RandomIdle();
  /// Fires "WalkState".
  void WalkToCar();

 private:
  std::minstd_rand random_;
  bool seeded_ = false;  // seeded at the first draw, after the scene data is in
};

}  // namespace hauler
