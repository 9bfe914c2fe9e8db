/*
 * Drives a truck on flat ground through its controls and checks speed, path, wheel contact and
 * wheel models. Controls keep their values until changed, so a test sets them once and then runs
 * seconds of simulation. Speeds are in km/h, positions in metres, with +z forward and +x to the
 * right. The last test compares one scripted drive at three frame rates, each in an engine of its
 * own.
 */
#include <gmock/gmock.h>

#include "engine/vehicle/wheel_set.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace hauler::test {
namespace {

// `t` is declared before `c` because `c` is looked up on it, and members are initialised in
// declaration order. The truck is built at y = 1.2, and the second of driving lets it come to rest
// before a test begins.
class VehicleControllerTest : public VehicleFixture {
 protected:
  VehicleControllerTest() : t(truck()), c(vc(t)) { drive(1); }  // settle on its springs
  GameObject& t;
  VehicleController& c;
};

TEST_F(VehicleControllerTest, StandsOnItsWheels) {
  EXPECT_EQ(c.wheelsOnGround(), 4);
  EXPECT_NEAR(c.speed(), 0.0f, 0.2f);
  EXPECT_GT(t.transform().position().y, 0.9f);
  // An up vector with y above 0.999 means a tilt of less than about 2.6 degrees.
  EXPECT_GT((t.transform().rotation() * kUp).y, 0.999f);
}

TEST_F(VehicleControllerTest, AcceleratesForwardUpToItsTopSpeed) {
  c.spec.topSpeedKmh = 60;
  c.controls().throttle = 1;
  drive(3);
  const float after3 = c.speed();
  EXPECT_GT(after3, 15.0f);
  EXPECT_GT(t.transform().position().z, 5.0f) << "forward is +z";
  EXPECT_NEAR(t.transform().position().x, 0.0f, 0.05f) << "no drift with the wheel straight";
  drive(30);
  EXPECT_GT(c.speed(), 50.0f);
  EXPECT_LE(c.speed(), 61.0f);
}

// From 60 km/h, about 16.7 m/s, stopping within 10 to 45 m means an average deceleration between
// roughly 14 and 3 m/s².
TEST_F(VehicleControllerTest, BrakesToAStandstill) {
  c.setSpeed(60);
  drive(0.1);
  c.controls().brake = 1;
  const float z0 = t.transform().position().z;
  drive(5);
  EXPECT_NEAR(c.speed(), 0.0f, 0.5f);
  const float stoppingDistance = t.transform().position().z - z0;
  EXPECT_GT(stoppingDistance, 10.0f) << "a heavy truck does not stop on the spot";
  EXPECT_LT(stoppingDistance, 45.0f);
  EXPECT_NEAR(c.brakeInput, 1.0f, 0) << "the applied brake level is published";
}

TEST_F(VehicleControllerTest, SteeringRightTurnsRight) {
  c.controls().throttle = 0.6f;
  c.controls().steer = 1;
  drive(4);
  EXPECT_GT(t.transform().position().x, 3.0f);
  // A heading with x above 0.3 has turned more than about 17 degrees to the right.
  EXPECT_GT((t.transform().rotation() * kForward).x, 0.3f);
  EXPECT_GT(c.steerAngle(), 0.0f);
  EXPECT_GT((t.transform().rotation() * kUp).y, 0.95f) << "stays upright in the turn";
}

// Reverse is a gear, not a negative throttle: the throttle stays positive and the speed comes out
// negative, bounded by its own top speed plus 1 km/h of slack.
TEST_F(VehicleControllerTest, ReverseGearDrivesBackwardsSlowly) {
  c.controls().reverse = true;
  c.controls().throttle = 1;
  drive(8);
  EXPECT_TRUE(c.isReverse());
  EXPECT_LT(c.speed(), -10.0f);
  EXPECT_GE(c.speed(), -c.spec.reverseTopSpeedKmh - 1);
  EXPECT_LT(t.transform().position().z, -5.0f);
}

// Throttle and steering are set on purpose, to show that canControl overrides them. Losing under
// 10 km/h in the first second keeps the slowdown below about 2.8 m/s²; reaching a stop within 13
// seconds needs at least about 1 m/s².
TEST_F(VehicleControllerTest, WithoutControlTheControlsAreIgnoredAndItRollsToAGentleStop) {
  c.setSpeed(50);
  c.canControl = false;
  c.brakeInput = 0;
  c.controls().throttle = 1;
  c.controls().steer = 1;
  drive(1);
  const float after1 = c.speed();
  EXPECT_LT(after1, 50.0f);
  EXPECT_GT(after1, 40.0f) << "gentle, not an emergency stop";
  EXPECT_NEAR(t.transform().position().x, 0.0f, 0.1f) << "steering ignored";
  drive(12);
  EXPECT_NEAR(c.speed(), 0.0f, 0.5f);
}

TEST_F(VehicleControllerTest, SetSpeedTakesEffectAtOnce) {
  c.controls().throttle = 1;
  drive(4);
  ASSERT_GT(c.speed(), 20.0f);
  // The throttle is released first, or the truck would drive off again during the half second in
  // which it must stand still.
  c.controls().throttle = 0;
  c.setSpeed(0);
  // No frame runs between setting and reading, so the new speed must show before any physics step.
  EXPECT_EQ(c.speed(), 0.0f);
  const float z = t.transform().position().z;
  drive(0.5);
  EXPECT_NEAR(t.transform().position().z, z, 0.05f);
  c.setSpeed(36);
  EXPECT_NEAR(c.speed(), 36.0f, 1e-3f);
}

// Full throttle stays on all the time: while kinematic the truck must not move at all, hence the
// exact comparison, and after release the same throttle must drive it more than 5 m.
TEST_F(VehicleControllerTest, HeldKinematicAtThePickupAndReleasedAgain) {
  auto& rb = *t.getComponent<Rigidbody>();
  c.controls().throttle = 1;
  drive(2);
  rb.setVelocity({0, 0, 0});
  rb.setDrag(100);
  rb.setKinematic(true);
  const Vec3 held = t.transform().position();
  drive(3);
  EXPECT_EQ(t.transform().position(), held);
  rb.setKinematic(false);
  // Back to the drag buildTruck gives; the 100 set for the hold would otherwise keep slowing the
  // truck.
  rb.setDrag(0.05f);
  drive(3);
  EXPECT_GT(t.transform().position().z, held.z + 5) << "drives on once released";
}

TEST_F(VehicleControllerTest, WheelVisualsSpinAndSteerInDrawnFramesOnly) {
  GameObject& front = engine->createObject("WheelFL", &t);
  // A place no wheel would have, so that any write to the model shows in the checks below.
  front.transform().setLocalPosition({0, 5, 0});
  c.wheelVisuals = {front.ref()};
  c.controls().throttle = 1;
  c.controls().steer = -1;
  drive(0.5);
  // Headless, no frame is drawn and the model stays where it was put.
  EXPECT_EQ(front.transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_EQ(front.transform().localRotation(), Quat(1, 0, 0, 0));
  // What a drawn frame's late update does.
  const Rigidbody& rb = *t.getComponent<Rigidbody>();
  c.wheelSet()->placeVisuals(c.wheelVisuals, c.spec, rb.interpolatedPosition(), rb.interpolatedRotation());
  // Spinning turns the wheel about its axle and leaves the axle's direction alone, so only
  // steering can part it from the chassis. A dot product under 0.99 is more than about 8 degrees.
  const Vec3 axle = front.transform().rotation() * kRight;
  const Vec3 chassisRight = t.transform().rotation() * kRight;
  EXPECT_LT(glm::dot(axle, chassisRight), 0.99f) << "steered";
  EXPECT_NEAR(front.transform().position().x, t.transform().transformPoint(c.spec.wheels[0].position).x, 0.2f);
}

TEST_F(VehicleControllerTest, RidesOnWhatIsUnderItsWheelsWhetherFewOrManyThingsLieThere) {
  // A floor 0.3 m high, in one piece or as 40 thin plates stacked (more objects under the wheels
  // than one look through the broadphase keeps in hand), with the truck parked on plain ground
  // beside it for the height to compare with.
  const float onGround = t.transform().position().y;
  for (const int plates : {1, 40}) {
    const float x = 20.0f * static_cast<float>(plates);
    const float thick = 0.3f / static_cast<float>(plates);
    // Plate i is centred at thick * (i + 0.5). With 40 plates of 0.0075 m the last centre is
    // 0.29625 and its top 0.3, the same height as the single plate's. The stacks lie at x = 20 and
    // x = 800, clear of each other and within the ground's 1000 m half width.
    for (int i = 0; i < plates; ++i) staticBox("Plate", {x, thick * (static_cast<float>(i) + 0.5f), 0}, {4, thick, 12});
    GameObject& other = buildTruck(*engine, {x, 1.5f, 0}, "OnPlates");
    drive(2);
    EXPECT_EQ(vc(other).wheelsOnGround(), 4) << plates;
    EXPECT_NEAR(other.transform().position().y, onGround + 0.3f, 0.02f) << plates;
    other.setActive(false);
  }
}

/// Sets controls by physics step so that a drive is the same at any frame rate.
struct ScriptedDriver : Component {
  int step = 0;
  Vec3 recorded{0};
  Quat recordedRotation{1, 0, 0, 0};
  void fixedUpdate() override {
    auto& v = *gameObject()->getComponent<VehicleController>();
    // At the test's 0.02 s step, full throttle lasts 3 seconds, steering covers steps 101 to 199,
    // and braking starts at step 221.
    v.controls().throttle = step < 150 ? 1.0f : 0.3f;
    v.controls().steer = step > 100 && step < 200 ? 0.7f : 0.0f;
    v.controls().brake = step > 220 ? 0.5f : 0.0f;
    // The pose is taken inside step 250, after 5 seconds of physics, because a frame may run
    // several steps or none and frames of different lengths do not end at the same step.
    if (step == 250) {
      recorded = transform().position();
      recordedRotation = transform().rotation();
    }
    ++step;
  }
};

// Exact equality is meant: physics advances in fixed 0.02 s steps, so the frame rate may change
// only how steps are spread over frames. At 30 fps a frame holds one or two steps, at 144 fps
// mostly none.
TEST(VehicleFrameRate, SameDriveAt30_60And144FramesPerSecond) {
  std::vector<Vec3> ends;
  for (double fps : {30.0, 60.0, 144.0}) {
    InstanceRegistry::get().resetAll();
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    e.addSubsystem<PhysicsWorld>(e);
    GameObject& g = e.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({2000, 1, 2000});
    GameObject& t = buildTruck(e, {0, 1.2f, 0});
    auto& script = t.addComponent<ScriptedDriver>();
    while (script.step <= 250) e.frame(1.0 / fps);
    ends.push_back(script.recorded);
    EXPECT_GT(glm::length(script.recorded), 20.0f) << fps;
  }
  EXPECT_EQ(ends[0], ends[1]);
  EXPECT_EQ(ends[1], ends[2]);
}

}  // namespace
}  // namespace hauler::test
