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
#include "game/world/level_description.h"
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

/// Level 15 with every straight `stretch` times as long and everything placed along the road
/// kept at the same place within its stretch of road: the same actors, the same moving bodies,
/// `stretch` times the road, scenery and colliders.
LevelDescription stretchedLevel15(float stretch) {
  LevelDescription level = loadLevelDescription(levelFile(HAULER_SOURCE_DATA_DIR, 15));
  const std::vector<RouteSegment> original = level.segments;
  auto moved = [&](float at) {
    float before = 0, after = 0;
    for (const RouteSegment& seg : original) {
      const float scale = seg.isTurn() ? 1.0f : stretch;
      const float length = seg.arcLength();
      if (at <= before + length) return after + (at - before) * scale;
      before += length;
      after += length * scale;
    }
    return after + (at - before);
  };
  for (float& p : level.savePoints) p = moved(p);
  for (auto& l : level.trafficLights) l.at = moved(l.at);
  for (auto& l : level.trafficLanes) {
    l.from = moved(l.from);
    l.to = moved(l.to);
  }
  for (auto& c : level.crossRoads) c.at = moved(c.at);
  for (auto& r : level.railways) r.at = moved(r.at);
  level.start = moved(level.start);
  level.pickup = moved(level.pickup);
  level.finish = moved(level.finish);
  for (RouteSegment& seg : level.segments)
    if (!seg.isTurn()) seg.length *= stretch;
  return level;
}

/// Wall time per frame of level 15 while the autopilot drives its first minute, the level as
/// it is (argument 1) and eight times as long (8): the cost should follow what moves, not the
/// size of the level.
void BM_LevelFrame(benchmark::State& state) {
  Log::get().setStderrLevel(LogLevel::Error);
  const int stretch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    InstanceRegistry::get().resetAll();
    auto e = std::make_unique<Engine>();
    test::DriveScene scene(*e, HAULER_SOURCE_DATA_DIR);
    scene.load(15, 1, stretch == 1 ? std::nullopt : std::optional(stretchedLevel15(static_cast<float>(stretch))));
    scene.autopilot();
    for (int i = 0; i < 600; ++i) e->frame(test::DriveScene::kFrame);  // the first ten seconds
    state.ResumeTiming();
    constexpr int kFrames = 3600;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) e->frame(test::DriveScene::kFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["us_per_frame"] = wall * 1e6 / kFrames;
    state.counters["game_s_per_wall_s"] = kFrames * test::DriveScene::kFrame / wall;
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  InstanceRegistry::get().resetAll();
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace hauler::bench
