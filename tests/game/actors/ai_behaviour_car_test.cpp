#include "game/actors/ai_behaviour_car.h"

#include <gtest/gtest.h>

#include "engine/path/path_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

// A car on a straight path along +z; its probe origin sits at its front, facing +z.
class AiBehaviourCarTest : public PhysicsFixture {
 protected:
  AiBehaviourCarTest() { build(0); }
  void build(float speed) {
    GameObject& body = engine->createObject("Car");
    mover = &body.addComponent<PathMover>();
    mover->speed = speed;
    mover->setPath(std::vector<Vec3>{{0, 0.5f, 0}, {0, 0.5f, 400}}, false);
    origin = &engine->createObject("ProbeOrigin", &body);
    origin->transform().setLocalPosition({0, 0, 2});
    car = &body.addComponent<AI_behaviourCar>();
    car->_origin = origin->ref();
    steps(1);
  }
  void fresh(float speed) {
    engine = std::make_unique<Engine>();
    engine->time().setFixedDeltaTime(static_cast<float>(kStep));
    world = &engine->addSubsystem<PhysicsWorld>(*engine);
    build(speed);
  }
  /// A static box whose near face is `ahead` units in front of the probe origin, centred
  /// `side` units to its right, `width` wide.
  GameObject& obstacle(float ahead, float side = 0, float width = 1, const char* name = "Box") {
    const Vec3 front = origin->transform().position();
    return staticBox(name, {front.x + side, 0.5f, front.z + ahead + 0.5f}, {width, 1, 1});
  }
  bool stopped() const { return car->mbPause && mover->isPaused(); }

  PathMover* mover = nullptr;
  GameObject* origin = nullptr;
  AI_behaviourCar* car = nullptr;
};

TEST_F(AiBehaviourCarTest, SeesWhatIsWithinThreeUnitsOnItsThreeProbes) {
  struct Case {
    float ahead, side, width;
    bool stops;
    const char* what;
  };
  for (const Case& c : {Case{2.9f, 0, 1, true, "centre, 2.9 ahead"}, Case{3.1f, 0, 1, false, "centre, 3.1 ahead"},
                        Case{1.0f, 0.6f, 0.1f, true, "right probe"}, Case{1.0f, -0.6f, 0.1f, true, "left probe"},
                        Case{1.0f, 0.3f, 0.5f, false, "thin, between two probes"}}) {
    fresh(0);
    obstacle(c.ahead, c.side, c.width);
    steps(2);
    EXPECT_EQ(stopped(), c.stops) << c.what;
  }
}

TEST_F(AiBehaviourCarTest, ClearRoadNeverPausesAndABlockedCarResumesOnTheFirstClearStep) {
  fresh(5);
  frames(60, 1.0 / 60.0);
  EXPECT_FALSE(car->mbPause);
  EXPECT_FALSE(mover->isPaused());
  EXPECT_GT(mover->distance(), 4.9f);

  GameObject& truck = obstacle(2.0f);
  steps(1);
  ASSERT_TRUE(stopped());
  const float held = mover->distance();
  frames(60, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(mover->distance(), held) << "stays behind the obstacle";
  truck.transform().setPosition({10, 0.5f, 0});
  steps(1);  // the world takes the moved box in at the start of this step
  EXPECT_TRUE(car->mbPause);
  steps(1);
  EXPECT_FALSE(car->mbPause);
  EXPECT_FALSE(mover->isPaused()) << "drives on at the first clear step";
}

TEST_F(AiBehaviourCarTest, SavePointTriggersNeverStopACarButDoNotReleaseABlockedOne) {
  GameObject& save = obstacle(1.0f, 0, 6, "SavePointCollider");
  steps(2);
  EXPECT_FALSE(stopped()) << "a save point never stops traffic; hit "
                          << (car->_hit.gameObject ? car->_hit.gameObject->name() : "-");
  save.transform().setPosition({0, 0.5f, 100});

  GameObject& box = obstacle(2.5f, 0.6f, 0.2f);
  steps(2);
  ASSERT_TRUE(stopped());
  save.transform().setPosition(origin->transform().position() + Vec3{0, 0, 1.5f});
  box.transform().setPosition({20, 0.5f, 0});
  steps(2);
  EXPECT_TRUE(stopped()) << "the save point is the first hit: neither pause nor resume";
  save.transform().setPosition({0, 0.5f, 100});
  steps(2);  // taken in at the start of the first step, seen clear on the second
  EXPECT_FALSE(stopped());
}

// Traffic cars are solid: a car halts behind a truck in its way without touching it, and a
// truck standing just beside its probes is pushed aside, never driven through.
TEST_F(AiBehaviourCarTest, ACarIsSolidButNeverDrivesIntoATruckAhead) {
  fresh(8);
  GameObject& body = *mover->gameObject();
  body.addComponent<BoxCollider>().setSize({1.8f, 1.0f, 3.6f});
  body.addComponent<Rigidbody>().setKinematic(true);
  auto truck = [&](const char* name, float x, float z) -> Rigidbody& {
    GameObject& t = engine->createObject(name);
    t.transform().setPosition({x, 0.5f, z});
    t.addComponent<BoxCollider>().setSize({2.0f, 1.0f, 6.0f});
    auto& rb = t.addComponent<Rigidbody>();
    rb.setMass(6000);
    rb.setUseGravity(false);
    return rb;
  };
  Rigidbody& ahead = truck("Ahead", 0, 20);
  frames(180, 1.0 / 60.0);
  EXPECT_TRUE(stopped());
  EXPECT_LT(glm::length(ahead.position() - Vec3(0, 0.5f, 20)), 0.01f) << "never touched";
  EXPECT_GT(17.0f - 1.8f - mover->transform().position().z, 0.0f);

  ahead.gameObject()->setActive(false);
  steps(2);
  ASSERT_FALSE(stopped());
  Rigidbody& beside = truck("Beside", 1.75f, mover->transform().position().z + 9.0f);
  frames(120, 1.0 / 60.0);
  EXPECT_GT(beside.position().x, 1.8f) << "pushed aside by the passing car";
}

}  // namespace
}  // namespace hauler::test
