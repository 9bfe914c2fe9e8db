/*
 * Checks save points and what a crash or a timeout leads to: the fail page without a save point,
 * the continue offer with one. Most scenes go through driveOff() first, so that the truck is
 * released and the countdown is running. Later steps rely on the time and place recorded by
 * collectSavePoint().
 */
#include <gmock/gmock.h>

#include "engine/render/mesh_renderer.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

class SavePointTest : public LevelPlayFixture {
 protected:
  // Three seconds take the truck past its release. The countdown starts half a second after the
  // pickup, so 2.5 s of it are used when this returns.
  void driveOff() {
    pickUp();
    run(3);
  }
};

TEST_F(SavePointTest, TheSignFadesAsAWholeAndIsPutAwayWhenItHasFlown) {
  startScene();
  GameObject& sign = *level().save->savepointSprite;
  auto paint = [](GameObject& o) -> MeshRenderer& {
    auto& r = o.addComponent<MeshRenderer>();
    // The board and the rim get separate materials, so fading the board's material cannot pass for
    // a fade of the rim.
    r.setSharedMaterial(std::make_shared<Material>());
    return r;
  };
  MeshRenderer& board = paint(sign);
  MeshRenderer& rim = paint(engine->createObject("Rim", &sign));
  driveOff();
  collectSavePoint();
  run(0.25);
  EXPECT_NEAR(board.alpha(), 0.5f, 0.05f);
  EXPECT_NEAR(rim.alpha(), 0.5f, 0.05f) << "every part of the sign fades";
  EXPECT_TRUE(shown(&sign));
  run(0.3);
  EXPECT_FALSE(shown(&sign)) << "nothing left hanging over the road";
}

TEST_F(SavePointTest, ACrashWithoutASavePointOpensTheFailPage) {
  startScene();
  driveOff();
  // The eye position is taken before the crash, as the reference that the jolt is measured
  // against.
  const Vec3 eye = camera->transform().position();
  crash();
  EXPECT_TRUE(gm->isLevelFail);
  EXPECT_TRUE(shown(levelFailPage));
  EXPECT_TRUE(camera->shaking()) << "the view jolts with the crash";
  run(0.2);
  EXPECT_GT(glm::length(camera->transform().position() - eye), 0.01f);
  run(0.6);
  EXPECT_FALSE(camera->shaking());
  EXPECT_FALSE(shown(preLevelFailPage));
  EXPECT_TRUE(LF::isCollided);
}

TEST_F(SavePointTest, ContinueAfterACrashReturnsToTheLastSavePointWithItsTime) {
  timeLimit = 60;
  startScene();
  driveOff();
  // 60 s less the 2.5 s used in driveOff() and these 7.5 s leaves 50.
  run(7.5);  // 50 s left
  ASSERT_FLOAT_EQ(level().data->timeToReach, 50);
  collectSavePoint();
  collectSavePoint();  // driving through twice records it once
  EXPECT_FLOAT_EQ(SavePoint::timeWhenSavepointCollected, 50);
  EXPECT_EQ(SavePointHandler::_instance->lastSavePoint.get(), level().savePoint);
  EXPECT_FALSE(level().savePoint->getComponent<BoxCollider>()->enabled());
  run(30);  // 20 s left
  // The truck is moved away and given speed so that the continue has a position and a velocity to
  // undo.
  truck().obj->transform().setPosition({500, 0, 0});
  truck().body->setVelocity({0, 0, 20});

  crash();
  crash();  // a second sensor in the same step opens nothing more
  EXPECT_TRUE(gm->isPreLevelFail);
  EXPECT_FALSE(gm->isLevelFail);
  EXPECT_TRUE(shown(preLevelFailPage));
  EXPECT_TRUE(shown(youCrashed));
  EXPECT_FALSE(shown(timeUp));
  EXPECT_FALSE(shown(levelFailPage));
  // A countdown still running would show 18 here instead of 20.
  run(2);
  EXPECT_FLOAT_EQ(level().data->timeToReach, 20) << "the continue offer stops the countdown";

  gm->WatchVideoAndContinue();
  EXPECT_FALSE(gm->isPreLevelFail);
  EXPECT_FALSE(LF::isCollided);
  EXPECT_FALSE(shown(preLevelFailPage));
  // After a crash the saved time comes back as it was, 50 s and not the 20 s left at the crash.
  EXPECT_FLOAT_EQ(level().data->timeToReach, 50);
  EXPECT_EQ(truck().obj->transform().position(), level().savePoint->transform().position());
  EXPECT_EQ(truck().body->velocity(), Vec3{0});
  EXPECT_TRUE(truck().body->isKinematic());
  EXPECT_FALSE(truck().body->useGravity());
  EXPECT_TRUE(level().cargo->getComponent<Rigidbody>()->isKinematic());
  // The continue first holds the truck kinematic and without gravity at the save point; a quarter
  // of a second later it is free again.
  run(0.25);
  EXPECT_FALSE(truck().body->isKinematic());
  EXPECT_TRUE(truck().body->useGravity());
  EXPECT_TRUE(level().cargo->getComponent<Rigidbody>()->isKinematic()) << "cargo stays frozen after a continue";
  run(1);
  EXPECT_EQ(timerText(), "0:49");

  crash();
  EXPECT_TRUE(gm->isPreLevelFail) << "the sensors are armed again";
}

TEST_F(SavePointTest, ContinueAfterTimeUpAddsFortySecondsAndShowsTheTimeUpPanel) {
  timeLimit = 10;
  startScene();
  driveOff();  // countdown at 7.5 s
  collectSavePoint();
  const float saved = SavePoint::timeWhenSavepointCollected;
  // The recorded time is a whole number of seconds: 8, although 2.5 s of the 10 have passed.
  EXPECT_FLOAT_EQ(saved, 8);
  run(9);
  ASSERT_TRUE(gm->isLevelFail) << "time is up";
  EXPECT_TRUE(shown(outOfTime->gameObject()));

  crash();
  EXPECT_TRUE(shown(preLevelFailPage)) << "a ground contact still offers the continue";
  EXPECT_TRUE(shown(timeUp));
  EXPECT_FALSE(shown(youCrashed));

  gm->WatchVideoAndContinue();
  // With the time used up, 40 s are added to the saved 8, giving 48, so the timer reads 0:47 one
  // second later.
  EXPECT_FLOAT_EQ(level().data->timeToReach, saved + 40);
  EXPECT_FALSE(gm->isLevelFail);
  EXPECT_FALSE(shown(outOfTime->gameObject()));
  run(1);
  EXPECT_EQ(timerText(), "0:47");
  EXPECT_EQ(level().timerText->color(), Color::white());
  EXPECT_FALSE(shown(outOfTime->gameObject())) << "the out-of-time label stays hidden above ten seconds";
}

TEST_F(SavePointTest, GroundContactsAfterTheFinishAndOtherTagsChangeNothing) {
  startScene();
  driveOff();
  GameObject& wall = engine->createObject("Wall");
  Collision hit;
  hit.gameObject = &wall;
  truck().sensor->onCollisionEnter(hit);
  EXPECT_FALSE(LF::isCollided);

  reachFinish();
  crash();
  EXPECT_FALSE(LF::isCollided);
  EXPECT_FALSE(shown(levelFailPage));
}

TEST_F(SavePointTest, ClosingTheContinueOfferOpensTheFailPage) {
  startScene();
  driveOff();
  collectSavePoint();
  crash();
  gm->ClosePreLevelPopUp();
  EXPECT_FALSE(shown(preLevelFailPage));
  EXPECT_TRUE(shown(levelFailPage));
  // Closing the offer keeps its own flag and leaves isLevelFail false, although the fail page is
  // open. Code that asks whether the attempt has ended must therefore look at both flags.
  EXPECT_TRUE(gm->isPreLevelFail);
  EXPECT_FALSE(gm->isLevelFail);
}

}  // namespace
}  // namespace hauler::test
