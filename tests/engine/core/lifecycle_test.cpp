/*
 * Checks when the engine calls a component's hooks and how a reparented object is placed. Most
 * tests attach Recorder components to objects of the fixture's engine, change the objects or run
 * frames, and then compare the whole journal with the expected calls. All recorders of a test
 * write to one journal, so it shows the order between objects as well as within one. Several tests
 * clear it after the setup, so that the next comparison covers just the step under test.
 */
#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = EngineFixture;

TEST_F(LifecycleTest, AwakeAndEnableRunInsideTheCallThatShowsTheObject) {
  GameObject& root = engine->createObject("root");
  // Hidden before the recorders are added, because adding one to a visible object would run awake
  // and onEnable right there.
  root.setActive(false);
  GameObject& child = engine->createObject("child", &root);
  root.addComponent<Recorder>(journal, "root");
  child.addComponent<Recorder>(journal, "child");
  EXPECT_THAT(journal, IsEmpty());

  root.setActive(true);
  EXPECT_THAT(journal, ElementsAre("root.awake", "root.onEnable", "child.awake", "child.onEnable"));
  EXPECT_TRUE(child.activeInHierarchy());

  journal.clear();
  root.setActive(false);
  root.setActive(true);
  // awake is missing because it runs once per component; showing again only enables. Both passes
  // go from parent to child.
  EXPECT_THAT(journal, ElementsAre("root.onDisable", "child.onDisable", "root.onEnable", "child.onEnable"));
}

TEST_F(LifecycleTest, FrameRunsHooksInTheDocumentedOrder) {
  // The fixed step is as long as the frame, so the single frame below holds exactly one
  // fixedUpdate.
  engine->time().setFixedDeltaTime(1.0f / 60.0f);
  GameObject& o = engine->createObject("o");
  auto& r = o.addComponent<Recorder>(journal, "a");
  r.recordFrames = true;
  engine->frame(1.0 / 60.0);
  EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"));
}

TEST_F(LifecycleTest, ComponentShownDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
  struct Shower : Component {
    GameObject* target = nullptr;
    // Runs again in the second frame, when the target is already visible; the journal then shows
    // no further onEnable.
    void update() override { target->setActive(true); }
  };
  GameObject& hidden = engine->createObject("hidden");
  hidden.setActive(false);
  auto& r = hidden.addComponent<Recorder>(journal, "h");
  r.recordFrames = true;
  engine->createObject("shower").addComponent<Shower>().target = &hidden;
  engine->frame(0.001);  // no fixed step in this frame
  EXPECT_THAT(journal, ElementsAre("h.awake", "h.onEnable", "h.start", "h.lateUpdate"));
  journal.clear();
  engine->frame(0.001);
  EXPECT_THAT(journal, ElementsAre("h.update", "h.lateUpdate"));
}

TEST_F(LifecycleTest, StartWaitsUntilTheObjectIsShown) {
  GameObject& o = engine->createObject("o");
  o.addComponent<Recorder>(journal, "a");
  o.setActive(false);
  frames(2);
  // awake and onEnable ran inside addComponent, before the object was hidden. Two hidden frames
  // bring no start.
  EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.onDisable"));
  journal.clear();
  o.setActive(true);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("a.onEnable", "a.start"));
}

TEST_F(LifecycleTest, DestroyRunsHooksAtTheEndOfTheFrameChildrenIncluded) {
  GameObject& parent = engine->createObject("p");
  GameObject& child = engine->createObject("c", &parent);
  parent.addComponent<Recorder>(journal, "p");
  child.addComponent<Recorder>(journal, "c");
  frames(1);
  journal.clear();
  Ref<GameObject> childRef = child.ref();
  engine->destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the frame ends
  frames(1);
  EXPECT_THAT(journal, ElementsAre("p.onDisable", "p.onDestroy", "c.onDisable", "c.onDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine->find("p"), nullptr);
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdatesButNotItsObject) {
  GameObject& o = engine->createObject("o");
  auto& r = o.addComponent<Recorder>(journal, "a");
  frames(1);
  journal.clear();
  r.setEnabled(false);
  // Turned on after the disable, so an update that still reached the component would add an entry
  // and fail the comparison.
  r.recordFrames = true;
  frames(1);
  EXPECT_THAT(journal, ElementsAre("a.onDisable"));
  EXPECT_TRUE(o.activeInHierarchy());
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAtAnyFrameRate) {
  struct Counter : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  for (double fps : {30.0, 60.0, 144.0}) {
    // A new engine for each rate starts with an empty accumulator, so no remainder carries over
    // from the previous rate.
    Engine e;
    auto& c = e.createObject("o").addComponent<Counter>();
    // Two seconds' worth of frames: 60, 120 and 288.
    const int n = static_cast<int>(fps * 2);
    for (int i = 0; i < n; ++i) e.frame(1.0 / fps);
    EXPECT_NEAR(c.steps, 100, 1) << fps << " fps";  // 2 s at 50 Hz
  }
}

TEST_F(LifecycleTest, ReparentingKeepsOrDropsWorldPlacement) {
  GameObject& a = engine->createObject("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  GameObject& b = engine->createObject("b");
  b.transform().setPosition({10, 0, 5});

  b.setParent(&a, true);
  // With true the world place is kept and the local one worked out: b lies (0, 0, 5) from a, which
  // is -5 along a's turned x axis.
  EXPECT_NEAR(b.transform().position().z, 5, 1e-4);
  EXPECT_NEAR(b.transform().localPosition().x, -5, 1e-4);  // a's +x axis points along world -z

  GameObject& c = engine->createObject("c");
  c.transform().setPosition({1, 2, 3});
  c.setParent(&a, false);
  EXPECT_NEAR(c.transform().localPosition().y, 2, 1e-4);
  // With false the local (1, 2, 3) is kept. The quarter turn of a takes local +z to world +x, so x
  // is 10 + 3 = 13.
  EXPECT_NEAR(c.transform().position().x, 13, 1e-4);
  EXPECT_EQ(a.findChild("c"), &c);
  EXPECT_EQ(c.path(), "a/c");
}

TEST_F(LifecycleTest, EulerAnglesAreReportedInZeroTo360) {
  GameObject& o = engine->createObject("o");
  struct Case {
    Vec3 set, expect;
  };
  // A negative angle comes back one full turn higher, as -90 + 360 = 270; angles already in range
  // come back as set.
  for (const Case& k : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                        Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 0, -45}, {0, 0, 315}}}) {
    o.transform().setEulerAngles(k.set);
    const Vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, k.expect.x, 1e-3);
    EXPECT_NEAR(e.y, k.expect.y, 1e-3);
    EXPECT_NEAR(e.z, k.expect.z, 1e-3);
  }
}

}  // namespace
}  // namespace hauler::test
