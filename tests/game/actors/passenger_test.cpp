/*
 * Covers the handler that sets a figure's animator parameters and the script that walks the figure
 * to a boarding point and hides it. Pickup in the shared state starts the walk, and the state
 * turns to Oncar within that frame, long before the figure arrives. The state is static and
 * outlives an engine, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/tween/tween_system.h"
#include "game/actors/animation_handler.h"
#include "game/actors/passenger_script.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

// Has the parameters but no transitions between states that would use them.
std::shared_ptr<AnimatorController> figureController() {
  auto c = std::make_shared<AnimatorController>();
  c->addInt("IdleType");
  c->addTrigger("Idle");
  c->addTrigger("WalkState");
  c->addBool("Move");
  c->addState("Stand");
  return c;
}

class PassengerTest : public EngineFixture {
 protected:
  PassengerTest() {
    engine->addSubsystem<TweenSystem>(*engine);
    PassengerScript::mPassengerstate = ePassengerState::None;
  }
  ~PassengerTest() override { PassengerScript::mPassengerstate = ePassengerState::None; }
  GameObject& figure(const char* name) {
    GameObject& f = engine->createObject(name);
    auto& anim = f.addComponent<Animator>();
    anim.setController(figureController());
    anim.setEnabled(false);  // keep the triggers readable
    auto& h = f.addComponent<AnimationHandler>();
    // The field needs a reference typed as Animator, hence the cast of the shared pointer.
    h.anim_Char = Ref<Animator>(std::static_pointer_cast<Animator>(anim.shared_from_this()));
    return f;
  }
};

TEST_F(PassengerTest, RandomIdlePicksEveryPoseZeroToTwoAndFiresIdle) {
  GameObject& f = figure("Walker");
  auto* h = f.getComponent<AnimationHandler>();
  auto* anim = f.getComponent<Animator>();
  std::set<int> seen;
  // If the three poses are equally likely, the chance that a given one never shows in 300 draws is
  // (2/3)^300, below 1e-52.
  for (int i = 0; i < 300; ++i) {
    // Cleared each time, so the check below proves that this call fired the trigger.
    anim->ResetTrigger("Idle");
    h->RandomIdle();
    seen.insert(anim->GetInteger("IdleType"));
    ASSERT_TRUE(anim->IsTriggerSet("Idle"));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  h->WalkToCar();
  EXPECT_TRUE(anim->IsTriggerSet("WalkState"));
}

TEST_F(PassengerTest, PickupWalksToTheBoardingPointThenHidesAndTheStateOutlivesTheScene) {
  GameObject& f = figure("Rider");
  GameObject& board = engine->createObject("Board");
  board.transform().setPosition({6, 0, 0});
  auto& none = engine->createObject("NoFigure").addComponent<PassengerScript>();
  (void)none;
  PassengerScript::mPassengerstate = ePassengerState::Pickup;
  frames(1);
  EXPECT_EQ(PassengerScript::mPassengerstate, ePassengerState::Pickup)
      << "a script without its figure does nothing and leaves the shared state";

  // The state is still Pickup, so this script acts on its first frame.
  auto& script = engine->createObject("Script").addComponent<PassengerScript>();
  script._goPassenger = f.ref();
  script._goGetpoint = board.ref();
  frames(1);
  EXPECT_EQ(PassengerScript::mPassengerstate, ePassengerState::Oncar);
  EXPECT_TRUE(f.getComponent<Animator>()->IsTriggerSet("WalkState"));
  // Six units in 3 s is 2 units/s, so x is 3 after 1.5 s. At 3.1 s the figure has arrived and is
  // still visible; at 4.1 s it is hidden.
  seconds(1.5);
  EXPECT_NEAR(f.transform().position().x, 3, 0.1f) << "3 s to the boarding point, linear";
  seconds(1.6);
  EXPECT_NEAR(f.transform().position().x, 6, 1e-3f);
  EXPECT_TRUE(f.activeSelf());
  seconds(1.0);
  EXPECT_FALSE(f.activeSelf()) << "on board and hidden 4 s after the start";

  // The old scene goes with its engine, so f, board and script must not be used from here on.
  engine = std::make_unique<Engine>();  // a new scene
  EXPECT_EQ(PassengerScript::mPassengerstate, ePassengerState::Oncar);
}

}  // namespace
}  // namespace hauler::test
