/*
 * Follows the level countdown from the pickup to the fail page: how the remaining time is written,
 * when it ticks, and what a pause or a finished level does to it. A test sets timeLimit before
 * startScene, because the scene builder copies it into the level's data, then goes live and steps
 * the clock. Reaching zero does not fail the level; the tick after it does, so a limit of T whole
 * seconds fails T + 1 s after the countdown starts.
 */
#include <gmock/gmock.h>

#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

TEST(CountdownFormat, ShowsMinutesOfTheHourAndTwoDigitSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 3725 s is 1 h 2 min 5 s and reads 2:05, because whole hours are dropped. 29.5 is cut to 29,
  // not rounded up, and a negative value reads 0:00.
  for (const Case& c : {Case{90, "1:30"}, Case{29, "0:29"}, Case{9, "0:09"}, Case{3725, "2:05"}, Case{29.5f, "0:29"},
                        Case{0, "0:00"}, Case{-0.5f, "0:00"}, Case{600, "10:00"}})
    EXPECT_EQ(formatCountdown(c.seconds), c.shown) << c.seconds;
}

class CountdownTest : public LevelPlayFixture {
 protected:
  /// Picks up and lets the level go live: the countdown starts 0.5 s after the pickup.
  void goLive() {
    pickUp();
    run(0.5);
  }
};

TEST_F(CountdownTest, TicksOncePerSecondFromThePickupTurningRedAtTenAndFailingOneSecondAfterZero) {
  // With a limit of 12 the first tick gives 11 and the second 10, one on each side of the colour
  // change.
  timeLimit = 12;
  startScene();
  EXPECT_FALSE(shown(level().timeBoard)) << "the board waits for the pickup";
  EXPECT_FALSE(shown(outOfTime->gameObject()));
  goLive();
  EXPECT_TRUE(shown(level().timeBoard));
  run(0.5);
  EXPECT_EQ(timerText(), "--:--") << "the first tick comes one second after the start";
  run(0.5);
  EXPECT_EQ(timerText(), "0:11");
  EXPECT_EQ(level().timerText->color(), Color::white()) << "11 stays white";
  EXPECT_FALSE(shown(outOfTime->gameObject()));
  run(1);
  EXPECT_EQ(timerText(), "0:10");
  EXPECT_EQ(level().timerText->color(), Color::red());
  EXPECT_TRUE(shown(outOfTime->gameObject()));
  run(10);
  EXPECT_EQ(timerText(), "0:00");
  EXPECT_FALSE(gm->isLevelFail);
  // The failing tick is bracketed: not yet 0.99 s after zero, but done at 1.01 s.
  run(0.99);
  EXPECT_FALSE(shown(levelFailPage));
  run(0.02);
  EXPECT_TRUE(gm->isLevelFail);
  EXPECT_TRUE(shown(levelFailPage)) << "time up opens the fail page T + 1 s after the countdown started";
  EXPECT_FALSE(shown(preLevelFailPage));
  run(5);
  EXPECT_EQ(timerText(), "0:00") << "the chain ends with the fail page";
}

TEST_F(CountdownTest, AtSixtyFramesASecondTimeUpComesTheLimitPlusOneAndAHalfSecondsAfterThePickup) {
  timeLimit = 110;
  startScene();
  pickUp();
  int framesToFail = 0;
  // The bound of 120 s ends the loop if the page never opens. The expected count is 111.5 * 60 =
  // 6690 frames; 1/60 has no exact binary form, so one frame either way is allowed.
  while (!shown(levelFailPage) && framesToFail < 120 * 60) {
    frames(1, 1.0 / 60.0);
    ++framesToFail;
  }
  EXPECT_NEAR(framesToFail, (0.5 + 110 + 1) * 60, 1) << "go-live at 0.5 s, then T + 1 one-second ticks";
}

TEST_F(CountdownTest, AFractionalLimitShowsWholeSecondsAndAFinalTickBelowOneStillSubtracts) {
  // The value goes 1.5, 0.5, -0.5. At 0.5 the text already reads 0:00 but the value is still above
  // zero, so the second tick subtracts again and only the third fails the level.
  timeLimit = 1.5f;
  startScene();
  goLive();
  run(1);
  EXPECT_EQ(timerText(), "0:00");  // 0.5 left
  run(1);
  EXPECT_FLOAT_EQ(level().data->timeToReach, -0.5f);
  EXPECT_EQ(timerText(), "0:00");
  EXPECT_FALSE(gm->isLevelFail);
  run(1);
  EXPECT_TRUE(gm->isLevelFail);
}

TEST_F(CountdownTest, OneTickOfThirtyAndAHalfShowsTwentyNine) {
  timeLimit = 30.5f;
  startScene();
  goLive();
  run(1);
  EXPECT_EQ(timerText(), "0:29");
}

TEST_F(CountdownTest, PauseFreezesTheCountdownAndResumeGoesOnFromTheSameValue) {
  startScene();
  goLive();
  run(2);
  EXPECT_EQ(timerText(), "0:28");
  gm->PauseClick();
  EXPECT_TRUE(shown(pausePage));
  EXPECT_EQ(engine->time().timeScale(), 0);
  // With a time scale of 0 these ten seconds bring no tick, so the value stays at 30 - 2 = 28.
  run(10);
  EXPECT_EQ(timerText(), "0:28");
  EXPECT_FLOAT_EQ(level().data->timeToReach, 28);
  gm->ResumeClick();
  EXPECT_FALSE(shown(pausePage));
  run(1);
  EXPECT_EQ(timerText(), "0:27");
}

TEST_F(CountdownTest, StopsSilentlyOnceTheLevelIsCompleteButTimeUpStillWins) {
  timeLimit = 3;
  startScene();
  goLive();
  run(1);
  reachFinish();
  // The next tick finds 2 s left and the level complete, so it ends the chain without subtracting
  // and the text stays at 0:02.
  run(3);
  EXPECT_EQ(timerText(), "0:02") << "completion ends the chain";
  EXPECT_FALSE(gm->isLevelFail);
}

TEST_F(CountdownTest, TimeUsedUpOpensTheFailPageEvenAfterTheFinish) {
  timeLimit = 1;
  startScene();
  goLive();
  run(1);
  EXPECT_EQ(timerText(), "0:00");
  // The value is already 0 at the finish, so unlike in the test above the next tick fails the
  // level although it is complete.
  reachFinish();
  EXPECT_TRUE(shown(levelCompletePage));
  run(1);
  EXPECT_TRUE(shown(levelFailPage)) << "the used-up test comes before the stop test";
}

}  // namespace
}  // namespace hauler::test
