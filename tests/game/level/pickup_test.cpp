/*
 * Fires the pickup trigger in a scripted scene and checks what changes at once, half a second
 * later and at three seconds. Each test calls startScene() first, then triggers events through
 * helpers such as pickUp() and moves game time on with run(), so its checks depend on the time
 * added up so far.
 */
#include <gmock/gmock.h>

#include "game/level/passengers.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

using PickupTest = LevelPlayFixture;

TEST_F(PickupTest, HoldsTheTruckGoesLiveAtHalfASecondAndReleasesAtThree) {
  startScene();
  TestLevel& l = level();
  Rigidbody& truckBody = *truck().body;
  Rigidbody& cargo = *l.cargo->getComponent<Rigidbody>();
  EXPECT_FALSE(shown(l.finish)) << "the finish waits for the pickup";
  EXPECT_TRUE(shown(topArrow));

  EXPECT_EQ(camera->playerVehicle(), truck().obj);
  EXPECT_TRUE(shown(camera->gameObject()));
  const int view = camera->currentView();

  pickUp();
  EXPECT_NE(camera->currentView(), view) << "the pickup switches the camera view";
  EXPECT_TRUE(truckBody.isKinematic());
  EXPECT_FLOAT_EQ(truckBody.drag(), 100);
  EXPECT_FALSE(l.pickup->getComponent<BoxCollider>()->enabled()) << "the pickup happens once";

  // The runs add up to 0.48, 0.52, 2.98 and 3.02 s, so each deadline is checked just before and
  // just after it.
  run(0.48);
  EXPECT_FALSE(shown(l.finish));
  EXPECT_TRUE(cargo.isKinematic());
  run(0.04);
  EXPECT_TRUE(shown(l.finish));
  EXPECT_TRUE(shown(l.timeBoard));
  EXPECT_TRUE(shown(miniMap));
  EXPECT_FALSE(shown(topArrow));
  EXPECT_FALSE(shown(initArrow));
  EXPECT_FALSE(cargo.isKinematic());
  EXPECT_TRUE(truckBody.isKinematic());
  EXPECT_FALSE(shown(instruction2));

  run(2.46);
  EXPECT_TRUE(truckBody.isKinematic());
  run(0.04);
  EXPECT_FALSE(truckBody.isKinematic());
  EXPECT_FLOAT_EQ(truckBody.drag(), 0.05f);
  EXPECT_TRUE(shown(instruction2));
}

TEST_F(PickupTest, OnlyAPlayerStartsThePickupAndOnlyOnce) {
  startScene();
  GameObject& car = engine->createObject("TrafficCar");
  auto& carCollider = car.addComponent<BoxCollider>();
  level().trigger->onTriggerEnter(carCollider);
  run(1);
  EXPECT_FALSE(shown(level().finish));
  EXPECT_FALSE(truck().body->isKinematic());

  pickUp();
  pickUp();  // a second collider of the truck in the same step
  run(1);
  // At one second the wait for the release is still running, so a second pickup that got through
  // would make this 2.
  EXPECT_EQ(engine->scheduler().runningRoutines(), 1u) << "one countdown chain";
}

TEST_F(PickupTest, PassengersWalkLevelToTheirTargetAndVanishAtTheRelease) {
  startScene();
  GameObject& walker = engine->createObject("Passenger", level().root);
  walker.transform().setPosition({0, 1, 0});
  auto& p = walker.addComponent<Passengers>();
  p.Target = {3, 7, 4};
  level().trigger->AllPassemgers.push_back(Ref<Passengers>(std::static_pointer_cast<Passengers>(p.shared_from_this())));
  pickUp();
  EXPECT_TRUE(p.Move);
  run(1);
  // The target is 5 units away on the ground (3 and 4), so 2 units of walking end at (1.2, 1.6).
  // The height stays 1 although the target's is 7.
  EXPECT_NEAR(glm::length(walker.transform().position() - Vec3{1.2f, 1, 1.6f}), 0, 1e-3) << "2 units a second";
  run(1.5);
  EXPECT_NEAR(glm::length(walker.transform().position() - Vec3{3, 1, 4}), 0, 1e-4) << "never past the target";
  run(1);
  EXPECT_FALSE(walker.activeSelf());
}

TEST_F(PickupTest, TheFinishIsIgnoredWhileTheContinueOfferIsOpen) {
  startScene();
  pickUp();
  run(3);
  collectSavePoint();
  crash();
  // The offer depends on the save point collected above; without one the crash would open the fail
  // page instead.
  ASSERT_TRUE(gm->isPreLevelFail);
  reachFinish();
  EXPECT_FALSE(gm->isLevelComplete);
  EXPECT_FALSE(shown(levelCompletePage));
}

}  // namespace
}  // namespace hauler::test
