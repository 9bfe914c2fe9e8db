/*
 * Runs small text scripts against a live engine and compares the printed text and the return code,
 * 0 for success and 1 for an error. The fixture loads a scene with a lamp that hides itself and an
 * object that starts inactive. Scripts then query, advance time or act on them through hooks.
 * Engine state and the output stream both carry over from one run to the next inside a test.
 */
#include "engine/runner/scenario_runner.h"

#include <gmock/gmock.h>

#include <sstream>

#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Changes the scene on a timer, so a script can see an object go inactive and a log line appear
// while it waits.
struct Blinker : Component {
  void start() override {
    invoke("hide", 0.5f, [this] {
      gameObject()->setActive(false);
      logInfo("hidden at ", time().time());
    });
  }
};

class ScenarioRunnerTest : public EngineFixture {
 protected:
  // The build list and builder have to be in place before the scene is loaded by name. The log is
  // reached through a global accessor, so the destructor turns stderr back on for whatever runs
  // next.
  ScenarioRunnerTest() {
    Log::get().setStderr(false);
    engine->scenes().setBuildList({"Start"});
    engine->scenes().setBuilder([](Engine& e, const SceneInfo&) {
      GameObject& lamp = e.createObject("Lamp");
      lamp.setTag("Light");
      lamp.addComponent<Blinker>();
      e.createObject("Hidden").setActive(false);
    });
    engine->scenes().loadSceneNow("Start");
  }
  ~ScenarioRunnerTest() override { Log::get().setStderr(true); }

  // Each call makes a new runner on the same engine. Hooks are taken by value, so a caller can
  // pass the same set again, and the default empty set leaves commands such as press unavailable.
  int run(const std::string& script, ScenarioHooks hooks = {}) {
    ScenarioRunner runner(*engine, std::move(hooks), out);
    std::istringstream in(script);
    return runner.run(in, "test.txt");
  }
  std::ostringstream out;
};

TEST_F(ScenarioRunnerTest, PrintsLogLinesAndQueriesWithTheClock) {
  const int rc =
      run("active Lamp\n"
          "active tag:Light\n"
          "wait 1   # the lamp hides itself after half a second\n"
          "active Lamp\n"
          "active Hidden\n"
          "scene\n"
          "frames 30\n"
          "timescale\n"
          "quit\n"
          "active Nothing\n");
  EXPECT_EQ(rc, 0);
  const std::string o = out.str();
  EXPECT_THAT(o, HasSubstr("t=0.000 active Lamp true\n"));
  EXPECT_THAT(o, HasSubstr("t=0.000 active tag:Light true\n"));
  // Only the start of the number is matched, because the timer fires on a frame and the clock may
  // print further digits.
  EXPECT_THAT(o, HasSubstr("[info] hidden at 0.5"));
  EXPECT_THAT(o, HasSubstr("t=1.000 active Lamp false\n"));
  EXPECT_THAT(o, HasSubstr("active Hidden false\n"));
  EXPECT_THAT(o, HasSubstr("t=1.000 scene Start\n"));
  // Thirty frames took the clock from 1.000 to 1.500, so a frame is 1/60 s here.
  EXPECT_THAT(o, HasSubstr("t=1.500 timescale 1\n"));
  EXPECT_THAT(o, Not(HasSubstr("Nothing")));  // nothing runs after quit
}

TEST_F(ScenarioRunnerTest, ObjectsListsPathsTagsLayersAndComponents) {
  EXPECT_EQ(run("objects\n"), 0);
  EXPECT_THAT(out.str(), HasSubstr("object Lamp tag=Light layer=0 active=true components=[Blinker]\n"));
  EXPECT_THAT(out.str(), HasSubstr("object Hidden tag=Untagged layer=0 active=false components=[]\n"));
}

TEST_F(ScenarioRunnerTest, ErrorsNameTheLineAndFailTheRun) {
  struct Case {
    const char* script;
    const char* expect;
  };
  const Case cases[] = {
      {"wait 1\nfly away\n", "test.txt:2: unknown command 'fly'"},
      {"active Ghost\n", "test.txt:1: no object 'Ghost'"},
      {"wait soon\n", "test.txt:1: expected a number for seconds, got 'soon'"},
      {"frames 2.5\n", "frames must be a whole number"},
      {"press Lamp\n", "'press' is not available in this run"},
      {"active\n", "'active' takes 1 argument"},
      // Counts beyond what a run can play used to run no frames and pass.
      {"wait 1\nframes 3000000000\n", "test.txt:2: frames must be a whole number from 0 to 6000000, got '3000000000'"},
      {"frames 1e10\n", "test.txt:1: frames must be a whole number from 0 to 6000000, got '1e10'"},
      {"wait 1e300\n", "test.txt:1: seconds must be from 0 to 100000, got '1e300'"},
      {"wait -1\n", "test.txt:1: seconds must be from 0 to"},
  };
  for (const Case& c : cases) {
    // Clears the previous case's text, which could otherwise satisfy this case's match.
    out.str("");
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_THAT(out.str(), HasSubstr(c.expect)) << c.script;
  }
}

TEST_F(ScenarioRunnerTest, HooksServePressTextPrefsAndTeleport) {
  std::vector<std::string> pressed;
  ScenarioHooks hooks;
  hooks.pointer = [&](GameObject& o, PointerAction a) {
    pressed.push_back(o.name() + (a == PointerAction::Press ? ":press" : a == PointerAction::Down ? ":down" : ":up"));
    return o.activeInHierarchy();
  };
  hooks.text = [](GameObject& o) -> std::optional<std::string> {
    if (o.name() == "Lamp") return "0:29";
    return std::nullopt;
  };
  hooks.prefs = [] { return std::string(R"({"totalCoins":5})"); };
  engine->find("Lamp")->transform().setPosition({1, 2, 3});
  // The script never waits, so the lamp's half second has not passed and it still accepts the
  // press. The component: form finds the same lamp, and teleport moves its first object to the
  // second, even an inactive one.
  EXPECT_EQ(run("press Lamp\ndown component:Blinker\nup Lamp\ntext Lamp\nprefs\nteleport Hidden Lamp\n", hooks), 0);
  EXPECT_THAT(pressed, ::testing::ElementsAre("Lamp:press", "Lamp:down", "Lamp:up"));
  EXPECT_THAT(out.str(), HasSubstr("text Lamp \"0:29\"\n"));
  EXPECT_THAT(out.str(), HasSubstr("prefs {\"totalCoins\":5}\n"));
  EXPECT_EQ(engine->findIncludingInactive("Hidden")->transform().position(), Vec3(1, 2, 3));
  out.str("");
  EXPECT_EQ(run("press Hidden\n", hooks), 1);
  EXPECT_THAT(out.str(), HasSubstr("'Hidden' is not an active control"));
}

}  // namespace
}  // namespace hauler::test
