#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

class RaycastTest : public PhysicsFixture {
 protected:
  RaycastTest() {
    world->setGravity({0, 0, 0});
    car = &engine->createObject("Car");
    car->transform().setPosition({0, 0, 10});
    GameObject& bumper = engine->createObject("Bumper", car);
    bumper.transform().setLocalPosition({0, 0, -1});
    bumper.addComponent<BoxCollider>().setSize({2, 1, 1});  // near face at z = 8.5
    car->addComponent<Rigidbody>();
    trigger("SavePointCollider", {0, 0, 5}, {4, 4, 1});  // near face at z = 4.5
    wall = &staticBox("Wall", {0, 0, 20}, {4, 4, 1});
    steps(1);
  }
  GameObject* car = nullptr;
  GameObject* wall = nullptr;
};

TEST_F(RaycastTest, HitReportsTheRigidbodysObjectAndTheDistance) {
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
  EXPECT_EQ(hit.gameObject, car);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Bumper");
  EXPECT_EQ(hit.rigidbody, car->getComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 8.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, MaxDistanceTriggersAndLayerMaskDecideWhatIsHit) {
  struct Case {
    const char* what;
    Vec3 origin;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    const char* expected;  // nullptr: no hit
  };
  const std::uint32_t noCarLayer = kDefaultRaycastLayers & ~(1u << 8);
  const Case cases[] = {
      {"just short", {0, 0, 0}, 8.4f, kDefaultRaycastLayers, false, nullptr},
      {"just long enough", {0, 0, 0}, 8.6f, kDefaultRaycastLayers, false, "Car"},
      {"triggers on request", {0, 0, 0}, 100, kDefaultRaycastLayers, true, "SavePointCollider"},
      {"layer masked out", {0, 0, 0}, 100, noCarLayer, false, "Wall"},
      {"beside everything", {5, 0, 0}, 100, kDefaultRaycastLayers, true, nullptr},
  };
  car->findChild("Bumper")->setLayer(8);  // masks test the collider's own object
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool got = world->raycast(c.origin, {0, 0, 1}, c.maxDistance, hit, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(got) << c.what;
    } else {
      ASSERT_TRUE(got) << c.what;
      EXPECT_EQ(hit.gameObject->name(), c.expected) << c.what;
    }
  }
}

TEST_F(RaycastTest, BoxesAreHitExactlyWhereTheRayEntersThem) {
  GameObject& grille = engine->createObject("Grille", car);  // a second box of the car's body
  grille.transform().setLocalPosition({0, 0, -2.5f});
  grille.addComponent<BoxCollider>().setSize({1, 1, 0.5f});  // near face at z = 7.25, x within 0.5
  GameObject& diamond = staticBox("Diamond", {10, 0, 10}, {2, 2, 2});
  diamond.transform().setEulerAngles({0, 45, 0});  // |dx| + |dz| <= sqrt 2 about its centre
  steps(1);
  struct Case {
    const char* what;
    Vec3 origin;
    const char* collider;
    float distance;
    Vec3 normal;
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"the nearer of the body's boxes", {0, 0, 0}, "Grille", 7.25f, {0, 0, -1}},
      {"beside it, the other", {0.8f, 0, 0}, "Bumper", 8.5f, {0, 0, -1}},
      {"a face turned to the ray", {10.5f, 0, 0}, "Diamond", 10 - (2 * s - 0.5f), {s, 0, -s}},
      {"five millimetres past a side misses it", {1.005f, 0, 0}, "Wall", 19.5f, {0, 0, -1}},
      {"starting inside a box, what lies beyond", {0, 0, 9}, "Wall", 10.5f, {0, 0, -1}},
      {"starting on its face, likewise", {0.8f, 0, 8.5f}, "Wall", 11, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    RaycastHit one, first;
    ASSERT_TRUE(world->raycast(c.origin, {0, 0, 1}, 100, one)) << c.what;
    EXPECT_EQ(one.collider->gameObject()->name(), c.collider) << c.what;
    EXPECT_NEAR(one.distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(one.normal, c.normal), 0.0f, 1e-4f) << c.what;
    ASSERT_EQ(world->raycastFirst(std::vector<Vec3>{c.origin}, {0, 0, 1}, 100, first), 0) << c.what;
    EXPECT_EQ(first.collider, one.collider) << c.what;
    EXPECT_EQ(first.distance, one.distance) << c.what;
  }
}

TEST_F(RaycastTest, SwitchedOffColliderIsNotHit) {
  car->findChild("Bumper")->getComponent<BoxCollider>()->setEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.gameObject->name(), "Wall");
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "zero direction";
}

TEST_F(RaycastTest, StaticColliderMovedByGameCodeIsFoundAtItsNewPlace) {
  // Static colliders are left out of the step's bounding-box pass; a move must still update theirs.
  car->setActive(false);
  steps(3);
  wall->transform().setPosition({0, 0, 40});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.gameObject, wall);
  EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);

  // A falling body meets a platform slid under it after the start.
  world->setGravity({0, -9.81f, 0});
  GameObject& platform = staticBox("Platform", {50, 0, 0}, {4, 1, 4});
  GameObject& box = dynamicBox("Box", {0, 3, 60});
  steps(2);
  platform.transform().setPosition({0, 0, 60});
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f) << "resting on the platform's top at y = 0.5";
}

TEST_F(RaycastTest, StaticCollidersFollowAMovedAncestorAlsoWhenTooManyMovedToList) {
  car->setActive(false);
  GameObject& post = engine->createObject("Post");
  staticBox("Plank", {0, 0, 30}, {4, 4, 1}, &post);
  wall->setActive(false);
  steps(3);
  RaycastHit hit;
  post.transform().setPosition({0, 0, 10});  // the plank itself is not touched
  steps(1);
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);

  // More objects move in one step than the engine lists: every collider is looked at.
  for (int i = 0; i < 5000; ++i) engine->createObject("Mover").transform().setPosition({0, 100, float(i)});
  post.transform().setPosition({0, 0, -10});
  steps(1);
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(RaycastTest, StaticCollidersFollowTheAncestorTheyWereMovedUnder) {
  // A moved object's subtree is searched only where it holds colliders of their own, so a
  // collider carried to another parent must be found under that parent's moves, not the old one's.
  car->setActive(false);
  wall->setActive(false);
  GameObject& oldPost = engine->createObject("OldPost");
  GameObject& newPost = engine->createObject("NewPost");
  GameObject& holder = engine->createObject("Holder", &oldPost);
  staticBox("Plank", {0, 0, 30}, {4, 4, 1}, &holder);
  steps(3);
  holder.setParent(&newPost);
  steps(1);
  oldPost.transform().setPosition({0, 0, 50});
  newPost.transform().setPosition({0, 0, 10});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);
  EXPECT_EQ(oldPost.moveWatchersInTree(), 0);
  EXPECT_EQ(newPost.moveWatchersInTree(), 1);

  // Destroyed, it leaves nothing counted above it.
  engine->destroy(holder);
  steps(1);
  EXPECT_EQ(newPost.moveWatchersInTree(), 0);
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

TEST_F(RaycastTest, FirstOfSeveralRaysAnswersAsRaysCastInTurnWould) {
  struct Case {
    const char* what;
    std::vector<Vec3> from;
    float reach;
    bool triggers;
    int ray;
    const char* object;
    float distance;
  };
  const std::vector<Case> cases = {
      {"nothing near any ray", {{0, 0, 0}, {-0.6f, 0, 0}, {0.6f, 0, 0}}, 3, true, -1, "", 0},
      {"the first ray misses, the second hits", {{5, 0, 6}, {0, 0, 6}, {-5, 0, 6}}, 3, false, 1, "Car", 2.5f},
      {"a trigger counts when asked", {{0, 0, 3}}, 3, true, 0, "SavePointCollider", 1.5f},
      {"and is passed through otherwise", {{0, 0, 3}}, 3, false, -1, "", 0},
      {"beyond the reach", {{0, 0, 6}}, 2.4f, false, -1, "", 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const int ray = world->raycastFirst(c.from, {0, 0, 1}, c.reach, hit, kDefaultRaycastLayers, c.triggers);
    EXPECT_EQ(ray, c.ray) << c.what;
    if (ray < 0 || c.ray < 0) continue;
    EXPECT_EQ(hit.gameObject->name(), c.object) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
  }
  // Rays sliding past the bumper's side (x = +-1): a hit exactly where the box is, in both forms.
  for (float x = -1.5f; x <= 1.5f; x += 0.01f) {
    if (std::abs(std::abs(x) - 1.0f) < 0.001f) continue;  // on the side itself
    RaycastHit one, first;
    const bool inside = std::abs(x) < 1.0f;
    EXPECT_EQ(world->raycast({x, 0, 6}, {0, 0, 1}, 3, one), inside) << x;
    const std::vector<Vec3> from = {{x, 0, 6}, {x, 0.3f, 6}};
    EXPECT_EQ(world->raycastFirst(from, {0, 0, 1}, 3, first), inside ? 0 : -1) << x;
    if (inside) {
      EXPECT_EQ(first.distance, one.distance) << x;
    }
  }
}

TEST_F(RaycastTest, FirstOfSeveralRaysAmongManyNearbyObjectsAnswersAsSingleRays) {
  // Small posts left and right of a middle ray that passes them all; more of them than one
  // look through the broadphase keeps in hand, and fewer.
  for (const int posts : {6, 40}) {
    const Vec3 base{30.0f * float(posts), 0, 0};
    for (int i = 0; i < posts; ++i)
      staticBox("Post", base + Vec3{(i % 2) ? 0.8f : -0.8f, 0, 2.0f + float(i)}, {0.5f, 0.5f, 0.5f});
    steps(1);
    const std::vector<Vec3> from = {base, base + Vec3{0.8f, 0, 0}, base + Vec3{-0.8f, 0, 0}};
    RaycastHit first, single;
    ASSERT_EQ(world->raycastFirst(from, {0, 0, 1}, 100, first), 1) << posts;
    ASSERT_TRUE(world->raycast(from[1], {0, 0, 1}, 100, single));
    EXPECT_EQ(first.collider, single.collider) << posts;
    EXPECT_EQ(first.distance, single.distance) << posts;
    EXPECT_NEAR(first.distance, 2.75f, 1e-3f) << posts;
    EXPECT_EQ(world->raycastFirst(std::vector<Vec3>{base}, {0, 0, 1}, 100, first), -1) << posts;
  }
}

TEST_F(RaycastTest, ARayPassesThroughTheBodyItIsCastFrom) {
  // From behind the car, through its bumper (z 8.5 to 9.5), towards the wall at 19.5.
  Rigidbody& own = body(*car);
  GameObject& other = dynamicBox("Other", {5, 0, 10});
  steps(1);
  struct Case {
    const char* what;
    const Rigidbody* passThrough;
    const char* expected;
  };
  const Case cases[] = {
      {"no body passed through", nullptr, "Car"},
      {"its own body", &own, "Wall"},
      {"another body", &body(other), "Car"},
  };
  for (const Case& c : cases) {
    RaycastHit one, first;
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, one, kDefaultRaycastLayers, false, c.passThrough)) << c.what;
    EXPECT_EQ(one.gameObject->name(), c.expected) << c.what;
    const std::vector<Vec3> from = {{3, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(world->raycastFirst(from, {0, 0, 1}, 100, first, kDefaultRaycastLayers, false, c.passThrough), 1)
        << c.what;
    EXPECT_EQ(first.collider, one.collider) << c.what;
    EXPECT_EQ(first.distance, one.distance) << c.what;
  }
  // A trigger of the body passed through still counts.
  GameObject& sensor = engine->createObject("Sensor", car);
  sensor.transform().setLocalPosition({0, 0, -7});  // near face at z = 2.5, before the save point
  sensor.addComponent<BoxCollider>().setSize({1, 1, 1});
  sensor.getComponent<BoxCollider>()->setTrigger(true);
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kDefaultRaycastLayers, true, &own));
  EXPECT_EQ(hit.collider->gameObject(), &sensor);
}

}  // namespace
}  // namespace hauler::test
