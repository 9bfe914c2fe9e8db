/*
 * Checks how scenes are built, swapped and discarded, using builders that create a few named
 * objects per scene. loadSceneNow does its work inside the call, while loadScene records a request
 * that is carried out at the end of the next frame. The results are read from the journal, the
 * names collected by builder and listeners, and the objects left in the engine. A failed build
 * goes to the failure handler if one is set and is thrown otherwise.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/instance.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;

using SceneTest = EngineFixture;

// Publishes itself in awake to an instance declared with Keep::AfterDestroy, so its fields can be
// read after its scene is gone. Plain does the same without that setting and serves as the
// contrast.
struct Chooser : Component {
  static inline Instance<Chooser> _instance{Keep::AfterDestroy};
  int levelNumber = 0;
  void awake() override { _instance.publish(*this); }
};

struct Plain : Component {
  static inline Instance<Plain> _instance;
  void awake() override { _instance.publish(*this); }
};

// The build list gives the three scenes the indexes 0 to 2. Each build adds a root named after its
// scene, such as "StartRoot", and the recorder on it journals under the scene's name.
class SceneLoadTest : public EngineFixture {
 protected:
  SceneLoadTest() {
    engine->scenes().setBuildList({"Start", "MainMenu", "InGame"});
    engine->scenes().setBuilder([this](Engine& e, const SceneInfo& s) {
      built.push_back(s.name);
      GameObject& o = e.createObject(s.name + "Root");
      o.addComponent<Recorder>(journal, s.name);
      if (s.name == "MainMenu") o.addComponent<Chooser>().levelNumber = 7;
      if (s.name == "MainMenu") o.addComponent<Plain>();
    });
  }
  std::vector<std::string> built;
};

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  engine->scenes().loadSceneNow("Start");
  GameObject& framework = engine->createObject("Framework");
  framework.addComponent<Recorder>(journal, "framework");
  engine->markPersistent(framework);
  std::vector<std::string> loaded;
  // Added after Start was loaded, so the list below expects MainMenu alone.
  engine->scenes().addLoadedListener([&](const SceneInfo& s) { loaded.push_back(s.name); });
  frames(1);
  journal.clear();

  engine->scenes().loadScene(1);
  EXPECT_EQ(engine->scenes().activeScene().name, "Start");  // not yet
  frames(1);
  EXPECT_EQ(engine->scenes().activeScene().name, "MainMenu");
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 1);
  EXPECT_THAT(loaded, ElementsAre("MainMenu"));
  // The old scene is taken down before the new one wakes. Framework has no entry because a
  // persistent object is neither disabled nor destroyed by the load.
  EXPECT_THAT(journal, ElementsAre("Start.onDisable", "Start.onDestroy", "MainMenu.awake", "MainMenu.onEnable"));
  EXPECT_NE(engine->find("Framework"), nullptr);
  EXPECT_EQ(engine->find("StartRoot"), nullptr);
}

TEST_F(SceneLoadTest, RetainedInstanceStaysReadableAfterItsSceneIsGone) {
  engine->scenes().loadSceneNow("MainMenu");
  ASSERT_TRUE(Chooser::_instance);
  ASSERT_TRUE(Plain::_instance);
  engine->scenes().loadScene("InGame");
  frames(1);
  ASSERT_TRUE(Chooser::_instance);
  EXPECT_EQ(Chooser::_instance->levelNumber, 7);
  // The kept component no longer has an object, so code that reads a retained instance must expect
  // a null gameObject().
  EXPECT_EQ(Chooser::_instance->gameObject(), nullptr);
  EXPECT_FALSE(Plain::_instance);  // an ordinary instance goes with its scene
  // The next menu publishes a fresh one.
  engine->scenes().loadScene("MainMenu");
  frames(1);
  EXPECT_NE(Chooser::_instance->gameObject(), nullptr);
}

TEST_F(SceneLoadTest, UnknownScenesAreRefused) {
  EXPECT_FALSE(engine->scenes().loadScene("Nowhere"));
  // The valid indexes end at 2. A refused load returns false and leaves nothing pending.
  EXPECT_FALSE(engine->scenes().loadScene(9));
  EXPECT_FALSE(engine->scenes().hasPendingLoad());
}

TEST_F(SceneLoadTest, ReloadingTheCurrentSceneByIndexBuildsItAgain) {
  engine->scenes().loadSceneNow("InGame");
  engine->scenes().loadScene(engine->scenes().activeScene().buildIndex);
  frames(1);
  EXPECT_THAT(built, ElementsAre("InGame", "InGame"));
}

// Content that turns out broken while its scene loads (a bad level file, a world too full)
// fails the whole load: nothing of the scene is left to play, and whoever handles failures
// hears of the first fault with the scene's name.
TEST_F(SceneTest, ABrokenSceneIsDiscardedWholeAndItsFirstFaultReported) {
  // Reports its fault instead of throwing, so the builder carries on and Play collects two faults
  // in one load.
  struct Broken : Component {
    void awake() override { engine().scenes().reportBrokenContent("level 3: reward: must be a whole number"); }
  };
  engine->scenes().setBuildList({"Menu", "Play", "Full"});
  engine->scenes().setBuilder([](Engine& e, const SceneInfo& s) {
    e.createObject(s.name + "Root");
    if (s.name == "Play") {
      e.createObject("Level").addComponent<Broken>();
      e.createObject("Truck").addComponent<Broken>();  // a second fault goes to the log only
    }
    // An exception that leaves the builder fails the load too and reaches the handler as a
    // SceneBuildError.
    if (s.name == "Full") throw std::length_error("the physics world is full");
  });
  std::vector<std::string> loaded;
  engine->scenes().addLoadedListener([&](const SceneInfo& s) { loaded.push_back(s.name); });

  // Without a handler the load throws, for a headless run to stop on.
  EXPECT_THROW(engine->scenes().loadSceneNow("Play"), SceneBuildError);
  EXPECT_TRUE(engine->roots().empty());

  std::vector<std::string> failures;
  // With a handler set, the same loadSceneNow call returns normally instead of throwing.
  engine->scenes().setFailureHandler(
      [&](const SceneInfo& s, const SceneBuildError& e) { failures.push_back(s.name + ": " + e.what()); });
  engine->scenes().loadSceneNow("Play");
  engine->scenes().loadScene("Full");
  frames(1);
  // "Full" appears twice because the error text made from the exception already starts with the
  // scene name and the lambda adds it again. A reported fault is passed on as it was written.
  EXPECT_THAT(failures,
              ElementsAre("Play: level 3: reward: must be a whole number", "Full: Full: the physics world is full"));
  EXPECT_TRUE(engine->roots().empty());
  EXPECT_TRUE(loaded.empty());
  // A good scene still loads after two failures, and it is the first one the listener hears of.
  engine->scenes().loadSceneNow("Menu");
  EXPECT_THAT(loaded, ElementsAre("Menu"));
  EXPECT_NE(engine->find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace hauler::test
