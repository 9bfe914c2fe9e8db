#include <gmock/gmock.h>

#include "engine/physics/physics_internal.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BoxKeepingWorldTest : public PhysicsFixture {
 protected:
  BoxKeepingWorldTest() { world->setGravity({0, 0, 0}); }
  BoxKeepingWorld& bullet() { return world->impl().world; }
  static btVector3 boxLow(const GameObject& o) {
    return o.getComponent<BoxCollider>()->state().object->getBroadphaseHandle()->m_aabbMin;
  }
  std::vector<std::string> journal;
};

TEST_F(BoxKeepingWorldTest, AStillTriggerKeepsItsBoxAndAMovedOneGetsItsNewBoxInTheSameStep) {
  GameObject& zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  zone.addComponent<ContactRecorder>(journal, "zone");
  dynamicBox("Crate", {10, 0, 0});
  steps(3);
  EXPECT_EQ(bullet().keptBoxes(), 1);
  EXPECT_NEAR(boxLow(zone).x(), -1 - gContactBreakingThreshold, 1e-6);
  EXPECT_THAT(journal, IsEmpty());

  zone.transform().setPosition({10, 0, 0});  // onto the crate
  steps(1);
  EXPECT_NEAR(boxLow(zone).x(), 9 - gContactBreakingThreshold, 1e-6);
  EXPECT_THAT(journal, ElementsAre("zone.triggerEnter:Crate"));
  steps(2);
  EXPECT_EQ(bullet().keptBoxes(), 1);

  // Taken away and put back (a new object and proxy, perhaps at the old addresses): its box is
  // worked out again, not taken from the old one's.
  zone.setActive(false);
  zone.transform().setPosition({0, 0, 0});
  zone.setActive(true);
  steps(1);
  EXPECT_EQ(bullet().keptBoxes(), 0);
  EXPECT_NEAR(boxLow(zone).x(), -1 - gContactBreakingThreshold, 1e-6);
  EXPECT_THAT(journal, ElementsAre("zone.triggerEnter:Crate"));  // hidden: no exit reported, no new entry
}

}  // namespace
}  // namespace hauler::test
