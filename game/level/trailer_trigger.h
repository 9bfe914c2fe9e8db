#pragma once
// The pickup at the trailer. When the truck enters this trigger volume the truck is held for
// three seconds while the passengers walk up; half a second in, the level goes live (cargo
// physical, minimap, direction indicator, finish trigger and timer board shown, countdown
// started); at three seconds the truck is released. Happens once per attempt.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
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
  /// Set by the coupling when the trailer is hitched; read by the camera views.
  bool trailerAttached = false;
  /// Set by the coupling while it moves the trailer onto the hitch: the cargo stays
  /// kinematic until TrailerHitched, even once the level is live.
  bool trailerMoving = false;
  /// Where the trailer hangs on the truck, in the truck's own axes; set with trailerAttached.
  std::optional<Vec3> hitchOnTruck;

  void EnableOriginalTrailer();
  void EnableMove();
  void FreezGoodsValues();
  void UnFreezGoodsValues();
  void EnableAllColliders();
  void DetachTrailer();
  /// Called by the coupling once the trailer hangs on the truck at `hitch` (truck axes).
  void TrailerHitched(const Vec3& hitch);
  /// For the continue: puts a hitched trailer straight behind `truck` (which already stands
  /// on the save point), hitch on hitch and held still until ReleaseTrailer. Cargo still on
  /// the deck goes back to its place on it; cargo that fell off is lost and hidden.
  void ParkTrailerBehind(const GameObject& truck);
  /// Gives the parked trailer its physics back.
  void ReleaseTrailer();

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void setGoodsKinematic(bool on);
  void nextCameraView();
  void putCargoBack(const GameObject& trailer);
  bool pickedUp_ = false;
  bool live_ = false;
  /// Each cargo body's place on the deck (local to the trailer) as the level was built.
  std::vector<std::pair<Vec3, Quat>> cargoPlaces_;
};

}  // namespace hauler
