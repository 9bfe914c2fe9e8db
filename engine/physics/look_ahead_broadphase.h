#pragma once
// Private to the physics layer: Bullet's bounding-volume tree broadphase with the boxes of
// moving bodies stretched ahead of their motion.
//
// The tree keeps each box with a small margin, and a body that moves further than that in a
// step leaves its box: it is taken out of the tree, put back, and searched against both trees
// for new pairs. A car or the rig at road speed does that on every step. Stretched along where
// the body is heading for the next few steps, its box is left only every few steps. Any box that
// holds the body's own is correct (pairs are judged by their shapes later), so the stretch only
// decides how often the tree is updated, never what touches. The box a proxy reports as its own
// stays the body's true one.
//
// Box queries read the tree of things that do not move through a grid (StaticCells) once that
// tree has stood unchanged for a few steps; they meet the same leaves in the same order.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <vector>

#include "engine/physics/static_cells.h"

namespace hauler {

/// The leaves of the tree of things that do not move near a box query made again on every step
/// from a place that moves little between steps (a vehicle's wheels, a car's probes): found for
/// a box a margin larger than the query and kept while the queries stay inside that box and the
/// tree stays as it was.
class RestingNeighbourhood {
 public:
  /// How far the kept box reaches past the query it was found for, across and up or down: the
  /// ground lies just below the queries, which climb and fall far less than they travel.
  static constexpr btScalar kMargin = 8;
  static constexpr btScalar kMarginUp = 0.25;

  /// Room for the leaves around a vehicle on a busy street, so that the drive does not grow it.
  RestingNeighbourhood() { leaves_.reserve(128); }

 private:
  friend class LookAheadBroadphase;
  struct TreeState {
    long changes = 0;
    int leaves = 0;
    unsigned passes = 0;
    const btDbvtNode* root = nullptr;
    bool operator==(const TreeState&) const = default;
  };
  bool known_ = false;
  TreeState for_;
  btDbvtVolume box_;
  std::vector<const btDbvtNode*> leaves_;  // in the order of the tree's walk
};

class LookAheadBroadphase : public btDbvtBroadphase {
 public:
  /// How far ahead a moving body's box reaches, in steps of its present motion.
  static constexpr btScalar kStepsAhead = 12;
  /// The stretch along each axis, at most (a body flung far is not given a box as large).
  static constexpr btScalar kMaxReach = 3;
  /// The largest contact threshold closeEnough looks for (a body 25 m across would have it).
  static constexpr btScalar kFarthestThreshold = 0.5;

  /// The length of the coming step, in seconds.
  void setStep(btScalar seconds) { step_ = seconds; }

  /// Steps the tree of things that do not move must stand unchanged before its grid is built.
  static constexpr int kStableSteps = 4;

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  /// Notes an update of a proxy to the box it already has, as setAabb would: false, having
  /// done nothing, when that would change the trees (the proxy rests in the tree of things that
  /// do not move, or its leaf no longer holds the box).
  bool keepUnchanged(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  /// Every proxy whose box overlaps the query's, as Bullet's own walk of both trees reports them.
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  /// The same, reading the resting tree's part of the answer from what `near` keeps (found
  /// anew when the query leaves its box or the tree changed): the same leaves in the same order.
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                RestingNeighbourhood& near);

  /// To be called after the tree of things that do not move was rebuilt from outside.
  void staticTreeChanged() { ++staticChanges_; }
  /// Whether box queries currently read the grid (for tests).
  bool staticCellsInUse() const { return cells_.built() && cellsFor_ == staticTreeState(); }

  /// Whether the pair's own boxes (not the stretched ones) are within the pair's contact
  /// threshold (contactThreshold). A pair the stretched boxes bring together gets no collision
  /// algorithm until then, so none runs (or is made) for things still metres apart; once made, it
  /// runs on every step as in Bullet's own near callback.
  static bool closeEnough(const btBroadphasePair& pair);

  /// The distance within which a manifold for the two objects keeps contact points.
  static btScalar contactThreshold(const btCollisionObject& a, const btCollisionObject& b);

  /// How many times so far a moving body left its box and was put back in the tree.
  long reentries() const { return reentries_; }

 private:
  /// What identifies the present shape of the tree of things that do not move: every change to
  /// it adds a leaf, takes one away through this class, or runs one of its optimising passes.
  using TreeState = RestingNeighbourhood::TreeState;
  TreeState staticTreeState() const;
  /// Whether the grid answers for the resting tree as it is now (built if it has stood still).
  bool useStaticCells();
  void placeInTree(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher);
  /// A moving proxy whose leaf still holds its new box: only Bullet's bookkeeping of the update.
  void keepInPlace(btDbvtProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);

  btScalar step_ = 0;
  long reentries_ = 0;
  long staticChanges_ = 0;
  TreeState lastStep_;
  int stableSteps_ = 0;
  StaticCells cells_;
  TreeState cellsFor_;
};

}  // namespace hauler
