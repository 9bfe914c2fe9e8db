/*
 * Runs one fixed drive of a truck, trailer and loose cargo several times in one process and
 * demands the same transform hash each time. Every run resets the instance registry and builds a
 * new engine, so nothing should carry over from the run before.
 */
#include <gmock/gmock.h>

#include <memory>

#include "tests/engine/vehicle/vehicle_fixture.h"
#include "tests/support/transform_hash.h"

namespace hauler::test {
namespace {

/// A truck with its trailer and loose cargo, driven by a fixed script through turns and a stop.
std::uint64_t scriptedDrive() {
  InstanceRegistry::get().resetAll();
  Engine e;
  e.addSubsystem<PhysicsWorld>(e);
  GameObject& g = e.createObject("Ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>().setSize({2000, 1, 2000});
  GameObject& truck = buildTruck(e, {0, 1.2f, 0});
  GameObject& trailer = buildTrailer(e, truck);
  for (int i = 0; i < 4; ++i) {
    GameObject& crate = e.createObject("Cargo", &trailer);
    crate.transform().setLocalPosition({0, 1.2f, -2.0f + i * 1.3f});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>().setMass(150);
  }
  auto& c = *truck.getComponent<VehicleController>();
  // 900 frames are 15 seconds: 10 at full throttle with a right and then a left turn, then 5 of
  // braking. Counting frames is enough here, as every run uses the same frame length.
  for (int f = 0; f < 900; ++f) {
    c.controls().throttle = f < 600 ? 1.0f : 0.0f;
    c.controls().steer = f > 200 && f < 400 ? 0.6f : (f > 450 && f < 550 ? -0.5f : 0.0f);
    c.controls().brake = f >= 600 ? 1.0f : 0.0f;
    e.frame(1.0 / 60.0);
  }
  return transformHash(e);
}

TEST(VehicleDeterminism, ScriptedDriveGivesTheSameTransformsInFreshEngines) {
  const std::uint64_t first = scriptedDrive();
  // The blocks, 131 to 8384 bytes, stay allocated until the test ends. A result that hung on
  // pointer values, such as an order sorted by address, could then change the hash.
  std::vector<std::unique_ptr<char[]>> shift;  // later runs get other addresses
  for (int i = 0; i < 64; ++i) shift.push_back(std::make_unique<char[]>(131 * (i + 1)));
  EXPECT_EQ(scriptedDrive(), first);
  EXPECT_EQ(scriptedDrive(), first);
}

}  // namespace
}  // namespace hauler::test
