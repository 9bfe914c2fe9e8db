/*
 * Sends bodies through triggers and into each other and checks which objects are told, in what
 * order and with what details. The recorders in a test append to one shared journal, so its order
 * is the order of the calls across objects. slidingBody() keeps the collider on a child of the
 * body's object, which lets the tests tell a report to the collider's object from one to the
 * body's. A recorder also keeps its last collision, which the collision tests read once the
 * journal has matched.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class ContactTest : public PhysicsFixture {
 protected:
  // Without gravity a body keeps the straight course and speed it was given. The landing test
  // switches gravity back on for itself.
  ContactTest() { world->setGravity({0, 0, 0}); }
  /// A truck-like body whose collider sits on a child object, sliding along +x.
  GameObject& slidingBody(const std::string& name, float x, float speed) {
    GameObject& o = engine->createObject(name);
    o.transform().setPosition({x, 0, 0});
    // The child is named after its parent with "Shell" added, and the expected journal lines rely
    // on that name.
    GameObject& shell = engine->createObject(name + "Shell", &o);
    shell.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>().setVelocity({speed, 0, 0});
    return o;
  }
};

TEST_F(ContactTest, TriggerEntryAndExitAreReportedOnceToBothSides) {
  GameObject& gate = trigger("Gate", {0, 0, 0}, {2, 2, 2});
  gate.addComponent<ContactRecorder>(journal, "gate");
  GameObject& truck = slidingBody("Truck", -5, 5);
  truck.addComponent<ContactRecorder>(journal, "truck");
  // Three recorders listen to one pass: the trigger, the collider's own object and the body's
  // object.
  truck.findChild("TruckShell")->addComponent<ContactRecorder>(journal, "shell");
  steps(200);
  // The collider's own object hears first, then its body's object.
  EXPECT_THAT(journal, ElementsAre("gate.triggerEnter:TruckShell", "shell.triggerEnter:Gate", "truck.triggerEnter:Gate",
                                   "gate.triggerExit:TruckShell", "shell.triggerExit:Gate", "truck.triggerExit:Gate"));
}

TEST_F(ContactTest, TriggerEntryIsExactNotBoxLevel) {
  // A sphere passing the corner of a trigger box: their bounding boxes overlap, the shapes do not.
  GameObject& gate = trigger("Gate", {0, 0, 0}, {2, 2, 2});
  gate.addComponent<ContactRecorder>(journal, "gate");
  GameObject& ball = engine->createObject("Ball");
  ball.transform().setPosition({-5, 1.35f, 1.35f});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<Rigidbody>().setVelocity({5, 0, 0});
  steps(100);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ContactTest, SwitchedOffTriggerNeverReportsUntilSwitchedOnAgain) {
  GameObject& gate = trigger("Gate", {0, 0, 0}, {2, 2, 2});
  gate.addComponent<ContactRecorder>(journal, "gate");
  auto& box = *gate.getComponent<BoxCollider>();
  // Switched off before the truck is put inside, so no entry can come from the time before.
  box.setEnabled(false);
  GameObject& truck = slidingBody("Truck", -5, 0);
  truck.transform().setPosition({0, 0, 0});  // parked inside the gate
  steps(20);
  EXPECT_THAT(journal, IsEmpty());

  box.setEnabled(true);
  // The truck has not moved. A body already inside when the trigger comes on counts as entering
  // it.
  steps(2);
  EXPECT_THAT(journal, ElementsAre("gate.triggerEnter:TruckShell"));

  journal.clear();
  gate.setActive(false);  // hiding the object counts the same
  steps(5);
  // The truck is still inside when the gate is hidden, yet no exit is reported.
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ContactTest, TriggerThatSwitchesItselfOffOnEntryReportsOnlyThatEntry) {
  struct OneShot : Component {
    int entries = 0;
    void onTriggerEnter(Collider&) override {
      ++entries;
      // Switches the collider off from inside its own callback, while contacts are being reported.
      // An entry by the second body must not reach it after that.
      gameObject()->getComponent<BoxCollider>()->setEnabled(false);
    }
  };
  GameObject& gate = trigger("Gate", {0, 0, 0}, {2, 2, 2});
  auto& shot = gate.addComponent<OneShot>();
  slidingBody("A", -3, 5);
  // Starts just behind A with the same velocity, so it is a second candidate for an entry close
  // after the first.
  slidingBody("B", -3.2f, 5);
  steps(100);
  EXPECT_EQ(shot.entries, 1);
}

TEST_F(ContactTest, TwoBodiesLandingInTheSameStepBothGetTheirCollision) {
  world->setGravity({0, -9.81f, 0});
  ground();
  // Both boxes start at the same height and fall alike, so they land in the same step. The order
  // of their two reports is left open below.
  GameObject& a = dynamicBox("A", {-3, 2, 0});
  GameObject& b = dynamicBox("B", {3, 2, 0});
  a.addComponent<ContactRecorder>(journal, "a");
  b.addComponent<ContactRecorder>(journal, "b");
  steps(100);
  EXPECT_THAT(journal, UnorderedElementsAre("a.collisionEnter:Ground", "b.collisionEnter:Ground"));
  const Collision& hit = a.getComponent<ContactRecorder>()->last;
  // The ground has a collider but no Rigidbody, so a report about it carries none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "normal points from the ground to the receiver";
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
}

TEST_F(ContactTest, CollisionReportNamesTheOtherBodyAndItsImpact) {
  GameObject& a = slidingBody("A", -3, 4);
  GameObject& b = slidingBody("B", 3, -4);
  a.addComponent<ContactRecorder>(journal, "a");
  b.addComponent<ContactRecorder>(journal, "b");
  steps(40);
  // The journal names the body's object, B, while the collider in the report is on BShell. The
  // trigger reports name the collider's object instead.
  ASSERT_THAT(journal, ElementsAre("a.collisionEnter:B", "b.collisionEnter:A"));
  const Collision& seenByA = a.getComponent<ContactRecorder>()->last;
  EXPECT_EQ(seenByA.rigidbody, b.getComponent<Rigidbody>());
  EXPECT_EQ(seenByA.collider->gameObject()->name(), "BShell");
  // The other body's velocity less the receiver's own, from before the impact: -4 - 4 = -8.
  EXPECT_NEAR(seenByA.relativeVelocity.x, -8.0f, 0.5f);
  EXPECT_NEAR(seenByA.normal.x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace hauler::test
