#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/world/level_builder.h"

namespace hauler {

namespace {
constexpr float kKmh = 3.6f;
// Slowest approach to the pickup, so the truck always rolls into its trigger.
constexpr float kCreep = 1.5f;
// Deceleration planned for stopping at the pickup.
constexpr float kStopDecel = 0.9f;
// Route window searched around the last known place: wide enough for any step, narrow
// enough that a road passing near itself cannot make the tracking jump.
constexpr float kTrackWindow = 25.0f;
}  // namespace

Autopilot& attachAutopilot(GameObject& truck, Engine&) {
  if (auto* existing = truck.getComponent<Autopilot>()) return *existing;
  return truck.addComponent<Autopilot>();
}

void Autopilot::start() {
  vehicle_ = gameObject()->getComponent<VehicleController>();
  findLevel();
}

bool Autopilot::findLevel() {
  if (route_) return true;
  const LevelBuilder* builder = nullptr;
  if (auto* data = LevelData::_instance.get()) builder = data->gameObject()->getComponent<LevelBuilder>();
  if (!builder) builder = engine().findObjectOfType<LevelBuilder>();
  if (!builder || !builder->layout() || !vehicle_) return false;
  level_ = builder;
  route_ = &builder->layout()->route();
  lane_ = builder->layout()->laneOffset();
  // Wheelbase from the steered and the driven axles.
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  for (const WheelSpec& w : vehicle_->spec.wheels) {
    if (w.steer) {
      front += w.position.z;
      ++nf;
    } else {
      rear += w.position.z;
      ++nr;
    }
  }
  if (nf && nr) {
    rearAxleZ_ = rear / static_cast<float>(nr);
    wheelbase_ = std::max(1.0f, front / static_cast<float>(nf) - rearAxleZ_);
  }
  progress_ = route_->project(transform().position()).distance;
  planSpeeds();
  traffic_.attach(*builder->gameObject(), *builder->layout());
  return true;
}

void Autopilot::planSpeeds() {
  const float length = route_->length();
  const auto n = static_cast<std::size_t>(std::ceil(length)) + 1;
  speedAt_.assign(n, 0);
  const float top = std::min(cruiseKmh, vehicle_->spec.topSpeedKmh * 0.9f) / kKmh;
  constexpr float kWindow = 4.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float s = static_cast<float>(i);
    const float turn = std::abs(
        wrapDegrees(route_->headingAt(s + kWindow * 0.5f) - route_->headingAt(s - kWindow * 0.5f) + 180.0f) - 180.0f);
    const float curvature = glm::radians(turn) / kWindow;
    float v = top;
    // The inside lane of a corner is tighter than the centre line.
    if (curvature > 1e-4f) v = std::min(v, std::sqrt(cornerAccel * std::max(2.0f, 1.0f / curvature - lane_)));
    speedAt_[i] = v;
  }
  // Brake in time: no point may ask for more than the truck can shed before the next one.
  for (std::size_t i = n - 1; i-- > 0;)
    speedAt_[i] = std::min(speedAt_[i], std::sqrt(speedAt_[i + 1] * speedAt_[i + 1] + 2.0f * brakeDecel));
}

float Autopilot::targetSpeed(float s) const {
  if (speedAt_.empty()) return 0;
  const auto i = static_cast<std::size_t>(std::clamp(std::lround(s), 0L, static_cast<long>(speedAt_.size() - 1)));
  return speedAt_[i];
}

void Autopilot::fixedUpdate() {
  if (!vehicle_ || !findLevel()) return;
  Rigidbody* body = vehicle_->body();
  if (!body) return;
  VehicleControls& c = vehicle_->controls();
  progress_ = route_->projectNear(body->position(), progress_, kTrackWindow).distance;

  const auto* gm = GameManager::_instance.get();
  if (gm && (gm->isLevelComplete || gm->isLevelFail || gm->isPreLevelFail)) {
    phase_ = Phase::Done;
  } else if (phase_ == Phase::Done && !body->isKinematic() && vehicle_->canControl) {
    // A continue put the truck back on a save point: drive on from there.
    progress_ = route_->project(body->position()).distance;
    phase_ = Phase::ToFinish;
  }
  if (phase_ == Phase::ToPickup && body->isKinematic()) phase_ = Phase::Loading;
  if (phase_ == Phase::Loading && !body->isKinematic() && vehicle_->canControl) phase_ = Phase::ToFinish;

  const LevelDescription& level = *level_->levelDescription();
  switch (phase_) {
    case Phase::ToPickup: {
      const float toGo = level.pickup - progress_;
      const float stop = std::max(kCreep, std::sqrt(2.0f * kStopDecel * std::max(0.0f, toGo)));
      steerAndDrive(std::min({targetSpeed(progress_), stop, trafficLimit()}));
      break;
    }
    case Phase::ToFinish:
      steerAndDrive(std::min(targetSpeed(progress_), trafficLimit()));
      break;
    case Phase::Loading:
    case Phase::Done:
      c.throttle = 0;
      c.brake = 1;
      c.steer = 0;
      c.reverse = false;
      break;
  }
}

float Autopilot::trafficLimit() const { return traffic_.limit(progress_, vehicle_->body()->position(), trafficDecel); }

void Autopilot::steerAndDrive(float wanted) {
  Rigidbody& body = *vehicle_->body();
  VehicleControls& c = vehicle_->controls();
  const VehicleSpec& spec = vehicle_->spec;
  const float speed = vehicle_->speed() / kKmh;

  // Pure pursuit from the rear axle towards a point ahead on the truck's lane.
  const Quat q = body.rotation();
  Vec3 forward = q * kForward;
  forward.y = 0;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : kForward;
  const Vec3 right{forward.z, 0, -forward.x};
  const Vec3 rear = body.position() + forward * rearAxleZ_;
  const float ahead = std::clamp(6.0f + 0.8f * std::abs(speed), 7.0f, 20.0f);
  const Vec3 target = route_->offsetPoint(progress_ + rearAxleZ_ + ahead, lane_);
  const Vec3 d = target - rear;
  const float x = glm::dot(d, right), z = glm::dot(d, forward);
  const float distSq = std::max(1.0f, x * x + z * z);
  const float steerDeg = glm::degrees(std::atan(wheelbase_ * 2.0f * x / distSq));
  const float lock = spec.maxSteerDeg *
                     (1.0f - 0.65f * std::clamp(std::abs(speed * kKmh) / std::max(1.0f, spec.topSpeedKmh), 0.0f, 1.0f));
  c.steer = std::clamp(steerDeg / std::max(1.0f, lock), -1.0f, 1.0f);
  c.reverse = false;

  const float err = wanted - speed;
  if (err > -0.8f) {
    c.throttle = std::clamp(0.25f + 0.6f * err, 0.0f, 1.0f);
    c.brake = 0;
  } else {
    c.throttle = 0;
    c.brake = std::clamp(-0.25f * err, 0.0f, 1.0f);
  }
}

}  // namespace hauler
