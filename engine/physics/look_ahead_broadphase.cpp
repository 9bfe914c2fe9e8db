#include "engine/physics/look_ahead_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace hauler {

void LookAheadBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                  btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  // Still inside its box in the tree of moving things: nothing in the tree changes.
  if (proxy->stage != STAGECOUNT && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
    keepInPlace(proxy, aabbMin, aabbMax);
    return;
  }
  // Leaves the tree of things that do not move, if it was there.
  if (proxy->stage == STAGECOUNT) ++staticChanges_;
  const btRigidBody* body = btRigidBody::upcast(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!body || step_ <= 0) {
    placeInTree(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  ++reentries_;
  const btScalar ahead = step_ * kStepsAhead;
  const btVector3 reach = body->getLinearVelocity() * ahead;
  // A turning body's corners move too: as far as the angular speed carries the box's half diagonal.
  const btScalar turn =
      std::min(kMaxReach, body->getAngularVelocity().length() * ahead * (aabbMax - aabbMin).length() * btScalar(0.5));
  btVector3 lo = aabbMin - btVector3(turn, turn, turn);
  btVector3 hi = aabbMax + btVector3(turn, turn, turn);
  for (int i = 0; i < 3; ++i) {
    const btScalar r = std::clamp(reach[i], -kMaxReach, kMaxReach);
    if (r < 0)
      lo[i] += r;
    else
      hi[i] += r;
  }
  placeInTree(proxy, lo, hi, dispatcher);
  // The tree keeps the stretched box; the proxy keeps the body's own, for closeEnough.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
}

namespace {

/// Notes each pair of a leaf met in a tree and the leaf placed, as the tree's own pair search does.
struct NotePairs : btDbvt::ICollide {
  explicit NotePairs(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    broadphase_.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    ++broadphase_.m_newpairs;
  }
  btDbvtBroadphase& broadphase_;
};

}  // namespace

bool LookAheadBroadphase::keepUnchanged(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                        const btVector3& aabbMax) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (proxy->stage == STAGECOUNT || !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return false;
  keepInPlace(proxy, aabbMin, aabbMax);
  return true;
}

void LookAheadBroadphase::keepInPlace(btDbvtProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
  // Bullet's own update of a box its leaf still holds, without its detours: the call is
  // counted, the leaf stays, and the proxy joins the list of this step's updates (a proxy
  // left off that list for a step moves to the tree of things that do not move).
  ++m_updates_call;
  btDbvtProxy*& from = m_stageRoots[proxy->stage];
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    from = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
}

void LookAheadBroadphase::placeInTree(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi,
                                      btDispatcher* dispatcher) {
  // Bullet places the box and, when the tree changed, searches both trees for new pairs. The
  // placing is left to it; the search is made here, so that the tree of things that do not move
  // is read through its grid.
  if (m_deferedcollide) {
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    return;
  }
  const bool fromRestingTree = proxy->stage == STAGECOUNT;
  const unsigned updates = m_updates_done;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
  m_deferedcollide = false;
  // Bullet counts every change to the moving tree; a box leaving the resting tree changes both.
  if (!fromRestingTree && m_updates_done == updates) return;
  NotePairs pairs(*this);
  if (!(useStaticCells() &&
        cells_.query(proxy->leaf->volume, [&](const btDbvtNode* leaf) { pairs.Process(leaf, proxy->leaf); })))
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
  m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
}

bool LookAheadBroadphase::useStaticCells() {
  const TreeState now = staticTreeState();
  if (cellsFor_ != now && stableSteps_ >= kStableSteps && now == lastStep_) {
    cells_.build(m_sets[1]);
    cellsFor_ = now;
  }
  return cellsFor_ == now && cells_.built();
}

void LookAheadBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++staticChanges_;
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

LookAheadBroadphase::TreeState LookAheadBroadphase::staticTreeState() const {
  const btDbvt& tree = m_sets[1];
  return {staticChanges_, tree.m_leaves, tree.m_opath, tree.m_root};
}

void LookAheadBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  const TreeState now = staticTreeState();
  stableSteps_ = now == lastStep_ ? stableSteps_ + 1 : 0;
  lastStep_ = now;
}

namespace {

struct ReportLeaf : btDbvt::ICollide {
  explicit ReportLeaf(btBroadphaseAabbCallback& callback) : callback_(callback) {}
  void Process(const btDbvtNode* leaf) override { callback_.process(static_cast<btDbvtProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback_;
};

}  // namespace

namespace {

struct KeepLeaf : btDbvt::ICollide {
  explicit KeepLeaf(std::vector<const btDbvtNode*>& leaves) : leaves_(leaves) {}
  void Process(const btDbvtNode* leaf) override { leaves_.push_back(leaf); }
  std::vector<const btDbvtNode*>& leaves_;
};

}  // namespace

void LookAheadBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                   btBroadphaseAabbCallback& callback, RestingNeighbourhood& near) {
  ReportLeaf report(callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  m_sets[0].collideTV(m_sets[0].m_root, bounds, report);
  // A leaf overlapping the query overlaps the larger box, and a walk meets the leaves it
  // reaches in one order whatever the box: those of the larger box that overlap the query are
  // the walk's own answer, in its order.
  const TreeState now = staticTreeState();
  if (!near.known_ || !(near.for_ == now) || !near.box_.Contain(bounds)) {
    near.box_ = bounds;
    near.box_.Expand(
        btVector3(RestingNeighbourhood::kMargin, RestingNeighbourhood::kMarginUp, RestingNeighbourhood::kMargin));
    near.leaves_.clear();
    KeepLeaf keep(near.leaves_);
    m_sets[1].collideTV(m_sets[1].m_root, near.box_, keep);
    near.for_ = now;
    near.known_ = true;
  }
  for (const btDbvtNode* leaf : near.leaves_)
    if (Intersect(leaf->volume, bounds)) report.Process(leaf);
}

void LookAheadBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                   btBroadphaseAabbCallback& callback) {
  ReportLeaf report(callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  m_sets[0].collideTV(m_sets[0].m_root, bounds, report);
  if (useStaticCells() && cells_.query(bounds, [&](const btDbvtNode* leaf) { report.Process(leaf); })) return;
  m_sets[1].collideTV(m_sets[1].m_root, bounds, report);
}

btScalar LookAheadBroadphase::contactThreshold(const btCollisionObject& a, const btCollisionObject& b) {
  // The manifold of a pair keeps points up to the smaller of the two shapes' own thresholds,
  // which grow with a shape's size; the fixed default is only their base.
  return std::min(a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                  b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}

bool LookAheadBroadphase::closeEnough(const btBroadphasePair& pair) {
  const btBroadphaseProxy& a = *pair.m_pProxy0;
  const btBroadphaseProxy& b = *pair.m_pProxy1;
  // The widest gap between the two boxes along any axis: a lower bound of the shapes' distance.
  btVector3 apart = a.m_aabbMin - b.m_aabbMax;
  apart.setMax(b.m_aabbMin - a.m_aabbMax);
  const btScalar gap = std::max({apart.x(), apart.y(), apart.z()});
  if (gap <= 0) return true;
  // Thresholds grow by 2 cm per metre of a shape's size, and the smaller shape of a pair
  // decides: no body is large enough for a pair to keep points this far apart, so pairs further
  // away (the most of them) need not work out their threshold.
  if (gap > kFarthestThreshold) return false;
  return gap <= contactThreshold(*static_cast<const btCollisionObject*>(a.m_clientObject),
                                 *static_cast<const btCollisionObject*>(b.m_clientObject));
}

}  // namespace hauler
