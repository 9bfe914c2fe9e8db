// Cost of the tween pass: 1,000 endless tweens of mixed kinds advanced every frame, and the
// churn of short tweens finishing and being replaced from their completion calls. Reports
// heap allocations per frame (`allocs`, expected 0 in steady state).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace hauler {
namespace {

void runFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);  // warm up: pool and buffer growth
  const long before = bench::allocationCount();
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_ThousandRunningTweens(benchmark::State& state) {
  Engine engine;
  auto& tw = engine.addSubsystem<TweenSystem>(engine, 1024);
  float sink = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = engine.createObject("tweened");
    switch (i % 5) {
      case 0:
        tw.moveY(o, 0.5f, 0.5f).setEase(Ease::Linear).setLoopPingPong();
        break;
      case 1:
        tw.moveLocal(o, {1, 2, 3}, 0.7f).setLoopRestart();
        break;
      case 2:
        tw.rotateLocal(o, {15, 90, 0}, 0.5f).setLoopPingPong();
        break;
      case 3:
        tw.scale(o, {1.3f, 1.3f, 1}, 0.3f).setEase(Ease::InQuad).setLoopPingPong();
        break;
      default:
        tw.value(o, 0, 1, 0.4f, [&sink](float v) { sink += v; }).setEase(Ease::Spring).setLoopRestart();
        break;
    }
  }
  runFrames(state, engine);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ThousandRunningTweens);

// Each completion starts the next short tween on the same object, so records are released
// and reused every few frames.
struct Relay {
  TweenSystem* tw;
  GameObject* obj;
  void next() {
    tw->moveX(*obj, obj->transform().position().x > 0 ? 0.0f : 1.0f, 0.05f).setOnComplete([this] { next(); });
  }
};

void BM_ThousandRelayedShortTweens(benchmark::State& state) {
  Engine engine;
  auto& tw = engine.addSubsystem<TweenSystem>(engine, 2048);
  std::vector<Relay> relays;
  relays.reserve(1000);
  for (int i = 0; i < 1000; ++i) {
    relays.push_back({&tw, &engine.createObject("relay")});
    relays.back().next();
  }
  runFrames(state, engine);
}
BENCHMARK(BM_ThousandRelayedShortTweens);

}  // namespace
}  // namespace hauler
