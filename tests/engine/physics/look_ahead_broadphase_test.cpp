#include <gmock/gmock.h>

#include "engine/physics/physics_internal.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

/// Drives its kinematic body along x at `speed` (m/s, negative for back) each physics step.
struct Drive : Component {
  float speed = 9;
  void fixedUpdate() override { transform().translate({speed * time().deltaTime(), 0, 0}, Space::World); }
};

class LookAheadBroadphaseTest : public PhysicsFixture {
 protected:
  LookAheadBroadphaseTest() {
    world->setGravity({0, 0, 0});
    car = &engine->createObject("Car");
    car->transform().setPosition({-10, 0, 0});  // front at x = -8
    car->addComponent<BoxCollider>().setSize({4, 1.4f, 1.8f});
    car->addComponent<Rigidbody>().setKinematic(true);
    drive = &car->addComponent<Drive>();
    car->addComponent<ContactRecorder>(journal, "car");
  }
  long treeUpdates() { return world->impl().broadphase.reentries(); }
  /// Steps until the car reports its first contact; the step it came in, or -1.
  int stepsToContact(int most) {
    for (int i = 1; i <= most; ++i) {
      steps(1);
      if (!journal.empty()) return i;
    }
    return -1;
  }

  GameObject* car = nullptr;
  Drive* drive = nullptr;
};

TEST_F(LookAheadBroadphaseTest, ACarAtRoadSpeedReentersTheTreeOnlyEveryFewSteps) {
  steps(5);
  const long before = treeUpdates();
  steps(40);  // 0.18 m a step, more than the tree's own margin of 0.05
  EXPECT_LE(treeUpdates() - before, 8);
  EXPECT_THAT(journal, ::testing::IsEmpty());
}

TEST_F(LookAheadBroadphaseTest, StretchedBoxesStillMeetWhatIsAheadAndWhatIsBehind) {
  // Ahead: a crate whose near face is 4.5 m in front of the car after the first 20 steps of
  // driving (3.6 m); the car's front reaches it during step 42 (7.5 m at 0.18 m a step).
  GameObject& ahead = dynamicBox("Ahead", {0, 0, 0});
  steps(1);
  journal.clear();
  const int reached = stepsToContact(60) + 1;
  EXPECT_GE(reached, 41);
  EXPECT_LE(reached, 43);
  EXPECT_EQ(journal.front(), "car.collisionEnter:Ahead");

  // Behind: it turns back while its box reaches forwards, and still meets the one behind it.
  ahead.setActive(false);
  drive->speed = 0;
  dynamicBox("Behind", car->transform().position() - Vec3(6, 0, 0));
  steps(2);
  journal.clear();
  drive->speed = -9;
  const int back = stepsToContact(40);  // 3.5 m back from the car's rear to the crate's face
  EXPECT_GE(back, 19);
  EXPECT_LE(back, 21);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "car.collisionEnter:Behind");
}

TEST_F(LookAheadBroadphaseTest, NoCollisionWorkIsDoneForAPairUntilItsBodiesAreClose) {
  dynamicBox("Ahead", {0, 0, 0});  // near face at x = -0.5
  PhysicsWorldImpl& w = world->impl();
  bool pairedEarly = false;
  for (int i = 0; i < 60 && journal.empty(); ++i) {
    steps(1);
    const float gap = -0.5f - (car->transform().position().x + 2);
    if (gap < 0.1f) continue;
    if (w.broadphase.getOverlappingPairCache()->getNumOverlappingPairs() > 0) pairedEarly = true;
    EXPECT_EQ(w.dispatcher.getNumManifolds(), 0) << "a gap of " << gap << " m";
  }
  EXPECT_TRUE(pairedEarly) << "the stretched box should reach the crate before the car does";
  ASSERT_FALSE(journal.empty());
  EXPECT_GE(w.dispatcher.getNumManifolds(), 1);
}

TEST_F(LookAheadBroadphaseTest, APairGetsItsFirstContactPointAsSoonAsItsShapesThresholdAllows) {
  // A large ball rolling 3 cm a step towards a long wall: the two shapes keep contact points
  // from about 0.17 m apart, eight times the fixed default, and the first point must come in
  // the step the gap falls inside that, not a few steps later.
  car->setActive(false);
  GameObject& wall = staticBox("Wall", {5.5f, 0, 0}, {1, 4, 30});  // face at x = 5
  GameObject& ball = engine->createObject("Ball");
  ball.transform().setPosition({-0.3f, 0, 0});  // surface 0.3 m from the wall
  ball.addComponent<SphereCollider>().setRadius(5);
  ball.addComponent<Rigidbody>().setMass(1);
  steps(1);
  body(ball).setVelocity({1.5f, 0, 0});
  PhysicsWorldImpl& w = world->impl();
  const btScalar threshold =
      LookAheadBroadphase::contactThreshold(bulletBody(body(ball)), *wall.getComponent<BoxCollider>()->state().object);
  ASSERT_GT(threshold, 0.12);
  auto touching = [&] {
    for (int m = 0; m < w.dispatcher.getNumManifolds(); ++m)
      if (w.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0) return true;
    return false;
  };
  // Contacts are found at the start of a step, before the ball moves on.
  float gapAtFirstPoint = -1;
  for (int i = 0; i < 40 && gapAtFirstPoint < 0; ++i) {
    const float gap = -ball.transform().position().x;
    steps(1);
    if (touching()) gapAtFirstPoint = gap;
  }
  EXPECT_LE(gapAtFirstPoint, threshold);
  EXPECT_GT(gapAtFirstPoint, threshold - 0.031) << "one step of 0.03 m late at most";
}

}  // namespace
}  // namespace hauler::test
