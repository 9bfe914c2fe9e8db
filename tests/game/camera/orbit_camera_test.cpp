// The touch orbit: which finger turns the camera, the pitch limits, the inertia, the
// level-fail orbit and the rig's easing back to its parent.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/camera/camera_touch_movement_control.h"
#include "game/camera/touch_region.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

class OrbitCameraTest : public UiFixture {
 protected:
  OrbitCameraTest() {
    GameObject& area = element("CameraArea", nullptr, {0.75f, 0.5f}, {400, 400});
    area.addComponent<Image>();
    region = &area.addComponent<TouchRegion>();
    button("Gas", {-400, 0});
    GameObject& main = engine->createObject("Main Camera");
    main.setTag("MainCamera");
    mainCam = &main.addComponent<Camera>();
    rigObj = &engine->createObject("Rig");
    // The rig starts at a pitch of 30, inside the limits of 10 and 80, so a drag has room both
    // ways.
    rigObj->transform().setEulerAngles({30, 0, 0});
    rig = &rigObj->addComponent<CameraTouchMovementControl>();
    // Gives the components their first frame before a test injects a touch.
    frames(1);
  }
  Vec3 angles() const { return rigObj->transform().eulerAngles(); }
  // Screen points: the camera area is right of centre, the gas button left of it.
  static constexpr Vec2 kArea{960, 360};
  // On a 1280 x 720 screen these are the middles of the two elements: 0.75 x 1280 = 960 for the
  // area, and 640 - 400 = 240 for the button.
  static constexpr Vec2 kGas{240, 360};

  TouchRegion* region = nullptr;
  Camera* mainCam = nullptr;
  GameObject* rigObj = nullptr;
  CameraTouchMovementControl* rig = nullptr;
};

TEST_F(OrbitCameraTest, SetsTheCullDistancesOfThreeLayersOnce) {
  for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
    // Three layers get a distance of 50; the others must stay at 0.
    const bool culled = layer == 13 || layer == 19 || layer == 28;
    EXPECT_FLOAT_EQ(mainCam->layerCullDistances[static_cast<std::size_t>(layer)], culled ? 50.0f : 0.0f) << layer;
  }
}

TEST_F(OrbitCameraTest, DragOnTheCameraAreaTurnsAndKeepsTurningAfterwards) {
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, 1);
  EXPECT_FALSE(rig->StoreFingerID);
  // The 20 pixels ask for 2 degrees. One decay by 0.95 leaves 1.9 and a second leaves 1.805, so
  // this single frame turns the rig by 3.705 degrees in all.
  input->injectTouch(1, kArea + Vec2{20, 0}, TouchPhase::Moved);
  frames(1);
  // 20 px right at 0.1 degree a pixel: the step decays to 1.9 and is applied twice (finger and inertia).
  EXPECT_NEAR(angles().y, 1.9f + 1.805f, 1e-3f);
  EXPECT_NEAR(rig->xDiff, 20, 1e-4f);
  // Held still: the last step keeps turning, smaller each frame, until it fades.
  const float afterDrag = angles().y;
  frames(1);
  const float step1 = angles().y - afterDrag;
  frames(1);
  const float step2 = angles().y - afterDrag - step1;
  EXPECT_GT(step1, 0);
  EXPECT_LT(step2, step1);
  // Each frame keeps about 0.95 of the last step, so after 600 frames nothing measurable remains
  // and the next ten must not move the rig.
  frames(600);
  const float settled = angles().y;
  frames(10);
  EXPECT_NEAR(angles().y, settled, 1e-4f);
}

TEST_F(OrbitCameraTest, DraggingUpLowersThePitchWithinTheLimitsAndNoRoll) {
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  Vec2 at = kArea;
  // 40 moves of 25 pixels ask for about 100 degrees, far more than the 20 between the start and
  // the lower limit. Checking after each frame also catches a brief overshoot by the inertia.
  for (int i = 0; i < 40; ++i) {
    at.y -= 25;  // up the screen
    input->injectTouch(1, at, TouchPhase::Moved);
    frames(1);
    EXPECT_GE(angles().x, 10 - 1e-3f);
    EXPECT_NEAR(angles().z, 0, 1e-3f);
  }
  EXPECT_NEAR(angles().x, 10, 1e-3f);
  for (int i = 0; i < 80; ++i) {
    at.y += 25;
    input->injectTouch(1, at, TouchPhase::Moved);
    frames(1);
    EXPECT_LE(angles().x, 80 + 1e-3f);
  }
  EXPECT_NEAR(angles().x, 80, 1e-3f);
}

TEST_F(OrbitCameraTest, FingerThatBeganOnADrivingButtonNeverTurnsTheCamera) {
  input->injectTouch(1, kGas, TouchPhase::Began);
  frames(1);
  // The moves end at x = 920, which lies inside the camera area. Where the touch began decides,
  // not where the finger is now.
  for (Vec2 at = kGas; at.x < kArea.x; at.x += 40) {
    input->injectTouch(1, at, TouchPhase::Moved);
    frames(1);
  }
  EXPECT_EQ(rig->rotationFingerId, -1);
  EXPECT_NEAR(angles().y, 0, 1e-4f);
}

TEST_F(OrbitCameraTest, SecondFingerOnTheAreaIsIgnoredWhileTheFirstOrbits) {
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  input->injectTouch(2, kArea + Vec2{50, 50}, TouchPhase::Began);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, 1);
}

TEST_F(OrbitCameraTest, LiftingTheOrbitFingerWhileAnotherPressesAControlReleasesIt) {
  // The gas finger goes down first and stays down, so the orbit finger has to be told apart by its
  // id and not by its place among the touches.
  input->injectTouch(2, kGas, TouchPhase::Began);
  frames(1);
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  ASSERT_EQ(rig->rotationFingerId, 1);
  input->injectTouch(1, kArea, TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, -1);
  EXPECT_TRUE(rig->StoreFingerID);
  // A new orbit finger needs a new press on the area.
  input->injectTouch(3, kGas + Vec2{0, 100}, TouchPhase::Began);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, -1);
  // Finger 3 is lifted and finger 2 still holds the gas button. A fresh press on the area must be
  // accepted even so.
  input->injectTouch(3, kGas + Vec2{0, 100}, TouchPhase::Ended);
  frames(2);
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, 1);
}

TEST_F(OrbitCameraTest, TenFingersAndAFingerLiftedOutsideTheWindowLeaveNoStuckOrbit) {
  input->injectTouch(0, kArea, TouchPhase::Began);
  // The other nine fingers land at y = 600, below the camera area, so finger 0 is the one that can
  // orbit.
  for (int id = 1; id < 10; ++id) input->injectTouch(id, {100.0f * static_cast<float>(id), 600}, TouchPhase::Began);
  frames(1);
  EXPECT_EQ(rig->rotationFingerId, 0);
  input->injectTouch(0, {5000, -300}, TouchPhase::Moved);
  frames(1);
  // The touch ends as Cancelled rather than Ended, at a point outside the window; both the stored
  // finger and the pressed state must still clear.
  input->injectTouch(0, {5000, -300}, TouchPhase::Cancelled);
  for (int id = 1; id < 10; ++id) input->injectTouch(id, {100.0f * static_cast<float>(id), 600}, TouchPhase::Ended);
  frames(2);
  EXPECT_EQ(rig->rotationFingerId, -1);
  EXPECT_TRUE(rig->StoreFingerID);
  EXPECT_FALSE(region->ControlsPressed);
  EXPECT_GE(angles().x, 10 - 1e-3f);
  EXPECT_LE(angles().x, 80 + 1e-3f);
}

TEST_F(OrbitCameraTest, LevelFailOrbitCirclesAtTheWorkedRateAndSinksToTheLowestPitch) {
  rig->LevelFailRoateCam = true;
  const Vec3 before = angles();
  frames(1);
  // This is two applications of a decaying step: 0.285, then 0.285 x 0.95 = 0.27075. The held
  // finger below adds a third, 0.2572125.
  EXPECT_NEAR(angles().y - before.y, 0.55575f, 1e-4f);
  EXPECT_NEAR(angles().x - before.x, -0.513f, 1e-4f);
  // With a finger held still on the area it goes on circling, at a steady rate (its finger
  // step is one more application per frame: 0.285 + 0.27075 + 0.2572125).
  input->injectTouch(1, kArea, TouchPhase::Began);
  frames(1);
  Vec3 mid = angles();
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_NEAR(angles().y - mid.y, 0.8129625f, 1e-3f);
    mid = angles();
  }
  // At the first frame's rate of 0.513 degrees, the 20 degrees from 30 down to 10 take about 39
  // frames, so 120 leave a wide margin.
  frames(120);
  EXPECT_NEAR(angles().x, 10, 1e-3f);
}

TEST_F(OrbitCameraTest, RigDriftsBackToItsParentsOriginQuicklyThenSlower) {
  rigObj->transform().setLocalPosition({8, 0, 0});
  frames(1);
  const float first = 8 - rigObj->transform().localPosition().x;
  // The step is the distance left times 2/60: 8 gives about 0.267, and the 7.733 that remain give
  // about 0.258. The rig therefore slows as it nears the origin.
  EXPECT_NEAR(first, 8 * (2.0f / 60.0f), 1e-4f);
  frames(1);
  const float second = 8 - first - rigObj->transform().localPosition().x;
  EXPECT_LT(second, first);
  frames(600);
  EXPECT_LT(glm::length(rigObj->transform().localPosition()), 1e-3f);
}

TEST_F(OrbitCameraTest, RightStickTurnsTheRig) {
  input->injectGamepadAxis(GamepadAxis::RightX, 1);
  frames(10);
  EXPECT_GT(angles().y, 1);
  // Puts the stick back at rest, as it stayed pushed over through all ten frames.
  input->injectGamepadAxis(GamepadAxis::RightX, 0);
}

}  // namespace
}  // namespace hauler::test
