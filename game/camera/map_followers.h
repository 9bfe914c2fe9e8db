#pragma once
// Map camera followers: each frame, after every update, the map camera moves over its target
// at its own height and looks straight down with the target's heading up the map.
// `Minimap` follows a target given by the scene; `FollowPlayerCam` takes the player's truck
// half a second after it is created and does nothing before that.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Transform;

/// The follow step shared by both followers.
void followFromAbove(Transform& follower, const Transform& target);

class Minimap : public Component {
 public:
  Ref<GameObject> player;
  void lateUpdate() override;
};

class FollowPlayerCam : public Component {
 public:
  static constexpr float kFindPlayerDelay = 0.5f;
  Ref<GameObject> player;
  bool followPlayer = false;

  void SetPlayer();
  void awake() override;
  void lateUpdate() override;
};

}  // namespace hauler
