#pragma once
// Private to the physics layer: pairs that have not moved relative to each other since their
// last exact contact test (cargo resting on a moving deck, crates side by side, a body at rest
// on the ground) keep their contact points, carried along with the two bodies, instead of
// being tested again from scratch on every step.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <array>

namespace hauler {

class StillPairs {
 public:
  /// Slots of the cache (a power of two); pairs that share a slot are simply tested exactly.
  static constexpr int kSlots = 512;
  /// How far (m) the two may have moved relative to each other, and how far turned (an element
  /// of the relative rotation matrix), for the last exact test's points to still hold.
  static constexpr btScalar kStillDistance = 1e-3;
  static constexpr btScalar kStillTurn = 1e-3;

  /// Whether the pair stands as it did at its last exact test; if so its contact points have been
  /// carried to the bodies' present poses and the exact test can be skipped.
  bool carryIfStill(const btBroadphasePair& pair);
  /// Notes the pair's pose after an exact test.
  void record(const btBroadphasePair& pair);

  /// Steps whose exact test a pair skipped, and pairs tested exactly, so far.
  long carried() const { return carried_; }
  long tested() const { return tested_; }

 private:
  struct Slot {
    int uid0 = -1, uid1 = -1;
    const btCollisionShape* shape0 = nullptr;
    const btCollisionShape* shape1 = nullptr;
    btTransform relative;        // object 1 in the frame of object 0 at the exact test
    btMatrix3x3 basis0, basis1;  // both objects' rotations when their points were last placed
  };
  Slot& slotOf(const btBroadphasePair& pair);

  std::array<Slot, kSlots> slots_{};
  btManifoldArray manifolds_;
  long carried_ = 0;
  long tested_ = 0;
};

/// The physics world's dispatcher: pairs get their collision algorithms as the look-ahead
/// broadphase allows, and pairs at rest relative to each other skip their exact tests.
class PairDispatcher : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config);
  StillPairs& stillPairs() { return still_; }

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  StillPairs still_;
};

}  // namespace hauler
