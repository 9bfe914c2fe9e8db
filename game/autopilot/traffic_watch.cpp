#include "game/autopilot/traffic_watch.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/path/path_mover.h"
#include "game/actors/move_train.h"
#include "game/world/level_layout.h"

namespace hauler {

namespace {
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// Cars are looked for within this distance ahead, and in the lane within this half width.
constexpr float kLookAhead = 60.0f;
constexpr float kLaneHalfWidth = 2.6f;
// A car's way is foreseen this many steps of this many seconds ahead.
constexpr int kForeseeSteps = 6;
constexpr float kForeseeStep = 0.75f;
// Cars heading within about 45 degrees of the road's direction drive along it.
constexpr float kAlongRoad = 0.7f;
// Train cars are this wide; the truck's front reaches this far ahead of its origin.
constexpr float kTrainHalfWidth = 1.6f;
constexpr float kTruckFront = 6.0f;
constexpr float kTrainMargin = 4.0f;

float stoppingSpeed(float distance, float decel) { return std::sqrt(2.0f * decel * std::max(0.0f, distance)); }
}  // namespace

void TrafficWatch::attach(GameObject& levelRoot, const LevelLayout& layout) {
  route_ = &layout.route();
  lane_ = layout.laneOffset();
  cars_.clear();
  trains_.clear();
  GameObject* actors = levelRoot.findChild("Actors");
  if (!actors) return;
  std::vector<PathMover*> movers;
  actors->getComponentsInChildren(movers, true);
  cars_.assign(movers.begin(), movers.end());
  for (std::size_t i = 0; i < layout.railways().size(); ++i) {
    const RailwayPlace& r = layout.railways()[i];
    GameObject* train = actors->findChild("Railway" + std::to_string(i) + "/Train");
    const MoveTrain* move = train ? train->getComponent<MoveTrain>() : nullptr;
    if (!move) continue;
    const float sine = std::max(0.3f, std::sin(glm::radians(r.crossing.angleDeg)));
    const float onRoad = layout.roadWidth() * 0.5f / sine;
    // Along the road, the train's body covers this much either side of the junction.
    const float zone =
        kTrainHalfWidth / sine + layout.laneOffset() / std::max(0.3f, std::tan(glm::radians(r.crossing.angleDeg)));
    trains_.push_back({move, r.junction, r.trackDirection, r.trainLength, onRoad,
                       r.crossing.at - std::abs(zone) - kTruckFront - kTrainMargin});
  }
}

float TrafficWatch::trainWaitPoint(std::size_t i) const { return i < trains_.size() ? trains_[i].waitPoint : 0; }

float TrafficWatch::carLimit(float progress, const Vec3& truck, float decel) const {
  float best = kNoLimit;
  for (const PathMover* car : cars_) {
    const GameObject* obj = car->gameObject();
    if (!obj || !obj->activeInHierarchy()) continue;
    const Vec3 p = obj->transform().position();
    const Vec3 d = p - truck;
    if (d.x * d.x + d.z * d.z > kLookAhead * kLookAhead) continue;
    // A crossing car that stands is waiting for the truck in front of it: drive on.
    const Vec3 heading = obj->transform().forward();
    const Vec3 road = route_->directionAt(progress);
    if (car->isPaused() && std::abs(glm::dot(heading, road)) < kAlongRoad) continue;
    // Where the car is and where it will be over the next seconds: a car about to cross the
    // road ahead counts as much as one already in the lane.
    const Vec3 step = heading * (car->isPaused() ? 0.0f : car->speed * kForeseeStep);
    // Cars behind the truck, or beside it, are theirs to mind.
    if (route_->projectNear(p, progress + kLookAhead * 0.5f, kLookAhead * 0.6f).distance - progress < kTruckFront)
      continue;
    for (int k = 0; k <= kForeseeSteps; ++k) {
      const Vec3 at = p + step * static_cast<float>(k);
      const RouteProjection onRoute = route_->projectNear(at, progress + kLookAhead * 0.5f, kLookAhead * 0.6f);
      const float ahead = onRoute.distance - progress;
      if (ahead <= 0 || std::abs(onRoute.lateral - lane_) > kLaneHalfWidth) continue;
      best = std::min(best, stoppingSpeed(ahead - kCarGap, decel));
    }
  }
  return best;
}

float TrafficWatch::trainLimit(float progress, float decel) const {
  float best = kNoLimit;
  for (const Train& t : trains_) {
    if (progress > t.waitPoint + 1.0f || progress < t.waitPoint - 150.0f) continue;
    if (!t.train->moveTrain || !t.train->gameObject()->activeInHierarchy()) continue;
    const float front = glm::dot(t.train->transform().position() - t.junction, t.direction);
    if (front - t.length > t.onRoad + kTrainMargin) continue;  // its last car has left the road
    best = std::min(best, stoppingSpeed(t.waitPoint - progress, decel));
  }
  return best;
}

float TrafficWatch::limit(float progress, const Vec3& truckPosition, float decel) const {
  if (!route_) return kNoLimit;
  return std::min(carLimit(progress, truckPosition, decel), trainLimit(progress, decel));
}

}  // namespace hauler
