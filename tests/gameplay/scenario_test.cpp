// Runs every script in scenarios/ through the scenario runner against a small in-game scene
// (tests/gameplay/data/in_game_test.json) and checks that the lines of the script's .expected
// file appear in its output, in order. Each expected line must match one output line exactly.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runner/scenario_runner.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/sound_components.h"
#include "game/level/level_play_components.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

namespace fs = std::filesystem;

// Both the scene data and the scripts are found from this root, so the tests do not depend on the
// directory they are started from.
const fs::path kSource = HAULER_SOURCE_DIR;

// Runs in the constructor of every test case, while the registry is shared by the whole process.
// One name stands for each group: once it is found, the group is not registered again. The level
// play actions have no check of their own and rely on the one for GameManager.
void registerOnce() {
  auto& r = ComponentRegistry::get();
  if (!r.find("Rigidbody")) registerPhysicsComponents(r);
  if (!r.find("Canvas")) registerUiComponents(r);
  if (!r.find("AudioSource")) registerAudioComponents(r);
  if (!r.find("AudioClipManager")) registerSoundComponents(r);
  if (!r.find("GameManager")) {
    registerLevelPlayComponents(r);
    registerLevelPlayActions(UiActions::get());
  }
}

// Empty lines are dropped from the output and from the .expected file alike, so blank lines may be
// used freely to group expected lines.
std::vector<std::string> lines(std::istream& in) {
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

class ScenarioTest : public EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  ScenarioTest() {
    registerOnce();
    engine->addSubsystem<AudioSystem>(AudioOptions{.openDevice = false});
    engine->addSubsystem<PhysicsWorld>(*engine);
    engine->addSubsystem<TweenSystem>(*engine);
    ui = &engine->addSubsystem<UiSystem>(*engine);
    store = &engine->addSubsystem<SettingsStore>();
    engine->scenes().setBuildList({"Start", "MainMenu", "InGame"});
    // Only InGame gets content; Start and MainMenu stay empty here, though scripts can still
    // switch to them. The path begins with ".." because the loader's root is the data folder.
    engine->scenes().setBuilder([this](Engine& e, const SceneInfo& s) {
      if (s.name == "InGame") loader.loadFile(e, "../tests/gameplay/data/in_game_test.json");
    });
  }

  ScenarioHooks hooks() {
    ScenarioHooks h;
    // Press has a call of its own; whatever is neither Press nor Down is handled as a release.
    h.pointer = [this](GameObject& o, PointerAction a) {
      if (a == PointerAction::Press) return ui->pressObject(o);
      return a == PointerAction::Down ? ui->pointerDownOn(o) : ui->pointerUpOn(o);
    };
    // No value means the object has no Text component, which differs from a Text that is empty.
    h.text = [](GameObject& o) -> std::optional<std::string> {
      if (auto* t = o.getComponent<Text>()) return t->text();
      return std::nullopt;
    };
    h.prefs = [this] { return store->toJson().dump(); };
    // Clears both velocities after the move, or the body would carry its old motion on from the
    // target's position. Objects without a Rigidbody are just moved.
    h.teleport = [](GameObject& who, GameObject& target) {
      who.transform().setPositionAndRotation(target.transform().position(), target.transform().rotation());
      if (auto* body = who.getComponent<Rigidbody>()) {
        body->setVelocity(Vec3{0});
        body->setAngularVelocity(Vec3{0});
      }
    };
    return h;
  }

  SceneLoader loader{kSource / "data"};
  UiSystem* ui = nullptr;
  SettingsStore* store = nullptr;
};

// The search only moves forward: for expected A, B and output A, X, B, index 0 matches A, X is
// passed over and index 2 matches B. An empty .expected file leaves the zero result of the run as
// the only check.
TEST_P(ScenarioTest, PrintsTheExpectedLines) {
  const fs::path script = kSource / "scenarios" / (GetParam() + ".txt");
  std::ifstream in(script);
  ASSERT_TRUE(in) << script;
  std::ostringstream out;
  {
    ScenarioRunner runner(*engine, hooks(), out);
    engine->scenes().loadSceneNow("InGame");
    ASSERT_EQ(runner.run(in, script.filename().string()), 0) << out.str();
  }
  std::ifstream expectedFile(kSource / "scenarios" / (GetParam() + ".expected"));
  ASSERT_TRUE(expectedFile);
  std::istringstream printed(out.str());
  const std::vector<std::string> got = lines(printed);
  std::size_t at = 0;
  for (const std::string& want : lines(expectedFile)) {
    while (at < got.size() && got[at] != want) ++at;
    ASSERT_LT(at, got.size()) << "missing, or out of order: " << want << "\n--- output:\n" << out.str();
    // Steps past the matched line, so a line expected twice must also be printed twice.
    ++at;
  }
}

// Directory order is unspecified, so the names are sorted to keep the test order stable.
std::vector<std::string> scripts() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kSource / "scenarios"))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file stem becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hauler::test
