// A whole level run headless: building level 15, and the autopilot driving a level from the
// start through the pickup to the finish with truck 1. Reports game seconds simulated per
// wall second and heap allocations per frame once the rig is rolling after the pickup:
// `allocs` counts all of them, `bullet_allocs` the share made inside the physics library.
//
// Bullet's memory comes from the physics allocator's pool: each time a crate on the trailer
// starts to overlap the truck's bounding box, Bullet makes a compound-shape pair with fresh
// small arrays, and the pool hands back blocks freed by earlier pairs, so its count is the
// real heap traffic (new pool chunks, large blocks). Our own share is one-off events: the log
// lines of a save point, the finish and the train trigger, and the first fade of a save point
// sign copying its shared material.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/physics/physics_allocator.h"
#include "tests/game/world/drive_scene.h"

namespace hauler::bench {
namespace {

// The pool takes its memory with malloc, past the replaced operator new.
long bulletAllocations() { return PhysicsAllocator::heapAllocations(); }

void BM_BuildLevel15(benchmark::State& state) {
  Log::get().setStderrLevel(LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    InstanceRegistry::get().resetAll();
    auto e = std::make_unique<Engine>();
    test::DriveScene scene(*e, HAULER_SOURCE_DATA_DIR);
    state.ResumeTiming();
    scene.load(15, 1);
    benchmark::DoNotOptimize(scene.root);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  InstanceRegistry::get().resetAll();
}
BENCHMARK(BM_BuildLevel15)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutopilotLevel(benchmark::State& state) {
  Log::get().setStderrLevel(LogLevel::Error);
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    InstanceRegistry::get().resetAll();
    auto e = std::make_unique<Engine>();
    test::DriveScene scene(*e, HAULER_SOURCE_DATA_DIR);
    scene.load(level, 1);
    Autopilot& pilot = scene.autopilot();
    const float limit = scene.data->timeToReach;
    const auto wallStart = std::chrono::steady_clock::now();
    // Counting starts a few seconds after the release, when pools have grown to their size.
    double countFrom = -1;
    long allocsBefore = 0, bulletBefore = 0, frames = 0;
    const double cap = limit + 120.0;
    while (!scene.done() && e->time().timeExact() < cap) {
      e->frame(test::DriveScene::kFrame);
      if (pilot.phase() == Autopilot::Phase::ToFinish && countFrom < 0) countFrom = e->time().timeExact() + 3.0;
      if (countFrom >= 0 && e->time().timeExact() >= countFrom) {
        if (frames == 0) {
          allocsBefore = allocationCount() + bulletAllocations();
          bulletBefore = bulletAllocations();
        }
        ++frames;
      }
    }
    const long allocs = allocationCount() + bulletAllocations() - allocsBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["complete"] = scene.gm->isLevelComplete ? 1 : 0;
    state.counters["game_s"] = e->time().timeExact();
    state.counters["time_left"] = scene.data->timeToReach;
    state.counters["game_s_per_wall_s"] = wall > 0 ? e->time().timeExact() / wall : 0;
    const double perFrame = frames > 1 ? 1.0 / static_cast<double>(frames - 1) : 0.0;
    state.counters["allocs"] = static_cast<double>(allocs) * perFrame;
    state.counters["bullet_allocs"] = static_cast<double>(bulletAllocations() - bulletBefore) * perFrame;
    e.reset();
  }
  InstanceRegistry::get().resetAll();
}
BENCHMARK(BM_AutopilotLevel)->Arg(1)->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hauler::bench
