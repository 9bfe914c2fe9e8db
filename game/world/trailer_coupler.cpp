/*
 * Slides a waiting trailer behind a truck along a timed curve, then hands it to the physics on a
 * hitch joint. A player collider entering the trigger, or a direct call to couple(), records the
 * truck and the trailer's starting place; update() then moves the trailer each frame and calls
 * hitch() once the time is up. started_ is set before coupled_ and neither is cleared here, so
 * together they tell waiting, moving and hitched apart.
 */
#include "game/world/trailer_coupler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/ease.h"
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
  if (started_ || !obj || !obj->compareTag("Player")) return;
  Rigidbody* body = other.attachedRigidbody();
  couple(body ? *body->gameObject() : *obj);
}

bool TrailerCoupler::couple(GameObject& truck) {
  if (started_) return true;
  GameObject* t = trailer.get();
  auto* truckBody = truck.getComponent<Rigidbody>();
  if (!truckBody || !t || !t->getComponent<VehicleTrailer>() || !t->getComponent<Rigidbody>()) {
    logError("TrailerCoupler on '", gameObject()->name(), "': needs a truck with a Rigidbody and a trailer with ",
             "a Rigidbody and a VehicleTrailer");
    return false;
  }
  // Set only after the checks above, so a refused attempt can be tried again.
  started_ = true;
  elapsed_ = 0;
  truck_ = truck.ref();
  from_ = {t->transform().position(), t->transform().rotation()};
  if (auto* trigger = gameObject()->getComponent<TrailerTrigger>()) trigger->trailerMoving = true;
  return true;
}

void TrailerCoupler::update() {
  if (!started_ || coupled_) return;
  GameObject* truck = truck_.get();
  if (!truck || !trailer.get()) return;
  elapsed_ += time().deltaTime();
  // Capped so a long frame cannot overshoot the hitch: 1.9 s plus a 0.3 s frame gives 1.0, not
  // 1.1.
  const float progress = std::min(1.0f, elapsed_ / kCoupleSeconds);
  moveAlongPath(*truck, progress);
  if (progress >= 1.0f) hitch(*truck);
}

TrailerCoupler::Placement TrailerCoupler::hitchedPlacement(const GameObject& truck) const {
  // The trailer keeps level and takes the truck's heading, its hitch on the truck's.
  const Transform& tt = truck.transform();
  const Vec3 hitchWorld = tt.transformPoint(truckHitchPoint(truck));
  Vec3 forward = tt.forward();
  forward.y = 0;
  // A truck standing on its nose or tail has almost no horizontal heading to normalize, so its
  // full rotation is used instead.
  const Quat yaw = glm::length(forward) > 1e-4f ? lookRotation(glm::normalize(forward)) : tt.rotation();
  // With the truck's hitch at (10, 1.2, 20), no yaw and a trailer hitch point of (0, 1.2, 5), the
  // trailer's origin lands at (10, 0, 15).
  return {hitchWorld - yaw * trailer->getComponent<VehicleTrailer>()->hitchPoint, yaw};
}

// The target is worked out afresh on each call, so the curve still ends on the hitch if the truck
// shifts meanwhile.
void TrailerCoupler::moveAlongPath(const GameObject& truck, float progress) {
  // Out of the yard the way a shunter does it: straight back until the trailer is clear of
  // the truck, across behind it, then a last stretch straight along the truck's heading onto
  // the hitch (a cubic curve through those turns).
  const Placement to = hitchedPlacement(truck);
  const Vec3 heading = to.rotation * Vec3{0, 0, 1};
  const float ahead = glm::dot(from_.position - to.position, heading);
  // A trailer 10 m ahead of its hitched place aims 14 m back, level with turnIn; one already 6 m
  // behind still aims 4 m further back.
  const Vec3 backedOut = from_.position - heading * std::max(kApproachRun, ahead + kApproachRun);
  const Vec3 turnIn = to.position - heading * kApproachRun;
  const float s = evaluateEase(Ease::InOutQuad, progress);
  const float r = 1.0f - s;
  const Vec3 position =
      r * r * r * from_.position + 3.0f * r * r * s * backedOut + 3.0f * r * s * s * turnIn + s * s * s * to.position;
  // The cargo is kinematic and rides along as the trailer's children.
  trailer->transform().setPositionAndRotation(position, glm::slerp(from_.rotation, to.rotation, s));
}

void TrailerCoupler::hitch(GameObject& truck) {
  coupled_ = true;
  GameObject* t = trailer.get();
  auto* coupling = t->getComponent<VehicleTrailer>();
  auto* trailerBody = t->getComponent<Rigidbody>();
  auto* truckBody = truck.getComponent<Rigidbody>();
  trailerBody->setVelocity(Vec3{0});
  trailerBody->setAngularVelocity(Vec3{0});
  trailerBody->setKinematic(false);
  // Looked up again because the body couple() checked may have gone during the move.
  if (truckBody) {
    coupling->truck = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(truckBody->shared_from_this()));
    coupling->applySpec();  // wheels of truck and trailer ignore each other
    if (HitchJoint* joint = coupling->hitch()) {
      joint->setAnchor(coupling->hitchPoint);
      joint->setConnectedBody(truckBody);
    }
  }
  if (auto* trigger = gameObject()->getComponent<TrailerTrigger>()) trigger->TrailerHitched(truckHitchPoint(truck));
}

}  // namespace hauler
