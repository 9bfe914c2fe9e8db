/*
 * Checks how a camera turns scene points into viewport fractions and screen pixels, and back
 * again. Each test builds its camera with makeCamera on the fixture's engine, then projects points
 * whose place in the picture can be worked out by hand. Viewport x and y are 0.5 in the middle of
 * the picture, while z carries the distance ahead of the camera in scene units and turns negative
 * behind it.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class CameraTest : public EngineFixture {
 protected:
  Camera& makeCamera(Vec3 pos, Vec3 euler) {
    GameObject& o = engine->createObject("Camera");
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
};

void expectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(CameraTest, ViewportPointFollowsSceneAxes) {
  Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0});
  expectNear(cam.worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, "straight ahead");
  const Vec3 right = cam.worldToViewportPoint({3, 0, 10});
  const Vec3 up = cam.worldToViewportPoint({0, 3, 10});
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_LT(cam.worldToViewportPoint({0, 0, -10}).z, 0) << "behind the camera";
  // The top edge of the picture sits at half the vertical field of view.
  const float halfHeight = std::tan(glm::radians(cam.fieldOfView * 0.5f)) * 10;
  EXPECT_NEAR(cam.worldToViewportPoint({0, halfHeight, 10}).y, 1.0f, 1e-4f);
  // Round trip through the inverse.
  expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint({2, -1, 7})), {2, -1, 7}, "round trip");
}

TEST_F(CameraTest, ScreenPointUsesViewportRectAndScreenSize) {
  Screen::of(*engine).setSize(1000, 500);
  Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0});
  cam.viewport = {0.5f, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  // The viewport is the right half of a 1000x500 screen, so 500x500 pixels and an aspect of 1. Its
  // middle lies at (0.5 + 0.5 * 0.5) * 1000 = 750 in x and 0.5 * 500 = 250 in y.
  const Vec3 p = cam.worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(p.x, 750, 1e-3f);
  EXPECT_NEAR(p.y, 250, 1e-3f);
}

TEST_F(CameraTest, TopDownMapCameraPutsHeadingUp) {
  // Map camera above the truck, pitched straight down and turned with the truck's yaw.
  for (float yaw : {0.0f, 90.0f, 215.0f}) {
    Camera& cam = makeCamera({10, 50, -4}, {90, yaw, 0});
    cam.orthographic = true;
    cam.orthographicSize = 20;
    const Vec3 heading = quatFromEuler({0, yaw, 0}) * kForward;
    // orthographicSize is half the height the picture shows, so 10 units ahead in a picture 40
    // units high gives 0.5 + 10 / 40 = 0.75. The depth stays 50, the camera's height over the
    // ground point, whatever the yaw.
    const Vec3 ahead = cam.worldToViewportPoint(Vec3{10, 0, -4} + heading * 10.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f) << yaw;
    EXPECT_NEAR(ahead.y, 0.75f, 1e-4f) << yaw;
    EXPECT_NEAR(ahead.z, 50, 1e-3f) << yaw;
  }
}

}  // namespace
}  // namespace hauler::test
