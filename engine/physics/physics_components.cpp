// Scene-data names and fields of the physics components.
#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hauler {

namespace {

// Declares the scene fields shared by the three joint types, so each registration adds only what
// is its own.
template <class T>
void addJointFields(ComponentTypeBuilder<T>& b) {
  // The connected body is stored directly as a reference; updateJoints asks for it each step and
  // rebuilds the constraint when it changes. The break force is in newtons: at a 0.02 s step, 1000
  // becomes an impulse threshold of 20.
  b.template field<Ref<Rigidbody>>("connectedBody", &T::connectedBodyRef)
      .template property<Vec3>("anchor", [](T& j, const Vec3& v) { j.setAnchor(v); })
      .template property<float>("breakForce", [](T& j, const float& v) { j.setBreakForce(v); });
}

template <class T>
void addTriggerField(ComponentTypeBuilder<T>& b) {
  b.template property<bool>("isTrigger", [](T& c, const bool& v) { c.setTrigger(v); });
}

}  // namespace

// The quoted names are the keys scene data uses, so renaming one breaks existing data.
void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<Rigidbody>("Rigidbody")
      .property<float>("mass", [](Rigidbody& r, const float& v) { r.setMass(v); })
      .property<float>("drag", [](Rigidbody& r, const float& v) { r.setDrag(v); })
      .property<float>("angularDrag", [](Rigidbody& r, const float& v) { r.setAngularDrag(v); })
      .property<bool>("useGravity", [](Rigidbody& r, const bool& v) { r.setUseGravity(v); })
      .property<bool>("isKinematic", [](Rigidbody& r, const bool& v) { r.setKinematic(v); })
      .property<Vec3>("centerOfMass", [](Rigidbody& r, const Vec3& v) { r.setCenterOfMass(v); });

  // Kept in a variable because addTriggerField takes the builder by non-const reference.
  auto box = registry.add<BoxCollider>("BoxCollider");
  box.property<Vec3>("center", [](BoxCollider& c, const Vec3& v) { c.setCenter(v); })
      .property<Vec3>("size", [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
  addTriggerField(box);

  auto sphere = registry.add<SphereCollider>("SphereCollider");
  // buildShape multiplies the radius by the largest axis scale: 0.5 under scale (1, 2, 1) gives 1.
  sphere.property<Vec3>("center", [](SphereCollider& c, const Vec3& v) { c.setCenter(v); })
      .property<float>("radius", [](SphereCollider& c, const float& v) { c.setRadius(v); });
  addTriggerField(sphere);

  auto capsule = registry.add<CapsuleCollider>("CapsuleCollider");
  // Height includes both round ends: height 2 with radius 0.5 leaves a straight part of 1, and
  // anything under twice the radius leaves none.
  capsule.property<Vec3>("center", [](CapsuleCollider& c, const Vec3& v) { c.setCenter(v); })
      .property<float>("radius", [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
      .property<float>("height", [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
      .property<int>("direction", [](CapsuleCollider& c, const int& v) {
        // Rejected here because buildShape clamps the axis, which could quietly turn a 3 into z.
        if (v < 0 || v > 2) throw SceneDataError("capsule direction must be 0 (x), 1 (y) or 2 (z)");
        c.setDirection(v);
      });
  addTriggerField(capsule);

  // Mesh colliders get their triangles from code (road builders); only the flag is data.
  auto mesh = registry.add<MeshCollider>("MeshCollider");
  addTriggerField(mesh);

  auto fixed = registry.add<FixedJoint>("FixedJoint");
  addJointFields(fixed);
  auto hinge = registry.add<HingeJoint>("HingeJoint");
  addJointFields(hinge);
  // Plain members, with angles in degrees. They are read only when updateJoints builds the
  // constraint, so a later change waits for a rebuild. A zero axis falls back to x.
  hinge.field("axis", &HingeJoint::axis)
      .field("useLimits", &HingeJoint::useLimits)
      .field("minAngle", &HingeJoint::minAngle)
      .field("maxAngle", &HingeJoint::maxAngle);
  auto hitch = registry.add<HitchJoint>("HitchJoint");
  addJointFields(hitch);
}

}  // namespace hauler
