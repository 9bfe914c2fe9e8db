#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/wheel_set.h"

namespace hauler {

namespace {
constexpr float kKmh = 3.6f;
// Deceleration of a truck left to itself, in m/s^2: rolling resistance while driven (so it
// coasts a long way), a gentle stop when the driver has no control, and a hold near standstill.
constexpr float kCoastDecel = 0.4f;
constexpr float kUncontrolledDecel = 1.5f;
constexpr float kHoldDecel = 4.0f;
constexpr float kHoldBelowKmh = 1.5f;
// Full steering lock is reached in a third of a second.
constexpr float kSteerLocksPerSecond = 3.0f;
// At top speed the wheels turn this fraction of the low-speed lock.
constexpr float kSteerAtTopSpeed = 0.35f;
}  // namespace

VehicleController::VehicleController() { spec.wheels = VehicleSpec::fourWheels(1.1f, 2.4f, -2.4f, -0.4f, 0.55f); }

VehicleController::~VehicleController() = default;

bool VehicleController::ensureBuilt() {
  if (wheels_) return true;
  auto* world = engine().get<PhysicsWorld>();
  body_ = gameObject()->getComponent<Rigidbody>();
  if (!world || !body_) {
    logError("VehicleController on '", gameObject()->name(),
             "' needs a Rigidbody on the same object and a physics world");
    return false;
  }
  body_->setMass(spec.mass);
  body_->setCenterOfMass(spec.centerOfMass);
  wheels_ = std::make_unique<WheelSet>(*world, *body_, spec);
  wheels_->setActive(isActiveAndEnabled());
  return true;
}

void VehicleController::applySpec() {
  wheels_.reset();
  if (gameObject()) ensureBuilt();
}

void VehicleController::start() {
  ensureBuilt();
  // Only a drawn frame shows the wheel models; without a renderer nothing reads them.
  drawn_ = engine().get<Renderer>() != nullptr;
}

void VehicleController::onEnable() {
  if (wheels_) wheels_->setActive(true);
}

void VehicleController::onDisable() {
  if (wheels_) wheels_->setActive(false);
}

float VehicleController::speed() const {
  if (!body_) return 0;
  return glm::dot(body_->velocity(), body_->rotation() * kForward) * kKmh;
}

void VehicleController::setSpeed(float kmh) {
  if (!ensureBuilt()) return;
  body_->setVelocity(body_->rotation() * kForward * (kmh / kKmh));
  if (kmh == 0) body_->setAngularVelocity({0, 0, 0});
  wheels_->stopSpinning();
}

int VehicleController::wheelsOnGround() const { return wheels_ ? wheels_->wheelsOnGround() : 0; }

void VehicleController::fixedUpdate() {
  if (!ensureBuilt()) return;
  const float dt = time().deltaTime();
  float throttle = 0;
  float steerTarget = 0;
  if (canControl) {
    throttle = std::clamp(controls_.throttle, 0.0f, 1.0f);
    brakeInput = std::clamp(controls_.brake, 0.0f, 1.0f);
    steerTarget = std::clamp(controls_.steer, -1.0f, 1.0f);
    reverse_ = controls_.reverse;
  }
  const float kmh = speed();
  const float top = std::max(1.0f, spec.topSpeedKmh);

  // Steering: rate-limited so a key press does not snap the wheels, and narrower at speed.
  const float lock = spec.maxSteerDeg * (1 - (1 - kSteerAtTopSpeed) * std::clamp(std::abs(kmh) / top, 0.0f, 1.0f));
  const float wanted = steerTarget * lock;
  const float rate = spec.maxSteerDeg * kSteerLocksPerSecond * dt;
  steerDeg_ += std::clamp(wanted - steerDeg_, -rate, rate);

  // Engine: full force up to three quarters of the gear's top speed, then fading to none.
  // Throttle against the direction of travel brakes first.
  const float gear = reverse_ ? -1.0f : 1.0f;
  const float gearTop = reverse_ ? std::max(1.0f, spec.reverseTopSpeedKmh) : top;
  const float along = kmh * gear;
  float brake = brakeInput;
  float engineForce = 0;
  if (throttle > 0) {
    if (along < -2) {
      brake = std::max(brake, throttle);
    } else {
      const float fade = std::clamp((1 - along / gearTop) * 4, 0.0f, 1.0f);
      engineForce = gear * spec.engineForce * throttle * fade;
    }
  }

  float decel = 0;
  if (throttle == 0) {
    decel = canControl ? kCoastDecel : kUncontrolledDecel;
    if (std::abs(kmh) < kHoldBelowKmh) decel = kHoldDecel;
  }
  btRaycastVehicle& v = wheels_->vehicle();
  const int n = v.getNumWheels();
  int driven = 0;
  for (const WheelSpec& w : spec.wheels) driven += w.drive ? 1 : 0;
  // The wheel model takes brakes as the largest impulse per wheel per step; a soft surface
  // (grass, sand) under a wheel adds its rolling resistance to that wheel.
  const double brakeImpulse = n ? (brake * spec.brakeForce + decel * spec.mass) * dt / n : 0;
  for (int i = 0; i < n && i < static_cast<int>(spec.wheels.size()); ++i) {
    const WheelSpec& w = spec.wheels[i];
    v.applyEngineForce(w.drive && driven ? engineForce / driven : 0, i);
    v.setBrake(brakeImpulse + wheels_->surfaceResistance(i) * spec.mass * dt / n, i);
    v.setSteeringValue(w.steer ? glm::radians(steerDeg_) : 0, i);
  }
  if (throttle > 0 || steerTarget != 0 || brake > 0) body_->wakeUp();
}

void VehicleController::lateUpdate() {
  if (!drawn_ || !wheels_ || !body_) return;
  wheels_->placeVisuals(wheelVisuals, spec, body_->interpolatedPosition(), body_->interpolatedRotation());
}

}  // namespace hauler
