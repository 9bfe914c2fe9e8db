#include "engine/physics/hold_joint.h"

namespace hauler {

namespace {

struct HoldErrors {
  btVector3 lever;  // from B's centre to A's place in B, in the world
  btVector3 shift;  // A's place in B less A's centre
  btVector3 turn;   // A's turn against its turn in B, as a small rotation vector
};

HoldErrors holdErrors(const btRigidBody& a, const btRigidBody& b, const btTransform& inB) {
  const btTransform& ta = a.getCenterOfMassTransform();
  const btTransform& tb = b.getCenterOfMassTransform();
  HoldErrors e;
  e.lever = tb.getBasis() * inB.getOrigin();
  e.shift = tb.getOrigin() + e.lever - ta.getOrigin();
  btQuaternion turn = (tb.getRotation() * inB.getRotation()) * ta.getRotation().inverse();
  if (turn.w() < 0) turn = -turn;
  e.turn = btVector3(turn.x(), turn.y(), turn.z()) * 2;
  return e;
}

bool positiveDiagonal(const btMatrix3x3& m) { return m[0][0] > 0 && m[1][1] > 0 && m[2][2] > 0; }

/// A row's inverse mass products, diagonal sum and relative velocity as the general path
/// works them out, for any row.
void denseRow(btSolverConstraint& r, const btRigidBody& a, const btRigidBody& b, const btVector3& linearA,
              const btVector3& angularA, const btVector3& linearB, const btVector3& angularB, btScalar& sum,
              btScalar& relVel) {
  const btVector3 iMJaA = a.getInvInertiaTensorWorld() * r.m_relpos1CrossNormal;
  const btVector3 iMJaB = b.getInvInertiaTensorWorld() * r.m_relpos2CrossNormal;
  r.m_angularComponentA = iMJaA * a.getAngularFactor();
  r.m_angularComponentB = iMJaB * b.getAngularFactor();
  const btVector3 iMJlA = r.m_contactNormal1 * a.getInvMass();
  const btVector3 iMJlB = r.m_contactNormal2 * b.getInvMass();
  sum = iMJlA.dot(r.m_contactNormal1);
  sum += iMJaA.dot(r.m_relpos1CrossNormal);
  sum += iMJlB.dot(r.m_contactNormal2);
  sum += iMJaB.dot(r.m_relpos2CrossNormal);
  relVel = r.m_contactNormal1.dot(linearA) + r.m_relpos1CrossNormal.dot(angularA) +
           (r.m_contactNormal2.dot(linearB) + r.m_relpos2CrossNormal.dot(angularB));
}

}  // namespace

HoldJoint::HoldJoint(btRigidBody& a, btRigidBody& b)
    : btTypedConstraint(FIXED_CONSTRAINT_TYPE, a, b),
      inB_(b.getCenterOfMassTransform().inverseTimes(a.getCenterOfMassTransform())) {
  setUserConstraintType(kUserType);
}

void HoldJoint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = kRows;
  info->nub = 0;
}

void HoldJoint::getInfo2(btConstraintInfo2* info) {
  const HoldErrors e = holdErrors(m_rbA, m_rbB, inB_);
  const int skip = info->rowskip;
  const btScalar k = info->fps * info->erp;
  // Linear rows: A's centre (no lever on A) against its place in B (lever on B).
  btVector3* ang2[3] = {reinterpret_cast<btVector3*>(info->m_J2angularAxis),
                        reinterpret_cast<btVector3*>(info->m_J2angularAxis + skip),
                        reinterpret_cast<btVector3*>(info->m_J2angularAxis + 2 * skip)};
  e.lever.getSkewSymmetricMatrix(ang2[0], ang2[1], ang2[2]);
  for (int i = 0; i < 3; ++i) {
    info->m_J1linearAxis[i * skip + i] = 1;
    info->m_J2linearAxis[i * skip + i] = -1;
    info->m_constraintError[i * skip] = k * e.shift[i];
  }
  for (int i = 0; i < 3; ++i) {
    const int row = (3 + i) * skip;
    info->m_J1angularAxis[row + i] = 1;
    info->m_J2angularAxis[row + i] = -1;
    info->m_constraintError[(3 + i) * skip] = k * e.turn[i];
  }
}

void HoldJoint::fillRows(btSolverConstraint* rows, btScalar k) const {
  const HoldErrors e = holdErrors(m_rbA, m_rbB, inB_);
  e.lever.getSkewSymmetricMatrix(&rows[0].m_relpos2CrossNormal, &rows[1].m_relpos2CrossNormal,
                                 &rows[2].m_relpos2CrossNormal);
  for (int i = 0; i < 3; ++i) {
    btSolverConstraint& linear = rows[i];
    linear.m_contactNormal1.setZero();
    linear.m_contactNormal1[i] = 1;
    linear.m_contactNormal2.setZero();
    linear.m_contactNormal2[i] = -1;
    linear.m_relpos1CrossNormal.setZero();
    linear.m_rhs = k * e.shift[i];
    btSolverConstraint& angular = rows[3 + i];
    angular.m_contactNormal1.setZero();
    angular.m_contactNormal2.setZero();
    angular.m_relpos1CrossNormal.setZero();
    angular.m_relpos1CrossNormal[i] = 1;
    angular.m_relpos2CrossNormal.setZero();
    angular.m_relpos2CrossNormal[i] = -1;
    angular.m_rhs = k * e.turn[i];
  }
}

// The general path (btSequentialImpulseConstraintSolver::convertJoints), with the hold's rows
// handed to convertHold.
void HoldSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
  for (int j = 0; j < numConstraints; ++j) {
    constraints[j]->buildJacobian();
    constraints[j]->internalSetAppliedImpulse(0.0f);
  }
  int totalRows = 0;
  m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
    if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
      fb->m_appliedForceBodyA.setZero();
      fb->m_appliedTorqueBodyA.setZero();
      fb->m_appliedForceBodyB.setZero();
      fb->m_appliedTorqueBodyB.setZero();
    }
    if (constraints[i]->isEnabled()) {
      constraints[i]->getInfo1(&info1);
    } else {
      info1.m_numConstraintRows = 0;
      info1.nub = 0;
    }
    totalRows += info1.m_numConstraintRows;
  }
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
    if (info1.m_numConstraintRows) {
      btSolverConstraint* rows = &m_tmpSolverNonContactConstraintPool[row];
      btTypedConstraint* constraint = constraints[i];
      const int idA = getOrInitSolverBody(constraint->getRigidBodyA(), info.m_timeStep);
      const int idB = getOrInitSolverBody(constraint->getRigidBodyB(), info.m_timeStep);
      if (constraint->getUserConstraintType() == HoldJoint::kUserType)
        convertHold(rows, static_cast<HoldJoint&>(*constraint), idA, idB, info);
      else
        convertJoint(rows, constraint, info1, idA, idB, info);
    }
    row += info1.m_numConstraintRows;
  }
}

// The general path's arithmetic (btSequentialImpulseConstraintSolver::convertJoint), so the
// rows hold the same values bit for bit. The hold's axes are unit axes and zeros: where the
// general path adds the products of a zero entry they are exact zeros added to a non-zero sum
// (both bodies have mass and inertia), and the relative velocity can differ at most in the
// sign of a zero, which its velocity error (0 - v * damping) does not keep. Bodies without
// mass or inertia on an axis take the general path's arithmetic in full.
void HoldSolver::convertHold(btSolverConstraint* rows, HoldJoint& hold, int idA, int idB,
                             const btContactSolverInfo& info) {
  const btRigidBody& a = hold.getRigidBodyA();
  const btRigidBody& b = hold.getRigidBodyB();
  const btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  const btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  const int passes =
      hold.getOverrideNumSolverIterations() > 0 ? hold.getOverrideNumSolverIterations() : info.m_numIterations;
  if (passes > m_maxOverrideNumSolverIterations) m_maxOverrideNumSolverIterations = passes;

  const btScalar fps = 1.f / info.m_timeStep;
  hold.fillRows(rows, fps * info.m_erp);

  const btVector3 zero(0, 0, 0);
  const btVector3 linearA = a.getLinearVelocity() + (bodyA.m_originalBody ? bodyA.m_externalForceImpulse : zero);
  const btVector3 angularA = a.getAngularVelocity() + (bodyA.m_originalBody ? bodyA.m_externalTorqueImpulse : zero);
  const btVector3 linearB = b.getLinearVelocity() + (bodyB.m_originalBody ? bodyB.m_externalForceImpulse : zero);
  const btVector3 angularB = b.getAngularVelocity() + (bodyB.m_originalBody ? bodyB.m_externalTorqueImpulse : zero);
  const btScalar breaking = hold.getBreakingImpulseThreshold();
  const btMatrix3x3& inertiaA = a.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaB = b.getInvInertiaTensorWorld();
  const bool sparse =
      a.getInvMass() > 0 && b.getInvMass() > 0 && positiveDiagonal(inertiaA) && positiveDiagonal(inertiaB);
  const btVector3 noLeverA = inertiaA * btVector3(0, 0, 0);
  for (int j = 0; j < HoldJoint::kRows; ++j) {
    btSolverConstraint& r = rows[j];
    r.m_angularComponentA.setZero();
    r.m_angularComponentB.setZero();
    r.m_appliedPushImpulse = 0;
    r.m_appliedImpulse = 0;
    r.m_friction = 0;
    r.m_jacDiagABInv = 0;
    r.m_rhsPenetration = 0;
    r.m_cfm = j == 0 ? info.m_globalCfm : 0;
    r.m_lowerLimit = -SIMD_INFINITY;
    r.m_upperLimit = SIMD_INFINITY;
    r.m_overrideNumSolverIterations = passes;
    r.m_frictionIndex = 0;
    r.m_solverBodyIdA = idA;
    r.m_solverBodyIdB = idB;
    if (r.m_upperLimit >= breaking) r.m_upperLimit = breaking;
    if (r.m_lowerLimit <= -breaking) r.m_lowerLimit = -breaking;
    r.m_originalContactPoint = &hold;

    btScalar sum = 0, relVel = 0;
    if (!sparse) {
      denseRow(r, a, b, linearA, angularA, linearB, angularB, sum, relVel);
    } else if (j < 3) {
      // Linear row j: a unit axis on A, no lever on A.
      const btVector3 iMJaB = inertiaB * r.m_relpos2CrossNormal;
      r.m_angularComponentA = noLeverA * a.getAngularFactor();
      r.m_angularComponentB = iMJaB * b.getAngularFactor();
      sum = (a.getInvMass() + b.getInvMass()) + iMJaB.dot(r.m_relpos2CrossNormal);
      relVel = linearA[j] + (-linearB[j] + r.m_relpos2CrossNormal.dot(angularB));
    } else {
      // Angular row: a unit axis on A's turn, its opposite on B's, nothing linear.
      const int i = j - 3;
      r.m_angularComponentA = (inertiaA * r.m_relpos1CrossNormal) * a.getAngularFactor();
      r.m_angularComponentB = (inertiaB * r.m_relpos2CrossNormal) * b.getAngularFactor();
      sum = inertiaA[i][i] + inertiaB[i][i];
      relVel = angularA[i] + -angularB[i];
    }
    r.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? btScalar(1) / sum : 0.f;
    const btScalar positionalError = r.m_rhs;
    const btScalar velocityError = btScalar(0) - relVel * info.m_damping;
    r.m_rhs = positionalError * r.m_jacDiagABInv + velocityError * r.m_jacDiagABInv;
  }
}

}  // namespace hauler
