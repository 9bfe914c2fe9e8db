#include "game/world/trailer_coupler.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/trailer_trigger.h"
#include "game/world/truck_builder.h"

namespace hauler {

Vec3 truckHitchPoint(const GameObject& truck) {
  if (auto* builder = truck.getComponent<TruckBuilder>(); builder && builder->built()) return builder->hitchPoint();
  if (const GameObject* hitch = truck.findChild("Hitch")) return hitch->transform().localPosition();
  return {0, 1.2f, -2.0f};
}

void TrailerCoupler::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (coupled_ || !obj || !obj->compareTag("Player")) return;
  Rigidbody* body = other.attachedRigidbody();
  couple(body ? *body->gameObject() : *obj);
}

bool TrailerCoupler::couple(GameObject& truck) {
  if (coupled_) return true;
  GameObject* t = trailer.get();
  auto* truckBody = truck.getComponent<Rigidbody>();
  auto* coupling = t ? t->getComponent<VehicleTrailer>() : nullptr;
  auto* trailerBody = t ? t->getComponent<Rigidbody>() : nullptr;
  if (!truckBody || !coupling || !trailerBody) {
    logError("TrailerCoupler on '", gameObject()->name(), "': needs a truck with a Rigidbody and a trailer with ",
             "a Rigidbody and a VehicleTrailer");
    return false;
  }
  coupled_ = true;

  // The trailer keeps level and takes the truck's heading, its hitch on the truck's.
  const Transform& tt = truck.transform();
  const Vec3 hitchWorld = tt.transformPoint(truckHitchPoint(truck));
  Vec3 forward = tt.forward();
  forward.y = 0;
  const Quat yaw = glm::length(forward) > 1e-4f ? lookRotation(glm::normalize(forward)) : tt.rotation();
  const Vec3 position = hitchWorld - yaw * coupling->hitchPoint;

  // The cargo rides along as children of the trailer; taken out of the world for the move so
  // that the jump is not read as a push.
  std::vector<Rigidbody*> cargo;
  for (const auto& child : t->children())
    if (auto* rb = child->getComponent<Rigidbody>(); rb && rb->enabled()) {
      rb->setEnabled(false);
      cargo.push_back(rb);
    }
  t->transform().setPositionAndRotation(position, yaw);
  for (Rigidbody* rb : cargo) rb->setEnabled(true);

  trailerBody->setVelocity(Vec3{0});
  trailerBody->setAngularVelocity(Vec3{0});
  trailerBody->setKinematic(false);
  coupling->truck = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(truckBody->shared_from_this()));
  coupling->applySpec();  // wheels of truck and trailer ignore each other
  if (HitchJoint* joint = coupling->hitch()) {
    joint->setAnchor(coupling->hitchPoint);
    joint->setConnectedBody(truckBody);
  }
  if (auto* trigger = gameObject()->getComponent<TrailerTrigger>()) {
    trigger->trailerAttached = true;
    trigger->hitchOnTruck = truckHitchPoint(truck);
  }
  return true;
}

}  // namespace hauler
