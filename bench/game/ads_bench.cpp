// Rewarded videos headless: 1,000 videos shown and ended (every other one closed early) on the
// shipped start scene's framework, reporting how much the process's resident memory and its
// scene objects grew from the first hundred to the last (run it from the release build: the
// sanitizers' quarantine holds freed memory), and the heap allocations per frame while no video is on
// screen (banner shown, networks loaded and idle), which should be none.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/app/game_components.h"
#include "sdk/ads/network_behaviour.h"
#include "sdk/ads/video_overlay.h"

namespace hauler::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::unique_ptr<Engine> startFramework() {
  registerGameComponents();
  auto e = std::make_unique<Engine>();
  e->addSubsystem<AssetFolder>(HAULER_SOURCE_DATA_DIR);
  std::string error;
  if (!addEngineLayers(*e, EngineSetup{}, error)) return nullptr;
  e->scenes().setBuildList({"Start", "MainMenu", "InGame"});
  e->scenes().setBuilder([loader = SceneLoader(HAULER_SOURCE_DATA_DIR)](Engine& en, const SceneInfo& s) {
    if (s.name == "Start") loader.loadScene(en, s.name);
  });
  // Short videos: the loop is about what stays behind, not about waiting.
  for (int code = 1; code <= 3; ++code) {
    auto& b = ads::AdNetworkSettings::of(*e).of(code);
    b.loadSeconds = 0.05;
    b.videoSeconds = 0.1;
  }
  e->scenes().loadSceneNow("Start");
  AdManager::instance->SkipStartUp = true;
  e->frame(kFrame);
  AdManager::instance->RequestRewardVideo();
  bannerAd::instance->showBanner();
  for (int i = 0; i < 60; ++i) e->frame(kFrame);
  return e;
}

/// One video from request to its end; `early` presses the overlay's close control.
void oneVideo(Engine& e, bool early) {
  AdManager::instance->ShowRewardVideo(10, AdManager::RewardType::Coins);
  auto* adapter = AdController::instance.get();
  for (int i = 0; i < 120 && adapter->IsRewardVideoRequested; ++i) {
    e.frame(kFrame);
    if (!early) continue;
    if (auto* overlay = e.findObjectOfType<ads::VideoOverlay>(); overlay && overlay->isOpen()) overlay->closeEarly();
  }
  for (int i = 0; i < 6; ++i) e.frame(kFrame);  // the next loads come in
}

void BM_RewardedVideos(benchmark::State& state) {
  Log::get().setStderrLevel(LogLevel::Error);
  for (auto _ : state) {
    InstanceRegistry::get().resetAll();
    auto e = startFramework();
    if (!e) {
      state.SkipWithError("no engine");
      return;
    }
    long after100 = 0, objectsBefore = 0;
    for (int i = 0; i < 1000; ++i) {
      oneVideo(*e, i % 2 == 1);
      if (i != 99) continue;
      after100 = residentKb();
      e->forEachObject([&](GameObject&) { ++objectsBefore; });
    }
    state.counters["rss_growth_kb"] = static_cast<double>(residentKb() - after100);
    // Each video watched to its end paid 10 coins: half of them were.
    state.counters["rewarded"] = e->get<SettingsStore>()->getInt("totalCoins") / 10;
    long objects = 0;
    e->forEachObject([&](GameObject&) { ++objects; });
    state.counters["objects_added"] = static_cast<double>(objects - objectsBefore);

    // Idle: no video on screen.
    for (int i = 0; i < 120; ++i) e->frame(kFrame);
    const long before = allocationCount();
    constexpr int kIdleFrames = 600;
    for (int i = 0; i < kIdleFrames; ++i) e->frame(kFrame);
    state.counters["idle_allocs_per_frame"] = static_cast<double>(allocationCount() - before) / kIdleFrames;
    e.reset();
  }
  InstanceRegistry::get().resetAll();
}
BENCHMARK(BM_RewardedVideos)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hauler::bench
