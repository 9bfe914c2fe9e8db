/*
 * Simulates ray-cast wheels as an action in the physics step and reports on the ground beneath
 * them. Each step clears the ray counter and the last hits, then the vehicle casts one ray per
 * wheel through Raycaster. The first ray gathers the nearby objects for all wheels, and each ray
 * is tested against that set. The object hit is stored by wheel number for later queries, while
 * contact, suspension and rotation are read back from Bullet's wheel records.
 */
#include "engine/vehicle/wheel_set.h"

#include <algorithm>

#include "engine/physics/ray_bounds.h"

namespace hauler {

namespace {

/// Whether a wheel's ray may stop on this object at all: solid, ours, and not the rig itself.
bool groundFor(const btCollisionObject& obj, const btCollisionObject* own, const btCollisionObject* other) {
  // Objects without contact response, such as triggers, do not carry a wheel. The user pointer
  // must be set because surfaceResistance reads it as an ObjectTag.
  return &obj != own && &obj != other && obj.hasContactResponse() && obj.getUserPointer();
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* own, const btCollisionObject* other)
      : ClosestRayResultCallback(from, to), own_(own), other_(other) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& obj = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return groundFor(obj, own_, other_);
  }
  const btCollisionObject* own_;
  const btCollisionObject* other_;
};

/// The segment a wheel's ray covers this step, as the wheel model casts it.
void wheelRay(const btWheelInfo& w, btVector3& from, btVector3& to) {
  from = w.m_raycastInfo.m_hardPointWS;
  // Reaches the bottom of a wheel hanging at rest length: a rest length of 0.4 and a radius of
  // 0.55 give 0.95. This must match the length the vehicle casts, or the gathered set could lack
  // an object the ray would hit.
  to = from + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
}

}  // namespace

WheelSet::WheelSet(PhysicsWorld& world, Rigidbody& body, const VehicleSpec& spec) : world_(world), body_(body) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = spec.suspensionStiffness;
  tuning.m_suspensionCompression = spec.suspensionCompression;
  tuning.m_suspensionDamping = spec.suspensionRelaxation;
  tuning.m_maxSuspensionTravelCm = spec.suspensionTravel * 100;
  tuning.m_frictionSlip = spec.tireGrip;
  // The spring force is scaled by the body's mass; the cap must not be what holds it up.
  tuning.m_maxSuspensionForce = spec.mass * 40;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &bulletBody(body), &raycaster_);
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (const WheelSpec& w : spec.wheels) {
    // Bullet measures mounts from the centre of mass, so it is subtracted: a wheel at y -0.4 on a
    // body whose centre is at y -0.4 mounts at y 0.
    btWheelInfo& info = vehicle_->addWheel(toBt(w.position - spec.centerOfMass), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, tuning, w.steer);
    info.m_rollInfluence = spec.rollInfluence;
  }
  rays_.resize(spec.wheels.size());
  groundHit_.resize(spec.wheels.size());
  vehicle_->resetSuspension();
}

WheelSet::~WheelSet() { setActive(false); }

void WheelSet::setActive(bool on) {
  // Keeps the action from being added twice, and lets the destructor switch off wheels that are
  // already out of the world.
  if (on == active_) return;
  active_ = on;
  if (on)
    world_.impl().addAction(*this);
  else
    world_.impl().removeAction(*this);
}

void WheelSet::updateAction(btCollisionWorld*, btScalar step) {
  // A held (kinematic) or absent body has nothing for the wheels to push.
  if (!body_.inWorld() || body_.isKinematic()) return;
  groundHit_.assign(static_cast<std::size_t>(vehicle_->getNumWheels()), nullptr);
  nextRay_ = 0;
  vehicle_->updateVehicle(step);
}

void WheelSet::gatherNearWheels() {
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    Segment& ray = rays_[static_cast<std::size_t>(i)];
    wheelRay(vehicle_->getWheelInfo(i), ray.from, ray.to);
  }
  const btCollisionObject* own = body_.state().body.get();
  near_.gather(
      world_.impl().broadphase, rays_, [&](const btCollisionObject& obj) { return groundFor(obj, own, ignored_); },
      resting_);
}

void* WheelSet::Raycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  // The wheel model places every wheel for this step before it casts the first ray, so the
  // first ray can look up what lies near all of them.
  if (owner_.nextRay_ == 0) owner_.gatherNearWheels();
  WheelRay ray(from, to, owner_.body_.state().body.get(), owner_.ignored_);
  owner_.near_.replay(owner_.world_.impl().broadphase, from, to, ray);
  // The counter moves on even when the ray misses, so later wheels keep their own slots; a miss
  // leaves this wheel's groundHit_ entry null.
  const std::size_t wheel = owner_.nextRay_++;
  if (!ray.hasHit()) return nullptr;
  if (wheel < owner_.groundHit_.size()) owner_.groundHit_[wheel] = ray.m_collisionObject;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

int WheelSet::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

float WheelSet::surfaceResistance(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= groundHit_.size() || !groundHit_[static_cast<std::size_t>(i)]) return 0;
  const auto* tag = static_cast<const ObjectTag*>(groundHit_[static_cast<std::size_t>(i)]->getUserPointer());
  return tag && tag->collider ? tag->collider->rollingResistance : 0.0f;
}

void WheelSet::stopSpinning() {
  // A wheel in the air goes on turning by this amount each step, slowly damped, so zeroing it ends
  // the carried spin. The angle reached so far stays.
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->getWheelInfo(i).m_deltaRotation = 0;
}

void WheelSet::placeVisuals(const std::vector<Ref<GameObject>>& visuals, const VehicleSpec& spec, const Vec3& bodyPos,
                            const Quat& bodyRot) const {
  const int n = std::min({wheelCount(), static_cast<int>(visuals.size()), static_cast<int>(spec.wheels.size())});
  for (int i = 0; i < n; ++i) {
    GameObject* visual = visuals[static_cast<std::size_t>(i)].get();
    if (!visual) continue;
    Vec3 p;
    Quat q;
    wheelPose(i, bodyPos, bodyRot, spec.wheels[static_cast<std::size_t>(i)].position, p, q);
    visual->transform().setPositionAndRotation(p, q);
  }
}

void WheelSet::wheelPose(int i, const Vec3& bodyPos, const Quat& bodyRot, const Vec3& wheelPos, Vec3& outPos,
                         Quat& outRot) const {
  const btWheelInfo& w = vehicle_->getWheelInfo(i);
  const float suspension = static_cast<float>(w.m_raycastInfo.m_suspensionLength);
  // wheelPos is in the object's axes, as bodyPos is the object's position, so no centre of mass is
  // subtracted here. At y -0.4 with a suspension length of 0.3 the wheel's centre sits at y -0.7.
  outPos = bodyPos + bodyRot * (wheelPos + Vec3(0, -suspension, 0));
  const Quat steer = glm::angleAxis(static_cast<float>(w.m_steering), Vec3(0, 1, 0));
  const Quat spin = glm::angleAxis(static_cast<float>(-w.m_rotation), Vec3(1, 0, 0));
  // Applied from right to left: the wheel spins about its axle, then steers, then follows the
  // body. In another order a steered wheel would spin about the wrong axis.
  outRot = bodyRot * steer * spin;
}

}  // namespace hauler
