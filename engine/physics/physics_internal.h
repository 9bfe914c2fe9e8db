#pragma once
// Private to the physics and vehicle layers: the Bullet objects behind the components.
// Never include this from a header that game code sees.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_keeping_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/look_ahead_broadphase.h"
#include "engine/physics/mesh_ray_index.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/still_pairs.h"

namespace hauler {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec3(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat toQuat(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}

/// What a Bullet collision object stands for: a rigidbody (its compound shape's children are
/// `RigidbodyState::children`) or one collider of its own (static geometry or a trigger).
struct ObjectTag {
  Rigidbody* body = nullptr;
  Collider* collider = nullptr;
};

/// Told when a body carrying held bodies as parts of itself changes its centre (the shift from
/// its own centre of mass, object axes) and its mass (its own share of the whole), so what is
/// mounted in the body's frame (ray-cast wheels) keeps its place and its forces.
class BodyReshapeListener {
 public:
  virtual void bodyReshaped(const btVector3& centreShift, btScalar ownShare) = 0;

 protected:
  ~BodyReshapeListener() = default;
};

struct RigidbodyState {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  /// Solid colliders in compound child order.
  std::vector<Collider*> children;
  bool inWorld = false;
  std::uint64_t seenStamp = ~0ull;
  Vec3 previousPosition{0}, currentPosition{0};
  Quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
  btVector3 linearBeforeStep{0, 0, 0}, angularBeforeStep{0, 0, 0};
  // Held at rest (Rigidbody::setHeldAtRest): the carrier whose body it is a part of for now
  // (its own body is out of the world meanwhile), its centre of mass frame in the carrier's
  // object frame, the held bodies it stands on, the impulse the world's contacts gave its part
  // of the carrier in the last step, and its placement stamp relative to the carrier's.
  Rigidbody* heldBy = nullptr;
  btTransform inCarrier = btTransform::getIdentity();
  std::array<Rigidbody*, 4> standsOn{};
  btVector3 heldImpulse{0, 0, 0};
  std::uint64_t heldStamp = 0;
  int restSteps = 0;
  btTransform restPose = btTransform::getIdentity();  // in the carrier's frame, last step
  bool restPoseKnown = false;

  // As a carrier: the held bodies' colliders, in its compound after its own children; how far
  // its body's centre sits from its own centre of mass (object axes); its own mass, inertia,
  // shape and children's places while nothing is held; its motion at the last two steps (for
  // the force its held bodies need); who is told when its centre and mass change.
  std::vector<Collider*> heldChildren;
  int heldCount = 0;
  btVector3 centreShift{0, 0, 0};
  btScalar ownMass = 0;
  btVector3 ownInertia{0, 0, 0};
  btCollisionShape* ownShape = nullptr;
  std::vector<btTransform> ownChildPoses;
  struct Motion {
    btVector3 originVelocity{0, 0, 0};  // of the object's origin
    btVector3 angular{0, 0, 0};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    std::int64_t step = -2;
  };
  std::array<Motion, 2> motion{};  // this step's, the one before
  BodyReshapeListener* reshapeListener = nullptr;

  /// Object pose <-> body pose (the body sits at the centre of mass, moved by what it holds).
  btTransform bodyFromObject(const Vec3& p, const Quat& q, const Vec3& com) const;
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  /// A mesh's grid for short rays; the mesh shape's user pointer points at it.
  std::unique_ptr<MeshRayIndex> meshRays;
  /// Own collision object, for static geometry and triggers.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  Rigidbody* body = nullptr;  // the body it belongs to while in the world
  bool inWorld = false;
  std::uint64_t id = 0;  // order of entry into the world, for deterministic sorting
  std::uint64_t seenStamp = ~0ull;
  bool staticProxyOnly = false;  // static geometry: in the broadphase, not in Bullet's object list
  btTransform offset;            // own object's frame -> shape frame (centre, no scale)
};

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  Rigidbody* builtWith = nullptr;  // connected body the constraint was made for
  Rigidbody* ownBody = nullptr;
  bool registered = false;
  bool broken = false;
  bool reformRequested = false;
};

/// A pair of touching colliders found in one step.
struct ContactPair {
  std::uint64_t idA = 0, idB = 0;  // idA < idB
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool entered = false;
  Vec3 point{0};
  Vec3 normalOnB{0};  // from b towards a
  Vec3 velocityA{0}, velocityB{0};
  bool operator<(const ContactPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool sameAs(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
};

class LayerPairFilter : public btOverlapFilterCallback {
 public:
  explicit LayerPairFilter(const PhysicsWorld& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const PhysicsWorld& world_;
};

struct PhysicsWorldImpl {
  PhysicsWorldImpl(PhysicsWorld& w, int capacity);
  /// Contact and pair pools of 512, ten times a level's busiest moment, rather than Bullet's
  /// 4096 of each, which fill some 7 MiB at start; past them Bullet takes single blocks from
  /// the heap, so a larger crowd still works.
  static btDefaultCollisionConstructionInfo poolSizes();
  ~PhysicsWorldImpl();

  PhysicsWorld& owner;
  const int capacity;  // bodies plus standalone colliders
  btDefaultCollisionConfiguration config{poolSizes()};
  PairDispatcher dispatcher{&config};
  // Bounding-volume trees: they grow with the level, with no bounds or slot count fixed in
  // advance, and keep what does not move in a tree of its own that a step does not revisit.
  // Pairs are found and ordered by proxy ids and positions, never addresses; nearest ray hits
  // are picked by distance and id. Moving bodies' boxes reach a few steps ahead of them.
  LookAheadBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BoxKeepingWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerPairFilter filter{owner};

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Collider*> moved;  // scratch of syncFromTransforms
  std::vector<Joint*> joints;
  std::vector<btActionInterface*> actions;
  std::uint64_t nextColliderId = 1;
  int staticLeavesAtRebuild = 0;
  int staticProxies = 0;  // standalone static colliders kept out of Bullet's object list

  std::vector<ContactPair> current, previous, events;
  bool dispatching = false;

  /// Throws PhysicsCapacityError when the world has no room for one more object.
  void requireRoom(const Component& forWhom) const;

  // Registration (components call these from onEnable / onDisable).
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  void addAction(btActionInterface& a);
  void removeAction(btActionInterface& a);

  /// Re-adds a body after a change of kind (kinematic, shape), so pairs are filtered again.
  void refreshBody(Rigidbody& rb);
  void rebuildCompound(Rigidbody& rb);
  void releaseJointsOf(Rigidbody& rb);
  void dropPairsOf(const Collider& c);
  void attachStandalone(Collider& c);
  void detachStandalone(Collider& c);
  /// The collider a collision object (and compound child index) stands for.
  Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;
  Rigidbody* nearestBody(const Collider& c) const;

  void syncFromTransforms();
  /// Rebuilds the tree of what does not move once it has grown or shrunk by an eighth.
  void rebalanceStaticTree();
  void updateJoints();
  /// Holds bodies that rest on their carrier and lets go of those the hold would no longer
  /// keep in place (see Rigidbody::setHeldAtRest).
  void updateHolds();
  void holdOn(Rigidbody& rb, Rigidbody& carrier);
  /// Gives a held body its own body back, moving with its place on the carrier, and lets go of
  /// the held bodies standing on it.
  void letGo(Rigidbody& rb);
  /// Lets go of the body's own hold and of every body held by it.
  void letGoOfAll(Rigidbody& rb);
  /// Sets the carrier's mass, inertia, centre and compound from itself and what it holds.
  void reshapeCarrier(Rigidbody& carrier);
  /// Moves the carrier's joints' pivots in its body frame by `delta` (its centre moved).
  void shiftJoints(const Rigidbody& carrier, const btVector3& delta);
  /// Held bodies follow their carriers: pose and velocity of their own (idle) bodies.
  void followCarriers();
  /// The share of a carrier's motion its drag keeps over a step, for it and what it holds
  /// together: each keeps its own drag, as it would moving by itself.
  void blendHeldDrag(const Rigidbody& carrier, btScalar dt, btScalar& keep, btScalar& keepTurn) const;
  /// The held body whose part of the carrier's compound child `index` is, if any.
  Rigidbody* heldPart(const Rigidbody& carrier, int index) const;
  void applyDrag(float dt);
  void writeBack();
  void collectContacts();
  void dispatchContacts();
};

/// The Bullet body behind a Rigidbody (for the vehicle layer).
inline btRigidBody& bulletBody(Rigidbody& rb) { return *rb.state().body; }

}  // namespace hauler
