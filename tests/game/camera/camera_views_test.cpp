// The three camera views chosen by the camera button, the driver pictures and the pivot.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "game/camera/kav_camera_view.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Checks each axis by itself, so a failure names the axis that is off.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Hangs the camera and both view markers under one pivot. As siblings they share a local space, so
// a marker's local position can be compared directly with the camera's.
class CameraViewsTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    startScene();
    GameObject& pivot = engine->createObject("CamPivot");
    GameObject& cam = engine->createObject("Camera", &pivot);
    // The pose is set before the view component is added, so the default pose the view records is
    // kStart with these angles.
    cam.transform().setLocalPosition(kStart);
    cam.transform().setLocalEulerAngles({12, 3, 0});
    longMarker = &engine->createObject("LongViewPos", &pivot);
    longMarker->transform().setLocalPosition({0, 3, -25});
    driverMarker = &engine->createObject("DriverViewPos", &pivot);
    driverMarker->transform().setLocalPosition({-0.6f, 2.2f, 1.5f});
    driverMarker->transform().setLocalEulerAngles({-20, 0, 0});
    overlay = &engine->createObject("DriverOverlay");
    // The three driver pictures start hidden; a picture showing later was therefore switched on by
    // the view.
    overlay->setActive(false);
    leftMirror = &engine->createObject("LeftMirror");
    leftMirror->setActive(false);
    rightMirror = &engine->createObject("RightMirror");
    rightMirror->setActive(false);
    // The pictures have different owners: the left mirror is reached through the game manager, the
    // right one through the truck's player and the overlay through the view itself.
    gm->leftMirror = leftMirror->ref();
    truck().player->mirror = rightMirror->ref();
    view = &cam.addComponent<KavCameraView>();
    view->longViewPos = longMarker->ref();
    view->driverViewPos = driverMarker->ref();
    view->driverModeImg = overlay->ref();
    view->camPivot = pivot.ref();
    camera = &cam;
    this->pivot = &pivot;
    // One frame runs with all the references in place before a test presses anything.
    frames(1, kDt);
  }
  bool pictures() const { return shown(overlay) && shown(leftMirror) && shown(rightMirror); }
  // Not the opposite of pictures(): with only one or two of the three showing, both return false,
  // so a partial switch fails either check.
  bool noPictures() const { return !shown(overlay) && !shown(leftMirror) && !shown(rightMirror); }
  Vec3 camPos() const { return camera->transform().localPosition(); }

  static constexpr Vec3 kStart{0.5f, 1, -9};
  KavCameraView* view = nullptr;
  GameObject *camera = nullptr, *pivot = nullptr, *longMarker = nullptr, *driverMarker = nullptr;
  GameObject *overlay = nullptr, *leftMirror = nullptr, *rightMirror = nullptr;
};

TEST_F(CameraViewsTest, ButtonCyclesLongDriverDefaultLong) {
  const Vec3 driverPos = driverMarker->transform().localPosition();
  // The index runs 1, 2, 3 and then back to 1, never to 0, which makes 3 the default view. The
  // fourth and fifth presses prove the wrap.
  const struct {
    int index;
    Vec3 place;
  } presses[] = {{1, {0, 3, -25}}, {2, driverPos}, {3, kStart}, {1, {0, 3, -25}}, {2, driverPos}};
  for (const auto& p : presses) {
    view->CameraChange();
    EXPECT_EQ(view->camIndex, p.index);
    // Outlasts the half-second move, so the camera has settled before it is compared.
    seconds(0.6, kDt);
    expectNear(camPos(), p.place);
  }
}

TEST_F(CameraViewsTest, SwitchTakesHalfASecondOfGameTime) {
  view->CameraChange();  // long view
  seconds(0.25, kDt);
  const Vec3 mid = camPos();
  // The move runs from z = -9 to z = -25. Half-way in time the camera must be between -24.5 and
  // -9.5, which proves it is under way without fixing the shape of the easing.
  EXPECT_GT(mid.z, -25.0f + 0.5f);
  EXPECT_LT(mid.z, kStart.z - 0.5f);
  engine->time().setTimeScale(0);  // paused: the view holds halfway
  // A move running on unscaled time would reach its end within this second.
  seconds(1, kDt);
  expectNear(camPos(), mid);
}

TEST_F(CameraViewsTest, DriverPicturesAppearHalfASecondAfterThePress) {
  view->CameraChange();
  view->CameraChange();  // driver view
  EXPECT_TRUE(noPictures());
  // 0.45 s and then 0.1 s more put the two checks at 0.45 and 0.55 s, on either side of the
  // half-second delay.
  seconds(0.45, kDt);
  EXPECT_TRUE(noPictures());
  seconds(0.1, kDt);
  EXPECT_TRUE(pictures());
  view->CameraChange();  // default view hides them at once
  EXPECT_TRUE(noPictures());
}

TEST_F(CameraViewsTest, QuickPressPastTheDriverViewBringsNoPictures) {
  view->CameraChange();
  view->CameraChange();
  seconds(0.2, kDt);
  // This press comes at 0.2 s, while the pictures are still due at 0.5 s. The wait of a second
  // passes that moment, so a delayed call left pending would show them and fail the test.
  view->CameraChange();
  seconds(1, kDt);
  EXPECT_TRUE(noPictures());
}

TEST_F(CameraViewsTest, DefaultViewRestoresTheRecordedPoseExactly) {
  const Vec3 rot = camera->transform().localEulerAngles();
  for (int i = 0; i < 3; ++i) view->CameraChange();  // long, driver, default
  seconds(0.6, kDt);
  // The position must match to the last bit, so the move has to end on the recorded value itself.
  // The angles get a tolerance.
  EXPECT_EQ(camPos(), kStart);
  expectNear(camera->transform().localEulerAngles(), rot);
  EXPECT_EQ(view->defaultPosition, kStart);
}

TEST_F(CameraViewsTest, DriverViewTakesTheMarkersOrientationAndThePivotKeepsItsTilt) {
  view->CameraChange();
  view->CameraChange();
  // The orientation is taken at once; the pivot then tilts, carrying the camera with it.
  EXPECT_NEAR(glm::dot(camera->transform().rotation(), driverMarker->transform().rotation()), 1.0f, 1e-4f);
  seconds(0.6, kDt);
  // Waits for the tilt to finish first; the camera is a child of the pivot, so its world rotation
  // matches the marker's only before the tilt begins.
  expectNear(pivot->transform().localEulerAngles(), {15, 0, 0});
  view->CameraChange();  // default
  seconds(0.6, kDt);
  view->CameraChange();  // long
  seconds(0.6, kDt);
  // Neither the default nor the long view turns the pivot back: once tilted to 15 degrees it stays
  // so.
  expectNear(pivot->transform().localEulerAngles(), {15, 0, 0});
}

TEST_F(CameraViewsTest, DefaultViewWithTrailerHitchedMovesBackAndKeepsOrientation) {
  // The flag alone stands for a hitched trailer here; no coupling is simulated.
  TrailerTrigger::_instance.get()->trailerAttached = true;
  view->CameraChange();
  seconds(0.6, kDt);
  view->CameraChange();
  view->CameraChange();  // driver, then default
  // Read right after the press, before any frame runs. Finding the same rotation 0.6 s later shows
  // that this view moves the camera without turning it, unlike the default view without a trailer,
  // which restores the recorded angles.
  const Quat driverTurn = camera->transform().localRotation();
  seconds(0.6, kDt);
  expectNear(camPos(), KavCameraView::kTrailerViewPosition);
  EXPECT_NEAR(glm::dot(camera->transform().localRotation(), driverTurn), 1.0f, 1e-4f);
}

TEST_F(CameraViewsTest, CameraButtonDrivesTheViewsButPickupRequestsDoNot) {
  controls->pressCameraButton();
  EXPECT_EQ(view->camIndex, 1);
  controls->requestNextCameraView();  // what the pickup does
  // A request that reached the view would have moved the index on to 2.
  EXPECT_EQ(view->camIndex, 1);
}

TEST_F(CameraViewsTest, MissingMarkersAreSkipped) {
  view->longViewPos = {};
  view->driverViewPos = {};
  view->camPivot = {};
  // The presses go long, driver, default, long. Without markers the camera has nowhere to go on
  // the first, second and fourth, and the third leads to kStart, so it must end there.
  for (int i = 0; i < 4; ++i) {
    view->CameraChange();
    seconds(0.6, kDt);
  }
  EXPECT_EQ(camPos(), kStart);
}

}  // namespace
}  // namespace hauler::test
