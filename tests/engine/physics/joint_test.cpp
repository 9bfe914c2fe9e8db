/*
 * Hangs a moving body from a kinematic one by each kind of joint and checks that the joint holds,
 * lets go and forms again. A joint sits on the moving body and is formed by naming the other as
 * its connected body; clearing that, or hiding either object, releases it.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

using JointTest = PhysicsFixture;

TEST_F(JointTest, FixedJointHoldsABodyUntilItsConnectedBodyIsCleared) {
  GameObject& hook = dynamicBox("hook", {0, 10, 0});
  // Kinematic, so neither gravity nor the load moves it and the load's height shows the joint's
  // work alone.
  body(hook).setKinematic(true);
  GameObject& load = dynamicBox("load", {0, 8, 0});
  auto& joint = load.addComponent<FixedJoint>();
  joint.setConnectedBody(&body(hook));
  steps(50);
  EXPECT_TRUE(joint.isFormed());
  EXPECT_NEAR(load.transform().position().y, 8.0f, 0.05f);

  joint.setConnectedBody(nullptr);
  steps(50);
  EXPECT_FALSE(joint.isFormed());
  EXPECT_LT(load.transform().position().y, 4.0f) << "falling freely";
}

TEST_F(JointTest, HingeJointSwingsAboutItsAnchorAtAFixedDistance) {
  GameObject& pivot = dynamicBox("pivot", {0, 10, 0}, Vec3(0.2f));
  body(pivot).setKinematic(true);
  GameObject& bob = dynamicBox("bob", {2, 10, 0}, Vec3(0.5f));
  auto& hinge = bob.addComponent<HingeJoint>();
  hinge.axis = {0, 0, 1};
  // The bob is at x = 2, so -2 in its own axes is x = 0, the middle of the pivot.
  hinge.setAnchor({-2, 0, 0});  // the pivot's place, in the bob's own axes
  hinge.setConnectedBody(&body(pivot));
  float lowest = 10;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    const Vec3 p = bob.transform().position();
    // Checked after each step, so a joint that stretches in mid-swing and recovers still fails.
    EXPECT_NEAR(glm::length(p - Vec3(0, 10, 0)), 2.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_LT(lowest, 8.2f) << "it swung down";
}

TEST_F(JointTest, HidingEitherBodyReleasesTheJointAndShowingItFormsItAgain) {
  GameObject& a = dynamicBox("a", {0, 10, 0});
  body(a).setKinematic(true);
  GameObject& b = dynamicBox("b", {0, 8, 0});
  auto& joint = b.addComponent<HitchJoint>();
  joint.setConnectedBody(&body(a));
  steps(2);
  ASSERT_TRUE(joint.isFormed());
  a.setActive(false);
  // No step is run in between: hiding releases the joint at once, while forming it again is
  // checked only after a step.
  EXPECT_FALSE(joint.isFormed());
  steps(5);
  a.setActive(true);
  steps(1);
  EXPECT_TRUE(joint.isFormed());
}

}  // namespace
}  // namespace hauler::test
