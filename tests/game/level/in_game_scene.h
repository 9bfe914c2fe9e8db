#pragma once
// The shipped in-game scene, set up the way `hauler --level L --truck T` sets it up: the whole
// engine stack, every game component, a persistent testing launch, then "InGame" loaded from
// data/. Scenario hooks do what the app's do, so scripts behave here as on the command line.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/key.h"
#include "engine/physics/rigidbody.h"
#include "engine/runner/scenario_runner.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_manager.h"
#include "game/app/game_components.h"
#include "game/level/testing_launch.h"
#include "tests/support/engine_fixture.h"

#ifndef HAULER_SOURCE_DIR
#error "HAULER_SOURCE_DIR must name the source tree"
#endif

namespace hauler::test {

class InGameSceneFixture : public EngineFixture {
 protected:
  inline static const std::filesystem::path kData = std::filesystem::path(HAULER_SOURCE_DIR) / "data";

  /// Adds the engine layers and the scene builder; false (with `error`) when no window opens.
  bool setUpEngine(const EngineSetup& setup, std::string& error) {
    registerGameComponents();
    engine->addSubsystem<AssetFolder>(kData);
    if (!addEngineLayers(*engine, setup, error)) return false;
    engine->scenes().setBuildList({"Start", "MainMenu", "InGame", "Demo"});
    // Scenes without a file here (the menu, built elsewhere) load empty: leaving for them is
    // what the in-game tests look at, not what is in them.
    engine->scenes().setBuilder([loader = SceneLoader(kData)](Engine& e, const SceneInfo& s) {
      if (std::filesystem::exists(loader.dataDir() / "scenes" / (s.name + ".json"))) loader.loadScene(e, s.name);
    });
    return true;
  }

  /// Plays `level` with `truck` (both 1-based) in testing mode, as the command line does:
  /// the start scene's framework first, without its start-up road, then the level.
  void launch(int level, int truck) {
    engine->scenes().loadSceneNow("Start");
    if (auto* ads = AdManager::instance.get()) ads->SkipStartUp = true;
    GameObject& o = engine->createObject("TestingLaunch");
    engine->markPersistent(o);
    auto& t = o.addComponent<TestingLaunch>();
    t.level = level;
    t.truck = truck;
    engine->scenes().loadSceneNow("InGame");
  }

  ScenarioHooks hooks() {
    ScenarioHooks h;
    Engine& e = *engine;
    h.pointer = [&e](GameObject& o, PointerAction a) {
      auto* ui = e.get<UiSystem>();
      if (a == PointerAction::Press) return ui->pressObject(o);
      return a == PointerAction::Down ? ui->pointerDownOn(o) : ui->pointerUpOn(o);
    };
    h.tap = [&e](Vec2 p) { e.get<UiSystem>()->tap(p); };
    h.key = [&e](const std::string& name, bool down) {
      const auto key = keyFromName(name);
      if (!key) return false;
      e.get<InputSystem>()->injectKey(*key, down);
      return true;
    };
    h.text = [](GameObject& o) -> std::optional<std::string> {
      if (auto* t = o.getComponent<Text>()) return t->text();
      return std::nullopt;
    };
    h.prefs = [&e] { return e.get<SettingsStore>()->toJson().dump(); };
    h.teleport = [](GameObject& who, GameObject& target) {
      who.transform().setPositionAndRotation(target.transform().position(), target.transform().rotation());
      if (auto* body = who.getComponent<Rigidbody>()) {
        body->setVelocity(Vec3{0});
        body->setAngularVelocity(Vec3{0});
      }
    };
    h.quitRequested = [&e] { return quitRequested(e); };
    return h;
  }
};

}  // namespace hauler::test
