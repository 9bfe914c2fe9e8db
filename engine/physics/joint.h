#pragma once
// Joints tie the Rigidbody on their own object to a connected body. The joint's frame is
// taken from both bodies' poses when it is formed; a joint without a connected body (or
// whose connected body is gone or hidden) holds nothing.
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class Rigidbody;
struct JointState;

class Joint : public Component {
 public:
  enum class Kind { Fixed, Hinge, Hitch };

  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBodyRef.get(); }
  /// Null releases the joint.
  void setConnectedBody(Rigidbody* body);
  /// The connected body as scene data gives it; the world re-forms the joint whenever it changes.
  Ref<Rigidbody> connectedBodyRef;

  /// Anchor point in this object's own axes.
  Vec3 anchor() const { return anchor_; }
  void setAnchor(const Vec3& a);
  /// The joint breaks (and stays broken) when its constraint impulse exceeds this force.
  float breakForce() const { return breakForce_; }
  void setBreakForce(float f);
  bool isBroken() const;
  /// True while the constraint is part of the simulation.
  bool isFormed() const;

  virtual Kind kind() const = 0;

  void onEnable() override;
  void onDisable() override;

  // Used inside the physics layer.
  JointState& state() { return *state_; }
  /// Asks the world to rebuild the constraint from the current poses at the next step.
  void reform();

 private:
  std::unique_ptr<JointState> state_;
  Vec3 anchor_{0};
  float breakForce_ = std::numeric_limits<float>::infinity();
};

/// Holds both bodies in their relative pose.
class FixedJoint : public Joint {
 public:
  Kind kind() const override { return Kind::Fixed; }
};

/// Lets the bodies turn about one axis through the anchor.
class HingeJoint : public Joint {
 public:
  Kind kind() const override { return Kind::Hinge; }
  /// Axis in this object's own axes.
  Vec3 axis{1, 0, 0};
  bool useLimits = false;
  /// Limits in degrees, relative to the pose when the joint formed.
  float minAngle = -45;
  float maxAngle = 45;
};

/// A ball joint: keeps the anchor points of both bodies together, free to turn (a trailer hitch).
class HitchJoint : public Joint {
 public:
  Kind kind() const override { return Kind::Hitch; }
};

}  // namespace hauler
