/*
 * Each late update aims this object at the target and then places it above the truck, skipping
 * whichever of the two is missing.
 */
#include "game/actors/look_at.h"

#include "engine/core/game_object.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"

namespace hauler {

void LookAt::start() {
  // Without a trigger instance, target keeps what it already held.
  if (auto* trigger = TrailerTrigger::_instance.get()) target = trigger->truckTrailer;
}

void LookAt::lateUpdate() {
  Transform& t = transform();
  if (auto* aim = target.get()) t.lookAt(aim->transform().position());
  auto* gm = GameManager::_instance.get();
  GameObject* truck = gm ? gm->myTruck.get() : nullptr;
  if (truck) t.setPosition(truck->transform().position() + Vec3{0, 2, 0});
}

}  // namespace hauler
