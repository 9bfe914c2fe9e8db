/*
 * Checks that HoldSolver sets up a HoldJoint with exactly the numbers Bullet's general sequential
 * impulse solver gives for the same joint. Each case builds two bodies, joins them, moves the
 * crate a little and runs only the set-up stage of both solvers, with no solving iterations, so
 * both read the same state. The six rows each one produces are then compared field by field and by
 * bit pattern, since a difference in the last bit would grow over many steps.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/hold_joint.h"

namespace hauler::test {
namespace {

/// A solver with its set-up and rows in reach.
template <class Solver>
struct Rows : Solver {
  // The set-up call and the row pool are protected in Bullet's solver; deriving from the solver
  // under test opens them without changing how it works.
  std::vector<btSolverConstraint> setUp(btRigidBody& a, btRigidBody& b, btTypedConstraint& joint) {
    btCollisionObject* bodies[2] = {&a, &b};
    btTypedConstraint* joints[1] = {&joint};
    btContactSolverInfo info;
    // The step length enters the rows' error correction, so both solvers must be given the same
    // one.
    info.m_timeStep = 1.0 / 50;
    // There are no contact manifolds, so the rows come from the joint alone. The call needs this->
    // because the base class depends on the template parameter.
    this->solveGroupCacheFriendlySetup(bodies, 2, nullptr, 0, joints, 1, info, nullptr);
    const auto& pool = this->m_tmpSolverNonContactConstraintPool;
    // Copies the rows out, since callers use a temporary solver and its pool is gone at the end of
    // their statement.
    return {&pool[0], &pool[0] + pool.size()};
  }
};

struct Body {
  // Declared before the body so that it is destroyed after it: the rigid body keeps a plain
  // pointer to this shape. For the same reason a Body must stay where it was built.
  btBoxShape shape;
  std::unique_ptr<btRigidBody> body;
  Body(btScalar mass, const btVector3& half, const btTransform& pose, const btVector3& linear, const btVector3& angular)
      : shape(half) {
    btVector3 inertia(0, 0, 0);
    // A mass of zero leaves the inertia at zero, and Bullet then treats the body as one that
    // cannot be pushed.
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    // No motion state is given, so the pose is set directly on the next line.
    body = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
    body->setCenterOfMassTransform(pose);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
  }
};

// Comparing bits tells 0.0 from -0.0, which == does not. The cast to 64 bits compiles only where
// btScalar is a double. The fourth, unused component of the vector is left out.
void expectSameBits(const btVector3& a, const btVector3& b, const char* what, int row) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i])) << what << " row " << row;
}

void expectSameBits(btScalar a, btScalar b, const char* what, int row) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << what << " row " << row;
}

struct HoldCase {
  const char* name;
  btTransform crate, deck;
  btVector3 crateLinear, crateAngular, deckLinear, deckAngular;
  btScalar deckMass;
};

// The hold's own set-up must give the rows the general joint path gives, bit for bit, or a
// drive's bodies move differently: square and turned poses (exact zeros in the inertia),
// bodies at rest (zero velocities) and moving, and a carrier without mass.
TEST(HoldSolverTest, TheHoldsRowsMatchTheGeneralJointPathBitForBit) {
  const btTransform square(btQuaternion::getIdentity(), btVector3(1, 2.5, 3));
  // The crate and the deck are turned about different axes, by 0.7 and -0.4 radians, so their axes
  // do not line up and a mix-up between the two bodies would show.
  const btTransform turned(btQuaternion(btVector3(0.3, 1, -0.2).normalized(), 0.7), btVector3(-4, 1.2, 9));
  const btTransform deckTurned(btQuaternion(btVector3(0, 1, 0.1).normalized(), -0.4), btVector3(-3, 0.5, 8));
  const btVector3 still(0, 0, 0);
  const HoldCase cases[] = {
      {"square, at rest", square, btTransform(btQuaternion::getIdentity(), btVector3(1, 1.5, 3)), still, still, still,
       still, 811.7},
      {"turned, moving", turned, deckTurned, btVector3(3, -0.2, 11), btVector3(0.1, -0.4, 0.02),
       btVector3(3.1, -0.1, 10.8), btVector3(0.09, -0.38, 0.0), 811.7},
      {"carrier without mass", turned, deckTurned, btVector3(0.5, 0, 0), still, still, still, 0},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Body crate(37.3, btVector3(0.5, 0.4, 0.6), c.crate, c.crateLinear, c.crateAngular);
    Body deck(c.deckMass, btVector3(2, 0.2, 5), c.deck, c.deckLinear, c.deckAngular);
    // The hold takes its rest pose from where the bodies are now, so it must be made before the
    // crate is moved. Without that move the case at rest would have nothing to correct, and zeros
    // would match zeros.
    HoldJoint hold(*crate.body, *deck.body);
    // A step on, so the hold has an error to correct.
    crate.body->setCenterOfMassTransform(btTransform(c.crate.getRotation() * btQuaternion(btVector3(1, 0, 0), 0.01),
                                                     c.crate.getOrigin() + btVector3(0.02, -0.01, 0)));
    const auto general = Rows<btSequentialImpulseConstraintSolver>().setUp(*crate.body, *deck.body, hold);
    const auto own = Rows<HoldSolver>().setUp(*crate.body, *deck.body, hold);
    // A hold locks three directions and three turns, one row each. The loop below indexes both
    // lists, so a wrong count stops the test here.
    ASSERT_EQ(general.size(), 6u);
    ASSERT_EQ(own.size(), 6u);
    for (int j = 0; j < 6; ++j) {
      const btSolverConstraint& g = general[j];
      // Rows are paired by index, so the hold's solver must also produce them in the same order.
      const btSolverConstraint& o = own[j];
      expectSameBits(g.m_contactNormal1, o.m_contactNormal1, "normal on A", j);
      expectSameBits(g.m_contactNormal2, o.m_contactNormal2, "normal on B", j);
      expectSameBits(g.m_relpos1CrossNormal, o.m_relpos1CrossNormal, "turn axis on A", j);
      expectSameBits(g.m_relpos2CrossNormal, o.m_relpos2CrossNormal, "turn axis on B", j);
      expectSameBits(g.m_angularComponentA, o.m_angularComponentA, "angular component A", j);
      expectSameBits(g.m_angularComponentB, o.m_angularComponentB, "angular component B", j);
      expectSameBits(g.m_jacDiagABInv, o.m_jacDiagABInv, "diagonal", j);
      expectSameBits(g.m_rhs, o.m_rhs, "right-hand side", j);
      expectSameBits(g.m_cfm, o.m_cfm, "cfm", j);
      expectSameBits(g.m_lowerLimit, o.m_lowerLimit, "lower limit", j);
      expectSameBits(g.m_upperLimit, o.m_upperLimit, "upper limit", j);
      expectSameBits(g.m_rhsPenetration, o.m_rhsPenetration, "penetration", j);
      expectSameBits(g.m_friction, o.m_friction, "friction", j);
      EXPECT_EQ(g.m_originalContactPoint, o.m_originalContactPoint);
      EXPECT_EQ(g.m_overrideNumSolverIterations, o.m_overrideNumSolverIterations);
      // Equal ids mean that both solvers placed the two bodies at the same positions in their own
      // body lists.
      EXPECT_EQ(g.m_solverBodyIdA, o.m_solverBodyIdA);
      EXPECT_EQ(g.m_solverBodyIdB, o.m_solverBodyIdB);
      EXPECT_EQ(g.m_frictionIndex, o.m_frictionIndex);
    }
  }
}

}  // namespace
}  // namespace hauler::test
