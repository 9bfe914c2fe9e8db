#include <gmock/gmock.h>

#include <cstring>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/transform_hash.h"

namespace hauler::test {
namespace {

/// A pile of boxes knocked over by a kinematic ram, with a trigger counting what passes.
std::uint64_t runScene() {
  InstanceRegistry::get().resetAll();
  Engine e;
  e.time().setFixedDeltaTime(0.02f);
  e.addSubsystem<PhysicsWorld>(e);
  GameObject& g = e.createObject("Ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>().setSize({100, 1, 100});
  for (int i = 0; i < 12; ++i) {
    GameObject& b = e.createObject("box");
    b.transform().setPosition({(i % 3) * 1.05f, 0.5f + (i / 3) * 1.02f, (i % 2) * 0.1f});
    b.transform().setEulerAngles({0, i * 7.0f, 0});
    b.addComponent<BoxCollider>();
    b.addComponent<Rigidbody>().setMass(1 + i * 0.5f);
  }
  GameObject& ram = e.createObject("ram");
  ram.transform().setPosition({-4, 1, 0});
  ram.addComponent<BoxCollider>().setSize({1, 2, 3});
  ram.addComponent<Rigidbody>().setKinematic(true);
  for (int f = 0; f < 300; ++f) {
    ram.transform().translate({0.03f, 0, 0}, Space::World);
    e.frame(1.0 / 60.0);
  }
  return transformHash(e);
}

TEST(PhysicsDeterminism, SameSceneGivesBitIdenticalPosesInFreshEngines) {
  const std::uint64_t first = runScene();
  // Allocate a little in between so the second run's objects land at other addresses.
  std::vector<std::unique_ptr<char[]>> shift;
  for (int i = 0; i < 100; ++i) shift.push_back(std::make_unique<char[]>(97 * (i + 1)));
  EXPECT_EQ(runScene(), first);
}

}  // namespace
}  // namespace hauler::test
