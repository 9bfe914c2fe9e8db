#pragma once
// The joint that holds a resting body on its carrier (see rest_holds.cpp), and the solver that
// sets up its rows without the general joint path. Private to the physics layer.
#include <btBulletDynamicsCommon.h>

namespace hauler {

/// Fixes body A to body B at their present relative pose: three rows hold A's centre at its
/// place in B, three hold its turn. Bullet's own fixed joint is a general six-axis joint that
/// works out limits, motors and springs on every step, which cost more than the contacts it
/// replaces; this one has none of them.
class HoldJoint : public btTypedConstraint {
 public:
  static constexpr int kRows = 6;
  /// Marks the joint for HoldSolver.
  static constexpr int kUserType = 0x484f4c44;

  HoldJoint(btRigidBody& a, btRigidBody& b);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  /// Writes the six rows' Jacobians and position errors (scaled by k = fps * erp) into rows
  /// that hold nothing else yet.
  void fillRows(btSolverConstraint* rows, btScalar k) const;

 private:
  btTransform inB_;  // A's centre-of-mass frame in B's
};

/// The sequential impulse solver with the hold's rows set up directly: the same values the
/// general path gives, bit for bit, without its per-row clearing and virtual calls, the
/// inverse inertia products it works out twice and the products with the unit axes' zeros.
/// Every other joint takes the general path.
class HoldSolver : public btSequentialImpulseConstraintSolver {
 public:
  void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;

 private:
  void convertHold(btSolverConstraint* rows, HoldJoint& hold, int idA, int idB, const btContactSolverInfo& info);
};

}  // namespace hauler
