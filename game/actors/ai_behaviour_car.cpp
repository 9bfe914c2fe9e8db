#include "game/actors/ai_behaviour_car.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hauler {

void AI_behaviourCar::start() {
  mover_ = gameObject()->getComponent<PathMover>();
  physics_ = engine().get<PhysicsWorld>();
  if (Rigidbody* body = gameObject()->getComponent<Rigidbody>())
    body_ = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(body->shared_from_this()));
}

void AI_behaviourCar::fixedUpdate() { LineCastForColiision(); }

void AI_behaviourCar::LineCastForColiision() {
  GameObject* origin = _origin.get();
  if (!origin || !physics_) return;
  const Transform& t = origin->transform();
  const Vec3 p = t.position();
  // One walk up the hierarchy for both axes.
  const Quat turn = t.rotation();
  const Vec3 right = turn * kRight;
  const Vec3 forward = turn * kForward;
  // Centre, left, right, stopping at the first that hits. Trigger volumes count: a red light's
  // stop line is one. Triggers that traffic must pass through are kept off the ray cast
  // layers, and save points are passed over by name. The car's own body is no obstacle, and
  // the world leaves it out before testing any shape.
  const std::array<Vec3, 3> from{p, p - right * kSideOffset, p + right * kSideOffset};
  RaycastHit hit;
  if (physics_->raycastFirst(from, forward, kProbeLength, hit, kDefaultRaycastLayers, true, body_.get(), &probeArea_) <
      0) {
    if (mbPause) {
      mbPause = false;
      if (mover_) mover_->resume();
    }
    return;
  }
  _hit = hit;
  // Only the first hit counts: a save point trigger in front hides what lies beside it.
  if (_hit.gameObject && _hit.gameObject->name() == "SavePointCollider") return;
  if (mover_) mover_->pause();
  mbPause = true;
}

}  // namespace hauler
