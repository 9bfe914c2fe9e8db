/*
 * Checks that on-screen pedals, touches, keys and a gamepad all end up in the same throttle, brake
 * and steer values. The fixture places six buttons on the canvas and hands them to one
 * DrivingControls component. Tests press or inject something, run frames so the component can read
 * it, and then inspect input(). Later tests cover the listeners for reverse and camera view, and
 * the rates at which steering moves.
 */
#include "engine/ui/driving_controls.h"

#include <gmock/gmock.h>

#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;

class DrivingControlsTest : public UiFixture {
 protected:
  DrivingControlsTest() {
    // Makes a 120x120 image placed relative to the canvas centre and returns the reference that
    // the component stores.
    auto pedal = [&](const char* name, Vec2 at) {
      GameObject& o = element(name, nullptr, {0.5f, 0.5f}, {120, 120}, at);
      o.addComponent<Image>();
      return o.ref();
    };
    GameObject& rig = engine->createObject("Controls");
    // An inactive rig delays the component's start-up until setActive(true), when all six
    // references are set.
    rig.setActive(false);  // references first, as the scene loader does
    controls = &rig.addComponent<DrivingControls>();
    controls->accelerator = pedal("GasAccel", {500, -200});
    controls->brakeButton = pedal("Brake", {350, -200});
    controls->leftButton = pedal("Left", {-500, -200});
    controls->rightButton = pedal("Right", {-350, -200});
    controls->gearButton = pedal("Gear", {500, 0});
    controls->cameraButton = pedal("Camera", {500, 200});
    rig.setActive(true);
  }
  // Dereferences the lookup without a check, so the name must be one of those created in the
  // constructor.
  GameObject& get(const char* name) { return *canvasObject->findChild(name); }
  DrivingControls* controls = nullptr;
};

TEST_F(DrivingControlsTest, HoldingButtonsDrivesUntilReleased) {
  ui->pointerDownOn(get("GasAccel"));
  ui->pointerDownOn(get("Left"));
  frames(1);
  EXPECT_FLOAT_EQ(controls->input().throttle, 1);
  EXPECT_FLOAT_EQ(controls->input().steer, -1);
  EXPECT_FLOAT_EQ(controls->input().brake, 0);

  ui->pointerUpOn(get("GasAccel"));
  ui->pointerDownOn(get("Brake"));
  // Left is still held from above, so steer is -1 + 1 = 0.
  ui->pointerDownOn(get("Right"));  // both sides held: straight ahead
  frames(1);
  EXPECT_FLOAT_EQ(controls->input().throttle, 0);
  EXPECT_FLOAT_EQ(controls->input().brake, 1);
  EXPECT_FLOAT_EQ(controls->input().steer, 0);
}

TEST_F(DrivingControlsTest, FingersOnTheScreenDriveToo) {
  // Read from the layout instead of written out: 500 right of and 200 below the centre is (1140,
  // 560) on a 1280x720 screen.
  Vec2 gas = get("GasAccel").getComponent<RectTransform>()->screenCenter();
  input->injectTouch(3, gas, TouchPhase::Began);
  frames(2);
  EXPECT_FLOAT_EQ(controls->input().throttle, 1);
  input->injectTouch(3, gas, TouchPhase::Ended);
  frames(1);
  EXPECT_FLOAT_EQ(controls->input().throttle, 0);
}

TEST_F(DrivingControlsTest, KeyboardAndPadFillTheSameControls) {
  struct Case {
    std::vector<Key> keys;
    float throttle, brake, steer;
  };
  const Case cases[] = {
      {{Key::W}, 1, 0, 0},          {{Key::Up, Key::D}, 1, 0, 1},       {{Key::Space}, 0, 1, 0},
      {{Key::S, Key::A}, 0, 1, -1}, {{Key::Left, Key::Right}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) input->injectKey(k, true);
    frames(1);
    EXPECT_FLOAT_EQ(controls->input().throttle, c.throttle) << keyName(c.keys[0]);
    EXPECT_FLOAT_EQ(controls->input().brake, c.brake) << keyName(c.keys[0]);
    EXPECT_FLOAT_EQ(controls->input().steer, c.steer) << keyName(c.keys[0]);
    // Keys stay down until released, so without this and the frame after it a case would leak into
    // the next.
    for (Key k : c.keys) input->injectKey(k, false);
    frames(1);
  }
  input->injectGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
  input->injectGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
  frames(1);
  EXPECT_FLOAT_EQ(controls->input().throttle, 0.5f);
  EXPECT_FLOAT_EQ(controls->input().steer, 0);
  input->injectGamepadAxis(GamepadAxis::LeftX, 1.0f);
  frames(1);
  EXPECT_FLOAT_EQ(controls->input().steer, 1);
}

TEST_F(DrivingControlsTest, GearTogglesReverseAndCameraAsksForTheNextView) {
  std::vector<bool> gears;
  int views = 0;
  controls->addReverseListener([&](bool r) { gears.push_back(r); });
  controls->addCameraViewListener([&] { ++views; });

  EXPECT_TRUE(ui->pressObject(get("Gear")));
  EXPECT_TRUE(controls->reverse());
  input->injectKey(Key::R, true);
  frames(1);
  controls->setReverse(false);  // no change: no report
  EXPECT_THAT(gears, ElementsAre(true, false));

  ui->pressObject(get("Camera"));
  input->injectKey(Key::C, true);
  frames(1);
  // The button, the key and this direct call each ask once, which makes three.
  controls->requestNextCameraView();
  EXPECT_EQ(views, 3);
  frames(1);
  EXPECT_EQ(views, 3) << "a held key asks once";
}

TEST_F(DrivingControlsTest, SteeringCanRampAtAFixedRate) {
  controls->steerRate = 5;  // full lock in 0.2 s
  engine->time().setFixedDeltaTime(0.02f);
  input->injectKey(Key::Right, true);
  // One frame of 0.1 s holds five fixed steps of 0.02 s, each adding 5 * 0.02 = 0.1. The next
  // frame has ten steps, and the value stops at 1.
  frames(1, 0.1);
  EXPECT_NEAR(controls->input().steer, 0.5f, 1e-4);
  frames(1, 0.2);
  EXPECT_NEAR(controls->input().steer, 1.0f, 1e-4);
}

TEST_F(DrivingControlsTest, KeysRampTheWheelOutSlowlyAndBackQuicklyWhileTheStickStaysDirect) {
  controls->steerRate = 1.4f;
  controls->steerReturnRate = 4;
  engine->time().setFixedDeltaTime(1.0f / 60.0f);
  input->injectKey(Key::Right, true);  // a tap of 0.35 s turns the wheel halfway, not to full lock
  // 21 steps of 1.4 / 60 give 0.49. The way back takes 4 / 60 a step, so 8 steps cover it. The
  // tolerance of 0.03 allows for one step of the outward ramp.
  frames(21);
  EXPECT_NEAR(controls->input().steer, 0.49f, 0.03f);
  input->injectKey(Key::Right, false);
  frames(8);
  EXPECT_NEAR(controls->input().steer, 0.0f, 0.03f) << "back to the centre in an eighth of a second";
  input->injectKey(Key::Left, true);
  frames(60);
  EXPECT_NEAR(controls->input().steer, -1.0f, 1e-4) << "held, the key reaches full lock";
  input->injectKey(Key::Left, false);
  frames(30);
  // A ramp could move only about 0.023 in this one frame. 0.5 is what a linear rescale gives
  // beyond a dead zone of 0.15: (0.575 - 0.15) / 0.85.
  input->injectGamepadAxis(GamepadAxis::LeftX, 0.575f);
  frames(1);
  EXPECT_NEAR(controls->input().steer, 0.5f, 1e-3f) << "the stick is not ramped";
}

}  // namespace
}  // namespace hauler::test
