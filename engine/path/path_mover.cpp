/*
 * Moves an object along a path by one number, the distance covered from the first point. build()
 * takes a snapshot of the points, tabulates how far along each lies and puts the object at the
 * start. After that update() adds speed times frame time, and place() finds the stretch holding
 * that distance and sets position and facing. A waypoint object that moves later changes nothing
 * until the next build.
 */
#include "engine/path/path_mover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hauler {

void PathMover::setPath(std::vector<Vec3> worldPoints, bool looping) {
  points = std::move(worldPoints);
  // build() prefers waypoints whenever there are any, so old ones left here would hide the new
  // points.
  waypoints.clear();
  loop = looping;
  build();
}

void PathMover::setPath(std::vector<Ref<GameObject>> waypointObjects, bool looping) {
  waypoints = std::move(waypointObjects);
  loop = looping;
  build();
}

void PathMover::pause() {
  paused_ = true;
  pauseChosen_ = true;
}

void PathMover::resume() {
  paused_ = false;
  pauseChosen_ = true;
}

void PathMover::start() {
  // A pause() or resume() made before this outranks the scene's startPaused.
  if (startPaused && !pauseChosen_) paused_ = true;
  if (!built_) build();
}

void PathMover::update() {
  if (paused_ || finished_ || length_ <= 0 || speed <= 0) return;
  const float dt = time().deltaTime();
  if (dt <= 0) return;
  distance_ += speed * dt;
  if (loop) {
    if (distance_ >= length_) {
      // Carries the overshoot into the next lap: with a length of 10, a distance of 10.5 becomes
      // 0.5. The segment restarts at 0 because place() only walks forward.
      distance_ = std::fmod(distance_, length_);
      segment_ = 0;
    }
  } else if (distance_ >= length_) {
    distance_ = length_;
    finished_ = true;
  }
  place(dt, false);
}

std::size_t PathMover::segmentCount() const {
  if (path_.size() < 2) return 0;
  return loop ? path_.size() : path_.size() - 1;
}

void PathMover::build() {
  path_.clear();
  if (!waypoints.empty()) {
    if (!points.empty()) logWarning("PathMover on '", gameObject()->name(), "': waypoints given, points ignored");
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
      if (GameObject* w = waypoints[i].get())
        path_.push_back(w->transform().position());
      else
        logWarning("PathMover on '", gameObject()->name(), "': waypoint ", i, " is missing and left out");
    }
  } else {
    path_ = points;
  }
  built_ = true;
  distance_ = 0;
  segment_ = 0;
  // Without this, segment 0 of the new path would pass for the cached segment 0 of the old one.
  stretchOf_ = kNoStretch;
  finished_ = false;
  // Points (0,0,0), (3,0,0) and (3,4,0) give 0, 3 and 7; a loop adds the 5 back to the start, for
  // a length of 12.
  startDistance_.assign(path_.size(), 0.0f);
  float total = 0;
  for (std::size_t i = 1; i < path_.size(); ++i) {
    total += glm::length(path_[i] - path_[i - 1]);
    startDistance_[i] = total;
  }
  if (loop && path_.size() >= 2) total += glm::length(path_.front() - path_.back());
  length_ = path_.size() >= 2 ? total : 0.0f;
  if (path_.empty()) {
    logWarning("PathMover on '", gameObject()->name(), "': the path has no points");
    return;
  }
  if (length_ <= 0) {
    logWarning("PathMover on '", gameObject()->name(), "': the path has no length to move along");
    transform().setPosition(path_.front());
    return;
  }
  place(0, true);
}

void PathMover::place(float dt, bool snapFacing) {
  const std::size_t count = segmentCount();
  // Stretches only ever advance (or restart at 0 after a lap), so this walk is short.
  while (segment_ + 1 < count && startDistance_[segment_ + 1] <= distance_) ++segment_;
  if (stretchOf_ != segment_) refreshStretch();
  const Vec3& a = path_[segment_];
  const Vec3& b = path_[(segment_ + 1) % path_.size()];
  const float into = distance_ - startDistance_[segment_];
  // Neighbouring points on the same spot make a stretch of length zero, which must not be divided
  // by; the cap at 1 keeps rounding from passing b.
  const Vec3 position = stretch_ > 0 ? a + along_ * std::min(into / stretch_, 1.0f) : b;

  Transform& t = transform();
  if (!faceAlongPath || stretch_ <= 0) {
    t.setPosition(position);
    return;
  }
  Quat rotation = facing_;
  if (!snapFacing && turnSpeed > 0) {
    const Quat current = t.rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from giving acos a value above 1, which yields NaN.
    const float cosHalf = std::min(std::abs(glm::dot(current, facing_)), 1.0f);
    const float angle = 2.0f * std::acos(cosHalf);
    const float maxStep = glm::radians(turnSpeed) * dt;
    // At 90 degrees a second and a dt of 0.1 the step is 9 degrees, so a facing 45 degrees away is
    // approached by a fifth.
    if (angle > maxStep) rotation = glm::slerp(current, facing_, maxStep / angle);
  }
  t.setPositionAndRotation(position, rotation);
}

void PathMover::refreshStretch() {
  const Vec3& a = path_[segment_];
  const Vec3& b = path_[(segment_ + 1) % path_.size()];
  along_ = b - a;
  stretch_ = glm::length(along_);
  facing_ = stretch_ > 0 ? lookRotation(along_ / stretch_) : Quat{1, 0, 0, 0};
  stretchOf_ = segment_;
}

void registerPathComponents(ComponentRegistry& registry) {
  registry.add<PathMover>("PathMover")
      .field("points", &PathMover::points)
      .field("waypoints", &PathMover::waypoints)
      .property<float>("speed",
                       [](PathMover& m, const float& v) {
                         // NaN is not below 0, so only the isfinite test turns it away.
                         if (!std::isfinite(v) || v < 0)
                           throw SceneDataError("speed must be a number of units per second >= 0");
                         m.speed = v;
                       })
      .field("loop", &PathMover::loop)
      .field("startPaused", &PathMover::startPaused)
      .field("faceAlongPath", &PathMover::faceAlongPath)
      .property<float>("turnSpeed", [](PathMover& m, const float& v) {
        if (!std::isfinite(v) || v < 0) throw SceneDataError("turnSpeed must be a number of degrees per second >= 0");
        m.turnSpeed = v;
      });
}

}  // namespace hauler
