#pragma once
// The pickup at the trailer. When the truck enters this trigger volume the truck is held for
// three seconds while the passengers walk up; half a second in, the level goes live (cargo
// physical, minimap, direction indicator, finish trigger and timer board shown, countdown
// started); at three seconds the truck is released. Happens once per attempt.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Passengers;

class TrailerTrigger : public Component {
 public:
  static inline Instance<TrailerTrigger> _instance;

  // Scene data.
  /// The trailer; the start arrow is placed over it.
  Ref<GameObject> truckTrailer;
  /// The object holding the trailer's wheel colliders.
  Ref<GameObject> wheelColliderObject;
  /// Cargo bodies: each has a Rigidbody, kept kinematic until the level goes live, and may
  /// have a BoxCollider.
  std::vector<Ref<GameObject>> goodsToTransport;
  /// Passengers who board at the pickup; may be empty.
  std::vector<Ref<Passengers>> AllPassemgers;
  /// Read by the camera views; nothing in level play sets it.
  bool trailerAttached = false;

  void EnableOriginalTrailer();
  void EnableMove();
  void FreezGoodsValues();
  void UnFreezGoodsValues();
  void EnableAllColliders();
  void DetachTrailer();

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void setGoodsKinematic(bool on);
  void nextCameraView();
  bool pickedUp_ = false;
};

}  // namespace hauler
