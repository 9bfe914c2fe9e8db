/*
 * Times a level in two parts. The scene listeners stamp the start and end of the in-game scene's
 * build, and the frame hooks then wait for the first whole frame after it before one line is
 * logged.
 */
#include "game/app/level_load_report.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

constexpr const char* kInGameScene = "InGame";

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

LevelLoadReport::LevelLoadReport(Engine& engine) : engine_(engine) {
  // A load of whatever scene clears both flags, so a report still pending is dropped.
  loadingListener_ = engine_.scenes().addLoadingListener([this](const SceneInfo& next) {
    built_ = false;
    drawing_ = false;
    if (next.name == kInGameScene) loadBegan_ = Clock::now();
  });
  loadedListener_ = engine_.scenes().addLoadedListener([this](const SceneInfo& info) {
    if (info.name != kInGameScene) return;
    builtAt_ = Clock::now();
    built_ = true;
  });
}

// Both listeners capture this object, so they must not outlive it.
LevelLoadReport::~LevelLoadReport() {
  engine_.scenes().removeLoadingListener(loadingListener_);
  engine_.scenes().removeLoadedListener(loadedListener_);
}

// A scene built at the end of a frame is first drawn by the next one.
void LevelLoadReport::beginFrame() { drawing_ = built_; }

void LevelLoadReport::endFrame() {
  if (!drawing_) return;
  drawing_ = built_ = false;
  // With a load begun at 10.0 s, built at 12.5 and drawn by 12.8, this logs 2.5 and 0.3.
  logInfo("level ready: built in ", seconds(builtAt_ - loadBegan_), " s, its first frame ",
          seconds(Clock::now() - builtAt_), " s");
}

}  // namespace hauler
