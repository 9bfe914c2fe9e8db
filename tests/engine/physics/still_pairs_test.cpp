#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

/// Carries its kinematic body round a wide circle, turning with it, gathering speed over the
/// first two seconds.
struct Carousel : Component {
  float angle = 0, speed = 0;
  void fixedUpdate() override {
    speed = std::min(0.05f, speed + 0.025f * time().deltaTime());
    angle += speed * time().deltaTime();
    transform().setPositionAndRotation({20 * std::sin(angle), 0, 20 * std::cos(angle)},
                                       glm::angleAxis(angle, Vec3(0, 1, 0)));
  }
};

class StillPairsTest : public PhysicsFixture {
 protected:
  StillPairs& still() { return world->impl().dispatcher.stillPairs(); }
};

TEST_F(StillPairsTest, ACrateAtRestOnAMovingDeckKeepsItsPlaceWithoutNewExactTests) {
  GameObject& deck = staticBox("Deck", {0, 0, 20}, {6, 0.4f, 12});
  deck.addComponent<Rigidbody>().setKinematic(true);
  deck.addComponent<Carousel>();
  GameObject& crate = dynamicBox("Crate", {1, 0.2f + 0.5f, 22}, Vec3(1), 100);
  frames(180, 1.0 / 60);  // settles while the deck gathers speed
  const long carried = still().carried(), tested = still().tested();
  const Vec3 settled = deck.transform().inverseTransformPoint(crate.transform().position());
  frames(600, 1.0 / 60);  // ten seconds round the circle
  EXPECT_GT(still().carried() - carried, 2 * (still().tested() - tested));
  const Vec3 onDeck = deck.transform().inverseTransformPoint(crate.transform().position());
  EXPECT_NEAR(onDeck.y, 0.7f, 0.01f);
  EXPECT_LT(glm::length(onDeck - settled), 0.02f);
}

TEST_F(StillPairsTest, APairThatMovesIsTestedExactlyEveryStep) {
  ground();
  GameObject& crate = dynamicBox("Crate", {0, 0.5f, 0});
  steps(50);
  const long restingTested = still().tested();
  steps(10);
  EXPECT_EQ(still().tested(), restingTested) << "at rest: carried along, not tested again";
  body(crate).setVelocity({4, 0, 0});
  const long slidingFrom = still().tested();
  steps(10);
  // The step the push is given in finds the pair where it was; every step after it tests again.
  EXPECT_GE(still().tested() - slidingFrom, 9);
  EXPECT_GT(crate.transform().position().x, 0.3f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace hauler::test
