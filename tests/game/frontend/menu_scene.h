#pragma once
// The shipped menu scene (and, for the journeys, the shipped in-game scene) on the whole
// headless engine stack, stepped at the game's frame rate. Helpers reach objects by path,
// press controls through the UI as a finger would, and press keys through the input layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/app/game_components.h"
#include "tests/support/engine_fixture.h"

#ifndef HAULER_SOURCE_DIR
#error "HAULER_SOURCE_DIR must name the source tree"
#endif

namespace hauler::test {

inline constexpr double kGameFrame = 1.0 / 60.0;

class MenuSceneFixture : public EngineFixture {
 protected:
  inline static const std::filesystem::path kData = std::filesystem::path(HAULER_SOURCE_DIR) / "data";

  MenuSceneFixture() {
    logListener_ = Log::get().addListener([this](LogLevel level, std::string_view m) {
      log.emplace_back(m);
      if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  ~MenuSceneFixture() override { Log::get().removeListener(logListener_); }

  /// Adds the engine layers; "InGame" is built from its file only when `withLevels` is set
  /// (it takes a while), otherwise it loads empty.
  void setUpEngine(bool withLevels = false, std::string settingsFile = {}) {
    EngineSetup setup;
    setup.settingsFile = std::move(settingsFile);
    std::string error;
    ASSERT_TRUE(setUpEngineWith(setup, withLevels, error)) << error;
  }
  /// The same with a given set-up (a window of some size); false when it cannot be opened.
  bool setUpEngineWith(const EngineSetup& setup, bool withLevels, std::string& error) {
    registerGameComponents();
    engine->addSubsystem<AssetFolder>(kData);
    if (!addEngineLayers(*engine, setup, error)) return false;
    store = engine->get<SettingsStore>();
    ui = engine->get<UiSystem>();
    input = engine->get<InputSystem>();
    engine->scenes().setBuildList({"Start", "MainMenu", "InGame"});
    engine->scenes().setBuilder([this, withLevels, loader = SceneLoader(kData)](Engine& e, const SceneInfo& s) {
      loads.push_back(s.name);
      if (s.name == "MainMenu" || (s.name == "InGame" && withLevels)) loader.loadScene(e, s.name);
    });
    return true;
  }

  /// Loads the menu and runs its first frame.
  void openMenu() {
    engine->scenes().loadSceneNow("MainMenu");
    frames(1, kGameFrame);
  }

  /// An object by its path from the top of the scene ("Canvas/MenuPage/Play"), shown or not.
  GameObject* at(const std::string& path) const {
    const auto slash = path.find('/');
    GameObject* root = engine->findIncludingInactive(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->findChild(path.substr(slash + 1));
  }
  bool shown(const std::string& path) const {
    auto* o = at(path);
    return o && o->activeInHierarchy();
  }
  std::string textOf(const std::string& path) const {
    auto* o = at(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }

  /// Taps a control through the UI; false when the tap did not reach it (hidden, covered).
  bool tap(const std::string& path) {
    auto* o = at(path);
    return o && o->activeInHierarchy() && ui->pressObject(*o);
  }
  /// Taps a control and lets its dispatch and the loading panel run out.
  void tapAndSettle(const std::string& path, double settle = 1.8) {
    ASSERT_TRUE(tap(path)) << path;
    seconds(settle, kGameFrame);
  }
  void key(Key k) {
    input->injectKey(k, true);
    frames(1, kGameFrame);
    input->injectKey(k, false);
    frames(1, kGameFrame);
  }

  bool logged(std::string_view line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }

  SettingsStore* store = nullptr;
  UiSystem* ui = nullptr;
  InputSystem* input = nullptr;
  std::vector<std::string> loads;
  std::vector<std::string> log;
  std::vector<std::string> warnings;

 private:
  int logListener_ = 0;
};

}  // namespace hauler::test
