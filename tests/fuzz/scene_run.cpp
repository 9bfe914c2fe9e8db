/*
 * Takes one fuzz input through a whole engine lifetime: set up, load, play a frame, tear down.
 * Component registration and the log level are set once per process, while the engine and the
 * instance registry start afresh for each input.
 */
#include "tests/fuzz/scene_run.h"

#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "game/app/game_components.h"
#include "tests/fuzz/fuzz_target.h"

namespace hauler::fuzz {

void runScene(const std::function<void(Engine&, const SceneLoader&)>& build) {
  static const bool once = [] {
    registerGameComponents();
    Log::get().setStderrLevel(LogLevel::Error);
    return true;
  }();
  (void)once;
  try {
    auto e = std::make_unique<Engine>();
    e->addSubsystem<AssetFolder>(scratchData());
    std::string error;
    addEngineLayers(*e, EngineSetup{}, error);
    const SceneLoader loader(scratchData());
    bool failed = false;
    e->scenes().setBuildList({"Fuzz"});
    e->scenes().setBuilder([&](Engine& en, const SceneInfo&) { build(en, loader); });
    // A failed build arrives here as a flag instead of an exception, and the frame is then
    // skipped.
    e->scenes().setFailureHandler([&](const SceneInfo&, const SceneBuildError&) { failed = true; });
    e->scenes().loadSceneNow("Fuzz");
    if (!failed) e->frame(1.0 / 60.0);
    // The builder holds a reference to loader, so the engine goes first.
    e.reset();
  } catch (const std::exception& ex) {
    unexpected(ex);
  }
  InstanceRegistry::get().resetAll();
}

}  // namespace hauler::fuzz
