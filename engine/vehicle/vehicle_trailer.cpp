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
  wheels_->setActive(isActiveAndEnabled());
  return true;
}

void VehicleTrailer::applySpec() {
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
