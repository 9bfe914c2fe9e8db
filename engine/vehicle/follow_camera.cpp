#include "engine/vehicle/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace hauler {

namespace {
// The eye eases towards its place a little faster than the heading swings round, so height
// changes between views are smooth too.
constexpr float kEyeDampingFactor = 2.0f;
}  // namespace

FollowCamera::FollowCamera() {
  views = {
      {"chase", {0, 4, -12}, 1.5f, 4},
      {"long", {0, 7, -24}, 1.5f, 3},
      {"top", {0, 30, -8}, 0, 6},
  };
}

void FollowCamera::setPlayerVehicle(GameObject* vehicle) {
  target = vehicle ? vehicle->ref() : Ref<GameObject>();
  snap_ = true;
}

void FollowCamera::setView(int index) {
  if (views.empty()) return;
  view_ = std::clamp(index, 0, static_cast<int>(views.size()) - 1);
}

void FollowCamera::nextView() {
  if (views.empty()) return;
  view_ = (view_ + 1) % static_cast<int>(views.size());
}

void FollowCamera::lateUpdate() {
  GameObject* vehicle = target.get();
  if (!vehicle || views.empty()) return;
  view_ = std::clamp(view_, 0, static_cast<int>(views.size()) - 1);
  const CameraView& v = views[view_];

  Vec3 pos = vehicle->transform().position();
  Quat rot = vehicle->transform().rotation();
  if (auto* rb = vehicle->getComponent<Rigidbody>(); rb && rb->inWorld()) {
    pos = rb->interpolatedPosition();
    rot = rb->interpolatedRotation();
  }
  Vec3 forward = rot * kForward;
  forward.y = 0;
  if (glm::length(forward) > 1e-3f)
    forward = glm::normalize(forward);
  else
    forward = heading_;

  const float dt = time().deltaTime();
  const float turn = snap_ ? 1.0f : 1.0f - std::exp(-v.damping * dt);
  heading_ = glm::length(heading_ + (forward - heading_) * turn) > 1e-3f
                 ? glm::normalize(heading_ + (forward - heading_) * turn)
                 : forward;
  const Vec3 right = glm::normalize(glm::cross(kUp, heading_));
  const Vec3 wanted = pos + right * v.offset.x + kUp * v.offset.y + heading_ * v.offset.z;
  // The eye keeps its distance from the vehicle exactly along the heading (no lag at speed);
  // only the change of offset between views is eased.
  const Vec3 relative = eye_ - pos;
  const Vec3 wantedRelative = wanted - pos;
  const float ease = snap_ ? 1.0f : 1.0f - std::exp(-v.damping * kEyeDampingFactor * dt);
  eye_ = snap_ ? wanted : pos + relative + (wantedRelative - relative) * ease;
  snap_ = false;

  Vec3 eye = eye_;
  if (shakeLeft_ > 0) {
    // A few quick, uneven swings that fade out: no random numbers, so replays match.
    const float t = shakeLength_ - shakeLeft_;
    const float fade = shakeLeft_ / shakeLength_;
    eye += (right * std::sin(t * 47.0f) + kUp * std::sin(t * 61.0f + 1.3f) * 0.6f) * (shakeAmplitude_ * fade * fade);
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  }
  const Vec3 look = pos + kUp * v.lookAtHeight - eye;
  transform().setPositionAndRotation(eye, glm::length(look) > 1e-4f ? lookRotation(look, kUp) : transform().rotation());
}

void FollowCamera::shake(float amplitude, float seconds) {
  if (seconds <= 0) return;
  shakeAmplitude_ = amplitude;
  shakeLength_ = shakeLeft_ = seconds;
}

}  // namespace hauler
