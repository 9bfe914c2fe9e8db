/*
 * Keeps each collider's place in the physics world in step with its component. Enabling adds it
 * and disabling removes it, while the setters store their value first and then have shapeChanged()
 * take it out and add it again. The shape() overrides describe the current values for whoever
 * builds the collision shape. The inWorld flag in the shared state decides whether there is
 * anything to remove or rebuild.
 */
#include "engine/physics/collider.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace hauler {

namespace {
PhysicsWorld* worldOf(Component& c) { return c.engine().get<PhysicsWorld>(); }
}  // namespace

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

// Defined here because the header only declares ColliderState, and unique_ptr needs the complete
// type to delete it.
Collider::~Collider() = default;

void Collider::onEnable() {
  PhysicsWorld* w = worldOf(*this);
  if (!w) {
    logWarning("collider on '", gameObject()->name(), "' has no physics world to join");
    return;
  }
  w->impl().addCollider(*this);
}

void Collider::onDisable() {
  if (!state_->inWorld) return;
  if (PhysicsWorld* w = worldOf(*this)) w->impl().removeCollider(*this);
}

bool Collider::inWorld() const { return state_->inWorld; }

// In the world the answer is the body recorded in the state; outside it, the object's parents are
// searched afresh.
Rigidbody* Collider::attachedRigidbody() const {
  if (state_->inWorld) return state_->body;
  return gameObject() ? gameObject()->getComponentInParent<Rigidbody>() : nullptr;
}

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Outside the world the stored value is enough, since onEnable() adds the collider with whatever
  // it holds by then.
  if (!state_->inWorld) return;
  if (PhysicsWorld* w = worldOf(*this)) {
    w->impl().removeCollider(*this);
    w->impl().addCollider(*this);
  }
}

void BoxCollider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}
void BoxCollider::setSize(const Vec3& s) {
  size_ = s;
  shapeChanged();
}
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void SphereCollider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}
void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}
void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
  // A bad axis such as 3 is logged and the old one kept, with no rebuild.
  if (axis < 0 || axis > 2) {
    logError("capsule direction must be 0 (x), 1 (y) or 2 (z), not ", axis);
    return;
  }
  axis_ = axis;
  shapeChanged();
}
ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.axis = axis_;
  return s;
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  // Both checks come before the members are touched, so a throw leaves the old mesh in place.
  // Seven indices fail here; with 4 vertices, index 4 fails below.
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("mesh collider: index count " + std::to_string(indices.size()) +
                                " is not a multiple of three");
  for (std::uint32_t i : indices)
    if (i >= vertices.size())
      throw std::invalid_argument("mesh collider: index " + std::to_string(i) + " is out of range (" +
                                  std::to_string(vertices.size()) + " vertices)");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  if (state().inWorld) {
    shapeChanged();
  } else if (isActiveAndEnabled()) {
    if (PhysicsWorld* w = worldOf(*this)) w->impl().addCollider(*this);  // was left out while empty
  }
}
ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  // These point at the collider's own vectors rather than copies, so the result must not outlive
  // the collider, and a later setMesh() changes what it shows.
  s.kind = ColliderShape::Kind::Mesh;
  s.vertices = &vertices_;
  s.indices = &indices_;
  return s;
}

}  // namespace hauler
