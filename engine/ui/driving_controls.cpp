/*
 * Merges touch buttons, keyboard and gamepad into one DriverInput and hands it to the vehicle.
 * Each physics step runs sample() and then copies the result into the vehicle's controls, while
 * update() handles gear and camera presses and samples again with no time passed. The steering
 * kept in input_ is also where the next ramp starts, so it carries over between samples. awake()
 * must come first, because held() looks for a HoldButton but does not add one.
 */
#include "engine/ui/driving_controls.h"

#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/hold_button.h"

namespace hauler {

HoldButton* DrivingControls::holdOn(const Ref<GameObject>& obj) {
  GameObject* o = obj.get();
  if (!o) return nullptr;
  if (auto* h = o->getComponent<HoldButton>()) return h;
  return &o->addComponent<HoldButton>();
}

bool DrivingControls::held(const Ref<GameObject>& obj) const {
  const GameObject* o = obj.get();
  if (!o || !o->activeInHierarchy()) return false;
  const auto* h = o->getComponent<HoldButton>();
  return h && h->held();
}

void DrivingControls::awake() {
  for (const auto* r : {&accelerator, &brakeButton, &leftButton, &rightButton}) holdOn(*r);
  // The gear and camera act on a click; give them a Button when the scene did not.
  auto clickOf = [](const Ref<GameObject>& obj) -> Button* {
    GameObject* o = obj.get();
    if (!o) return nullptr;
    if (auto* b = o->getComponent<Button>()) return b;
    return &o->addComponent<Button>();
  };
  auto self = Ref<DrivingControls>(std::static_pointer_cast<DrivingControls>(shared_from_this()));
  if (Button* gear = clickOf(gearButton))
    gear->onClick.addListener([self] {
      // The listener stays on the Button, so each click checks again that the component still
      // exists and is enabled.
      if (auto* c = self.get(); c && c->isActiveAndEnabled()) c->toggleReverse();
    });
  if (Button* cam = clickOf(cameraButton))
    cam->onClick.addListener([self] {
      if (auto* c = self.get(); c && c->isActiveAndEnabled()) c->requestNextCameraView();
    });
}

// Releases the pedals and centres the wheel so that neither stays applied in input_, but keeps the
// gear: changing it here would bypass the reverse listeners.
void DrivingControls::onDisable() {
  const bool reverse = input_.reverse;
  input_ = {};
  input_.reverse = reverse;
}

void DrivingControls::setReverse(bool on) {
  if (on == input_.reverse) return;
  input_.reverse = on;
  // Iterates over a copy, so a listener may add or remove listeners during the call; one removed
  // midway is still called this round. The gear is already stored, so reverse() gives listeners
  // the new value.
  const auto listeners = reverseListeners_;
  for (auto& [id, fn] : listeners) fn(on);
}

void DrivingControls::requestNextCameraView() {
  const auto listeners = cameraListeners_;
  for (auto& [id, fn] : listeners) fn();
}

int DrivingControls::addReverseListener(std::function<void(bool)> fn) {
  reverseListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

int DrivingControls::addCameraViewListener(std::function<void()> fn) {
  cameraListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

// Both lists draw their ids from one counter, so an id is enough to find the listener in either.
void DrivingControls::removeListener(int id) {
  std::erase_if(reverseListeners_, [id](auto& l) { return l.first == id; });
  std::erase_if(cameraListeners_, [id](auto& l) { return l.first == id; });
}

void DrivingControls::sample(float dt) {
  const InputSystem* in = engine().get<InputSystem>();
  auto key = [in](Key k) { return in && in->key(k); };
  auto pad = [in](GamepadButton b) { return in && in->gamepadButton(b); };
  auto axis = [in](GamepadAxis a) { return in ? in->gamepadAxis(a) : 0.0f; };

  float throttle = held(accelerator) || key(Key::Up) || key(Key::W) || pad(GamepadButton::South) ? 1.0f : 0.0f;
  throttle = std::max(throttle, axis(GamepadAxis::RightTrigger));
  float brake =
      held(brakeButton) || key(Key::Down) || key(Key::S) || key(Key::Space) || pad(GamepadButton::West) ? 1.0f : 0.0f;
  brake = std::max(brake, axis(GamepadAxis::LeftTrigger));

  float steer = 0;
  if (held(leftButton) || key(Key::Left) || key(Key::A) || pad(GamepadButton::DpadLeft)) steer -= 1;
  if (held(rightButton) || key(Key::Right) || key(Key::D) || pad(GamepadButton::DpadRight)) steer += 1;
  const float stick = axis(GamepadAxis::LeftX);
  // Left and right together cancel to 0, which lets the stick steer; one direction alone overrides
  // it.
  const bool analogue = steer == 0 && std::abs(stick) > stickDeadZone;
  // Rescales so that steering starts from 0 at the edge of the dead zone and still reaches 1: with
  // 0.15, a stick at 0.575 gives 0.425 / 0.85 = 0.5.
  if (analogue) steer = std::copysign((std::abs(stick) - stickDeadZone) / (1 - stickDeadZone), stick);

  input_.throttle = std::clamp(throttle, 0.0f, 1.0f);
  input_.brake = std::clamp(brake, 0.0f, 1.0f);
  input_.steer = analogue ? steer : rampSteer(input_.steer, steer, dt);
}

float DrivingControls::rampSteer(float current, float wanted, float dt) const {
  if (steerRate <= 0) return wanted;
  // Turning further out ramps at steerRate; back towards the centre at the return rate.
  const bool outwards = wanted != 0 && (current == 0 || std::signbit(current) == std::signbit(wanted)) &&
                        std::abs(wanted) > std::abs(current);
  // A turn across the centre uses the return rate until the sign changes. With rates 2 and 4 and
  // dt 0.02, going from 0.5 towards 1 gives 0.54, while going from 0.5 towards -1 gives 0.42.
  const float rate = outwards || steerReturnRate <= 0 ? steerRate : steerReturnRate;
  const float step = rate * dt;
  // The clamp keeps a large step from passing the target; with dt 0 the steering stays put.
  return current + std::clamp(wanted - current, -step, step);
}

void DrivingControls::fixedUpdate() {
  sample(time().deltaTime());
  if (VehicleController* v = vehicle_.get()) {
    VehicleControls& c = v->controls();
    c.throttle = input_.throttle;
    c.brake = input_.brake;
    c.steer = input_.steer;
    c.reverse = input_.reverse;
  }
}

void DrivingControls::setVehicle(VehicleController* vehicle) {
  vehicle_ = vehicle ? Ref<VehicleController>(std::static_pointer_cast<VehicleController>(vehicle->shared_from_this()))
                     : Ref<VehicleController>();
}

void DrivingControls::update() {
  // Gear and camera keys are edges: once per frame, not once per physics step.
  if (const InputSystem* in = engine().get<InputSystem>()) {
    if (in->keyDown(Key::R) || in->gamepadButtonDown(GamepadButton::North)) toggleReverse();
    if (in->keyDown(Key::C) || in->gamepadButtonDown(GamepadButton::RightShoulder)) requestNextCameraView();
  }
  // Frames without a physics step still show the current state.
  sample(0);
}

}  // namespace hauler
