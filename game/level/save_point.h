#pragma once
// A save point: a trigger volume (named "SavePointCollider" so traffic ignores it) with a
// floating sign. Driving through it records it as the place to come back to and records the
// remaining time; the sign flies off and fades out and a chime plays. Collected once.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/run_value.h"

namespace hauler {

class GameObject;

class SavePoint : public Component {
 public:
  /// Remaining time when the last save point was collected.
  static inline RunValue<float> timeWhenSavepointCollected{0.0f};

  /// The floating sign (scene data).
  Ref<GameObject> savepointSprite;

  /// Idle bobbing of the sign.
  void SavePointAnim();
  /// The sign flies up and fades out.
  void SavePointFly();

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  std::uint64_t bobTween_ = 0;  // the idle bobbing, cancelled when collected
  bool collected_ = false;
};

}  // namespace hauler
