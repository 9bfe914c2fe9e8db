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

// A load as heavy as the trailer, held as part of the trailer's body, moves its centre of mass
// half a metre up and forward: the wheels, their springs and the hitch must not notice.
TEST_F(VehicleTrailerTest, CargoHeldAsPartOfTheTrailerRidesAsCargoLeftLoose) {
  auto load = [&](bool held) {
    GameObject& crate = engine->createObject("Crate", &trailer);
    crate.transform().setLocalPosition({0, 1.1f, 1.0f});
    crate.addComponent<BoxCollider>().setSize({2, 1, 3});
    auto& rb = crate.addComponent<Rigidbody>();
    rb.setMass(3000);
    rb.setHeldAtRest(held);
    return &rb;
  };
  auto restingPose = [&](bool held) {
    Rigidbody* crate = load(held);
    drive(4);
    if (held) {
      EXPECT_TRUE(crate->isHeld());
    }
    const Vec3 p = trailer.transform().position();
    const Vec3 up = trailer.transform().rotation() * kUp;
    const float gap = hitchGap();
    engine->destroy(*crate->gameObject());
    drive(3);
    return std::tuple{p, up, gap};
  };
  const auto [loosePosition, looseUp, looseGap] = restingPose(false);
  const auto [heldPosition, heldUp, heldGap] = restingPose(true);
  EXPECT_NEAR(heldPosition.y, loosePosition.y, 5e-3f) << "the springs carry the load as before";
  EXPECT_NEAR(heldUp.z, looseUp.z, 1e-3f) << "the same pitch";
  EXPECT_NEAR(heldGap, looseGap, 5e-3f) << "the hitch where it was";
  // Pulled through a gentle turn at 60 frames a second, held all the way, the hitch together.
  Rigidbody* crate = load(true);
  drive(2);
  ASSERT_TRUE(crate->isHeld());
  c.controls().throttle = 0.4f;
  float worstGap = 0;
  for (int i = 0; i < 300; ++i) {
    c.controls().steer = i > 60 ? 0.3f : 0.0f;
    frames(1, 1.0 / 60.0);
    worstGap = std::max(worstGap, hitchGap());
  }
  EXPECT_LT(worstGap, 0.15f);
  EXPECT_EQ(trailer.getComponent<VehicleTrailer>()->wheelsOnGround(), 4);
  EXPECT_GT(glm::length(trailer.getComponent<Rigidbody>()->velocity()), 2.0f);
  const Vec3 onDeck = trailer.transform().inverseTransformPoint(crate->gameObject()->transform().position());
  EXPECT_LT(glm::length(onDeck - Vec3(0, 1.1f, 1.0f)), 0.05f) << "it rode where it was put";
}

}  // namespace
}  // namespace hauler::test
