/*
 * Steps an animator through a small door controller and checks its state, its blend and its
 * triggers after a known number of frames. The fixture tests each start with a fresh animator in
 * "Closed"; they set parameters, then call frames(n), because a change takes effect only when a
 * frame runs. The expected numbers count 60 frames to the second. The last test uses a bare
 * controller, which rejects bad names while it is being built.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

// A door: closed until "Open" is set, then an opening clip of 1 s that hands over to a held
// open pose; "Slam" (a trigger) closes it from any state; "Mood" picks one of two idles.
std::shared_ptr<AnimatorController> door() {
  auto c = std::make_shared<AnimatorController>();
  // Parameters and states come before the transitions, since a transition naming an unknown one
  // throws. "Open" is both a bool and a state; the two do not clash.
  c->addBool("Open");
  c->addInt("Mood");
  c->addTrigger("Slam");
  c->addState("Closed");
  c->addState("Opening", 1.0f, false);
  c->addState("Open");
  c->addState("Grumpy");
  c->addTransition("Closed", "Opening", 0.25f).whenBool("Open", true);
  c->addTransition("Opening", "Open", 0).afterExitTime();
  c->addTransition("Closed", "Grumpy", 0).whenInt("Mood", AnimTest::Equals, 2);
  // The star matches whichever state is current, "Closed" included, so a trigger left set could
  // fire this again from "Closed".
  c->addTransition("*", "Closed", 0.5f).whenTrigger("Slam");
  return c;
}

class AnimatorTest : public EngineFixture {
 protected:
  AnimatorTest() {
    anim = &engine->createObject("door").addComponent<Animator>();
    anim->setController(door());
  }
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ConditionsExitTimeAndBlendDriveTheStates) {
  frames(30);
  EXPECT_EQ(anim->stateName(), "Closed");
  EXPECT_FLOAT_EQ(anim->blendWeight(), 1);

  anim->SetBool("Open", true);
  // This frame only takes the transition; blend time counts from the next one. Six more frames are
  // 0.1 s, and 0.1 / 0.25 gives the weight 0.4.
  frames(1);
  EXPECT_EQ(anim->stateName(), "Opening");
  EXPECT_EQ(anim->previousState(), anim->controller()->state("Closed"));
  frames(6);  // 0.1 s of a 0.25 s blend
  EXPECT_NEAR(anim->blendWeight(), 0.4f, 1e-4f);
  // 6 + 9 = 15 frames, exactly the 0.25 s of the blend.
  frames(9);
  EXPECT_FLOAT_EQ(anim->blendWeight(), 1);
  EXPECT_EQ(anim->previousState(), -1) << "no previous pose once the blend is over";

  frames(42);  // 58 frames into the 1 s clip
  EXPECT_EQ(anim->stateName(), "Opening");
  // 61 frames in all: one to enter the state and 60 for the 1 s clip.
  frames(3);
  EXPECT_EQ(anim->stateName(), "Open") << "hands over once the clip has played";
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
  anim->SetBool("Open", true);
  frames(70);
  ASSERT_EQ(anim->stateName(), "Open");
  // Cleared before the slam, or "Closed" would lead back to "Opening" and raise the transition
  // count checked below.
  anim->SetBool("Open", false);
  anim->SetTrigger("Slam");
  EXPECT_TRUE(anim->IsTriggerSet("Slam"));
  frames(1);
  EXPECT_EQ(anim->stateName(), "Closed");
  EXPECT_FALSE(anim->IsTriggerSet("Slam"));
  const long taken = anim->transitionCount();
  frames(10);
  EXPECT_EQ(anim->transitionCount(), taken) << "a used trigger does not fire again";
}

TEST_F(AnimatorTest, IntegerConditionAndUnknownOrMistypedNamesAreHarmless) {
  anim->SetInteger("Mood", 1);
  frames(5);
  EXPECT_EQ(anim->stateName(), "Closed");
  // The value 1 read back below shows that the bool was not converted and stored.
  anim->SetBool("Mood", true);  // wrong kind: ignored
  anim->SetTrigger("Nope");
  EXPECT_EQ(anim->GetInteger("Mood"), 1);
  EXPECT_FALSE(anim->GetBool("Nope"));
  anim->SetInteger("Mood", 2);
  frames(1);
  EXPECT_EQ(anim->stateName(), "Grumpy");
}

TEST_F(AnimatorTest, SwitchedOffOrPausedItHoldsItsPlace) {
  anim->setEnabled(false);
  anim->SetBool("Open", true);
  frames(60);
  EXPECT_EQ(anim->stateName(), "Closed") << "an animator switched off does not move";
  // The bool set while the animator was off is kept, so the door starts opening now; 30 frames
  // stop it about halfway through the clip.
  anim->setEnabled(true);
  frames(30);
  ASSERT_EQ(anim->stateName(), "Opening");
  const float t = anim->stateTime();
  engine->time().setTimeScale(0);
  frames(60);
  EXPECT_FLOAT_EQ(anim->stateTime(), t);
}

TEST(AnimatorControllerTest, TransitionToAnUnknownStateOrParameterIsRejected) {
  AnimatorController c;
  c.addState("A");
  EXPECT_THROW(c.addTransition("A", "B", 0), std::invalid_argument);
  // "A" to "A" is a valid pair, so only the missing parameter can cause the throw.
  EXPECT_THROW(c.addTransition("A", "A", 0).whenBool("Missing", true), std::invalid_argument);
}

}  // namespace
}  // namespace hauler::test
