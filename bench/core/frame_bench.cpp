// Cost of the main loop itself: an empty frame, and 1,000 objects with a trivial per-frame
// component. Reports heap allocations per frame (`allocs`, expected 0 in steady state).
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"

namespace hauler {
namespace {

struct Spinner : Component {
  float angle = 0;
  void update() override { angle += time().deltaTime(); }
};

void runFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);  // warm up: starts, buffer growth
  const long before = bench::allocationCount();
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  runFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.createObject("spinner").addComponent<Spinner>();
  runFrames(state, engine);
}
BENCHMARK(BM_ThousandObjects);

}  // namespace
}  // namespace hauler
