/*
 * Drops, pushes, hides and filters bodies in a stepped physics world, then compares where they end
 * up with values worked out by hand. Objects are built through the fixture's helpers or straight
 * from the engine, a body's state is changed, and a fixed number of 0.02 s steps is run before
 * transform and body are read back. Tests that need exact speeds switch gravity off first. The
 * capacity test builds its own engine, because it needs a world with very few slots.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheGroundAndItsTransformFollows) {
  ground();
  GameObject& box = dynamicBox("box", {0, 5, 0});
  // 150 steps are 3 s, time enough to fall 4.5 m and settle with the centre half a box above the
  // ground.
  steps(150);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(body(box).velocity()), 0.0f, 0.01f);
  EXPECT_EQ(body(box).position(), box.transform().position());
}

TEST_F(RigidbodyTest, DragDampsVelocityByOneOverOnePlusDragTimesStep) {
  world->setGravity({0, 0, 0});
  struct Case {
    float drag;
    float expected;  // speed after 50 steps from 5 m/s
  };
  // Each step divides the speed by 1 + drag * 0.02: by 3 for drag 100, by 1.001 for drag 0.05,
  // which leaves about 4.76 m/s after 50 steps. A factor of 1 - drag * 0.02 would be -1 for drag
  // 100 and flip the velocity each step.
  for (const Case c : {Case{100, 5.0f / std::pow(3.0f, 50.0f)}, Case{0.05f, 5.0f / std::pow(1.001f, 50.0f)}}) {
    GameObject& box = dynamicBox("box", {0, 10, 0});
    body(box).setDrag(c.drag);
    body(box).setVelocity({5, 0, 0});
    steps(50);
    EXPECT_NEAR(body(box).velocity().x, c.expected, 1e-3f) << "drag " << c.drag;
    // The next case puts its box in the same place, so this one is destroyed and a step run before
    // the loop goes on.
    engine->destroy(box);
    steps(1);
  }
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  world->setGravity({0, 0, 0});
  GameObject& box = dynamicBox("box", {0, 0, 0});
  body(box).setVelocity({1, 0, 0});
  steps(5);
  box.transform().setPosition({50, 3, 0});
  steps(1);
  // The step after the teleport still moves the body: 50 + 1 m/s * 0.02 s = 50.02.
  EXPECT_NEAR(box.transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(body(box).velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformPushesDynamicOnesAndFallsWhenReleased) {
  ground();
  GameObject& pusher = dynamicBox("pusher", {0, 1, 0}, {1, 2, 2}, 1000);
  body(pusher).setKinematic(true);
  GameObject& crate = dynamicBox("crate", {1.6f, 0.5f, 0});
  steps(20);
  EXPECT_NEAR(pusher.transform().position().y, 1.0f, 1e-5f) << "kinematic bodies ignore gravity";
  // The pusher's front face starts at x = 0.5 and travels 50 * 0.04 = 2 m to 2.5. The crate's near
  // face starts at 1.1, so it is met on the way and its centre ends near 3.0 or beyond.
  for (int i = 0; i < 50; ++i) {
    pusher.transform().translate({0.04f, 0, 0}, Space::World);
    steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 2.9f) << "the moving kinematic body pushes the crate";

  // Lifted and set well away from the crate, so that only the ground can stop the fall; a box 2
  // high then rests with its centre at 1.
  pusher.transform().setPosition({-10, 5, 0});
  body(pusher).setKinematic(false);
  steps(100);
  EXPECT_NEAR(pusher.transform().position().y, 1.0f, 0.05f) << "released, it falls onto the ground";
  EXPECT_NEAR(pusher.transform().position().x, -10.0f, 0.05f);
}

TEST_F(RigidbodyTest, SleepingBodyWakesForEveryStateChange) {
  ground();
  GameObject& box = dynamicBox("box", {0, 0.5f, 0});
  steps(200);
  // An assertion, since the wake-up checks below would prove nothing on a body that was still
  // awake.
  ASSERT_TRUE(body(box).isSleeping());
  body(box).setVelocity({0, 5, 0});
  steps(1);
  // One step at 5 m/s lifts the box by almost 0.1 m, from 0.5 to just under 0.6.
  EXPECT_GT(box.transform().position().y, 0.55f) << "setVelocity woke it";

  steps(300);
  ASSERT_TRUE(body(box).isSleeping());
  body(box).setKinematic(true);
  body(box).setKinematic(false);
  body(box).setUseGravity(false);
  // Ten steps at 10 m/s add about 2 m to the resting height of 0.5, which clears the 2.0 asked for
  // below.
  body(box).addForce({0, 10, 0}, ForceMode::VelocityChange);
  steps(10);
  EXPECT_GT(box.transform().position().y, 2.0f);

  body(box).sleep();
  const float y = box.transform().position().y;
  steps(10);
  // Compared exactly, because a sleeping body must not drift at all, although it was rising when
  // put to sleep.
  EXPECT_EQ(box.transform().position().y, y) << "asleep in mid-air without gravity";
  body(box).wakeUp();
  body(box).setUseGravity(true);
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAsDocumented) {
  world->setGravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // 2 kg body, vector (10, 0, 0), one step of 0.02 s
  };
  // Force gives 10 / 2 kg * 0.02 s = 0.1 and Acceleration leaves out the mass, 10 * 0.02 = 0.2.
  // Impulse leaves out the time, 10 / 2 = 5, and VelocityChange leaves out both.
  for (const Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                       Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    GameObject& box = dynamicBox("box", {0, 0, 0}, Vec3(1), 2);
    steps(1);
    body(box).addForce({10, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(body(box).velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    engine->destroy(box);
    steps(1);
  }
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
  ground();
  GameObject& cart = engine->createObject("cart");
  cart.transform().setPosition({0, 3, 0});
  auto& rb = cart.addComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    GameObject& leg = engine->createObject("leg", &cart);
    leg.addComponent<BoxCollider>().setSize({0.5f, 1, 0.5f});
    leg.transform().setLocalPosition({x, -1, 0});  // moved after joining: the shape follows
  }
  steps(150);
  // The legs' centres hang 1 below the cart and their undersides another 0.5, hence 1.5.
  EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.03f) << "resting on the legs, which hang 1 below";
  EXPECT_EQ(cart.findChild("leg")->getComponent<BoxCollider>()->attachedRigidbody(), &rb);
}

TEST_F(RigidbodyTest, HidingABodyRemovesItAndShowingItRestoresIt) {
  world->setGravity({0, 0, 0});
  GameObject& box = dynamicBox("box", {0, 0, 0});
  body(box).setVelocity({1, 0, 0});
  box.setActive(false);
  EXPECT_FALSE(body(box).inWorld());
  steps(10);
  EXPECT_EQ(box.transform().position().x, 0.0f);
  box.setActive(true);
  steps(10);
  // Ten steps at 1 m/s make 0.2 m: the velocity outlasts the hiding, and the steps missed
  // meanwhile are not caught up.
  EXPECT_NEAR(box.transform().position().x, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, LayersThatDoNotCollidePassThrough) {
  ground();
  GameObject& ghost = dynamicBox("ghost", {0, 2, 0});
  ghost.setLayer(5);
  world->setLayersCollide(0, 5, false);
  steps(60);
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  // Set as (0, 5) and read as (5, 0): the rule holds for the pair in either order, and layer 5
  // still collides with itself.
  EXPECT_FALSE(world->layersCollide(5, 0));
  EXPECT_TRUE(world->layersCollide(5, 5));
}

TEST_F(RigidbodyTest, MeshColliderCarriesBodiesAndRejectsBrokenMeshes) {
  GameObject& road = engine->createObject("road");
  auto& mesh = road.addComponent<MeshCollider>();
  // Two triangles make a flat square at height 0, wound so that their normals point up towards the
  // falling box.
  mesh.setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  GameObject& box = dynamicBox("box", {0, 2, 0});
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);

  EXPECT_THAT(
      [&] {
        // Index 0 is valid here, so only the count of two can be at fault; the next case has a
        // proper count and one bad index.
        mesh.setMesh({{0, 0, 0}}, {0, 0});
      },
      ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("multiple of three")));
  EXPECT_THAT(
      [&] {
        mesh.setMesh({{0, 0, 0}}, {0, 0, 7});
      },
      ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("index 7 is out of range")));
}

// The broadphase has a fixed number of slots; a level or truck asking for more than that
// gets an error naming the object instead of overrunning them.
TEST(PhysicsWorldCapacity, AFullWorldRefusesOneMoreObjectByName) {
  Engine engine;
  engine.time().setFixedDeltaTime(static_cast<float>(kStep));
  engine.addSubsystem<PhysicsWorld>(engine, 20);
  for (int i = 0; i < 20; ++i) {
    GameObject& box = engine.createObject("box");
    box.transform().setPosition({static_cast<float>(i) * 2, 0, 0});
    box.addComponent<BoxCollider>();
  }
  GameObject& extra = engine.createObject("OneTooMany");
  try {
    extra.addComponent<BoxCollider>();
    ADD_FAILURE() << "accepted";
  } catch (const PhysicsCapacityError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("full (20 bodies and colliders): no room for 'OneTooMany'"));
  }
  GameObject& body = engine.createObject("Body");
  // A body without a collider needs a slot of its own, so it is refused as well.
  EXPECT_THROW(body.addComponent<Rigidbody>(), PhysicsCapacityError);
  engine.destroy(extra);
  engine.destroy(body);
  engine.destroy(*engine.roots().front());
  engine.frame(kStep);

  // A freed slot takes the next object (its collider joins the body, taking none), and the
  // world steps on.
  GameObject& fits = engine.createObject("fits");
  fits.transform().setPosition({0, 5, 0});
  fits.addComponent<Rigidbody>();
  fits.addComponent<BoxCollider>();
  for (int i = 0; i < 3; ++i) engine.frame(kStep);
  EXPECT_LT(fits.transform().position().y, 5.0f);
  EXPECT_THROW(PhysicsWorld(engine, PhysicsWorld::kCapacity + 1), std::invalid_argument);
}

}  // namespace
}  // namespace hauler::test
