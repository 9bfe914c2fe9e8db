/*
 * Checks that the world values a Transform keeps never go stale. The helper functions work out the
 * same values from the local ones up the parent chain, and expectAllFresh compares the two
 * exactly. Since that check also reads each value, it fills what is kept, and the next change then
 * has something to make stale. The other tests compare two ways of reaching one placement and
 * follow the change stamp through reparenting and destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

// World values computed from the local ones along the parent chain, without anything kept.
Mat4 freshMatrix(const GameObject& o) {
  const Mat4 local = o.transform().localMatrix();
  // The parent's matrix goes on the left, so a point passes through the local transform first.
  // Changing the grouping of the products could change the last bits and break the exact
  // comparisons.
  return o.parent() ? freshMatrix(*o.parent()) * local : local;
}
Quat freshRotation(const GameObject& o) {
  const Quat& local = o.transform().localRotation();
  return o.parent() ? freshRotation(*o.parent()) * local : local;
}
// A world stamp is the sum of the local stamps from the object up to its root, so a change to an
// ancestor also raises the stamps of all objects below it.
std::uint64_t freshStamp(const GameObject& o) {
  const std::uint64_t local = o.transform().localStamp();
  return o.parent() ? freshStamp(*o.parent()) + local : local;
}

class TransformTest : public EngineFixture {
 protected:
  // Mixes turns on several axes with an uneven scale on arm, so that a wrong order of
  // multiplication shows. finger keeps its default local values and moves through its ancestors.
  TransformTest() {
    root.transform().setLocalPosition({3.5f, -1.25f, 7.0f});
    root.transform().setLocalEulerAngles({10, 35, 0});
    arm.transform().setLocalPosition({0.3f, 1.7f, -2.2f});
    arm.transform().setLocalEulerAngles({0, -70, 15});
    arm.transform().setLocalScale({1.5f, 0.75f, 2.0f});
    hand.transform().setLocalPosition({-0.4f, 0.1f, 0.9f});
    hand.transform().setLocalEulerAngles({33, 0, 8});
    other.transform().setLocalPosition({-12, 0.5f, 4});
    other.transform().setLocalEulerAngles({0, 120, 0});
  }

  // Reads every world value (so each object keeps them) and checks them, bit for bit,
  // against values computed afresh.
  void expectAllFresh(const std::string& after) {
    for (GameObject* o : {&root, &arm, &hand, &finger, &other}) {
      SCOPED_TRACE(after + ": " + o->name());
      const Transform& t = o->transform();
      const Mat4 m = freshMatrix(*o);
      EXPECT_EQ(t.localToWorldMatrix(), m);
      EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(m));
      EXPECT_EQ(t.rotation(), freshRotation(*o));
      EXPECT_EQ(t.worldStamp(), freshStamp(*o));
      // A position is the parent's matrix applied to the local position; an object without a
      // parent returns its local position as it is.
      const Vec3 p = o->parent() ? Vec3(freshMatrix(*o->parent()) * Vec4(t.localPosition(), 1.0f)) : t.localPosition();
      EXPECT_EQ(t.position(), p);
      EXPECT_EQ(t.transformPoint(probe), Vec3(m * Vec4(probe, 1.0f)));
      EXPECT_EQ(t.inverseTransformPoint(probe), Vec3(glm::inverse(m) * Vec4(probe, 1.0f)));
    }
  }

  // Members are set up in the order they are declared, before the constructor body runs, so each
  // parent has to stand above its children here.
  GameObject& root = engine->createObject("root");
  GameObject& arm = engine->createObject("arm", &root);
  GameObject& hand = engine->createObject("hand", &arm);
  GameObject& finger = engine->createObject("finger", &hand);
  GameObject& other = engine->createObject("other");
  const Vec3 probe{1.25f, -0.5f, 3.0f};
};

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeOfAnObjectOrItsAncestors) {
  // The changes build on one another: each starts from the state the last one left. For example,
  // "other turned" tests hand only because the step before moved it there.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"root moved",
       [&] {
         root.transform().setLocalPosition({-4, 2, 9.5f});
       }},
      {"root turned",
       [&] {
         root.transform().rotate({0, 17, 0}, Space::World);
       }},
      {"arm scaled",
       [&] {
         arm.transform().setLocalScale({0.5f, 2, 1});
       }},
      {"hand placed in world",
       [&] {
         hand.transform().setPositionAndRotation({1, 2, 3}, quatFromEuler({0, 45, 5}));
       }},
      {"finger moved on its own",
       [&] {
         finger.transform().translate({0, 0, 0.25f});
       }},
      {"hand moved under other, keeping its place", [&] { hand.setParent(&other, true); }},
      {"other turned with hand under it",
       [&] {
         other.transform().setEulerAngles({5, 200, 0});
       }},
      {"hand moved back under arm as it lies", [&] { hand.setParent(&arm, false); }},
      {"arm moved to the top", [&] { arm.setParent(nullptr, true); }},
      {"arm looks at other", [&] { arm.transform().lookAt(other.transform()); }},
      {"root moved with arm gone from it",
       [&] {
         root.transform().setPosition({0, 0, 0});
       }},
      {"arm moved under other", [&] { arm.setParent(&other, true); }},
  };
  // Fills the kept values before the first change; otherwise that step would compute everything
  // for the first time and prove little.
  expectAllFresh("start");
  for (const auto& [name, change] : changes) {
    change();
    expectAllFresh(name);
  }
}

TEST_F(TransformTest, PlacingInOneCallGivesTheBitsOfPlacingThePositionThenTheRotation) {
  // A sibling of hand under the same parent, so equal world placements must give equal local
  // values.
  GameObject& twin = engine->createObject("twin", &arm);
  const Vec3 pos{1.1f, -2.3f, 0.7f};
  const Quat rot = quatFromEuler({12, 250, 3});
  hand.transform().setPositionAndRotation(pos, rot);
  twin.transform().setPosition(pos);
  twin.transform().setRotation(rot);
  EXPECT_EQ(hand.transform().localPosition(), twin.transform().localPosition());
  EXPECT_EQ(hand.transform().localRotation(), twin.transform().localRotation());
  expectAllFresh("placed");
}

TEST_F(TransformTest, ReparentingInPlaceNotesOneChangeGrowsTheStampAndGivesTheBitsOfPlacingByHand) {
  // The twin is placed under `other` the long way: position, rotation, then local scale.
  GameObject& twin = engine->createObject("twin", &other);
  // Read before the move, since the twin needs the world placement hand had under arm.
  const Vec3 pos = hand.transform().position();
  const Quat rot = hand.transform().rotation();
  const Vec3 scale = hand.transform().lossyScale();
  twin.transform().setPosition(pos);
  twin.transform().setRotation(rot);
  const Vec3 ps = other.transform().lossyScale();
  // Dividing by the parent's world scale gives the local scale that leaves the world scale as it
  // was.
  twin.transform().setLocalScale(scale / ps);
  const std::uint64_t before = hand.transform().worldStamp();
  // `other` has seen fewer changes than root and arm together, so one more local change
  // under it alone would not make the world stamp grow; the move still does, by one.
  ASSERT_LE(other.transform().worldStamp() + hand.transform().localStamp() + 1, before);
  hand.setParent(&other, true);
  // Keeping the place rewrites position, rotation and scale, yet it counts as one change, not
  // three.
  EXPECT_EQ(hand.transform().worldStamp(), before + 1);
  EXPECT_EQ(hand.transform().localPosition(), twin.transform().localPosition());
  EXPECT_EQ(hand.transform().localRotation(), twin.transform().localRotation());
  EXPECT_EQ(hand.transform().localScale(), twin.transform().localScale());
  hand.setParent(nullptr, false);
  // Moving to the top with the local values kept counts as one more change, although no local
  // value was set.
  EXPECT_EQ(hand.transform().worldStamp(), before + 2);
  // Also checks that stamps are still sums. If the old ancestors summed to 5, other to 2 and hand
  // to 2, the world stamp goes from 7 to 8, so hand's own must become 6.
  expectAllFresh("reparented");
}

TEST_F(TransformTest, AnObjectDestroyedWithItsParentStandingKeepsNothingOfItsOldPlace) {
  expectAllFresh("start");
  const auto keep = hand.shared_from_this();  // read after the engine lets it go
  engine->destroy(hand);
  // Destruction takes effect at the end of the frame, so one has to run before the links are
  // checked.
  engine->frame(1.0 / 60.0);
  EXPECT_EQ(finger.parent(), &hand);
  EXPECT_EQ(hand.parent(), nullptr);
  // Without a parent the world matrix is the local one. A matrix kept from the time under arm
  // would differ.
  EXPECT_EQ(hand.transform().localToWorldMatrix(), hand.transform().localMatrix());
  // finger still hangs under hand, so its position goes through hand's local matrix and no longer
  // through arm and root.
  EXPECT_EQ(finger.transform().position(),
            Vec3(hand.transform().localMatrix() * Vec4(finger.transform().localPosition(), 1.0f)));
}

}  // namespace
}  // namespace hauler::test
