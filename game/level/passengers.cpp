/*
 * Moves a passenger toward its target a little each frame while Move is set, and keeps the walking
 * animation switched on.
 */
#include "game/level/passengers.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace hauler {

void Passengers::update() {
  if (!Move) return;
  constexpr float kWalkSpeed = 2;
  Transform& t = transform();
  const Vec3 from = t.position();
  const Vec3 goal{Target.x, from.y, Target.z};  // walk level, keeping our own height
  const Vec3 delta = goal - from;
  const float distance = glm::length(delta);
  const float step = kWalkSpeed * time().deltaTime();
  // At 0.05 s per frame the step is 0.1: from 5 units away the passenger covers 0.1 / 5 of delta,
  // and from 0.08 away it lands on the goal, which avoids both overshoot and a division by zero.
  t.setPosition(distance <= step || distance == 0 ? goal : from + delta * (step / distance));
  if (auto* anim = gameObject()->getComponentInChildren<Animator>(true)) anim->SetBool("Move", true);
}

}  // namespace hauler
