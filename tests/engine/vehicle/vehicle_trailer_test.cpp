#include <gmock/gmock.h>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace hauler::test {
namespace {

class VehicleTrailerTest : public VehicleFixture {
 protected:
  VehicleTrailerTest() : t(truck()), trailer(buildTrailer(*engine, t)), c(vc(t)) { drive(1); }
  /// Gap between the coupling point on the truck (where the hitch was when coupled) and the trailer's hitch.
  float hitchGap() {
    const Vec3 onTrailer = trailer.transform().transformPoint(trailer.getComponent<VehicleTrailer>()->hitchPoint);
    const Vec3 onTruck = t.transform().transformPoint({0, 0, -3.5f});
    return glm::length(onTrailer - onTruck);
  }
  GameObject& t;
  GameObject& trailer;
  VehicleController& c;
};

TEST_F(VehicleTrailerTest, FollowsThroughATurnWithoutTheJointComingApart) {
  ASSERT_TRUE(trailer.getComponent<VehicleTrailer>()->isCoupled());
  EXPECT_EQ(trailer.getComponent<VehicleTrailer>()->wheelsOnGround(), 4);
  c.controls().throttle = 0.8f;
  float worstGap = 0;
  for (int i = 0; i < 600; ++i) {
    c.controls().steer = i > 120 && i < 420 ? 0.8f : 0.0f;
    frames(1, 1.0 / 60.0);
    worstGap = std::max(worstGap, hitchGap());
  }
  EXPECT_LT(worstGap, 0.15f);
  EXPECT_GT((trailer.transform().rotation() * kUp).y, 0.95f) << "upright";
  EXPECT_GT(glm::length(trailer.getComponent<Rigidbody>()->velocity()), 3.0f) << "pulled along";
  const Vec3 truckHeading = t.transform().rotation() * kForward;
  EXPECT_LT(truckHeading.z, 0.5f) << "the rig really turned";
}

TEST_F(VehicleTrailerTest, SwitchingTheTrailerOffUncouplesIt) {
  auto& tr = *trailer.getComponent<VehicleTrailer>();
  tr.setEnabled(false);
  tr.hitch()->setConnectedBody(nullptr);  // as the game also does
  c.controls().throttle = 1;
  drive(4);
  EXPECT_FALSE(tr.isCoupled());
  EXPECT_GT(t.transform().position().z, 15.0f);
  EXPECT_NEAR(trailer.transform().position().z, -8.0f, 1.0f) << "left behind";
}

}  // namespace
}  // namespace hauler::test
