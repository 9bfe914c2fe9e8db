/*
 * Runs the wheels, brakes and hitch of a towed body. A successful build applies the spec to the
 * Rigidbody, creates the wheels, records their mounts and adds a joint if the object has none;
 * start asks for it, and each fixed step asks again until it succeeds. The fixed step then sets
 * brake impulses for the wheel model to use in the physics step, and the late update poses the
 * wheel models.
 */
#include "engine/vehicle/vehicle_trailer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_set.h"

namespace hauler {

namespace {
constexpr float kRollingDecel = 0.3f;  // m/s^2 of rolling resistance
}

/// Keeps the wheels where they are mounted on the trailer, and their springs' forces as they
/// were, while cargo held as part of the trailer's body moves the body's centre and adds its
/// mass: the wheel model mounts wheels in the body's frame and scales its springs and dampers
/// by the body's mass.
class VehicleTrailer::WheelMounts : public BodyReshapeListener {
 public:
  WheelMounts(Rigidbody& body, btRaycastVehicle& vehicle)
      : body_(std::static_pointer_cast<Rigidbody>(body.shared_from_this())), vehicle_(vehicle) {
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle.getWheelInfo(i);
      mounts_.push_back({w.m_chassisConnectionPointCS, w.m_suspensionStiffness, w.m_wheelsDampingCompression,
                         w.m_wheelsDampingRelaxation});
    }
    RigidbodyState& s = body.state();
    s.reshapeListener = this;
    // Cargo may already be held when the wheels are built, as after applySpec, so the present
    // shift and mass share are applied at once, after the unshifted mounts have been copied.
    if (s.heldCount > 0) bodyReshaped(s.centreShift, s.ownMass * s.body->getInvMass());
  }
  ~WheelMounts() {
    // The body may be gone or may already report to a newer listener, so only this object's own
    // registration is cleared.
    if (Rigidbody* b = body_.get(); b && b->state().reshapeListener == this) b->state().reshapeListener = nullptr;
  }
  WheelMounts(const WheelMounts&) = delete;
  WheelMounts& operator=(const WheelMounts&) = delete;

  // Starts from the recorded values each time, so repeated reshapes do not add up. For a body of
  // 3000 holding 1000 of cargo, ownShare is 3000 / 4000 = 0.75; 0.75 of the stiffness scaled by
  // 4000 gives the same force as the full stiffness scaled by 3000.
  void bodyReshaped(const btVector3& centreShift, btScalar ownShare) override {
    for (int i = 0; i < vehicle_.getNumWheels() && i < static_cast<int>(mounts_.size()); ++i) {
      const Mount& m = mounts_[static_cast<std::size_t>(i)];
      btWheelInfo& w = vehicle_.getWheelInfo(i);
      w.m_chassisConnectionPointCS = m.point - centreShift;
      w.m_suspensionStiffness = m.stiffness * ownShare;
      w.m_wheelsDampingCompression = m.compression * ownShare;
      w.m_wheelsDampingRelaxation = m.relaxation * ownShare;
    }
  }

 private:
  struct Mount {
    btVector3 point;
    btScalar stiffness, compression, relaxation;
  };
  Ref<Rigidbody> body_;
  btRaycastVehicle& vehicle_;
  std::vector<Mount> mounts_;
};

VehicleTrailer::VehicleTrailer() {
  spec.mass = 3000;
  spec.centerOfMass = {0, -0.4f, 0};
  spec.brakeForce = 30000;
  spec.wheels.clear();
  for (float z : {-2.6f, -3.8f})
    for (float x : {-1.1f, 1.1f}) spec.wheels.push_back({{x, -0.4f, z}, 0.55f, 0.4f, false, false});
}

VehicleTrailer::~VehicleTrailer() = default;

HitchJoint* VehicleTrailer::hitch() const { return gameObject() ? gameObject()->getComponent<HitchJoint>() : nullptr; }

bool VehicleTrailer::isCoupled() const {
  const HitchJoint* j = hitch();
  return j && j->isFormed();
}

int VehicleTrailer::wheelsOnGround() const { return wheels_ ? wheels_->wheelsOnGround() : 0; }

bool VehicleTrailer::ensureBuilt() {
  if (wheels_) return true;
  auto* world = engine().get<PhysicsWorld>();
  body_ = gameObject()->getComponent<Rigidbody>();
  if (!world || !body_) {
    logError("VehicleTrailer on '", gameObject()->name(), "' needs a Rigidbody on the same object and a physics world");
    return false;
  }
  body_->setMass(spec.mass);
  body_->setCenterOfMass(spec.centerOfMass);
  wheels_ = std::make_unique<WheelSet>(*world, *body_, spec);
  mounts_ = std::make_unique<WheelMounts>(*body_, wheels_->vehicle());
  wheels_->ignore(truck.get());
  if (!hitch()) {
    auto& j = gameObject()->addComponent<HitchJoint>();
    j.setAnchor(hitchPoint);
    j.connectedBodyRef = truck;
  }
  // The truck's wheels must not stand on the trailer either.
  if (Rigidbody* t = truck.get())
    if (auto* vc = t->gameObject()->getComponent<VehicleController>(); vc && vc->wheelSet())
      vc->wheelSet()->ignore(body_);
  // onEnable does nothing while there are no wheels, so the build itself joins them to the physics
  // step if the component is active.
  wheels_->setActive(isActiveAndEnabled());
  return true;
}

void VehicleTrailer::applySpec() {
  // mounts_ refers to the vehicle inside wheels_, so it goes first. Clearing wheels_ is what makes
  // ensureBuilt build again; an existing hitch is kept as it is.
  mounts_.reset();
  wheels_.reset();
  if (gameObject()) ensureBuilt();
}

void VehicleTrailer::start() {
  ensureBuilt();
  // Only a drawn frame shows the wheel models; without a renderer nothing reads them.
  drawn_ = engine().get<Renderer>() != nullptr;
}

void VehicleTrailer::onEnable() {
  if (!wheels_) return;
  wheels_->setActive(true);
  // Only a joint that onDisable switched off is switched on again; one that was already off stays
  // off.
  if (switchedHitchOff_)
    if (HitchJoint* j = hitch()) j->setEnabled(true);
  switchedHitchOff_ = false;
}

void VehicleTrailer::onDisable() {
  if (!wheels_) return;
  wheels_->setActive(false);
  if (HitchJoint* j = hitch(); j && j->enabled()) {
    j->setEnabled(false);
    switchedHitchOff_ = true;
  }
}

void VehicleTrailer::fixedUpdate() {
  if (!ensureBuilt()) return;
  // The trailer brakes with the truck, which keeps a braking rig straight.
  float brake = 0;
  if (Rigidbody* t = truck.get())
    if (auto* vc = t->gameObject()->getComponent<VehicleController>()) brake = std::clamp(vc->brakeInput, 0.0f, 1.0f);
  btRaycastVehicle& v = wheels_->vehicle();
  const int n = v.getNumWheels();
  if (!n) return;
  // Force times step time, shared by the wheels. With a mass of 3000, a step of 0.02 s and four
  // wheels, coasting gives 0.3 * 3000 * 0.02 / 4 = 4.5 per wheel, and full braking at 30000 adds
  // 150.
  const double impulse = (brake * spec.brakeForce + kRollingDecel * spec.mass) * time().deltaTime() / n;
  for (int i = 0; i < n; ++i) {
    v.applyEngineForce(0, i);
    v.setBrake(impulse, i);
    v.setSteeringValue(0, i);
  }
}

void VehicleTrailer::lateUpdate() {
  if (!drawn_ || !wheels_ || !body_) return;
  wheels_->placeVisuals(wheelVisuals, spec, body_->interpolatedPosition(), body_->interpolatedRotation());
}

}  // namespace hauler
