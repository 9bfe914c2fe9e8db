/*
 * Triggers idle and walk animations on an Animator, seeding the generator only at the first idle
 * so that later draws continue one repeatable sequence.
 */
#include "game/actors/animation_handler.h"

#include "engine/anim/animator.h"

namespace hauler {

void AnimationHandler::RandomIdle() {
  auto* anim = anim_Char.get();
  if (!anim) return;
  if (!seeded_) {
    random_.seed(seed);
    seeded_ = true;
  }
  std::uniform_int_distribution<int> pick(0, 2);
  anim->SetInteger("IdleType", pick(random_));
  anim->SetTrigger("Idle");
}

void AnimationHandler::WalkToCar() {
  if (auto* anim = anim_Char.get()) anim->SetTrigger("WalkState");
}

}  // namespace hauler
