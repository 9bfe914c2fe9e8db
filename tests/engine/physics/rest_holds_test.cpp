#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {
namespace {

// A crate on a heavy floating deck that the test drives by its velocities, as a truck's
// trailer carries its cargo. Both have the default friction (0.6 each, 0.36 together), so the
// crate slides once the deck's push exceeds about 3.5 m/s² sideways, or a tilt of about 20°.
class RestHoldTest : public PhysicsFixture {
 protected:
  RestHoldTest() {
    deckObject = &dynamicBox("Deck", {0, 0, 0}, {8, 0.4f, 8}, 40000);
    deck().setUseGravity(false);
    crateObject = &engine->createObject("Crate", deckObject);
    crateObject->transform().setPosition({0, 0.7f, 0});
    crateObject->addComponent<BoxCollider>().setSize(Vec3(1));
    crateObject->addComponent<Rigidbody>().setMass(400);
    crate().setHeldAtRest(true);
  }
  Rigidbody& deck() { return body(*deckObject); }
  Rigidbody& crate() { return body(*crateObject); }
  Vec3 crateOnDeck() { return deckObject->transform().inverseTransformPoint(crateObject->transform().position()); }

  /// Steps with the deck moving at `v` and turning at `w`, whatever the crate does to it.
  void drive(int n, Vec3 v, Vec3 w = Vec3(0)) {
    for (int i = 0; i < n; ++i) {
      deck().setVelocity(v);
      deck().setAngularVelocity(w);
      steps(1);
    }
  }
  /// Steps with the deck speeding up along x by `a` m/s² from `v`; returns the last velocity.
  Vec3 accelerate(int n, Vec3 v, float a) {
    for (int i = 0; i < n; ++i) {
      v.x += a * static_cast<float>(kStep);
      drive(1, v);
    }
    return v;
  }
  /// Steps until the crate is held, at most `n`; true if it was.
  bool settle(int n = 100) {
    for (int i = 0; i < n && !crate().isHeld(); ++i) drive(1, Vec3(0));
    return crate().isHeld();
  }

  GameObject* deckObject = nullptr;
  GameObject* crateObject = nullptr;
};

TEST_F(RestHoldTest, ACrateAtRestIsHeldAndRidesWithTheDeckThroughGentleMotion) {
  ASSERT_TRUE(settle());
  const Vec3 placed = crateOnDeck();
  Vec3 v = accelerate(50, Vec3(0), 2.0f);  // 0.2 g
  EXPECT_TRUE(crate().isHeld());
  v = accelerate(50, v, -2.0f);
  drive(25, v, {0, 0.3f, 0});  // a gentle turn
  EXPECT_TRUE(crate().isHeld());
  EXPECT_LT(glm::length(crateOnDeck() - placed), 2e-3f);
  EXPECT_NEAR(crate().velocity().x, deck().velocity().x, 0.05f);
}

TEST_F(RestHoldTest, ACrateIsNotHeldWhileItIsStillMovingOrOffTheDeck) {
  crateObject->transform().setPosition({0, 2.0f, 0});  // dropped from a metre up
  for (int i = 0; i < 20; ++i) {
    drive(1, Vec3(0));
    if (crateObject->transform().position().y > 0.8f) {
      EXPECT_FALSE(crate().isHeld());
    }
  }
  EXPECT_TRUE(settle());
  crate().setHeldAtRest(false);
  EXPECT_FALSE(crate().isHeld());
  drive(30, Vec3(0));
  EXPECT_FALSE(crate().isHeld());
}

TEST_F(RestHoldTest, TheHoldLetsGoWhereFrictionWouldGiveWayAndTheCrateSlides) {
  struct Case {
    float accel;
    bool slides;
  };
  for (const Case c : {Case{2.5f, false}, Case{3.0f, false}, Case{4.5f, true}, Case{-6.0f, true}}) {
    SCOPED_TRACE(c.accel);
    deck().setAngularVelocity(Vec3(0));
    deckObject->transform().setPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
    crateObject->transform().setPositionAndRotation({0, 0.7f, 0}, Quat(1, 0, 0, 0));
    crate().setVelocity(Vec3(0));
    ASSERT_TRUE(settle());
    const Vec3 placed = crateOnDeck();
    accelerate(25, Vec3(0), c.accel);
    EXPECT_EQ(crate().isHeld(), !c.slides);
    const float slid = std::abs(crateOnDeck().x - placed.x);
    if (c.slides) {
      EXPECT_GT(slid, 0.05f) << "it slid back on the deck";
    } else {
      EXPECT_LT(slid, 2e-3f);
    }
  }
}

TEST_F(RestHoldTest, ATiltPastTheFrictionAngleLetsGoAndTheCrateSlidesDown) {
  ASSERT_TRUE(settle());
  // Tilts the deck about z without a jolt: the turn rate ramps up to 0.3 rad/s over half a
  // second, stays there for `steady` steps and ramps down again.
  auto tilt = [&](int steady) {
    constexpr int kRamp = 25;
    for (int i = 0; i < kRamp; ++i) drive(1, Vec3(0), {0, 0, 0.3f * static_cast<float>(i + 1) / kRamp});
    drive(steady, Vec3(0), {0, 0, 0.3f});
    for (int i = kRamp; i > 0; --i) drive(1, Vec3(0), {0, 0, 0.3f * static_cast<float>(i - 1) / kRamp});
  };
  tilt(10);  // about 12°
  EXPECT_TRUE(crate().isHeld()) << "12° is inside the friction cone";
  const Vec3 placed = crateOnDeck();
  tilt(50);  // on to about 38°
  drive(20, Vec3(0));
  EXPECT_FALSE(crate().isHeld());
  EXPECT_LT(crateOnDeck().x, placed.x - 0.1f) << "down the slope";
}

TEST_F(RestHoldTest, ADeckDroppingAwayLetsTheCrateLiftAndItIsHeldAgainOnceItRests) {
  ASSERT_TRUE(settle());
  drive(5, {0, -3.0f, 0});  // the deck falls away faster than the crate can follow
  EXPECT_FALSE(crate().isHeld());
  drive(10, Vec3(0));
  EXPECT_TRUE(settle(150)) << "resting again, it is held again";
}

TEST_F(RestHoldTest, HidingOrFreezingEitherBodyLetsGoAndLeavesBothWhole) {
  ASSERT_TRUE(settle());
  crate().setKinematic(true);
  EXPECT_FALSE(crate().isHeld());
  crate().setKinematic(false);
  ASSERT_TRUE(settle());
  deck().setEnabled(false);
  EXPECT_FALSE(crate().isHeld());
  steps(5);
  deck().setEnabled(true);
  ASSERT_TRUE(settle());
  crateObject->setActive(false);
  EXPECT_FALSE(crate().isHeld());
  steps(2);
  crateObject->setActive(true);
  EXPECT_TRUE(settle());
  engine->destroy(*deckObject);
  steps(2);
}

TEST_F(RestHoldTest, AHeldCrateStillMeetsWhatFallsOnItButNotItsDeck) {
  std::vector<std::string> journal;
  crateObject->addComponent<ContactRecorder>(journal, "crate");
  ASSERT_TRUE(settle());
  journal.clear();
  GameObject& box = dynamicBox("Falling", {0, 2.5f, 0}, Vec3(0.5f), 20);
  drive(40, Vec3(0));
  EXPECT_THAT(journal, testing::Contains("crate.collisionEnter:Falling"));
  EXPECT_THAT(journal, testing::Not(testing::Contains("crate.collisionEnter:Deck")));
  EXPECT_GT(box.transform().position().y, 1.0f) << "it lies on the held crate";
}

TEST_F(RestHoldTest, HeldTheCrateIsPartOfTheDecksBodyWhichNeitherJumpsNorForgetsItsOwnMass) {
  // The step that holds it moves the deck's centre of mass 7 mm, and not the deck.
  Vec3 before{0};
  for (int i = 0; i < 100 && !crate().isHeld(); ++i) {
    before = deckObject->transform().position();
    drive(1, Vec3(0));
  }
  ASSERT_TRUE(crate().isHeld());
  EXPECT_LT(glm::length(deckObject->transform().position() - before), 1e-4f);
  // A push moves the deck and its load together: 40 t and 0.4 t.
  deck().addForce({808, 0, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(deck().velocity().x, 0.02f, 2e-5f);
  EXPECT_NEAR(crate().velocity().x, 0.02f, 2e-5f);
  EXPECT_TRUE(crate().isHeld());
  // Let go, the deck is itself again: it stays where it is and, the crate gone, takes a push
  // alone.
  crate().setHeldAtRest(false);
  deck().setVelocity(Vec3(0));
  before = deckObject->transform().position();
  steps(1);
  EXPECT_LT(glm::length(deckObject->transform().position() - before), 1e-4f);
  crateObject->setActive(false);
  deck().setVelocity(Vec3(0));
  deck().addForce({800, 0, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(deck().velocity().x, 0.02f, 2e-5f);
}

TEST_F(RestHoldTest, AHeldCratePutElsewhereByGameCodeIsLetGoWhereItWasPut) {
  ASSERT_TRUE(settle());
  crateObject->transform().setPosition({2.5f, 0.7f, -1.5f});
  drive(1, Vec3(0));
  EXPECT_FALSE(crate().isHeld());
  EXPECT_NEAR(crateObject->transform().position().x, 2.5f, 0.01f);
  EXPECT_NEAR(crateObject->transform().position().z, -1.5f, 0.01f);
  // Moving the deck itself carries the held crate along.
  ASSERT_TRUE(settle());
  deckObject->transform().setPosition({10, 0, 0});
  drive(1, Vec3(0));
  EXPECT_TRUE(crate().isHeld());
  EXPECT_NEAR(crateObject->transform().position().x, 12.5f, 0.01f);
}

TEST_F(RestHoldTest, ACrateStandingOnAHeldCrateGoesWhenTheOneBelowGoes) {
  GameObject& top = engine->createObject("Top", deckObject);
  top.transform().setPosition({0, 1.7f, 0});
  top.addComponent<BoxCollider>().setSize(Vec3(0.8f));
  auto& upper = top.addComponent<Rigidbody>();
  upper.setMass(100);
  upper.setHeldAtRest(true);
  for (int i = 0; i < 200 && !(crate().isHeld() && upper.isHeld()); ++i) drive(1, Vec3(0));
  ASSERT_TRUE(crate().isHeld() && upper.isHeld());
  crate().setHeldAtRest(false);
  EXPECT_FALSE(upper.isHeld()) << "it stood on the crate let go";
  drive(30, Vec3(0));
  EXPECT_FALSE(upper.isHeld()) << "it rests on a free crate, not on the deck";
  EXPECT_NEAR(top.transform().position().y, 1.6f, 0.05f) << "still on top";
}

TEST_F(RestHoldTest, AHeldCratesPartOfTheDeckMeetsTriggersAndRaysAsTheCrateAndAPushLetsItGo) {
  std::vector<std::string> journal;
  crateObject->addComponent<ContactRecorder>(journal, "crate");
  deckObject->addComponent<ContactRecorder>(journal, "deck");
  ASSERT_TRUE(settle());
  journal.clear();
  trigger("Zone", {0, 1.2f, 0}, {2, 1.2f, 2});
  drive(2, Vec3(0));
  EXPECT_THAT(journal, testing::Contains("crate.triggerEnter:Zone"));
  EXPECT_THAT(journal, testing::Not(testing::Contains("deck.triggerEnter:Zone")));
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({-5, 0.7f, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject, crateObject);
  EXPECT_TRUE(crate().isHeld());
  // A kinematic box runs into the crate's side: the deck could not hold it against that.
  GameObject& ram = dynamicBox("Ram", {-1.3f, 0.7f, 0}, Vec3(0.6f), 100);
  body(ram).setKinematic(true);
  for (int i = 0; i < 15; ++i) {
    ram.transform().setPosition({-1.3f + 0.06f * static_cast<float>(i + 1), 0.7f, 0});
    drive(1, Vec3(0));
  }
  EXPECT_FALSE(crate().isHeld());
  EXPECT_GT(crateOnDeck().x, 0.2f) << "pushed along the deck";
}

}  // namespace
}  // namespace hauler::test
