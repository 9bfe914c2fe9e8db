#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/ray_bounds.h"

namespace hauler {

namespace {

// A kinematic body that jumps further than this in one step was placed, not driven: it gets
// no velocity from the jump, so it does not fling whatever is at its new place.
constexpr double kTeleportDistance = 5.0;
// Solid contacts count while the surfaces are within this gap (Bullet keeps points a little
// apart), so resting bodies do not flicker between touching and not; triggers need overlap.
constexpr double kContactGap = 0.01;
// Contact manifolds and pair algorithms Bullet keeps ready in pools of its own (the busiest
// level touches under 50 pairs at once).
constexpr int kContactPool = 512;
// Passes of the contact and joint solver per step (Bullet's default is 10). The rig's contacts
// are nearly all resting ones (cargo on the deck, crates side by side) that start each step
// from the last step's impulses, so half the passes hold them as firmly for a sixth less of a
// busy level's frame: every autopilot drive keeps its outcome, and its game time to a tenth of
// a second.
constexpr int kSolverIterations = 5;
// The static tree's rebuild splits it in halves down to groups of this many leaves, then pairs
// each group's boxes bottom-up, a pass whose cost grows with the cube of the group's size:
// with Bullet's 128, one rebuild of a level's resting tree cost as much as 900 steps.
// Groups of 16 build a tree the queries walk as quickly.
constexpr int kBottomUpLeaves = 16;

btTransform objectPose(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

bool partOfCompound(const Collider& c) {
  return c.state().body && !c.isTrigger() && c.shape().kind != ColliderShape::Kind::Mesh;
}

/// Stamp of the placement of a collider's object relative to the body it belongs to.
std::uint64_t relativeStamp(const Collider& c, const Rigidbody& rb) {
  return c.gameObject()->transform().worldStamp() - rb.gameObject()->transform().worldStamp();
}

void buildShape(Collider& c) {
  ColliderState& s = c.state();
  const ColliderShape d = c.shape();
  const Vec3 scale = glm::abs(c.gameObject()->transform().lossyScale());
  s.meshRays.reset();
  s.shape.reset();
  s.meshData.reset();
  s.offset.setIdentity();
  s.offset.setOrigin(toBt(d.center * scale));
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3 half = toBt(glm::max(glm::abs(d.size * scale) * 0.5f, Vec3(0.005f)));
      auto box = std::make_unique<btBoxShape>(half);
      box->setMargin(std::min<btScalar>(0.04, half.minAxis() == 0 ? 0.04 : half[half.minAxis()] * 0.2));
      s.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      s.shape = std::make_unique<btSphereShape>(std::max(0.005f, d.radius * std::max({scale.x, scale.y, scale.z})));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.axis, 0, 2);
      const float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float r = std::max(0.005f, d.radius * across);
      const float h = std::max(0.0f, d.height * scale[axis] - 2 * r);
      if (axis == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (axis == 1)
        s.shape = std::make_unique<btCapsuleShape>(r, h);
      else
        s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      s.offset.setIdentity();
      if (!d.vertices || !d.indices || d.indices->empty()) return;
      s.meshVertices.clear();
      for (const Vec3& v : *d.vertices) {
        const Vec3 p = v * c.gameObject()->transform().lossyScale();
        s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
      }
      s.meshIndices.assign(d.indices->begin(), d.indices->end());
      s.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(d.vertices->size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true);
      s.meshRays = MeshRayIndex::build(*mesh);
      mesh->setUserPointer(s.meshRays.get());
      s.shape = std::move(mesh);
      break;
    }
  }
}

/// What a ray cast may report: the layers, whether triggers count, and a body it passes through.
struct RayFilter {
  std::uint32_t mask;
  bool triggers;
  const Rigidbody* passThrough;
};

/// Whether a ray through `filter` could report this object: a collider of its own is judged
/// whole; a body's compound children are judged one by one on a hit.
bool mayReport(const btCollisionObject& obj, const RayFilter& filter) {
  const auto* tag = static_cast<const ObjectTag*>(obj.getUserPointer());
  if (!tag) return false;
  const Collider* c = tag->collider;
  if (!c) return !filter.passThrough || tag->body != filter.passThrough;
  return (filter.triggers || !c->isTrigger()) && (filter.mask & (1u << c->gameObject()->layer()));
}

/// Nearest hit through a filter, with a deterministic tie-break.
struct NearestHit : btCollisionWorld::RayResultCallback {
  NearestHit(const PhysicsWorldImpl& impl, const RayFilter& filter, const btVector3& from, const btVector3& to)
      : impl_(impl), filter_(filter), from_(from), to_(to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& obj = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return mayReport(obj, filter_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl_.colliderOf(r.m_collisionObject, index);
    if (!c || (c->isTrigger() && !filter_.triggers) || !(filter_.mask & (1u << c->gameObject()->layer())))
      return m_closestHitFraction;
    if (best && (r.m_hitFraction > m_closestHitFraction ||
                 (r.m_hitFraction == m_closestHitFraction && c->state().id > best->state().id)))
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const PhysicsWorldImpl& impl_;
  RayFilter filter_;
  btVector3 from_, to_;
  Collider* best = nullptr;
  btVector3 normal{0, 1, 0};
};

/// Velocity of a body at a point as it was before the step's contacts slowed it down.
btVector3 pointVelocity(const btCollisionObject* obj, const btVector3& point) {
  const btRigidBody* rb = btRigidBody::upcast(obj);
  const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
  if (!rb || !tag || !tag->body || tag->collider) return {0, 0, 0};
  const RigidbodyState& s = tag->body->state();
  const btVector3 r = point - rb->getCenterOfMassPosition();
  if (tag->body->isKinematic()) return rb->getLinearVelocity() + rb->getAngularVelocity().cross(r);
  return s.linearBeforeStep + s.angularBeforeStep.cross(r);
}

}  // namespace

btTransform RigidbodyState::bodyFromObject(const Vec3& p, const Quat& q, const Vec3& com) const {
  btTransform pose(toBt(q), toBt(p + q * com));
  if (heldCount > 0) pose.getOrigin() += pose.getBasis() * centreShift;
  return pose;
}

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  const auto* oa = static_cast<const btCollisionObject*>(pa->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(pb->m_clientObject);
  const auto* ta = static_cast<const ObjectTag*>(oa->getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(ob->getUserPointer());
  if (!ta || !tb) return false;
  if (!ta->body && !tb->body) return false;  // static against static
  if (ta->body == tb->body) return false;    // a body's trigger against the body itself
  const bool trigger = (ta->collider && ta->collider->isTrigger()) || (tb->collider && tb->collider->isTrigger());
  if (!trigger) {
    // Solid contacts need something that moves by itself.
    const bool dynamicA = ta->body && !ta->collider && !ta->body->isKinematic();
    const bool dynamicB = tb->body && !tb->collider && !tb->body->isKinematic();
    if (!dynamicA && !dynamicB) return false;
  }
  const int la = ta->collider ? ta->collider->gameObject()->layer() : ta->body->gameObject()->layer();
  const int lb = tb->collider ? tb->collider->gameObject()->layer() : tb->body->gameObject()->layer();
  return world_.layersCollide(la, lb);
}

btDefaultCollisionConstructionInfo PhysicsWorldImpl::poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
  return info;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& w, int capacity) : owner(w), capacity(capacity) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.getSolverInfo().m_numIterations = kSolverIterations;
  world.setGravity(toBt(w.gravity()));
  bodies.reserve(256);
  colliders.reserve(1024);
  moved.reserve(256);
  joints.reserve(32);
  current.reserve(1024);
  previous.reserve(1024);
  events.reserve(1024);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Bullet's world must be empty before it goes, or its destructor touches freed memory.
  for (Joint* j : joints)
    if (auto& c = j->state().constraint) {
      world.removeConstraint(c.get());
      c.reset();
    }
  for (btActionInterface* a : actions) world.removeAction(a);
  for (Collider* c : colliders)
    if (c->state().staticProxyOnly) detachStandalone(*c);
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  for (Rigidbody* rb : bodies) {
    rb->state().inWorld = false;
    rb->world_ = nullptr;
  }
  for (Collider* c : colliders) c->state().inWorld = false;
}

Rigidbody* PhysicsWorldImpl::nearestBody(const Collider& c) const {
  if (c.shape().kind == ColliderShape::Kind::Mesh) return nullptr;
  for (const GameObject* o = c.gameObject(); o; o = o->parent()) {
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->state().inWorld) return rb;
  }
  return nullptr;
}

Collider* PhysicsWorldImpl::colliderOf(const btCollisionObject* obj, int childIndex) const {
  const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& ch = tag->body->state().children;
  if (ch.empty()) return nullptr;
  if (childIndex >= static_cast<int>(ch.size())) {
    // A held body's part of its carrier: the contact is the held body's own.
    const auto& held = tag->body->state().heldChildren;
    const auto k = static_cast<std::size_t>(childIndex) - ch.size();
    return k < held.size() ? held[k] : ch.front();
  }
  return childIndex >= 0 ? ch[childIndex] : ch.front();
}

void PhysicsWorldImpl::requireRoom(const Component& forWhom) const {
  if (world.getNumCollisionObjects() + staticProxies < capacity) return;
  const GameObject* o = forWhom.gameObject();
  throw PhysicsCapacityError("the physics world is full (" + std::to_string(capacity) +
                             " bodies and colliders): no room for '" + (o ? o->name() : std::string("?")) + "'");
}

void PhysicsWorldImpl::attachStandalone(Collider& c) {
  ColliderState& s = c.state();
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.tag = ObjectTag{c.isTrigger() ? s.body : nullptr, &c};
  s.object->setUserPointer(&s.tag);
  c.gameObject()->addMoveWatcher();
  if (c.isTrigger()) {
    s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Always awake, so a resting body inside a trigger keeps its contact.
    s.object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep, so the step skips its bounding box; syncFromTransforms updates it when moved.
    s.object->setActivationState(ISLAND_SLEEPING);
  }
  s.object->setFriction(0.8);
  s.object->setWorldTransform(objectPose(c.transform()) * s.offset);
  s.seenStamp = c.transform().worldStamp();
  if (c.isTrigger()) {
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    return;
  }
  // Static geometry joins the broadphase only. Bullet's world walks its list of objects
  // several times a step (bounding boxes, islands, kinematic state), so a level's thousands
  // of resting colliders would cost every step in proportion to the level's size; pairs, ray
  // casts and contacts all go through the broadphase, where they are found as before.
  btVector3 lo, hi;
  s.shape->getAabb(s.object->getWorldTransform(), lo, hi);
  s.object->setBroadphaseHandle(broadphase.createProxy(lo, hi, s.shape->getShapeType(), s.object.get(),
                                                       btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                       &dispatcher));
  s.staticProxyOnly = true;
  ++staticProxies;
}

void PhysicsWorldImpl::detachStandalone(Collider& c) {
  ColliderState& s = c.state();
  if (!s.object) return;
  if (GameObject* o = c.gameObject()) o->removeMoveWatcher();
  if (s.staticProxyOnly) {
    btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    s.object->setBroadphaseHandle(nullptr);
    s.staticProxyOnly = false;
    --staticProxies;
  } else {
    world.removeCollisionObject(s.object.get());
  }
  s.object.reset();
}

void PhysicsWorldImpl::addCollider(Collider& c) {
  ColliderState& s = c.state();
  if (s.inWorld) return;
  buildShape(c);
  if (!s.shape) {
    if (c.shape().kind == ColliderShape::Kind::Mesh) return;  // joins once it has triangles
    logWarning("collider on '", c.gameObject()->name(), "' has no shape (empty mesh?) and is left out of physics");
    return;
  }
  // Only a collider of its own takes a slot; one that joins a body's compound does not. The
  // check comes before any bookkeeping, so a refused collider leaves nothing behind.
  Rigidbody* const body = nearestBody(c);
  const bool joinsBody = body && !c.isTrigger() && c.shape().kind != ColliderShape::Kind::Mesh;
  if (!joinsBody) requireRoom(c);
  s.inWorld = true;
  s.id = nextColliderId++;
  colliders.push_back(&c);
  s.body = body;
  if (partOfCompound(c))
    rebuildCompound(*s.body);
  else
    attachStandalone(c);
}

void PhysicsWorldImpl::removeCollider(Collider& c) {
  ColliderState& s = c.state();
  if (!s.inWorld) return;
  dropPairsOf(c);
  s.inWorld = false;
  std::erase(colliders, &c);
  detachStandalone(c);
  Rigidbody* body = s.body;
  s.body = nullptr;
  if (body &&
      std::find(body->state().children.begin(), body->state().children.end(), &c) != body->state().children.end())
    rebuildCompound(*body);
  s.shape.reset();
  s.meshData.reset();
}

void PhysicsWorldImpl::addBody(Rigidbody& rb) {
  RigidbodyState& s = rb.state();
  if (s.inWorld) return;
  requireRoom(rb);
  s.inWorld = true;
  bodies.push_back(&rb);
  // Colliders already in the world that now belong to this body move into it.
  Rigidbody* others[8];
  int otherCount = 0;
  for (Collider* c : colliders) {
    Rigidbody* nb = nearestBody(*c);
    ColliderState& cs = c->state();
    if (nb == cs.body) continue;
    if (cs.body && otherCount < 8) others[otherCount++] = cs.body;
    dropPairsOf(*c);
    detachStandalone(*c);
    cs.body = nb;
    if (!partOfCompound(*c)) attachStandalone(*c);
  }
  const btTransform pose = s.bodyFromObject(rb.transform().position(), rb.transform().rotation(), rb.centerOfMass());
  s.body->setCenterOfMassTransform(pose);
  s.currentPosition = s.previousPosition = rb.transform().position();
  s.currentRotation = s.previousRotation = rb.transform().rotation();
  s.seenStamp = rb.transform().worldStamp();
  rebuildCompound(rb);
  for (int i = 0; i < otherCount; ++i)
    if (others[i]->state().inWorld) rebuildCompound(*others[i]);
}

void PhysicsWorldImpl::removeBody(Rigidbody& rb) {
  RigidbodyState& s = rb.state();
  if (!s.inWorld) return;
  letGoOfAll(rb);
  releaseJointsOf(rb);
  for (Collider* c : s.children) dropPairsOf(*c);
  if (s.body->getBroadphaseHandle()) world.removeRigidBody(s.body.get());
  s.inWorld = false;
  std::erase(bodies, &rb);
  s.children.clear();
  auto emptyShape = std::make_unique<btCompoundShape>(false);
  s.body->setCollisionShape(emptyShape.get());
  s.compound = std::move(emptyShape);
  // Its colliders stay in the world as parts of an outer body or as static geometry, unless
  // they are on their way out too (the whole object is being hidden).
  std::vector<Collider*> orphans;
  for (Collider* c : colliders)
    if (c->state().body == &rb) orphans.push_back(c);
  for (Collider* c : orphans) {
    if (!c->isActiveAndEnabled()) {
      removeCollider(*c);
      continue;
    }
    dropPairsOf(*c);
    detachStandalone(*c);
    c->state().body = nearestBody(*c);
    if (partOfCompound(*c))
      rebuildCompound(*c->state().body);
    else
      attachStandalone(*c);
  }
}

void PhysicsWorldImpl::rebuildCompound(Rigidbody& rb) {
  letGoOfAll(rb);
  RigidbodyState& s = rb.state();
  btRigidBody& body = *s.body;
  const bool wasAdded = body.getBroadphaseHandle() != nullptr;
  if (wasAdded) world.removeRigidBody(&body);
  auto compound = std::make_unique<btCompoundShape>(false);
  s.children.clear();
  const Transform& t = rb.transform();
  const btTransform inverseBody = s.bodyFromObject(t.position(), t.rotation(), rb.centerOfMass()).inverse();
  for (Collider* c : colliders) {
    if (c->state().body != &rb || !partOfCompound(*c)) continue;
    compound->addChildShape(inverseBody * objectPose(c->transform()) * c->state().offset, c->state().shape.get());
    c->state().seenStamp = relativeStamp(*c, rb);
    s.children.push_back(c);
  }
  // A lone collider at the centre of mass goes in as it is: pairs of plain shapes are made
  // from pooled memory, while a compound pair allocates whenever a new overlap begins.
  const btCollisionShape* lone = nullptr;
  if (compound->getNumChildShapes() == 1) {
    const btTransform& child = compound->getChildTransform(0);
    const btVector3 turn = child.getBasis().getColumn(0) - btVector3(1, 0, 0);
    const btVector3 turnY = child.getBasis().getColumn(1) - btVector3(0, 1, 0);
    if (child.getOrigin().length() < 1e-9 && turn.length() < 1e-9 && turnY.length() < 1e-9)
      lone = compound->getChildShape(0);
  }
  body.setCollisionShape(lone ? const_cast<btCollisionShape*>(lone) : compound.get());
  s.compound = std::move(compound);
  rb.refreshMassProperties();
  if (s.inWorld) {
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.refreshMassProperties();  // adding resets gravity on some paths; keep ours
  }
}

void PhysicsWorldImpl::refreshBody(Rigidbody& rb) {
  btRigidBody& body = *rb.state().body;
  if (rb.state().inWorld) letGoOfAll(rb);
  if (!rb.state().inWorld || !body.getBroadphaseHandle()) return;
  for (Collider* c : rb.state().children) dropPairsOf(*c);
  world.removeRigidBody(&body);
  world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  rb.refreshMassProperties();
}

void PhysicsWorldImpl::addJoint(Joint& j) {
  if (j.state().registered) return;
  j.state().registered = true;
  joints.push_back(&j);
}

void PhysicsWorldImpl::removeJoint(Joint& j) {
  JointState& s = j.state();
  if (!s.registered) return;
  if (s.constraint) world.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.builtWith = s.ownBody = nullptr;
  s.registered = false;
  std::erase(joints, &j);
}

void PhysicsWorldImpl::releaseJointsOf(Rigidbody& rb) {
  for (Joint* j : joints) {
    JointState& s = j->state();
    if (s.constraint && (s.ownBody == &rb || s.builtWith == &rb)) {
      world.removeConstraint(s.constraint.get());
      s.constraint.reset();
      s.builtWith = s.ownBody = nullptr;
    }
  }
}

void PhysicsWorldImpl::addAction(btActionInterface& a) {
  if (std::find(actions.begin(), actions.end(), &a) != actions.end()) return;
  actions.push_back(&a);
  world.addAction(&a);
}

void PhysicsWorldImpl::removeAction(btActionInterface& a) {
  if (std::find(actions.begin(), actions.end(), &a) == actions.end()) return;
  std::erase(actions, &a);
  world.removeAction(&a);
}

void PhysicsWorldImpl::dropPairsOf(const Collider& c) {
  auto involves = [&](const ContactPair& p) { return p.a == &c || p.b == &c; };
  std::erase_if(previous, involves);
  std::erase_if(current, involves);
}

void PhysicsWorldImpl::syncFromTransforms() {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    RigidbodyState& s = rb.state();
    // A child collider moved relative to its body: the compound shape is out of date.
    for (Collider* c : s.children)
      if (relativeStamp(*c, rb) != c->state().seenStamp) {
        rebuildCompound(rb);
        break;
      }
    btRigidBody& body = *s.body;
    const Transform& t = rb.transform();
    const std::uint64_t stamp = t.worldStamp();
    if (s.heldBy) {
      // A held body rides where its carrier takes it; placed anew from game code, it is let go
      // and starts from its new place.
      if (stamp - s.heldBy->transform().worldStamp() == s.heldStamp) {
        s.seenStamp = stamp;
        continue;
      }
      letGo(rb);
    }
    if (rb.isKinematic()) {
      // Bullet derives a kinematic body's velocity from its interpolation pose to its new pose.
      if (stamp != s.seenStamp) {
        const btTransform target = s.bodyFromObject(t.position(), t.rotation(), rb.centerOfMass());
        body.setWorldTransform(target);
        if ((target.getOrigin() - body.getInterpolationWorldTransform().getOrigin()).length() > kTeleportDistance)
          body.setInterpolationWorldTransform(target);
        s.seenStamp = stamp;
      }
    } else if (stamp != s.seenStamp) {
      body.setCenterOfMassTransform(s.bodyFromObject(t.position(), t.rotation(), rb.centerOfMass()));
      body.activate(true);
      s.previousPosition = s.currentPosition = t.position();
      s.previousRotation = s.currentRotation = t.rotation();
      s.seenStamp = stamp;
    }
  }
  // Colliders of their own (static geometry, triggers) follow their objects when game code
  // moves them. Only those under an object the engine lists as moved can have moved, so a
  // level's thousands of resting colliders cost nothing here; they are updated in the order
  // they joined the world, as a walk over all of them would.
  moved.clear();
  auto consider = [&](Collider& c) {
    ColliderState& s = c.state();
    if (!s.object) return;
    const std::uint64_t stamp = c.transform().worldStamp();
    if (stamp == s.seenStamp) return;
    s.seenStamp = stamp;
    moved.push_back(&c);
  };
  Engine& engine = owner.engine();
  if (engine.movedListFull()) {
    for (Collider* c : colliders) consider(*c);
  } else {
    auto visit = [&](auto&& self, const GameObject& o) -> void {
      if (o.moveWatchersInTree() == 0) return;
      if (o.moveWatchers() > 0)
        for (const auto& comp : o.components())
          if (auto* c = dynamic_cast<Collider*>(comp.get())) consider(*c);
      for (const auto& child : o.children()) self(self, *child);
    };
    for (const auto& w : engine.movedObjects())
      if (auto o = w.lock()) visit(visit, *o);
    std::sort(moved.begin(), moved.end(),
              [](const Collider* a, const Collider* b) { return a->state().id < b->state().id; });
  }
  engine.clearMoved();
  for (Collider* c : moved) {
    ColliderState& s = c->state();
    s.object->setWorldTransform(objectPose(c->transform()) * s.offset);
    world.updateSingleAabb(s.object.get());
  }
}

void PhysicsWorldImpl::rebalanceStaticTree() {
  // Static colliders move into this tree one by one as they settle, and a tree built by single
  // insertions is lopsided: every ray and every moving box then visits far more nodes than it
  // needs to. Rebuilding it whole when its size has changed markedly keeps it balanced.
  btDbvt& fixed = broadphase.m_sets[1];
  const int change = std::abs(fixed.m_leaves - staticLeavesAtRebuild);
  if (change <= std::max(32, staticLeavesAtRebuild / 8)) return;
  fixed.optimizeTopDown(kBottomUpLeaves);
  broadphase.staticTreeChanged();
  staticLeavesAtRebuild = fixed.m_leaves;
}

void PhysicsWorldImpl::updateJoints() {
  const float dt = owner.engine().time().fixedDeltaTime();
  for (Joint* j : joints) {
    JointState& s = j->state();
    Rigidbody* own = s.ownBody ? s.ownBody : j->gameObject()->getComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody();
    if (s.constraint && !s.constraint->isEnabled()) {
      s.broken = true;
      logInfo("joint on '", j->gameObject()->name(), "' broke");
    }
    const bool want = !s.broken && own && own->inWorld() && other && other != own && other->inWorld();
    if (s.constraint && (!want || s.builtWith != other || s.reformRequested)) {
      world.removeConstraint(s.constraint.get());
      s.constraint.reset();
      s.builtWith = s.ownBody = nullptr;
    }
    s.reformRequested = false;
    if (!want || s.constraint) continue;
    btRigidBody& a = bulletBody(*own);
    btRigidBody& b = bulletBody(*other);
    const btTransform worldA = a.getCenterOfMassTransform();
    const btTransform worldB = b.getCenterOfMassTransform();
    btVector3 pivotA = toBt(j->anchor() - own->centerOfMass());
    if (own->state().heldCount > 0) pivotA -= own->state().centreShift;
    const btVector3 pivotB = worldB.inverse() * (worldA * pivotA);
    switch (j->kind()) {
      case Joint::Kind::Hitch:
        s.constraint = std::make_unique<btPoint2PointConstraint>(a, b, pivotA, pivotB);
        break;
      case Joint::Kind::Fixed: {
        const btTransform frameA(btQuaternion::getIdentity(), pivotA);
        s.constraint = std::make_unique<btFixedConstraint>(a, b, frameA, worldB.inverse() * worldA * frameA);
        break;
      }
      case Joint::Kind::Hinge: {
        const auto& h = static_cast<const HingeJoint&>(*j);
        const Vec3 axis = glm::length(h.axis) > 0 ? glm::normalize(h.axis) : Vec3(1, 0, 0);
        const btVector3 axisA = toBt(axis);
        const btVector3 axisB = worldB.getBasis().transpose() * (worldA.getBasis() * axisA);
        auto hinge = std::make_unique<btHingeConstraint>(a, b, pivotA, pivotB, axisA, axisB);
        if (h.useLimits) hinge->setLimit(glm::radians(h.minAngle), glm::radians(h.maxAngle));
        s.constraint = std::move(hinge);
        break;
      }
    }
    if (std::isfinite(j->breakForce())) s.constraint->setBreakingImpulseThreshold(j->breakForce() * dt);
    world.addConstraint(s.constraint.get(), true);
    s.ownBody = own;
    s.builtWith = other;
  }
}

void PhysicsWorldImpl::applyDrag(float dt) {
  for (Rigidbody* rb : bodies) {
    if (rb->isKinematic() || rb->state().heldBy) continue;
    btRigidBody& body = *rb->state().body;
    if (!body.isActive()) {
      rb->state().linearBeforeStep = rb->state().angularBeforeStep = btVector3(0, 0, 0);
      continue;
    }
    btScalar keep = 1.0 / (1.0 + rb->drag() * dt);
    btScalar keepTurn = 1.0 / (1.0 + rb->angularDrag() * dt);
    if (rb->state().heldCount > 0) blendHeldDrag(*rb, dt, keep, keepTurn);
    body.setLinearVelocity(body.getLinearVelocity() * keep);
    body.setAngularVelocity(body.getAngularVelocity() * keepTurn);
    rb->state().linearBeforeStep = body.getLinearVelocity();
    rb->state().angularBeforeStep = body.getAngularVelocity();
  }
}

void PhysicsWorldImpl::writeBack() {
  for (Rigidbody* rb : bodies) {
    RigidbodyState& s = rb->state();
    Transform& t = rb->transform();
    if (s.heldBy) continue;  // see followCarriers
    s.previousPosition = s.currentPosition;
    s.previousRotation = s.currentRotation;
    if (!rb->isKinematic()) {
      const btTransform& pose = s.body->getWorldTransform();
      const Quat q = toQuat(pose.getRotation());
      s.currentRotation = q;
      btVector3 origin = pose.getOrigin();
      if (s.heldCount > 0) origin -= pose.getBasis() * s.centreShift;
      s.currentPosition = toVec3(origin) - q * rb->centerOfMass();
      if (s.body->isActive()) t.setPositionAndRotation(s.currentPosition, s.currentRotation);
    } else {
      s.currentPosition = t.position();
      s.currentRotation = t.rotation();
    }
  }
  // Bodies nested under other bodies: a parent written after its child moved the child again.
  for (int pass = 0; pass < 4; ++pass) {
    bool again = false;
    for (Rigidbody* rb : bodies) {
      RigidbodyState& s = rb->state();
      if (rb->isKinematic() || s.heldBy) continue;
      const std::uint64_t stamp = rb->transform().worldStamp();
      if (pass > 0 && stamp != s.seenStamp) {
        rb->transform().setPositionAndRotation(s.currentPosition, s.currentRotation);
        again = true;
      }
      s.seenStamp = rb->transform().worldStamp();
    }
    if (!again && pass > 0) break;
  }
  followCarriers();
}

void PhysicsWorldImpl::collectContacts() {
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const Collider* lastA = nullptr;
    const Collider* lastB = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      if (pt.getDistance() > (trigger ? 0.0 : kContactGap)) continue;
      if ((c0 == lastA && c1 == lastB) || (c1 == lastA && c0 == lastB)) continue;
      lastA = c0;
      lastB = c1;
      ContactPair cp;
      const bool swap = c1->state().id < c0->state().id;
      cp.a = swap ? c1 : c0;
      cp.b = swap ? c0 : c1;
      cp.idA = cp.a->state().id;
      cp.idB = cp.b->state().id;
      cp.trigger = trigger;
      const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5;
      cp.point = toVec3(point);
      cp.normalOnB = toVec3(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      const Vec3 v0 = toVec3(pointVelocity(o0, point));
      const Vec3 v1 = toVec3(pointVelocity(o1, point));
      cp.velocityA = swap ? v1 : v0;
      cp.velocityB = swap ? v0 : v1;
      current.push_back(cp);
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.sameAs(y); }),
                current.end());
}

namespace {

bool stillThere(const Collider* c, std::uint64_t id) { return c->state().inWorld && c->state().id == id; }

/// Calls `hook` on every active component of the collider's object and of its body's object.
template <class Fn>
void notify(Collider& self, const Fn& hook) {
  GameObject* own = self.gameObject();
  GameObject* bodyObject = self.state().body ? self.state().body->gameObject() : nullptr;
  GameObject* targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
  for (GameObject* obj : targets) {
    if (!obj) continue;
    for (std::size_t i = 0; i < obj->components().size(); ++i) {
      auto c = obj->components()[i];
      if (c->isActiveAndEnabled()) hook(*c);
    }
  }
}

Collision describeOther(Collider& other, const Vec3& point, const Vec3& normal, const Vec3& relVel) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.state().body;
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
  col.point = point;
  col.normal = normal;
  col.relativeVelocity = relVel;
  return col;
}

}  // namespace

void PhysicsWorldImpl::dispatchContacts() {
  // Exits (touching in the previous step, not in this one) first, then entries.
  events.clear();
  for (std::size_t i = 0, k = 0; i < previous.size() || k < current.size();) {
    if (k == current.size() || (i < previous.size() && previous[i] < current[k])) {
      events.push_back(previous[i++]);
      events.back().entered = false;
    } else if (i == previous.size() || current[k] < previous[i]) {
      ++k;
    } else {
      ++i;
      ++k;
    }
  }
  for (std::size_t i = 0, k = 0; k < current.size();) {
    if (i < previous.size() && previous[i] < current[k]) {
      ++i;
    } else if (i < previous.size() && previous[i].sameAs(current[k])) {
      ++i;
      ++k;
    } else {
      events.push_back(current[k++]);
      events.back().entered = true;
    }
  }
  // Hooks may switch colliders off (which drops their pairs from `previous`), so the new state
  // is in place before any hook runs.
  previous.swap(current);
  current.clear();
  dispatching = true;
  for (const ContactPair& e : events) {
    auto live = [&] { return stillThere(e.a, e.idA) && stillThere(e.b, e.idB); };
    for (int side = 0; side < 2; ++side) {
      if (!live()) break;
      Collider& self = side == 0 ? *e.a : *e.b;
      Collider& other = side == 0 ? *e.b : *e.a;
      if (e.trigger) {
        notify(self, [&](Component& c) {
          if (!live()) return;
          if (e.entered)
            c.onTriggerEnter(other);
          else
            c.onTriggerExit(other);
        });
      } else {
        const Vec3 normal = side == 0 ? e.normalOnB : -e.normalOnB;
        const Vec3 relVel = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        const Collision col = describeOther(other, e.point, normal, relVel);
        notify(self, [&](Component& c) {
          if (!live()) return;
          if (e.entered)
            c.onCollisionEnter(col);
          else
            c.onCollisionExit(col);
        });
      }
    }
  }
  dispatching = false;
}

PhysicsWorld::PhysicsWorld(Engine& engine, int capacity) : engine_(engine) {
  layerMatrix_.fill(kAllLayers);
  if (capacity < 1 || capacity > kCapacity)
    throw std::invalid_argument("physics world capacity must be from 1 to " + std::to_string(kCapacity));
  impl_ = std::make_unique<PhysicsWorldImpl>(*this, capacity);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (Rigidbody* rb : impl_->bodies) impl_->letGoOfAll(*rb);
  for (Rigidbody* rb : impl_->bodies) {
    rb->refreshMassProperties();
    rb->state().body->activate(true);
  }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
    logError("layer out of range in setLayersCollide: ", a, ", ", b, " (layers are 0 to 31)");
    return;
  }
  auto set = [&](int x, int y) {
    if (collide)
      layerMatrix_[x] |= 1u << y;
    else
      layerMatrix_[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (layerMatrix_[a] >> b) & 1u;
}

void PhysicsWorld::fixedStep(float dt) {
  if (dt <= 0) return;
  PhysicsWorldImpl& w = *impl_;
  w.updateHolds();
  w.syncFromTransforms();
  w.updateJoints();
  w.applyDrag(dt);
  w.rebalanceStaticTree();
  w.broadphase.setStep(dt);
  w.world.stepSimulation(dt, 0, dt);
  w.writeBack();
  w.collectContacts();
  steppedTime_ += dt;
  ++steps_;
  w.dispatchContacts();
}

namespace {

bool takeHit(const NearestHit& cb, const btVector3& from, const btVector3& to, double reach, RaycastHit& hit) {
  if (!cb.best) return false;
  const double fraction = cb.m_closestHitFraction;
  hit.point = toVec3(from.lerp(to, fraction));
  hit.normal = toVec3(cb.normal.normalized());
  hit.distance = static_cast<float>(fraction * reach);
  hit.collider = cb.best;
  hit.rigidbody = cb.best->state().body;
  hit.gameObject = hit.rigidbody ? hit.rigidbody->gameObject() : cb.best->gameObject();
  return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers, const Rigidbody* passThrough) {
  const float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return false;
  const double reach = std::min<double>(maxDistance, 1e5);
  const btVector3 from = toBt(origin);
  const btVector3 to = from + toBt(direction / len) * reach;
  NearestHit cb(*impl_, {layerMask, hitTriggers, passThrough}, from, to);
  rayTestBroadphase(impl_->broadphase, from, to, cb);
  return takeHit(cb, from, to, reach, hit);
}

RayNeighbourhood::RayNeighbourhood() : resting_(std::make_unique<RestingNeighbourhood>()) {}
RayNeighbourhood::~RayNeighbourhood() = default;

int PhysicsWorld::raycastFirst(std::span<const Vec3> origins, const Vec3& direction, float maxDistance, RaycastHit& hit,
                               std::uint32_t layerMask, bool hitTriggers, const Rigidbody* passThrough,
                               RayNeighbourhood* keep) {
  constexpr std::size_t kMaxRays = 8;
  const float len = glm::length(direction);
  if (origins.empty() || !(len > 0) || !(maxDistance > 0)) return -1;
  if (origins.size() > kMaxRays)
    return raycastEach(origins, direction, maxDistance, hit, layerMask, hitTriggers, passThrough);
  const RayFilter filter{layerMask, hitTriggers, passThrough};
  const double reach = std::min<double>(maxDistance, 1e5);
  const btVector3 delta = toBt(direction / len) * reach;
  std::array<Segment, kMaxRays> rays;
  for (std::size_t i = 0; i < origins.size(); ++i) {
    rays[i].from = toBt(origins[i]);
    rays[i].to = rays[i].from + delta;
  }
  const std::span<const Segment> segments(rays.data(), origins.size());
  NearSegments near;
  const auto accept = [&](const btCollisionObject& obj) { return mayReport(obj, filter); };
  if (keep)
    near.gather(impl_->broadphase, segments, accept, *keep->resting_);
  else
    near.gather(impl_->broadphase, segments, accept);
  if (near.count() == 0 && !near.overflow()) return -1;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    NearestHit cb(*impl_, filter, segments[i].from, segments[i].to);
    near.replay(impl_->broadphase, segments[i].from, segments[i].to, cb);
    if (takeHit(cb, segments[i].from, segments[i].to, reach, hit)) return static_cast<int>(i);
  }
  return -1;
}

int PhysicsWorld::raycastEach(std::span<const Vec3> origins, const Vec3& direction, float maxDistance, RaycastHit& hit,
                              std::uint32_t layerMask, bool hitTriggers, const Rigidbody* passThrough) {
  for (std::size_t i = 0; i < origins.size(); ++i)
    if (raycast(origins[i], direction, maxDistance, hit, layerMask, hitTriggers, passThrough))
      return static_cast<int>(i);
  return -1;
}

void PhysicsWorld::afterLateUpdate() {
  // Steps dropped by the per-frame cap leave the step clock behind the frame clock; catch up so
  // the blend factor stays within one step.
  const double fixed = engine_.time().fixedDeltaTime();
  const double lag = engine_.time().timeExact() - steppedTime_;
  if (lag >= fixed) steppedTime_ = engine_.time().timeExact() - std::fmod(lag, fixed);
}

float PhysicsWorld::interpolationFactor() const {
  const double fixed = engine_.time().fixedDeltaTime();
  const double lag = engine_.time().timeExact() - steppedTime_;
  return static_cast<float>(std::clamp(lag / fixed, 0.0, 1.0));
}

}  // namespace hauler
