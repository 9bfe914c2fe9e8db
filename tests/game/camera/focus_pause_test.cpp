// Leaving the game mid-drive pauses it as the pause button does, and nothing resumes it.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "game/camera/pause_on_focus_loss.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

class FocusPauseTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    // Added before the scene starts and before PauseOnFocusLoss exists, as the focus loss is
    // injected through it.
    input = &engine->addSubsystem<InputSystem>();
    startScene();
    engine->createObject("FocusPause").addComponent<PauseOnFocusLoss>();
    pickUp();
    seconds(2, kDt);
  }
  // The loss is only injected here; the frame lets the component respond.
  void leaveTheGame() {
    input->injectFocusLost();
    frames(1, kDt);
  }
  InputSystem* input = nullptr;
};

TEST_F(FocusPauseTest, PausesLikeThePauseButtonAndStaysPaused) {
  leaveTheGame();
  EXPECT_TRUE(shown(pausePage));
  EXPECT_EQ(engine->time().timeScale(), 0);
  const std::string frozen = timerText();
  // These frames advance real time only. A running timer would show a different text by the end.
  seconds(30, kDt);  // the player comes back much later
  EXPECT_EQ(timerText(), frozen);
  EXPECT_TRUE(shown(pausePage));
  EXPECT_EQ(engine->time().timeScale(), 0);
  gm->ResumeClick();
  // Long enough for the shown time to change, which proves that the timer runs again.
  seconds(2, kDt);
  EXPECT_NE(timerText(), frozen);
}

TEST_F(FocusPauseTest, LeavesTheResultPagesAlone) {
  reachFinish();
  // Gives the result page a frame to come up before the focus goes.
  frames(1, kDt);
  leaveTheGame();
  EXPECT_FALSE(shown(pausePage));
}

}  // namespace
}  // namespace hauler::test
