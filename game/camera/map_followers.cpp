/*
 * Both followers look up their target again each frame and pass it to one shared step.
 */
#include "game/camera/map_followers.h"

#include "engine/core/game_object.h"
#include "game/level/game_manager.h"

namespace hauler {

void followFromAbove(Transform& follower, const Transform& target) {
  const Vec3 at = target.position();
  // Only x and z are taken over: a camera at height 40 above a target at (5, 1, 9) goes to (5, 40,
  // 9).
  follower.setPosition({at.x, follower.position().y, at.z});
  follower.setEulerAngles({90, target.eulerAngles().y, 0});
}

void Minimap::lateUpdate() {
  if (GameObject* p = player.get()) followFromAbove(transform(), p->transform());
}

void FollowPlayerCam::awake() {
  invoke("SetPlayer", kFindPlayerDelay, [this] { SetPlayer(); });
}

void FollowPlayerCam::SetPlayer() {
  if (auto* gm = GameManager::_instance.get()) player = gm->myTruck;
  // Set even when no manager was found; the lookup isn't repeated.
  followPlayer = true;
}

void FollowPlayerCam::lateUpdate() {
  if (!followPlayer) return;
  if (GameObject* p = player.get()) followFromAbove(transform(), p->transform());
}

}  // namespace hauler
