/*
 * Each update hides cars that have finished the lane and tries to send hidden ones off again from
 * its first point.
 */
#include "game/actors/traffic_loop.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/path/path_mover.h"
#include "game/level/game_manager.h"

namespace hauler {

bool TrafficLoop::startIsClear() const {
  // Must come first, as front() on an empty vector is undefined.
  if (lane.empty()) return false;
  auto* gm = GameManager::_instance.get();
  if (GameObject* truck = gm ? gm->myTruck.get() : nullptr)
    if (glm::distance(truck->transform().position(), lane.front()) < truckClearance) return false;
  for (const auto& ref : cars) {
    const PathMover* m = ref.get();
    if (m && m->gameObject()->activeSelf() && m->distance() < carClearance) return false;
  }
  return true;
}

void TrafficLoop::update() {
  for (const auto& ref : cars) {
    PathMover* m = ref.get();
    if (!m) continue;
    GameObject& car = *m->gameObject();
    if (car.activeSelf() && m->isFinished()) {
      car.setActive(false);
    } else if (!car.activeSelf() && startIsClear()) {
      // The path is renewed before the car is shown, otherwise it would reappear still finished.
      // The start is checked afresh for each hidden car.
      m->setPath(lane, false);
      car.setActive(true);
    }
  }
}

}  // namespace hauler
