/*
 * Turns the camera rig from three sources: the level-fail orbit, an adopted finger and the right
 * stick. Each sets xOffset and yOffset; apply shrinks them and adds them to the rig's angles,
 * which is why a turn glides on after input stops. update runs the sources in that order, so a
 * pushed stick overrides a finger's offsets, then applies once more and eases the position towards
 * targetPos.
 */
#include "game/camera/camera_touch_movement_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/camera/touch_region.h"

namespace hauler {

void CameraTouchMovementControl::awake() {
  Instance.publish(*this);
  setCullDistances();
}

void CameraTouchMovementControl::setCullDistances() {
  Camera* cam = Camera::main(engine());
  if (!cam) return;
  cam->layerCullDistances.fill(0);
  for (int layer : kCulledLayers) cam->layerCullDistances[static_cast<std::size_t>(layer)] = kLayerCullDistance;
}

void CameraTouchMovementControl::update() {
  if (LevelFailRoateCam) levelFailOrbit();
  followTouches();
  followStick();
  apply();
  easeToOrigin();
}

void CameraTouchMovementControl::apply() {
  // Decay comes before use, and by call rather than by time. A 10-pixel drag at response 0.1 sets
  // an offset of 1, which turns 0.95 degrees, then 0.9025, adding up to about 19 if nothing renews
  // it.
  xOffset *= kYawDecay;
  yOffset *= kPitchDecay;
  // The pitch is the engine's 0-360 angle, clamped as it is.
  const Vec3 e = transform().eulerAngles();
  transform().setEulerAngles({std::clamp(e.x - yOffset, yMinLimit, yMaxLimit), e.y + xOffset, 0});
}

void CameraTouchMovementControl::levelFailOrbit() {
  xDiff = kLevelFailFingerMove;
  yDiff = kLevelFailFingerMove;
  // Set afresh each frame, so decay never stops the orbit; at response 0.1 both offsets restart
  // from 0.3.
  xOffset = kLevelFailFingerMove * response;
  yOffset = kLevelFailFingerMove * response;
  apply();
}

Vec3 CameraTouchMovementControl::upwardPosition(Vec2 screen) const {
  const Screen* s = engine().get<Screen>();
  const float height = s ? static_cast<float>(s->screenHeight()) : 0.0f;
  return {screen.x, height - screen.y, 0};
}

void CameraTouchMovementControl::followTouches() {
  const InputSystem* in = engine().get<InputSystem>();
  const TouchRegion* region = TouchRegion::Instance.get();
  if (!in) return;
  for (const Touch& t : in->touches()) {
    // StoreFingerID is true while no finger is adopted, so a second finger cannot take over a
    // running drag.
    if (t.phase == TouchPhase::Began && region && region->ControlsPressed && StoreFingerID) {
      rotationRef = upwardPosition(t.position);
      rotationFingerId = t.fingerId;
      StoreFingerID = false;
    }
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    if (ended || (region && region->ControlsReleased)) {
      if (t.fingerId == rotationFingerId) {
        rotationFingerId = -1;
        StoreFingerID = true;
      }
      continue;
    }
    if (t.fingerId != rotationFingerId) continue;
    const Vec3 p = upwardPosition(t.position);
    xDiff = p.x - rotationRef.x;
    yDiff = p.y - rotationRef.y;
    rotationRef = p;
    // A smaller movement leaves the earlier offset to decay instead of zeroing it.
    if (std::abs(xDiff) > kMoveThreshold) xOffset = xDiff * response;
    if (std::abs(yDiff) > kMoveThreshold) yOffset = yDiff * response;
    apply();
  }
}

void CameraTouchMovementControl::followStick() {
  const InputSystem* in = engine().get<InputSystem>();
  if (!in) return;
  const float x = in->gamepadAxis(GamepadAxis::RightX), y = in->gamepadAxis(GamepadAxis::RightY);
  // A pushed stick acts like a finger moving steadily; stick down (positive) drags down.
  if (std::abs(x) > kStickDeadZone) xOffset = x * kStickPixelsPerFrame * response;
  if (std::abs(y) > kStickDeadZone) yOffset = -y * kStickPixelsPerFrame * response;
}

void CameraTouchMovementControl::easeToOrigin() {
  const Vec3 pos = transform().localPosition();
  if (pos == targetPos) return;
  // Capped at 1 so that a long frame lands on the target instead of passing it; at speed 2 the cap
  // acts on frames over 0.5 seconds.
  const float t = std::min(1.0f, time().deltaTime() * f_PosLerpSpeed);
  transform().setLocalPosition(pos + (targetPos - pos) * t);
}

}  // namespace hauler
