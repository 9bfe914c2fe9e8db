#include "game/app/app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runner/scenario_runner.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"

#ifndef HAULER_DATA_DIR
#define HAULER_DATA_DIR "data"
#endif

namespace hauler {

std::filesystem::path resolveAssetsDir(const Options& o) {
  if (o.assetsDir) return *o.assetsDir;
  if (const char* env = std::getenv("HAULER_ASSETS"); env && *env) return env;
  return HAULER_DATA_DIR;
}

std::filesystem::path resolveDataDir(const Options& o) {
  return o.dataDir ? std::filesystem::path(*o.dataDir) : defaultDataDir();
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
  engine_.reset();
  Log::get().closeFile();
}

bool App::setUp() {
  dataDir_ = resolveDataDir(options_);
  assetsDir_ = resolveAssetsDir(options_);
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) {
    std::fprintf(stderr, "hauler: cannot create the data folder %s: %s\n", dataDir_.c_str(), ec.message().c_str());
    return false;
  }
  if (!std::filesystem::is_directory(assetsDir_ / "scenes")) {
    std::fprintf(stderr, "hauler: no game data at %s (expected a scenes/ folder; see --assets)\n", assetsDir_.c_str());
    return false;
  }
  // In a scenario run, stdout carries every log line with the runner's clock instead.
  if (options_.script) Log::get().setStderrLevel(LogLevel::Error);
  Log::get().openFile((dataDir_ / "hauler.log").string());

  registerEngineComponents();
  engine_ = std::make_unique<Engine>();
  engine_->addSubsystem<TweenSystem>(*engine_);
  // Keep it the last subsystem added, so that its end-of-frame commit sees every write of the frame.
  settings_ = &engine_->addSubsystem<SettingsStore>(dataDir_ / "settings.db");
  engine_->scenes().setBuildList({"Start", "MainMenu", "InGame"});
  const SceneLoader loader(assetsDir_);
  engine_->scenes().setBuilder([loader](Engine& e, const SceneInfo& s) { loader.loadScene(e, s.name); });
  return true;
}

int App::run() {
  if (options_.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!setUp()) return 1;
  try {
    if (options_.headless && options_.script) return runScenario();
    engine_->scenes().loadSceneNow("Start");
    if (options_.headless) {
      std::puts("hauler: headless run with nothing to do (give --script FILE); the start scene loaded fine.");
      return 0;
    }
    return runWindowed();
  } catch (const SceneLoadError& e) {
    logError("cannot load scene: ", e.what());
    return 1;
  }
}

int App::runScenario() {
  std::ifstream script(*options_.script);
  if (!script) {
    std::fprintf(stderr, "hauler: cannot open script %s\n", options_.script->c_str());
    return 1;
  }
  ScenarioHooks hooks;
  hooks.prefs = [this] { return settings_->toJson().dump(); };
  ScenarioRunner runner(*engine_, std::move(hooks), std::cout);
  engine_->scenes().loadSceneNow("Start");  // after the runner listens, so the load is printed
  return runner.run(script, *options_.script);
}

int App::runWindowed() {
  std::puts("hauler: the window is not built yet; run with --headless --script FILE.");
  return 0;
}

}  // namespace hauler
