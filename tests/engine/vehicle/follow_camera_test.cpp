/*
 * Checks where the follow camera stands relative to a truck on flat ground, how it switches views
 * and how evenly it moves between physics steps. The fixture builds the truck, then a camera that
 * follows it; tests run frames and compare the two transforms. The truck starts out facing +z, so
 * "behind" is towards -z.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace hauler::test {
namespace {

class FollowCameraTest : public VehicleFixture {
 protected:
  FollowCameraTest() : t(truck()), cam(engine->createObject("Camera").addComponent<FollowCamera>()) {
    cam.setPlayerVehicle(&t);
  }
  Vec3 camPos() { return cam.transform().position(); }
  GameObject& t;
  FollowCamera& cam;
};

TEST_F(FollowCameraTest, SitsBehindAndAboveTheVehicleLookingAtIt) {
  drive(1);
  EXPECT_EQ(cam.playerVehicle(), &t);
  const Vec3 rel = camPos() - t.transform().position();
  EXPECT_NEAR(rel.z, -12.0f, 0.1f);
  EXPECT_NEAR(rel.y, 4.0f, 0.2f);
  const Vec3 look = cam.transform().forward();
  // A dot product of 0.98 allows about 11 degrees off the line to the truck. That line falls about
  // 18 degrees from 4 m up and 12 m back, so a level camera would fail.
  EXPECT_GT(glm::dot(look, glm::normalize(t.transform().position() - camPos())), 0.98f);
}

TEST_F(FollowCameraTest, NextViewCyclesThroughTheViewsAndWraps) {
  ASSERT_EQ(cam.views.size(), 3u);
  std::vector<std::string> seen;
  // Each name is read before stepping on, so four rounds over three views show the wrap back to
  // "chase".
  for (int i = 0; i < 4; ++i) {
    seen.push_back(cam.views[cam.currentView()].name);
    cam.nextView();
  }
  EXPECT_THAT(seen, ::testing::ElementsAre("chase", "long", "top", "chase"));
  // An index past the end is clamped to the last view; wrapping would give 7 % 3 = 1 instead.
  cam.setView(7);
  EXPECT_EQ(cam.currentView(), 2);
  drive(3);
  EXPECT_NEAR(camPos().y - t.transform().position().y, 30.0f, 0.5f) << "eased into the top view";
}

TEST_F(FollowCameraTest, MovesSmoothlyEveryFrameAt144FramesPerSecond) {
  // At 144 fps most frames have no physics step; a camera glued to the stepped pose would
  // stand still in those frames and jump in the others.
  vc(t).setSpeed(54);
  vc(t).controls().throttle = 0.5f;
  seconds(1, 1.0 / 144);
  // At 54 km/h, or 15 m/s, an even camera moves about 0.10 m a frame. One frame standing still
  // would make the smallest move 0 and the ratio infinite, so both checks would fail.
  float smallest = 1e9f, largest = 0;
  Vec3 last = camPos();
  for (int i = 0; i < 144; ++i) {
    frames(1, 1.0 / 144);
    const float moved = glm::length(camPos() - last);
    last = camPos();
    smallest = std::min(smallest, moved);
    largest = std::max(largest, moved);
  }
  EXPECT_GT(smallest, 0.0f);
  EXPECT_LT(largest / smallest, 1.5f);
}

TEST_F(FollowCameraTest, WithoutAVehicleItStaysPut) {
  cam.setPlayerVehicle(nullptr);
  cam.transform().setPosition({1, 2, 3});
  drive(1);
  EXPECT_EQ(camPos(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace hauler::test
