/*
 * Runs a train through its start, its halt and a pause by calling the trigger callbacks directly,
 * with no need for bodies to overlap. The player's callback with a TrainTrigger collider sets the
 * train going. The train's own callback with a TrainCube collider enables the stopper's animator
 * and begins a five second countdown to the halt. Both the motion and the countdown follow the
 * engine's time scale.
 */
#include "game/actors/move_train.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/level/player_manager.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class MoveTrainTest : public EngineFixture {
 protected:
  MoveTrainTest() {
    GameObject& stop = engine->createObject("Stopper");
    stopper = &stop.addComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    c->addState("Lower", 2.0f, false);
    stopper->setController(c);
    // Starts disabled so that a test can see the train switch it on.
    stopper->setEnabled(false);
    train = &makeTrain("Train");
    GameObject& m = engine->createObject("Marker");
    m.setTag("TrainCube");
    marker = &m.addComponent<BoxCollider>();
    marker->setTrigger(true);
    GameObject& t = engine->createObject("TrainTrigger");
    t.setTag("TrainTrigger");
    trigger = &t.addComponent<BoxCollider>();
    trigger->setTrigger(true);
    player = &engine->createObject("Truck").addComponent<PlayerManager>();
    frames(1);
  }
  MoveTrain& makeTrain(const char* name) {
    GameObject& o = engine->createObject(name);
    o.transform().setEulerAngles({0, 90, 0});  // its own forward is world +x
    auto& m = o.addComponent<MoveTrain>();
    m.moveUnitsperSeccond = {0, 0, 10};
    m.space = Space::Self;
    // The stopper is found by name, so it has to exist before a train is made.
    m.trainStoperAnim = engine->find("Stopper")->ref();
    return m;
  }
  float x() const { return train->transform().position().x; }

  Animator* stopper = nullptr;
  MoveTrain* train = nullptr;
  BoxCollider* marker = nullptr;
  BoxCollider* trigger = nullptr;
  PlayerManager* player = nullptr;
};

TEST_F(MoveTrainTest, WaitsForTheTriggerRunsInItsOwnFrameAndHaltsFiveSecondsPastTheMarker) {
  seconds(2);
  EXPECT_FLOAT_EQ(x(), 0) << "stands until the truck reaches the trigger";
  player->onTriggerEnter(*trigger);
  EXPECT_TRUE(train->moveTrain);
  seconds(1);
  EXPECT_NEAR(x(), 10, 0.01f) << "10 units/s along its own forward axis";

  train->onTriggerEnter(*trigger);  // another tag: ignored
  train->onTriggerEnter(*marker);
  EXPECT_TRUE(stopper->enabled()) << "the stopper's animation starts at the marker";
  const float at = x();
  // The two waits bracket the five seconds: the train still runs 4.9 s after the marker and has
  // stopped by 5.1 s. At 10 units/s that is 50 units, and the tolerance of 0.2 allows for 0.02 s
  // of travel.
  seconds(4.9);
  EXPECT_TRUE(train->moveTrain);
  seconds(0.2);
  EXPECT_FALSE(train->moveTrain);
  EXPECT_NEAR(x() - at, 50, 0.2f) << "five seconds' worth past the marker";
  const float stoppedAt = x();
  seconds(2);
  EXPECT_FLOAT_EQ(x(), stoppedAt);

  player->onTriggerEnter(*trigger);
  seconds(1);
  EXPECT_NEAR(x() - stoppedAt, 10, 0.01f) << "runs on from where it stopped";
}

TEST_F(MoveTrainTest, PauseFreezesTheTrainAndItsPendingStop) {
  player->onTriggerEnter(*trigger);
  train->onTriggerEnter(*marker);
  seconds(2);
  engine->time().setTimeScale(0);
  const float at = x();
  seconds(10);
  EXPECT_FLOAT_EQ(x(), at);
  EXPECT_TRUE(train->moveTrain);
  engine->time().setTimeScale(1);
  // Two seconds before the pause and 3.1 after it make 5.1, just past the five; the ten paused
  // seconds do not count.
  seconds(3.1);
  EXPECT_FALSE(train->moveTrain);
}

TEST_F(MoveTrainTest, TheTriggerStartsOnlyTheTrainCreatedLast) {
  MoveTrain& second = makeTrain("Second");
  frames(1);
  player->onTriggerEnter(*trigger);
  EXPECT_TRUE(second.moveTrain);
  EXPECT_FALSE(train->moveTrain);
}

}  // namespace
}  // namespace hauler::test
